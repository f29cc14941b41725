// The real scene on a television and a handheld: the landscape layout fills the width, shows a grid
// of at least eight cards and text a player reads from the couch, and a portrait window afterwards
// has every rectangle where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/AppGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/SceneHarness.h"

namespace {

using engine::Rect;

const std::string kMenu = "/Canvas/pantallaMenu";
const std::string kPopup = "/Canvas/popupAppGames";
const std::string kContent = kPopup + "/popupAppGamesContent";
const std::string kView = kContent + "/ZonaLista/PosLista/ListaCatalogo/Vista";

std::string Games(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    const std::string id = "G" + std::to_string(100 + i);
    lines += id + ",Game " + id + ",com.example." + id + ",https://play.example/" + id + ",icons/" + id +
             ".png,Acción,PEGI_3,4.5,FREE,JUEGO,FALSE\n";
  }
  return lines;
}

struct Screen {
  int width, height;
};
const Screen kLandscapes[] = {{1920, 1080}, {1280, 800}};

class LandscapeSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.LaunchToMenu({{"listaAppsNew", Games(30)}, {"listaVrNew", ""}, {"listaEmulatorsNew", ""}});
  }
  void Resize(Screen s) {
    h.world().SetScreenSize(s.width, s.height);
    h.Frames(2);
  }
  Rect At(const std::string& path) { return h.Object(path)->rect().worldRect(); }
  // Every shown object's rectangle, by path (a hidden one is laid out when it is shown again).
  std::vector<std::pair<std::string, Rect>> Rects() {
    std::vector<std::pair<std::string, Rect>> out;
    h.world().ForEachObject([&](engine::GameObject& o) {
      if (o.activeInHierarchy()) out.emplace_back(h.world().PathOf(o), o.rect().worldRect());
    });
    return out;
  }
  // The share of the screen's width that these objects span together.
  float WidthShare(const std::vector<std::string>& paths) {
    float left = 1e9f, right = -1e9f;
    for (const auto& p : paths) {
      const Rect r = At(p);
      left = std::min(left, r.x);
      right = std::max(right, r.xMax());
    }
    return (right - left) / static_cast<float>(h.world().screenWidth());
  }
  // Shown labels under `root` whose smallest size is below a fortieth of the screen's height.
  std::vector<std::string> SmallTexts(const std::string& root) {
    std::vector<std::string> small;
    const float scale = h.world().canvasScale();
    const float least = static_cast<float>(h.world().screenHeight()) / 40;
    for (engine::Text* t : h.Object(root)->GetComponentsInChildren<engine::Text>()) {
      if (t->text.empty()) continue;
      const int size = t->bestFit ? std::min(t->minSize, t->fontSize) : t->fontSize;
      if (static_cast<float>(size) * scale < least) small.push_back(h.world().PathOf(t->gameObject()));
    }
    return small;
  }
  // Cards wholly inside the list's visible window and on the screen, and their columns.
  std::pair<int, int> CardsInView() {
    const Rect view = At(kView);
    const float screenTop = static_cast<float>(h.world().screenHeight());
    int cards = 0;
    std::vector<float> columns;
    for (padshelf::AppGame* g : h.world().FindComponents<padshelf::AppGame>()) {
      const Rect r = g->gameObject().rect().worldRect();
      if (r.x >= view.x && r.xMax() <= view.xMax() && r.y >= view.y && r.yMax() <= view.yMax() && r.y >= 0 &&
          r.yMax() <= screenTop && g->enPantalla) {
        ++cards;
        if (std::find(columns.begin(), columns.end(), r.x) == columns.end()) columns.push_back(r.x);
      }
    }
    return {cards, static_cast<int>(columns.size())};
  }

  // Shown buttons under `root` (those of the scrolling list aside) that leave the screen or overlap
  // another that is not their own parent or child.
  std::vector<std::string> MisplacedButtons(const std::string& root) {
    const engine::GameObject* list = h.Object(kView);
    std::vector<const engine::GameObject*> buttons;
    for (engine::Button* b : h.Object(root)->GetComponentsInChildren<engine::Button>())
      if (!list || !b->gameObject().IsChildOf(list)) buttons.push_back(&b->gameObject());
    const Rect screen{0, 0, static_cast<float>(h.world().screenWidth()),
                      static_cast<float>(h.world().screenHeight())};
    std::vector<std::string> bad;
    if (buttons.empty()) bad.push_back("no shown button under " + root);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const Rect a = buttons[i]->rect().worldRect();
      if (a.x < screen.x || a.y < screen.y || a.xMax() > screen.xMax() || a.yMax() > screen.yMax())
        bad.push_back(h.world().PathOf(*buttons[i]) + " leaves the screen");
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        if (buttons[i]->IsChildOf(buttons[j]) || buttons[j]->IsChildOf(buttons[i])) continue;
        const Rect b = buttons[j]->rect().worldRect();
        if (a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax())
          bad.push_back(h.world().PathOf(*buttons[i]) + " overlaps " + h.world().PathOf(*buttons[j]));
      }
    }
    return bad;
  }

  static void ExpectSameRects(const std::vector<std::pair<std::string, Rect>>& now,
                              const std::vector<std::pair<std::string, Rect>>& before) {
    ASSERT_EQ(now.size(), before.size());
    int differ = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
      const Rect a = now[i].second, b = before[i].second;
      if (now[i].first == before[i].first && a == b) continue;
      if (++differ <= 10)
        ADD_FAILURE() << now[i].first << " is at " << a.x << ", " << a.y << " (" << a.width << " x "
                      << a.height << "), was " << before[i].first << " at " << b.x << ", " << b.y << " ("
                      << b.width << " x " << b.height << ")";
    }
    EXPECT_EQ(differ, 0);
  }

  padshelf_test::SceneHarness h;
};

TEST_F(LandscapeSceneTest, TheMenuIsARowOfLargeTilesAcrossTheScreenAndPortraitComesBackAsItWas) {
  const auto portrait = Rects();
  const std::vector<std::string> tiles = {kMenu + "/MenuCatalogue", kMenu + "/MenuVideos",
                                          kMenu + "/MenuMoreGames"};
  for (Screen s : kLandscapes) {
    Resize(s);
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    ASSERT_TRUE(h.world().landscape());
    EXPECT_GE(WidthShare(tiles), 0.9f);
    const Rect a = At(tiles[0]), b = At(tiles[1]);
    EXPECT_EQ(a.y, b.y) << "one row";
    EXPECT_GE(a.height, s.height / 5.0f) << "large tiles";
    EXPECT_EQ(SmallTexts(kMenu), std::vector<std::string>{});
    EXPECT_EQ(MisplacedButtons(kMenu), std::vector<std::string>{});
  }
  Resize({540, 960});
  EXPECT_FALSE(h.world().landscape());
  ExpectSameRects(Rects(), portrait);
}

TEST_F(LandscapeSceneTest, TheCatalogueShowsARailBesideAGridOfAtLeastEightCardsAndPortraitComesBackAsItWas) {
  ASSERT_TRUE(h.Press(kMenu + "/MenuCatalogue"));
  h.Wait(2);  // the build and the re-count
  const auto portrait = Rects();
  EXPECT_LT(CardsInView().first, 8) << "the portrait column, as before";
  for (Screen s : kLandscapes) {
    Resize(s);
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    EXPECT_GE(WidthShare({kContent + "/Categorias", kView}), 0.9f);
    EXPECT_GE(WidthShare({kPopup + "/popupAppGamesHeader"}), 0.9f);
    const auto [cards, columns] = CardsInView();
    EXPECT_GE(cards, 8);
    EXPECT_GE(columns, 2) << "a grid of cards";
    // The scroll content holds the thirty cards in rows of two, sized again after the flip.
    EXPECT_FLOAT_EQ(At(kView + "/Juegos").height, (15 * 120 + 14 * 12) * h.world().canvasScale());
    // The rail: categories, orders and views beside the list, not above it.
    for (const char* rail : {"/Categorias", "/Ordenes", "/Vistas"})
      EXPECT_LE(At(kContent + rail).xMax(), At(kView).x) << rail;
    EXPECT_EQ(SmallTexts(kPopup), std::vector<std::string>{});
    EXPECT_EQ(MisplacedButtons(kPopup + "/popupAppGamesHeader"), std::vector<std::string>{});
    EXPECT_EQ(MisplacedButtons(kContent), std::vector<std::string>{});
  }
  Resize({540, 960});
  ExpectSameRects(Rects(), portrait);
}

TEST_F(LandscapeSceneTest, PopUpsKeepAReadableWidthOnATelevision) {
  Resize({1920, 1080});
  for (const char* panel : {"/Canvas/popupSettingsMenu/SettingsPanel", "/Canvas/popupShop/ShopPanel",
                            "/Canvas/popupIdiomas/IdiomasPanel", "/Canvas/popupReward/popupRewardPanel",
                            "/Canvas/popupCortesiaSalir/popupCortesiaSalirPanel"}) {
    h.Object(panel)->parent()->SetActive(true);
    EXPECT_EQ(MisplacedButtons(panel), std::vector<std::string>{});
    const Rect r = At(panel);
    EXPECT_LE(r.width, 0.8f * 1920) << panel;
    EXPECT_GE(r.y, 1080 * 0.06f) << panel << " leaves the help bar's room";
    EXPECT_LE(r.yMax(), 1080) << panel;
  }
}

}  // namespace
