// Jumping by initial letter in a catalogue view sorted by name (A-Z or Z-A): while such a view is
// shown, the shoulder buttons (Page Up / Page Down) move the list to the first entry of the next or
// previous initial, grouped by ICU collation so that accented initials stay with their base letter
// ("Élan" under E), move the gamepad focus there and show the letter large for a moment. In other
// orders, in a view that keeps an order of its own (recently opened) and while a pop-up in front
// covers the catalogue, the shoulders page as before.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace padshelf {

class AppGame;
class AppGamesBuilder;
class AppManager;

class LetterJump : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  engine::Ref<AppManager> commands;  // the pop-up's commands; their live list is walked
  ObjectRef letterBadge;             // the large letter, shown for letterSeconds after a jump
  engine::Ref<engine::Text> letterText;
  float letterSeconds = 0.8f;
  ObjectRef blockedBy;  // while this is shown (the on-screen keyboard) the shoulders are not taken

  // Each frame: takes or leaves the shoulders as the view's order allows, then jumps.
  void Update() override;
  void OnDisable() override;

  // One jump: +1 to the next initial, -1 to the previous one.
  void Jump(int direction);
  void HideLetter();

  static void Describe(engine::TypeInfo<LetterJump>& t);

 private:
  AppGamesBuilder* SortedBuilder() const;
  const std::string& InitialOf(const AppGame& entry);

  bool claimed_ = false;
  engine::Ref<AppGamesBuilder> builder_;
  std::unordered_map<const AppGame*, std::string> initials_;  // of the builder's entries, made as needed
};

}  // namespace padshelf
