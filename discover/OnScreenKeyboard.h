// The on-screen keyboard of the catalogue search: a grid of character keys, made from one key
// template, for the layout in use (Latin, Latin with accents, Greek, Cyrillic: the scene gives their
// characters), navigable with the d-pad and pressed with A like any button. Each key types its
// character into the search; the layout key moves to the next layout. It opens on the layout of the
// stored language.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace padshelf {

class CatalogueSearch;

class OnScreenKeyboard : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  engine::Ref<CatalogueSearch> search;
  ObjectRef keys;                         // the grid the character keys are made under
  ObjectRef keyTemplate;                  // one key: a button with a text label below it; kept hidden
  engine::Ref<engine::Text> layoutLabel;  // the layout key's label: the name of the next layout
  std::vector<std::string> layouts;       // the characters of each layout, in key order
  std::vector<std::string> layoutNames;   // one short name per layout ("ABC", "ΑΒΓ")
  // Per layout, the stored language names (comma-separated) whose keyboard opens on it.
  std::vector<std::string> layoutLanguages;
  int layoutIndex = 0;

  // Creation: the keys for the most characters any layout has.
  void Awake() override;
  // Each opening: the layout of the stored language.
  void OnEnable() override;

  void NextLayout();
  void Space();
  // The characters of the layout in use.
  const std::vector<std::string>& characters() const { return characters_; }

  static void Describe(engine::TypeInfo<OnScreenKeyboard>& t);

 private:
  void ShowLayout();
  void Press(std::size_t key);

  struct Key {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::Text> label;
  };
  std::vector<Key> keys_;
  std::vector<std::string> characters_;
};

}  // namespace padshelf
