// The catalogue world with the search and the jump by letter of the catalogue pop-up built in code
// as the scene has them: the search with its bar, count and keyboard panel, and the large letter.
// Used by the discover tests and the search benchmark.
#pragma once

#include <string>
#include <vector>

#include "discover/CatalogueSearch.h"
#include "discover/DiscoverTypes.h"
#include "discover/LetterJump.h"
#include "engine/Assets.h"
#include "engine/SceneLoader.h"
#include "support/CatalogueWorld.h"

namespace padshelf_test {

class SearchWorld : public CatalogueWorld {
 public:
  padshelf::CatalogueSearch* search = nullptr;
  padshelf::LetterJump* jump = nullptr;
  engine::Text* count = nullptr;
  engine::Text* letter = nullptr;
  engine::GameObject* keyboard = nullptr;
  engine::GameObject* badge = nullptr;

  engine::Assets assets{engine::Assets::Settings::UnderRoot(PADSHELF_SOURCE_DIR "/assets")};

  SearchWorld() { padshelf::RegisterDiscoverTypes(registry); }

  // A fresh world whose holder lists `records`, with the pop-up, its search and its jump by letter.
  // With `listPrefab` the list template is that prefab of the real assets ("ListaCatalogo"), else
  // the one built in code.
  void BuildWith(std::vector<Contenido> records, const char* listPrefab = nullptr) {
    if (listPrefab) provide = [this](engine::World& w) { w.Provide<engine::Assets>(&assets); };
    Build();
    holder->botonesContenido = std::move(records);
    if (listPrefab) {
      auto list = engine::LoadPrefab(*world, assets, listPrefab);
      if (!list) engine::Log::Error(list.error().message);
      listTemplate = list ? *list : nullptr;
    }
    MakePopup();
    world->BeginSceneBuild();
    engine::GameObject* root = world->CreateObject("Search", popup);
    engine::GameObject* bar = world->CreateObject("SearchBar", root);
    count = world->CreateObject("Count", bar)->AddComponent<engine::Text>();
    keyboard = world->CreateObject("Keyboard", root);
    keyboard->SetActive(false);
    badge = world->CreateObject("LetterBadge", root);
    letter = badge->AddComponent<engine::Text>();
    badge->SetActive(false);
    search = root->AddComponent<padshelf::CatalogueSearch>();
    search->commands = manager;
    search->searchBar = bar;
    search->countText = count;
    search->keyboardPanel = keyboard;
    jump = root->AddComponent<padshelf::LetterJump>();
    jump->commands = manager;
    jump->letterBadge = badge;
    jump->letterText = letter;
    jump->blockedBy = keyboard;
    world->EndSceneBuild();
  }

  // The scroll view of the live list.
  engine::ScrollRect* Scroll() const {
    auto* b = ListBuilder();
    return b && b->scrollRectPadre ? b->scrollRectPadre->GetComponent<engine::ScrollRect>() : nullptr;
  }
  // Height of the live list's content.
  float ContentHeight() const {
    auto* s = Scroll();
    return s && s->content ? s->content->rect().worldRect().height : 0;
  }
};

}  // namespace padshelf_test
