// The search of the catalogue pop-up: a query typed on the on-screen keyboard or the physical one
// narrows the live view to the entries whose name contains it, without case or accents, and the
// search bar shows the query and how many entries match. The names of a build are folded once; a
// keystroke only hides and shows the entries whose state changes (in two batches), within what the
// free/paid filter shows, and sizes the list to them. Clearing the query shows the view as it was.
#pragma once

#include <string>
#include <vector>

#include "discover/SearchIndex.h"
#include "engine/Component.h"

namespace engine {
class Text;
}

namespace padshelf {

class AppGame;
class AppGamesBuilder;
class AppManager;

class CatalogueSearch : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  engine::Ref<AppManager> commands;  // the pop-up's commands; their live list is searched
  ObjectRef searchBar;               // shown while the keyboard is open or a query is set
  engine::Ref<engine::Text> queryText;
  ObjectRef hint;  // shown while the query is empty
  engine::Ref<engine::Text> countText;
  ObjectRef keyboardPanel;
  ObjectRef backButton;  // the pop-up's back button, shown again when the keyboard closes
  int maxCharacters = 64;

  // Each frame: follows the live list, takes typed text while the keyboard is open, and narrows when
  // something changed. A build's names are folded once, when the keyboard opens or a query comes.
  void Update() override;
  // Closing the pop-up ends the search.
  void OnDisable() override;

  void OpenKeyboard();
  void CloseKeyboard();
  // Appends text to the query (cleaned, capped at maxCharacters).
  void TypeText(std::string text);
  void Erase();
  void Clear();

  const std::string& query() const { return query_; }
  // Entries shown by the last narrowing, and entries the view shows without a query.
  int matches() const { return matches_; }
  int total() const { return total_; }

  static void Describe(engine::TypeInfo<CatalogueSearch>& t);

 private:
  AppGamesBuilder* LiveBuilder() const;
  void FollowList();
  void TakeTypedText();
  void EnsureIndex();
  void Narrow();
  void ShowBar();
  void RestoreBack();

  std::string query_;
  discover::SearchIndex index_;
  std::vector<engine::Ref<AppGame>> entries_;  // the indexed entries, in index order
  std::size_t listed_ = 0;                     // entries the builder listed when last followed
  engine::Ref<AppGamesBuilder> indexed_;
  unsigned priceRuns_ = 0;
  bool dirty_ = false;
  bool restoreBack_ = false;
  bool narrowed_ = false;  // some entry may be hidden by the query
  // The entries a narrowing shows and hides, kept between narrowings so a keystroke allocates nothing.
  std::vector<engine::GameObject*> show_, hide_;
  int matches_ = 0;
  int total_ = 0;
  std::vector<char> hits_;
};

}  // namespace padshelf
