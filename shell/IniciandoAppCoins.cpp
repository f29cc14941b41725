// The shell's coin balance, joker counts and their redemption for coins, and the loading bar that
// runs while the loading screen is shown.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/Preferences.h"
#include "shell/IniciandoApp.h"
#include "shell/Saturating.h"
#include "shell/StoredValues.h"

namespace padshelf {

using engine::Show;

// ---- jokers ----

void IniciandoApp::LoadJokerCount(const std::string& key, int& count) {
  platform::Preferences* prefs = Prefs();
  if (!prefs) return;
  // An absent key, or one holding a text, is filled from the field's present value, so a field
  // still at 3 is stored as 3 and `count` itself is left alone.
  if (NeedsFirstInt(*prefs, key, count, "shell")) {
    prefs->SetInt(key, count);
    return;
  }
  // A count the user holds (1 or more) is kept; only a negative count is repaired.
  const int stored = prefs->GetInt(key);
  // A stored 0 also passes this check and is loaded as 0, so used-up jokers do not return to the
  // field's first value.
  if (stored < 0) {
    engine::Log::Info("shell: stored \"" + key + "\" is " + std::to_string(stored) +
                      "; a joker count cannot be negative, so 0 is stored");
    prefs->SetInt(key, 0);
    count = 0;
    return;
  }
  count = stored;
}

void IniciandoApp::CanjeaComodinTiempo() {
  RedeemJoker(valorComodinTiempo, comodinTiempoNumero, keyComodinTiempo);
}

void IniciandoApp::CanjeaComodinQuitarUno() {
  RedeemJoker(valorComodinQuitarUno, comodinQuitarUnoNumero, keyComodinQuitarUno);
}

void IniciandoApp::CanjeaComodinVer() { RedeemJoker(valorComodinVer, comodinVerNumero, keyComodinVer); }

// Trades coins for one joker. `count` refers to the caller's own field, so field and stored value
// change together: with 300 coins, a price of 50 and 3 jokers, 250 and 4 are kept and stored. A
// refused purchase changes neither.
void IniciandoApp::RedeemJoker(int price, int& count, const std::string& key) {
  // A balance equal to the price is enough and leaves 0 coins.
  if (numeroMonedas < price) {
    Show(textInfoConMonedas, false);
    Show(textInfoSinMonedas, true);
    float length = 0;
    if (sonidoBotonFallo) length = sonidoBotonFallo->length;
    if (soundSource) soundSource->PlayOneShot(sonidoBotonFallo);
    // The no-coins text stays up for the length of the failure sound, then the two texts swap
    // back; with no clip set the delay is 0.
    Invoke(&IniciandoApp::TextoInformaMonedas, length);
    return;
  }
  SuenaSonidoBoton();
  numeroMonedas = SaturatingSub(numeroMonedas, price);
  StoreInt(keyMonedas, numeroMonedas);
  count = SaturatingAdd(count, 1);
  StoreInt(key, count);
}

void IniciandoApp::TextoInformaMonedas() {
  Show(textInfoConMonedas, true);
  Show(textInfoSinMonedas, false);
}

// ---- loading bar ----

void IniciandoApp::SetBarValue(float value) {
  // Both messages share `warnedNoBar_`, so at most one is logged although a running bar calls this
  // on each step.
  if (!fill) {
    if (!warnedNoBar_) {
      warnedNoBar_ = true;
      engine::Log::Info("shell: `fill` is not set; the loading bar is not drawn");
    }
    return;
  }
  // A Slider wins over an Image when the object carries both.
  if (auto* slider = fill->GetComponent<engine::Slider>()) {
    slider->SetValue(value);
  } else if (auto* image = fill->GetComponent<engine::Image>()) {
    image->SetFillAmount(value);
  } else if (!warnedNoBar_) {
    warnedNoBar_ = true;
    engine::Log::Error("shell: `fill` (" + fill->Path() +
                       ") has neither a Slider nor an Image; the loading bar is not drawn");
  }
}

void IniciandoApp::SetTimerText(const std::string& text) {
  if (timerText) timerText->SetText(text);
}

void IniciandoApp::ReseteaCronometro() {
  tiempoEmpieza = false;
  timerInt = tiempoCargando;
  char percent[24];
  // Pads to three digits, so 5 gives "005%". When RunLoadingBar makes the call, its own seconds
  // text replaces this one in the same pass.
  std::snprintf(percent, sizeof percent, "%03d%%", tiempoCargando);
  SetTimerText(percent);
  switch (modoCronometro) {
    case TIPO_CRONOMETRO::ASCENDENTE:
      timerFloat = 0;
      SetBarValue(0);
      break;
    case TIPO_CRONOMETRO::DESCENDENTE:
      timerFloat = static_cast<float>(tiempoCargando);
      SetBarValue(1);
      break;
  }
}

void IniciandoApp::RunLoadingBar() {
  // The null check matters: with no loading screen set and no screen recorded, two null pointers
  // would compare equal and start the bar.
  const bool loadingShown = pantallaCargando && pantallaActivada.get() == pantallaCargando.get();
  if (loadingShown && !tiempoEmpieza) {
    ReseteaCronometro();
    // Must follow ReseteaCronometro, which clears this flag; left false, the bar would be reset on
    // each pass and never advance.
    tiempoEmpieza = true;
  } else if (!tiempoEmpieza) {
    return;
  }
  // A started bar runs to its end even when another screen has been recorded meanwhile.
  const float duration = static_cast<float>(tiempoCargando < 1 ? 1 : tiempoCargando);
  const float step = engine::Time::deltaTime();
  tiempoTerminado = false;
  const bool ascending = modoCronometro == TIPO_CRONOMETRO::ASCENDENTE;
  timerFloat += ascending ? step : -step;
  // With 4 seconds set, one second in gives 1/4 = 0.25 when ascending and 3/4 = 0.75 when
  // descending. The minimum duration of 1 keeps the divisor from being 0.
  const float value = timerFloat / duration;
  SetBarValue(value);
  SetTimerText(std::to_string(std::lround(timerFloat)));
  // Frame steps rarely land exactly on the limit, so the last value may lie slightly beyond 1 or
  // below 0.
  if (ascending ? value >= 1 : value <= 0) {
    tiempoTerminado = true;
    // If the loading screen is still the recorded one, the next call begins a new run and sets
    // `tiempoTerminado` back to false.
    tiempoEmpieza = false;
    timerInt = tiempoCargando;
    timerFloat = static_cast<float>(tiempoCargando);
  }
}

}  // namespace padshelf
