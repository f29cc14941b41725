// The tick of a language button.
#include "localisation/BotonIdioma.h"

#include "localisation/Languages.h"

namespace padshelf {

void BotonIdioma::Start() {
  started_ = true;
  engine::Show(objetoOk, false);
  // LanguageKey prefers the shell's key, then the button's own, then the built-in default.
  keyIdioma = localisation::LanguageKey(keyIdioma);
}

void BotonIdioma::Update() { ShowTick(); }

void BotonIdioma::OnEnable() {
  // An enable before Start leaves the tick alone, because keyIdioma has not yet been matched to
  // the shell's key.
  if (started_) ShowTick();
}

void BotonIdioma::ShowTick() {
  auto* ok = objetoOk.get();
  if (!ok) return;
  ok->SetActive(localisation::StoredLanguage(world(), keyIdioma) == idiomaBoton);
}

void BotonIdioma::Describe(engine::TypeInfo<BotonIdioma>& t) {
  t.field("objetoOk", &BotonIdioma::objetoOk)
      .field("idiomaBoton", &BotonIdioma::idiomaBoton)
      .field("keyIdioma", &BotonIdioma::keyIdioma);
}

}  // namespace padshelf
