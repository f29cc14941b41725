// The catalogue entry: what it shows for a record (age badge, category name, VR badge), its icon
// download (success, an answer that is not a picture), and its press offline and online.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

#include "engine/ui/VerticalLayoutGroup.h"
#include "lists/VisibilityPass.h"
#include "platform/CurlHttp.h"
#include "support/CaseNames.h"
#include "support/CatalogueWorld.h"
#include "support/LocalHttpServer.h"

using engine::Log;
using padshelf::AppGame;
using padshelf::Contenido;
using padshelf_test::Record;
using testing::HasSubstr;

namespace {

// Checks how one catalogue entry turns a record into texts, badges, an icon and a press. SetUp
// builds the world and the entry template; Entry then copies that template and fills the live
// copy, so a test that wants a different template edits it before calling Entry. Icon answers come
// from the fixture's own http object, or from a local server through CurlHttp, and reach the entry
// while the test polls or runs frames. Tests that put CurlHttp into the world give the fixture's
// http back at their end.
class AppGameTest : public testing::Test, public padshelf_test::CatalogueWorld {
 protected:
  void SetUp() override {
    Build();
    MakeEntryTemplate();
  }
  // A live entry filled from `record`.
  AppGame* Entry(const Contenido& record) {
    // The copy takes over whatever state the template has at this moment, and InitContenido then
    // overwrites only what the record decides. The VR test relies on this to tell an untouched
    // badge from a changed one.
    engine::GameObject* copy = world->Instantiate(*entryTemplate);
    auto* entry = copy->GetComponent<AppGame>();
    entry->InitContenido(record);
    return entry;
  }
  engine::Image* Badge(AppGame* e) { return e->objetoPegi->GetComponent<engine::Image>(); }
};

TEST_F(AppGameTest, ShowsTheRecordsTexts) {
  // The link, the package and the icon path checked below are not passed here; Record derives them
  // from the id "7".
  AppGame* e = Entry(Record("7", "Star Pilot", "Acción", "JUEGO", "PAY", "PEGI_7", "4.5"));
  EXPECT_EQ(e->_id, "7");
  EXPECT_EQ(e->direccionUrl, "https://play.example/7");
  EXPECT_EQ(e->nameText->text, "Star Pilot");
  EXPECT_EQ(e->valText->text, "4.5");
  EXPECT_EQ(e->pagoText->text, "PAY");
  EXPECT_EQ(e->tipoText->text, "JUEGO");
  EXPECT_EQ(e->_package, "com.example.7");
  EXPECT_EQ(e->iconUrl, "icons/7.png");
  // Nothing has polled http yet, so the icon is still outstanding and the indicator stays on.
  EXPECT_TRUE(e->objetoLoading->activeSelf());
}

// The match is exact: "PEGI_3" becomes "PEGI_03", but a record that already says "PEGI_03" is not
// recognised, and neither is lower case. An unrecognised code leaves _pegi without a value and the
// badge untouched.
TEST_F(AppGameTest, AgeCodesGetTheirTwoDigitFormAndBadge) {
  const struct {
    const char* code;
    std::optional<std::string> pegi;
    int badge;  // -1: the template's badge
  } cases[] = {{"PEGI_3", "PEGI_03", 0},     {"PEGI_7", "PEGI_07", 1},  {"PEGI_12", "PEGI_12", 2},
               {"PEGI_16", "PEGI_16", 3},    {"PEGI_18", "PEGI_18", 4}, {"PEGI_03", std::nullopt, -1},
               {"pegi_3", std::nullopt, -1}, {"", std::nullopt, -1}};
  for (const auto& c : cases) {
    AppGame* e = Entry(Record("1", "g", "Acción", "JUEGO", "FREE", c.code));
    EXPECT_EQ(e->_pegi, c.pegi) << c.code;
    EXPECT_EQ(Badge(e)->sprite, c.badge < 0 ? templateBadge : badges[c.badge]) << c.code;
  }
}

// Matching is by exact text, so "acción" in lower case ends up with the same placeholder as the
// unknown "Lucha". The label is translated while _cate keeps the record's own text.
TEST_F(AppGameTest, CategoriesShowTheirEnglishName) {
  const std::pair<const char*, const char*> cases[] = {{"Simulación", "Simulation"},
                                                       {"Simulation", "Simulation"},
                                                       {"Cartas", "Cards"},
                                                       {"Puzles", "Puzzles"},
                                                       {"Preguntas y respuestas", "Questions and answers"},
                                                       {"Sala de juegos", "Game room"},
                                                       {"Acción", "Action"},
                                                       {"Juegos de rol", "Role playing"},
                                                       {"Herramientas", "Tools"},
                                                       {"Lucha", "(categoría)"},
                                                       {"acción", "(categoría)"}};
  for (const auto& [cate, shown] : cases) {
    AppGame* e = Entry(Record("1", "g", cate));
    EXPECT_EQ(e->cateText->text, shown) << cate;
    EXPECT_EQ(e->_cate, cate);
  }
}

TEST_F(AppGameTest, OnlyExactVrFlagsChangeTheBadge) {
  // The template starts with the badge shown but the flag false, a mix that neither exact flag
  // produces. "TRUE" must change the flag, "FALSE" must hide the badge, and any other text must
  // leave both as they are here.
  entryTemplate->GetComponent<AppGame>()->objetoVR->SetActive(true);
  entryTemplate->GetComponent<AppGame>()->_esVr = false;
  const struct {
    const char* flag;
    // "TRUE\r" stands for a flag with a stray carriage return: it is not trimmed, so it counts as
    // unknown and keeps the template's state.
    bool esVr, shown;
  } cases[] = {{"TRUE", true, true}, {"FALSE", false, false}, {"true", false, true}, {"TRUE\r", false, true}};
  for (const auto& c : cases) {
    AppGame* e = Entry(Record("1", "g", "Acción", "VR", "FREE", "PEGI_3", "1", c.flag));
    EXPECT_EQ(e->_esVr, c.esVr) << c.flag;
    EXPECT_EQ(e->objetoVR->activeSelf(), c.shown) << c.flag;
  }
}

TEST_F(AppGameTest, ADownloadedIconReplacesTheLoadingIndicator) {
  auto picture = std::make_shared<engine::Texture2D>(4, 4, "star");
  // The answer is put in place before the entry exists, because filling the entry already sends
  // the request.
  http.Serve("icons/7.png", picture);
  AppGame* e = Entry(Record("7", "Star Pilot"));
  http.Poll();
  Frames(1);
  EXPECT_FALSE(e->objetoLoading->activeSelf());
  EXPECT_EQ(e->IconImage->texture, picture);
  EXPECT_EQ(http.requested(), std::vector<std::string>{"icons/7.png"});
}

TEST_F(AppGameTest, AnIconCutShortByHidingTheEntryIsFetchedAgainWhenItIsShown) {
  AppGame* e = Entry(Record("7", "Star Pilot"));
  e->gameObject().SetActive(false);  // the free/paid filter hides it: its routine ends
  // Hiding the entry gives up its request, so the download does not stay held by a routine that
  // has ended.
  EXPECT_EQ(http.released(), 1u);
  e->gameObject().SetActive(true);
  EXPECT_EQ(http.requested(), (std::vector<std::string>{"icons/7.png", "icons/7.png"}));
  auto picture = std::make_shared<engine::Texture2D>(4, 4, "star");
  // Completing must succeed, since the second request is the one still waiting; without it the
  // picture checks below would mean nothing.
  ASSERT_TRUE(http.Complete("icons/7.png", picture));
  Frames(1);
  EXPECT_EQ(e->IconImage->texture, picture);
  e->gameObject().SetActive(false);  // an icon that arrived is not fetched again
  e->gameObject().SetActive(true);
  EXPECT_EQ(http.requested().size(), 2u);
}

TEST_F(AppGameTest, AnIconThatIsNoPictureLeavesTheIndicatorAndLogs) {
  padshelf_test::LocalHttpServer server;
  // The request succeeds and claims to be a PNG; only the body is wrong, so the failure has to
  // come from reading the picture.
  server.Get("/icons/broken.png", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("this is not a picture", "image/png");
  });
  server.Start();
  auto curl = std::make_unique<platform::CurlHttp>(world->mainThread(), platform::HttpSettings{});
  // The world gets a bare pointer while the test keeps ownership, so curl has to outlive its use
  // by the world.
  world->Provide<platform::Http>(curl.get());
  Contenido record = Record("8", "Broken");
  record.urlIcon = "http://127.0.0.1:" + std::to_string(server.port()) + "/icons/broken.png";
  AppGame* e = Entry(record);
  // The limit ends the loop when the log line never comes, so the test fails on its checks instead
  // of hanging.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Log::Contains("broken.png") && std::chrono::steady_clock::now() < limit) {
    curl->Poll();
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Frames(2);
  EXPECT_FALSE(world->mainThread().HasPendingWork());
  EXPECT_TRUE(e->objetoLoading->activeSelf());
  EXPECT_EQ(e->IconImage->texture, nullptr);
  bool logged = false;
  // One line has to meet all three conditions: error level, text beginning with "http: " and the
  // file name somewhere in it.
  for (const auto& line : Log::Lines())
    logged = logged || (line.level == engine::LogLevel::Error && line.text.find("http: ") == 0 &&
                        line.text.find("broken.png") != std::string::npos);
  EXPECT_TRUE(logged);
  // Puts the fixture's http back before curl is destroyed at the end of this scope, so the world
  // is not left with a dangling pointer.
  world->Provide<platform::Http>(&http);
}

TEST_F(AppGameTest, TwoEntriesWithOneIconLinkShareOneDownloadAndOnePicture) {
  padshelf_test::LocalHttpServer server;
  // Atomic because the handler counts on a server thread while the test thread reads the value.
  std::atomic<int> served{0};
  const auto png = engine::Texture2D(2, 2, "icon").EncodeToPNG().value();
  server.Get("/icons/same.png", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content(std::string(png.begin(), png.end()), "image/png");
  });
  server.Start();
  auto curl = std::make_unique<platform::CurlHttp>(world->mainThread(), platform::HttpSettings{});
  world->Provide<platform::Http>(curl.get());
  Contenido record = Record("9", "Twice");
  record.urlIcon = server.Url("/icons/same.png");
  AppGame* first = Entry(record);
  // No frame runs between the two entries, so the second asks for the link while the first is
  // still waiting for it.
  AppGame* second = Entry(record);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(first->IconImage->texture && second->IconImage->texture) &&
         std::chrono::steady_clock::now() < limit) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Must stop the test here: two null textures would compare equal and make the sharing check
  // below pass for nothing.
  ASSERT_NE(first->IconImage->texture, nullptr);
  EXPECT_EQ(first->IconImage->texture, second->IconImage->texture);
  EXPECT_EQ(served.load(), 1);

  // A weak pointer does not keep the picture alive, so it shows when the last entry lets go of it.
  std::weak_ptr<engine::Texture2D> picture = first->IconImage->texture;
  world->DestroyImmediate(&first->gameObject());
  EXPECT_FALSE(picture.expired()) << "released while an entry still shows it";
  world->DestroyImmediate(&second->gameObject());
  EXPECT_TRUE(picture.expired()) << "kept after no entry shows it";
  world->Provide<platform::Http>(&http);
}

TEST_F(AppGameTest, OfflinePressShowsTheNoConnectionPopup) {
  AppGame* e = Entry(Record("7", "Star Pilot"));
  SetOnline(false);
  const int clicks = soundSource->oneShotCount();
  EXPECT_TRUE(e->GetComponent<engine::Button>()->Press());
  EXPECT_TRUE(popupSinConexion->activeSelf());
  EXPECT_EQ(soundSource->oneShotCount(), clicks + 1);
  EXPECT_EQ(soundSource->lastOneShot(), click);
  // One second is longer than the 0.6 s an online press waits, so a link that was wrongly
  // scheduled would have been opened by now.
  Seconds(1);
  EXPECT_TRUE(device.openedLinks.empty());
}

TEST_F(AppGameTest, OnlinePressHandsTheLinkToTheOpenerSixTenthsOfASecondLater) {
  AppGame* e = Entry(Record("7", "Star Pilot"));
  const int clicks = soundSource->oneShotCount();
  e->GetComponent<engine::Button>()->Press();
  // A frame lasts 0.1 s here. The presses fall at 0 s and 0.3 s, so their links are due at 0.6 s
  // and 0.9 s; the checks look at 0.5 s, 0.7 s and 1.0 s.
  Frames(3);
  e->GetComponent<engine::Button>()->Press();  // a second press within 0.6 s opens it again
  EXPECT_EQ(soundSource->oneShotCount(), clicks + 2);
  Frames(2);  // 0.5 s after the first press
  EXPECT_TRUE(device.openedLinks.empty());
  Frames(2);  // 0.7 s
  EXPECT_EQ(device.openedLinks, std::vector<std::string>{"https://play.example/7"});
  Frames(3);  // 0.7 s after the second
  EXPECT_EQ(device.openedLinks,
            (std::vector<std::string>{"https://play.example/7", "https://play.example/7"}));
  EXPECT_FALSE(popupSinConexion->activeSelf());
}

// An arriving icon hides the entry's loading indicator. That alone moves no entry and switches nothing
// the visibility pass switches, so the pass after it is skipped; an indicator that is one of the
// switched objects, lies outside the entry or rearranges a layout group runs the pass again.
struct IndicatorCase {
  const char* name;
  // Applied after the entry is filled and before the first pass, while the icon is still on its
  // way.
  std::function<void(AppGame&, engine::World&)> arrange;
  bool passRunsAgain;
  bool indicatorShownAfter;  // a pass that runs shows a switched indicator again
};
// Lets GoogleTest print a failing case by name instead of dumping its bytes.
void PrintTo(const IndicatorCase& c, std::ostream* os) { *os << c.name; }

class AppGameIndicatorTest : public AppGameTest, public testing::WithParamInterface<IndicatorCase> {};

TEST_P(AppGameIndicatorTest, HidingTheIndicatorRunsThePassOnlyWhenItCouldSwitchSomething) {
  auto picture = std::make_shared<engine::Texture2D>(4, 4, "star");
  http.Serve("icons/7.png", picture);
  AppGame* e = Entry(Record("7", "Star Pilot"));
  GetParam().arrange(*e, *world);
  // One pass object serves both runs, because skipping depends on what it remembers from the
  // first.
  padshelf::VisibilityPass pass;
  std::vector<engine::Ref<AppGame>> entries{engine::Ref<AppGame>(e)};
  float sup = 0, inf = 0;
  pass.Run(*world, entries, sup, inf);
  // The entry must be on screen, or the cleared flag below could not tell a skipped pass from one
  // that ran.
  ASSERT_TRUE(e->enPantalla);
  e->enPantalla = false;  // set by the pass only: it shows whether the pass ran
  http.Poll();
  Frames(1);
  ASSERT_EQ(e->IconImage->texture, picture);
  pass.Run(*world, entries, sup, inf);
  EXPECT_EQ(e->enPantalla, GetParam().passRunsAgain);
  EXPECT_EQ(e->objetoLoading->activeSelf(), GetParam().indicatorShownAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Indicators, AppGameIndicatorTest,
    testing::Values(
        IndicatorCase{"IndicatorInsideTheEntry", [](AppGame&, engine::World&) {}, false, false},
        IndicatorCase{"IndicatorIsSwitched",
                      [](AppGame& e, engine::World&) { e.objetosOcultar.push_back(e.objetoLoading); }, true,
                      true},
        IndicatorCase{"IndicatorOutsideTheEntry",
                      [](AppGame& e, engine::World& w) { e.objetoLoading = w.CreateObject("Cargando"); },
                      true, false},
        IndicatorCase{
            "IndicatorInALayoutGroup",
            [](AppGame& e, engine::World&) { e.gameObject().AddComponent<engine::VerticalLayoutGroup>(); },
            true, false}),
    padshelf_test::CaseNamer());

}  // namespace
