// The flag button of the language choice.
#include "localisation/BotonConmutaIdioma.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localisation/Languages.h"
#include "shell/Shell.h"

namespace padshelf {

// Keeps a button's flag and caption in step with the stored language, and lets a press choose
// another. Start settles the storage key, then each Update compares the stored name with
// idiomaBoton, the name last shown, and redraws on a difference. CambiaBanderaBoton steps through
// banderas and stores the new choice, while AbrePopupIdiomas hands the choice to the shell's
// pop-up. Both ways of changing the flag go through Show, and a flag's name doubles as the
// language name.
void BotonConmutaIdioma::Start() { keyIdioma = localisation::LanguageKey(keyIdioma); }

void BotonConmutaIdioma::Update() { CompruebaBandera(); }

void BotonConmutaIdioma::CompruebaBandera() {
  idiomaNuevo = localisation::StoredLanguage(world(), keyIdioma);
  if (idiomaNuevo == idiomaBoton) return;
  // Without a matching flag idiomaBoton stays as it is, so the search runs again at the next
  // Update.
  for (const auto& flag : banderas)
    if (flag && flag->name == idiomaNuevo) Show(flag);
}

void BotonConmutaIdioma::AbrePopupIdiomas() {
  const std::optional<Shell> shell = Shell::Current();
  if (!shell) {
    engine::Log::Error("localisation: BotonConmutaIdioma on " + gameObject().Path() +
                       " cannot open the language pop-up: the scene has no IniciandoApp");
    return;
  }
  shell->PopupAbre(shell->popupIdiomas());
}

// Steps to the next flag and wraps at the end: with three flags the index goes 0, 1, 2, 0. The
// index moves on even when the slot it reaches is empty, so another press gets past the gap.
void BotonConmutaIdioma::CambiaBanderaBoton() {
  const int count = static_cast<int>(banderas.size());
  if (count == 0) {
    engine::Log::Error("localisation: BotonConmutaIdioma on " + gameObject().Path() +
                       " has no flags in banderas; the language stays " + idiomaBoton);
    return;
  }
  // Written so that a scene value out of range (or at the int limit) also wraps to the first flag.
  numeroBandera = (numeroBandera >= 0 && numeroBandera < count - 1) ? numeroBandera + 1 : 0;
  const auto& flag = banderas[static_cast<std::size_t>(numeroBandera)];
  if (!flag) {
    engine::Log::Error("localisation: BotonConmutaIdioma on " + gameObject().Path() +
                       " has no picture at banderas[" + std::to_string(numeroBandera) +
                       "]; the language stays " + idiomaBoton);
    return;
  }
  // Show sets idiomaBoton to the name stored below, so the next CompruebaBandera finds no
  // difference and does not redraw.
  Show(flag);
  // Covers a press that comes before Start has settled an empty key.
  if (keyIdioma.empty()) keyIdioma = localisation::LanguageKey(keyIdioma);
  localisation::StoreLanguage(world(), keyIdioma, flag->name);
}

// `flag` must not be null; both callers check it. The text and the image may each be absent, and
// idiomaBoton is updated regardless.
void BotonConmutaIdioma::Show(const std::shared_ptr<engine::Sprite>& flag) {
  // The caption names the language in its own words; the stored name stays the English one.
  if (auto* text = textoBoton.get()) text->SetText(std::string(localisation::OwnName(flag->name)));
  if (auto* image = banderaBoton.get()) image->sprite = flag;
  idiomaBoton = flag->name;
}

void BotonConmutaIdioma::Describe(engine::TypeInfo<BotonConmutaIdioma>& t) {
  t.field("keyIdioma", &BotonConmutaIdioma::keyIdioma)
      .field("idiomaNuevo", &BotonConmutaIdioma::idiomaNuevo)
      .field("idiomaBoton", &BotonConmutaIdioma::idiomaBoton)
      .field("banderas", &BotonConmutaIdioma::banderas)
      .field("banderaBoton", &BotonConmutaIdioma::banderaBoton)
      .field("numeroBandera", &BotonConmutaIdioma::numeroBandera)
      .field("textoBoton", &BotonConmutaIdioma::textoBoton)
      .operation("CompruebaBandera", &BotonConmutaIdioma::CompruebaBandera)
      .operation("AbrePopupIdiomas", &BotonConmutaIdioma::AbrePopupIdiomas)
      .operation("CambiaBanderaBoton", &BotonConmutaIdioma::CambiaBanderaBoton);
}

}  // namespace padshelf
