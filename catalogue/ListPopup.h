// What the list pop-ups' commands components share (the catalogue's AppManager and the video
// VideoManager): the title through its text switcher, the music and sound of an opening, the copy of
// the list template fitted into its place, and its destruction.
#pragma once

#include <string_view>

#include "engine/Object.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine

namespace padshelf {

// Writes the English title into the label's text switcher and has it apply its texts; a label
// without a switcher shows the title as it is.
void PonTituloLista(const engine::Ref<engine::Text>& tituloPop, std::string_view titulo,
                    std::string_view subsistema);
// The opening's music and sound: music stopped when asked, the button sound, the in-game music
// unless the menu music is kept.
void SuenaAperturaLista(bool pararMusica, bool musicaMenu);
// A copy of `plantilla` under the layout rectangle of `lugar`, at its position, with that rectangle's
// anchors, anchored position and size, so the list fills the place exactly.
engine::GameObject* CopiaListaEn(engine::World& world, engine::GameObject& plantilla,
                                 engine::GameObject& lugar);
// Destroys the live list at once; the menu music comes back unless it was kept.
void CierraLista(engine::World& world, engine::Ref<engine::GameObject>& muestra, bool musicaMenu);

}  // namespace padshelf
