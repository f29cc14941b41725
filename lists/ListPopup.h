// What the list pop-ups' commands components share (the catalogue's AppManager and the video
// VideoManager): the title through its text switcher, the music and sound of an opening, the copy of
// the list template fitted into its place, and its destruction.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace padshelf {

// Writes the English title into the label's text switcher, with its other nineteen texts from the
// display texts, and has it apply its texts; a label without a switcher shows the title as it is.
void SetListTitle(const engine::Ref<engine::Text>& tituloPop, std::string_view titulo,
                  std::string_view subsystem);
// The opening's music and sound: music stopped when asked, the button sound, the in-game music
// unless the menu music is kept.
void PlayListOpening(bool pararMusica, bool musicaMenu);
// A copy of `plantilla` under the layout rectangle of `lugar`, at its position, with that rectangle's
// anchors, anchored position and size, so the list fills the place exactly.
engine::GameObject* CopyListInto(engine::World& world, engine::GameObject& plantilla,
                                 engine::GameObject& lugar);
// True when the pop-up has its list template and its place; otherwise logs which field to set.
bool HasListAndPlace(const engine::Component& comandos, const engine::Ref<engine::GameObject>& plantilla,
                     const engine::Ref<engine::GameObject>& lugar, std::string_view campoPlantilla,
                     std::string_view subsystem);

// The whole opening of a list: its music and sound; then, when the template and its place are set,
// `write` hands the choice to the template's builder of type B (before the copy, so the copy's
// builder sees it at its creation), and the copy is fitted into its place. Null without a template.
template <class B, class Writer>
engine::GameObject* OpenList(engine::Component& comandos, const engine::Ref<engine::GameObject>& plantilla,
                             const engine::Ref<engine::GameObject>& lugar, bool pararMusica, bool musicaMenu,
                             std::string_view campoPlantilla, std::string_view subsystem, Writer write) {
  PlayListOpening(pararMusica, musicaMenu);
  if (!HasListAndPlace(comandos, plantilla, lugar, campoPlantilla, subsystem)) return nullptr;
  if (B* builder = plantilla->GetComponentInChildren<B>(false)) write(*builder);
  return CopyListInto(comandos.world(), *plantilla, *lugar);
}

// Destroys the live list at once; the menu music comes back unless it was kept.
void CloseList(engine::World& world, engine::Ref<engine::GameObject>& muestra, bool musicaMenu);

}  // namespace padshelf
