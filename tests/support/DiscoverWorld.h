// The discover tests' world: the catalogue world with the discover types, a real SQLite preferences
// file that each start opens again, a settable clock, the catalogue parser fed from the remote
// configuration, the marks object, and the catalogue pop-up with its views.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/GeneraContenido.h"
#include "discover/CatalogueMarks.h"
#include "discover/CatalogueViews.h"
#include "discover/DiscoverTypes.h"
#include "engine/Assets.h"
#include "engine/SceneLoader.h"
#include "platform/SqlitePreferences.h"
#include "platform/testing/FakeClock.h"
#include "support/CatalogueWorld.h"
#include "support/TempDir.h"

namespace padshelf_test {

// One catalogue list line for a record: identifier, name, kind.
inline std::string ListLine(const std::string& id, const std::string& name,
                            const std::string& tipo = "JUEGO") {
  return id + "," + name + ",com.example." + id + ",https://play.example/" + id + ",icons/" + id +
         ".png,Acción,PEGI_3,4.5,FREE," + tipo + ",FALSE";
}

inline std::string ListOf(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += (text.empty() ? "" : "\n") + ListLine(id, "Game " + id);
  return text;
}

class DiscoverWorld : public CatalogueWorld {
 public:
  TempDir dir{"padshelf-discover"};
  std::unique_ptr<platform::SqlitePreferences> store;
  platform::doubles::FakeClock clock;
  padshelf::GeneraContenido* parser = nullptr;
  padshelf::CatalogueMarks* marks = nullptr;
  padshelf::CatalogueViews* views = nullptr;
  bool marksBeforeParser = false;  // the order a start makes them in
  engine::Assets assets{engine::Assets::Settings::UnderRoot(PADSHELF_SOURCE_DIR "/assets")};

  DiscoverWorld() {
    padshelf::RegisterDiscoverTypes(registry);
    provide = [this](engine::World& w) {
      w.Provide<engine::Assets>(&assets);
      w.Provide<platform::Preferences>(store.get());
      w.Provide<platform::Clock>(&clock);
    };
  }

  std::string StorePath() const { return (dir.path() / "prefs.sqlite").string(); }

  // A start of the app: the store opened again, the parser and the marks created, and, when `games`
  // is given and the network is up, that game list (and `vr`) as this run's remote texts; then the
  // parse.
  void Start(const std::optional<std::string>& games, bool online = true, const std::string& vr = "") {
    world.reset();
    store.reset();
    auto opened = platform::SqlitePreferences::Open(StorePath());
    ASSERT_TRUE(opened) << opened.error().message;
    store = std::move(*opened);
    device.SetNetworkReachable(online);
    Build();
    if (games) remote->listaAppsNew = *games;
    remote->listaVrNew = vr;
    remote->listaEmulatorsNew = "";
    world->BeginSceneBuild();
    const auto makeMarks = [&] {
      marks = world->CreateObject("Discover")->AddComponent<padshelf::CatalogueMarks>();
    };
    if (marksBeforeParser) makeMarks();
    parser = world->CreateObject("GeneraContenido")->AddComponent<padshelf::GeneraContenido>();
    parser->plantillaContenido = holderObject;
    if (!marksBeforeParser) makeMarks();
    world->EndSceneBuild();
    Frames(2);
  }

  // The catalogue pop-up on the real list and entry templates, with its views; the titles are plain
  // objects.
  padshelf::CatalogueViews* MakeViews() {
    auto list = engine::LoadPrefab(*world, assets, "ListaCatalogo");
    EXPECT_TRUE(list) << list.error().message;
    listTemplate = list ? *list : nullptr;
    templateBuilder =
        listTemplate ? listTemplate->GetComponentInChildren<padshelf::AppGamesBuilder>(false) : nullptr;
    MakePopup();
    world->BeginSceneBuild();
    views = popup->AddComponent<padshelf::CatalogueViews>();
    views->commands = manager;
    views->favouritesTitle = world->CreateObject("Favourites", popup);
    views->recentTitle = world->CreateObject("Recent", popup);
    views->newTitle = world->CreateObject("New", popup);
    world->EndSceneBuild();
    return views;
  }

  std::string Stored(const char* key) const { return store->GetString(key); }
};

}  // namespace padshelf_test
