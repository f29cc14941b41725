// The shell's music and sound switches and levels, the joker counts and their redemption for coins,
// coin saturation, and the loading bar in both directions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "support/ShellFixture.h"

namespace {

using namespace padshelf_test;
using padshelf::TIPO_CRONOMETRO;

class SettingsTest : public ::testing::Test {
 protected:
  ShellWorld w;
  // Reads the pointer on each call because Build replaces the shell. A reference kept from before
  // a second Build would refer to the earlier run.
  IniciandoApp& shell() { return *w.shell; }
  engine::AudioSource& music() { return *w.musicSource; }
};

// ---- music and sound ----

TEST_F(SettingsTest, EachPieceIsHeldAtItsOwnLevelAndPararMusicaMutesForOneFrame) {
  // The callback changes the shell's fields while the scene is being built, before the first frame
  // applies a level.
  w.Build({}, [](IniciandoApp& s) {
    s.volumenMaximoIntro = 0.2f;
    s.volumenMaximoMenu = 0.4f;
    s.volumenMaximoJuego = 0.6f;
  });
  w.Tick(2);
  EXPECT_FLOAT_EQ(music().volume, 0.2f);
  shell().MusicaMenuSuena();
  w.Tick();
  EXPECT_FLOAT_EQ(music().volume, 0.4f);
  // Sets the volume to zero at once, but the per-frame level rule is still active and restores 0.4
  // on the next frame.
  shell().PararMusica();
  EXPECT_FLOAT_EQ(music().volume, 0);
  EXPECT_TRUE(music().IsPlaying()) << "muted, not stopped";
  w.Tick();
  EXPECT_FLOAT_EQ(music().volume, 0.4f);
  shell().MusicaPartidaSuena();
  w.Tick();
  EXPECT_FLOAT_EQ(music().volume, 0.6f);
}

TEST_F(SettingsTest, InContentMusicIsNotRestartedWhenAskedTwice) {
  w.Build();
  w.Tick();
  shell().MusicaPartidaSuena();
  w.Run(1);
  const float played = music().PlaybackTime();
  ASSERT_GT(played, 0.5f);
  // The in-game piece is already playing, so this request must leave the position alone. The menu
  // request below goes back to the start instead.
  shell().MusicaPartidaSuena();
  EXPECT_GE(music().PlaybackTime(), played);
  shell().MusicaMenuSuena();
  EXPECT_LT(music().PlaybackTime(), 0.01f) << "the menu piece restarts from its beginning";
}

TEST_F(SettingsTest, MusicSwitchedOffMutesAndTheMenuStartsNothingUntilSwitchedOn) {
  w.Build();
  w.Tick();
  shell().MusicaConmutador();
  EXPECT_EQ(w.prefs.GetInt("MUSIC"), 0);
  EXPECT_FLOAT_EQ(music().volume, 0);
  EXPECT_FALSE(shell().objetoMusicaOn->activeSelf());
  EXPECT_TRUE(shell().objetoMusicaOff->activeSelf());

  // Cleared by hand so that the check below shows the menu request turns looping on even though it
  // loads no piece.
  music().loop = false;
  shell().MusicaMenuSuena();
  EXPECT_TRUE(music().loop);
  EXPECT_EQ(music().clip, w.intro) << "with music off nothing is loaded";
  w.Tick();
  EXPECT_FLOAT_EQ(music().volume, 0) << "the level rule is off with the switch";

  // The menu piece was never loaded while the switch was off, so the intro is still the current
  // clip and its level is the one that returns.
  shell().MusicaConmutador();
  EXPECT_EQ(w.prefs.GetInt("MUSIC"), 1);
  w.Tick();
  EXPECT_FLOAT_EQ(music().volume, shell().volumenMaximoIntro) << "the loaded piece comes back at its level";
  EXPECT_TRUE(shell().objetoMusicaOn->activeSelf());
}

TEST_F(SettingsTest, MusicAndEffectsSwitchedOffAreOnAgainInTheNextRun) {
  w.Build();
  w.Tick();
  shell().MusicaConmutador();
  shell().SonidoConmutador();
  EXPECT_EQ(w.prefs.GetInt("SOUND"), 0);
  EXPECT_FLOAT_EQ(w.soundSource->volume, 0);
  EXPECT_TRUE(shell().objetoSonidoOff->activeSelf());
  EXPECT_FALSE(shell().objetoSonidoOn->activeSelf());

  // A new run over the same preferences, where both switches are stored as 0. Creation writes them
  // back to 1 and restores the sound volume and the icons.
  w.Build();
  EXPECT_EQ(w.prefs.GetInt("MUSIC"), 1);
  EXPECT_EQ(w.prefs.GetInt("SOUND"), 1);
  EXPECT_FLOAT_EQ(w.soundSource->volume, 1);
  EXPECT_TRUE(shell().objetoSonidoOn->activeSelf());
  EXPECT_FALSE(shell().objetoSonidoOff->activeSelf());
  w.Tick();
  EXPECT_EQ(music().clip, w.intro);
  EXPECT_TRUE(music().IsPlaying());
}

TEST_F(SettingsTest, WithoutMusicTheButtonsHideAndTheSwitchStaysOff) {
  engine::Ref<engine::GameObject> button;
  // The button is created inside the callback because the world it belongs to exists only once
  // Build has begun. The reference is kept outside for the checks.
  w.Build({.sinMusica = true}, [&](IniciandoApp& s) {
    button = w.world->CreateObject("botonMusica");
    s.botonesMusica = {button};
  });
  // A default of -1 shows that the 0 was really written by creation and is not just an absent key.
  EXPECT_EQ(w.prefs.GetInt("MUSIC", -1), 0);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FLOAT_EQ(music().volume, 0);
  w.Tick();
  // The menu normally starts its own piece. Here the clip must not become the menu's, as the
  // switch is stored as off.
  shell().ApareceMenuPrincipal();
  EXPECT_NE(music().clip, w.menu);
}

TEST_F(SettingsTest, SwitchesDoNothingWithStoredValuesOtherThanZeroAndOne) {
  // Neither 0 nor 1, so both the switch and the mute find no state to act on and leave the value
  // and the volume as they are.
  w.prefs.SetInt("MUSIC", 4);
  w.Build();
  w.Tick();
  const float volume = music().volume;
  shell().MusicaConmutador();
  shell().PararMusica();
  EXPECT_EQ(w.prefs.GetInt("MUSIC"), 4);
  EXPECT_FLOAT_EQ(music().volume, volume);
}

TEST_F(SettingsTest, ButtonSoundPlaysTheClickOnTheEffectsSource) {
  w.Build();
  w.Tick();
  shell().SuenaSonidoBoton();
  EXPECT_EQ(w.soundSource->lastOneShot(), w.click);
  EXPECT_EQ(w.soundSource->oneShotCount(), 1);
}

// ---- jokers and coins ----

struct StoredJoker {
  const char* name;
  // An empty value leaves all three keys unwritten, which is the case that receives the starting
  // gift of 3.
  std::optional<int> stored;  // none: absent
  int count;                  // in memory after creation
  int storedAfter;
};
void PrintTo(const StoredJoker& c, std::ostream* os) { *os << c.name; }

class JokerCountAtCreation : public SettingsTest, public ::testing::WithParamInterface<StoredJoker> {};

// Only a missing key gives 3. A stored 2 stays 2 and a stored 0 stays 0, so spent jokers do not
// come back at the next start, while -4 is raised to 0 and written back.
TEST_P(JokerCountAtCreation, KeepsCountsTheUserHoldsAndRepairsOnlyNegativeOnes) {
  const StoredJoker& row = GetParam();
  if (row.stored) {
    // All three kinds receive the same stored value, so one row checks that they follow the same
    // rule.
    for (const char* key : {"COMTIEMPO", "COMQUITAUNO", "COMVER"}) w.prefs.SetInt(key, *row.stored);
  }
  w.Build();
  EXPECT_EQ(shell().comodinTiempoNumero, row.count);
  EXPECT_EQ(shell().comodinQuitarUnoNumero, row.count);
  EXPECT_EQ(shell().comodinVerNumero, row.count);
  for (const char* key : {"COMTIEMPO", "COMQUITAUNO", "COMVER"})
    EXPECT_EQ(w.prefs.GetInt(key), row.storedAfter) << key;
}

INSTANTIATE_TEST_SUITE_P(Rows, JokerCountAtCreation,
                         ::testing::Values(StoredJoker{"Absent", std::nullopt, 3, 3},
                                           StoredJoker{"One", 1, 1, 1}, StoredJoker{"Two", 2, 2, 2},
                                           StoredJoker{"Zero", 0, 0, 0}, StoredJoker{"Negative", -4, 0, 0},
                                           StoredJoker{"Max", INT_MAX, INT_MAX, INT_MAX}),
                         padshelf_test::CaseNamer());

TEST_F(SettingsTest, StoredBalanceIsLoadedAndZeroStaysZero) {
  // An absent balance would start at 300, so a user who has spent everything must be told apart
  // from a new one.
  w.prefs.SetInt("MONEDAS", 0);
  w.Build();
  EXPECT_EQ(shell().numeroMonedas, 0);
  EXPECT_EQ(w.prefs.GetInt("MONEDAS"), 0);
}

// The price itself is enough: 10 coins at a price of 10 leave 0 and raise the jokers from 3 to 4.
// With 9 coins nothing changes except the sound and the notice.
TEST_F(SettingsTest, RedemptionAtThePriceSucceedsAndOneBelowSwapsTheNotice) {
  w.Build();
  w.Tick();
  shell().valorComodinTiempo = 10;
  shell().numeroMonedas = 10;
  shell().CanjeaComodinTiempo();
  EXPECT_EQ(shell().numeroMonedas, 0);
  EXPECT_EQ(w.prefs.GetInt("MONEDAS"), 0);
  EXPECT_EQ(shell().comodinTiempoNumero, 4);
  EXPECT_EQ(w.prefs.GetInt("COMTIEMPO"), 4);
  EXPECT_EQ(w.soundSource->lastOneShot(), w.click);

  shell().numeroMonedas = 9;
  // Forgets the writes of the successful redemption, so that an empty list proves the refused one
  // stored nothing.
  w.prefs.ClearWrites();
  shell().CanjeaComodinTiempo();
  EXPECT_EQ(shell().numeroMonedas, 9);
  EXPECT_EQ(shell().comodinTiempoNumero, 4);
  EXPECT_TRUE(w.prefs.writes().empty());
  EXPECT_EQ(w.soundSource->lastOneShot(), w.failure);
  EXPECT_TRUE(shell().textInfoSinMonedas->activeSelf());
  EXPECT_FALSE(shell().textInfoConMonedas->activeSelf());
  // The notice is tied to the length of the failure clip, so running slightly past it must bring
  // the normal text back.
  w.Run(0.6f);  // the failure clip lasts 0.5 s
  EXPECT_FALSE(shell().textInfoSinMonedas->activeSelf());
  EXPECT_TRUE(shell().textInfoConMonedas->activeSelf());
}

TEST_F(SettingsTest, EachJokerKindHasItsOwnPriceCountAndKey) {
  w.Build();
  w.Tick();
  // The first redemption takes 30 and the second takes 0, leaving 70. The time joker is not
  // redeemed and keeps its starting 3.
  shell().numeroMonedas = 100;
  shell().valorComodinQuitarUno = 30;
  shell().valorComodinVer = 0;  // free before the remote prices arrive
  shell().CanjeaComodinQuitarUno();
  shell().CanjeaComodinVer();
  EXPECT_EQ(shell().numeroMonedas, 70);
  EXPECT_EQ(w.prefs.GetInt("COMQUITAUNO"), 4);
  EXPECT_EQ(w.prefs.GetInt("COMVER"), 4);
  EXPECT_EQ(w.prefs.GetInt("COMTIEMPO"), 3);
}

TEST_F(SettingsTest, CoinAndJokerArithmeticSaturatesAtThe32BitLimits) {
  w.Build();
  w.Tick();
  shell().numeroMonedas = 100;
  // Subtracting this price from 100 gives 2147483748, above the largest int of 2147483647, so the
  // balance must be held at the limit. The joker count is already there and may not wrap when one
  // is added.
  shell().valorComodinTiempo = INT_MIN;  // a remote price at the lower limit pays coins
  shell().comodinTiempoNumero = INT_MAX;
  shell().CanjeaComodinTiempo();
  EXPECT_EQ(shell().numeroMonedas, INT_MAX);
  EXPECT_EQ(w.prefs.GetInt("MONEDAS"), INT_MAX);
  EXPECT_EQ(shell().comodinTiempoNumero, INT_MAX);
  EXPECT_EQ(w.prefs.GetInt("COMTIEMPO"), INT_MAX);
}

// ---- loading bar ----

struct BarRun {
  // Only changes are recorded, so the list reads as a count however many frames each number stays
  // on screen.
  std::vector<std::string> numbers;  // each distinct text, in order
  std::vector<float> values;
};

// Needs a built shell that has run a frame. It opens the loading screen and samples the timer text
// and the bar after each frame until the run ends.
BarRun RunBar(ShellWorld& w) {
  BarRun run;
  w.shell->ActivaPantalla(w.shell->pantallaCargando);
  // The empty check forces a first frame, because tiempoEmpieza may still be false when the screen
  // has only just been opened. Forty frames is the ceiling if the bar never finishes.
  for (int i = 0; i < 40 && (run.values.empty() || w.shell->tiempoEmpieza); ++i) {
    w.Tick();
    if (run.numbers.empty() || run.numbers.back() != w.timer->text) run.numbers.push_back(w.timer->text);
    run.values.push_back(w.bar->value);
  }
  return run;
}

TEST_F(SettingsTest, AscendingBarFillsWhileTheNumberCountsUp) {
  w.Build({.tiempoCargando = 3});
  w.Tick();
  // Before the loading screen opens the text already shows the duration. The count begins at 0
  // only when the bar starts.
  EXPECT_EQ(w.timer->text, "3");
  const BarRun run = RunBar(w);
  EXPECT_THAT(run.numbers, ::testing::ElementsAre("0", "1", "2", "3"));
  // Equal neighbours are accepted, so the bar may pause but may not move back.
  EXPECT_TRUE(std::is_sorted(run.values.begin(), run.values.end()));
  EXPECT_FLOAT_EQ(run.values.back(), 1);
  EXPECT_TRUE(shell().tiempoTerminado);
  EXPECT_FALSE(shell().tiempoEmpieza);
  EXPECT_EQ(shell().timerInt, 3);
  EXPECT_FLOAT_EQ(shell().timerFloat, 3);
}

TEST_F(SettingsTest, DescendingBarEmptiesWhileTheNumberCountsDown) {
  w.Build({.tiempoCargando = 3, .modo = TIPO_CRONOMETRO::DESCENDENTE});
  w.Tick();
  const BarRun run = RunBar(w);
  EXPECT_THAT(run.numbers, ::testing::ElementsAre("3", "2", "1", "0"));
  // Reading the values backwards and finding them ascending means that the bar never rose while it
  // was emptying.
  EXPECT_TRUE(std::is_sorted(run.values.rbegin(), run.values.rend()));
  EXPECT_FLOAT_EQ(run.values.back(), 0);
  EXPECT_TRUE(shell().tiempoTerminado);
}

// Leaving the loading screen does not cancel the bar. It still reaches its end, and the extra
// frame afterwards shows that no new run begins.
TEST_F(SettingsTest, AStartedBarRunsToItsEndAfterTheScreenChanges) {
  w.Build({.tiempoCargando = 2});
  w.Tick();
  shell().ActivaPantalla(shell().pantallaCargando);
  w.Tick();
  shell().ActivaPantalla(shell().pantallaMenu);
  ASSERT_TRUE(w.RunUntil([&] { return shell().tiempoTerminado; }, 3));
  w.Tick();
  EXPECT_FALSE(shell().tiempoEmpieza) << "it does not start again away from the loading screen";
}

TEST_F(SettingsTest, ResetOfTheBarShowsTheDurationAsAPercentage) {
  w.Build({.tiempoCargando = 5, .modo = TIPO_CRONOMETRO::DESCENDENTE});
  w.Tick();
  shell().ReseteaCronometro();
  // The duration is printed as three digits with a percent sign, so 5 seconds become 005%. It is
  // not a share of anything, and the bar itself stands at full for the descending mode.
  EXPECT_EQ(w.timer->text, "005%");
  EXPECT_FLOAT_EQ(w.bar->value, 1);
  EXPECT_FLOAT_EQ(shell().timerFloat, 5);
}

TEST_F(SettingsTest, ALoadingTimeBelowOneSecondIsRaisedToOneWithALogLine) {
  // Zero seconds is corrected during Build, before a bar can run with it, and the log line gives
  // the rejected value.
  w.Build({.tiempoCargando = 0});
  EXPECT_EQ(shell().tiempoCargando, 1);
  EXPECT_TRUE(engine::Log::Contains("shell: tiempoCargando is 0"));
}

}  // namespace
