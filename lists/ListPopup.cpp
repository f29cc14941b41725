// What the list pop-ups' commands components share.
#include "lists/ListPopup.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "localisation/CambiaIdioma.h"
#include "localisation/DisplayTexts.h"
#include "shell/Shell.h"

namespace padshelf {

// This code opens and closes a list pop-up's contents: it titles the pop-up, changes the music,
// checks the template and its place, copies the one into the other and destroys the copy at the
// end. OpenList in the header runs PlayListOpening, then HasListAndPlace, then CopyListInto, so
// the sound and music change even when no list can open. PlayListOpening and CloseList form a
// pair: musicaMenu should have the same value in both, or the menu music is not restored to match
// the opening.
void SetListTitle(const engine::Ref<engine::Text>& tituloPop, std::string_view titulo,
                  std::string_view subsystem) {
  engine::Text* label = tituloPop.get();
  if (!label) {
    engine::Log::Info(std::string(subsystem) +
                      ": the list pop-up has no title label (tituloPop), so the title \"" +
                      std::string(titulo) + "\" is not shown; set it in the scene");
    return;
  }
  auto* switcher = label->GetComponent<CambiaIdioma>();
  if (!switcher) {
    // Without its switcher the label still shows the English title.
    label->SetText(std::string(titulo));
    return;
  }
  // English stays the title as given; the other nineteen come from the display texts, so the title
  // follows the language as every other label does.
  const localisation::DisplayTexts& texts = localisation::DisplayTextsOf(label->world());
  // Every language slot is filled, not just the current one, so a later language change finds its
  // title already in the switcher.
  for (int slot = 0; slot < localisation::kLanguageCount; ++slot)
    switcher->TextOf(slot) =
        slot == localisation::kEnglishSlot ? std::string(titulo) : texts.Translation(titulo, slot);
  // Called after the loop, so that the switcher applies the new title rather than its earlier
  // texts.
  switcher->CambiaTextos();
}

void PlayListOpening(bool pararMusica, bool musicaMenu) {
  const std::optional<Shell> shell = Shell::Current();
  if (!shell) return;
  // Stopping comes first, so it cannot cut off the in-game music started at the end of this
  // method.
  if (pararMusica) shell->PararMusica();
  shell->SuenaSonidoBoton();
  if (!musicaMenu) shell->MusicaPartidaSuena();
}

engine::GameObject* CopyListInto(engine::World& world, engine::GameObject& plantilla,
                                 engine::GameObject& lugar) {
  engine::GameObject* copia = world.Instantiate(plantilla, &lugar, lugar.rect().position());
  const engine::RectTransform& sitio = lugar.rect();
  engine::RectTransform& r = copia->rect();
  // The anchored position and size delta are relative to the anchors, so all four values are
  // copied together; copying only some would place or size the list differently.
  r.SetAnchorMin(sitio.anchorMin());
  r.SetAnchorMax(sitio.anchorMax());
  r.SetAnchoredPosition(sitio.anchoredPosition());
  r.SetSizeDelta(sitio.sizeDelta());
  return copia;
}

bool HasListAndPlace(const engine::Component& comandos, const engine::Ref<engine::GameObject>& plantilla,
                     const engine::Ref<engine::GameObject>& lugar, std::string_view campoPlantilla,
                     std::string_view subsystem) {
  if (plantilla && lugar) return true;
  engine::Log::Error(std::string(subsystem) + ": the list pop-up " + comandos.gameObject().Path() +
                     " lacks its list template (" + std::string(campoPlantilla) +
                     ") or its place (posPlantilla), so no list opens; set both in the scene");
  return false;
}

void CloseList(engine::World& world, engine::Ref<engine::GameObject>& muestra, bool musicaMenu) {
  // With no live list nothing is destroyed, but the music step below still runs.
  if (engine::GameObject* lista = muestra.get()) world.DestroyImmediate(lista);
  if (!musicaMenu)
    if (const std::optional<Shell> shell = Shell::Current()) shell->MusicaMenuSuena();
}

}  // namespace padshelf
