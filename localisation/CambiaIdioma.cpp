// Text switching of one label between its twenty translations.
#include "localisation/CambiaIdioma.h"

#include <utility>

#include "engine/ui/RichText.h"
#include "engine/ui/RichTextUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "localisation/Languages.h"

namespace padshelf {

namespace {

// Member of each slot, in slot order (see localisation::kLanguageNames).
constexpr std::string CambiaIdioma::*kFields[localisation::kLanguageCount] = {
    &CambiaIdioma::textEsp, &CambiaIdioma::textEng, &CambiaIdioma::textChn, &CambiaIdioma::textDeu,
    &CambiaIdioma::textFra, &CambiaIdioma::textGre, &CambiaIdioma::textIna, &CambiaIdioma::textIta,
    &CambiaIdioma::textJpn, &CambiaIdioma::textKor, &CambiaIdioma::textPol, &CambiaIdioma::texPra,
    &CambiaIdioma::texPrt,  &CambiaIdioma::texRou,  &CambiaIdioma::texRus,  &CambiaIdioma::texSwe,
    &CambiaIdioma::texTha,  &CambiaIdioma::texTur,  &CambiaIdioma::texTwn,  &CambiaIdioma::texUkr,
};

// The order of the checks decides which display gets the text when an object carries several: with
// both a Text and a RichText, the Text is returned and the other keeps its content. Null means
// none of the four is there.
engine::TextDisplay* FirstTextDisplay(const engine::GameObject& object) {
  if (auto* t = object.GetComponent<engine::Text>()) return t;
  if (auto* t = object.GetComponent<engine::TextMesh>()) return t;
  if (auto* t = object.GetComponent<engine::RichText>()) return t;
  if (auto* t = object.GetComponent<engine::RichTextUI>()) return t;
  return nullptr;
}

}  // namespace

// The slot indexes kFields without a range check, so callers must pass 0 to 19; the values
// LanguageSlot returns stay inside that range.
std::string& CambiaIdioma::TextOf(int slot) { return this->*kFields[slot]; }
const std::string& CambiaIdioma::TextOf(int slot) const { return this->*kFields[slot]; }

const std::string& CambiaIdioma::TextFor(const std::string& language) const {
  // "Chinese" and "ChineseSimplified" both give slot 2, so both show textChn. "Dutch" gives slot
  // 11, texPra; if that field is empty, or the name is unknown, textEng is returned, even when it
  // is empty itself.
  const auto slot = localisation::LanguageSlot(language);
  if (slot && !TextOf(*slot).empty()) return TextOf(*slot);
  return textEng;
}

// Works from idiomaNuevo alone and does not read the store, so callers that want the stored
// language must assign idiomaNuevo first.
void CambiaIdioma::CambiaTextos() { IdiomaCambia(TextFor(idiomaNuevo)); }

void CambiaIdioma::CambiaIdiomaExterno() {
  // Fixes the target before any text is written. IdiomaCambia has its own fallback for calls that
  // arrive before this has run.
  if (!objetoTexto) objetoTexto = &gameObject();
  // The key has to be settled before the read below, which looks the language up under it.
  keyIdioma = localisation::LanguageKey(keyIdioma);
  idiomaKey = localisation::StoredLanguage(world(), keyIdioma);
  // FollowStoredLanguage compares the store with idiomaNuevo, so recording the language here keeps
  // the next Update from applying the same text again.
  idiomaNuevo = idiomaKey;
  CambiaTextos();
}

void CambiaIdioma::IdiomaCambia(std::string texto) {
  // Before start an unset target means this label's own object; a target that was set and is
  // gone receives nothing.
  engine::GameObject* target = objetoTexto.get();
  if (!target && !objetoTexto.WasSet()) target = &gameObject();
  if (!target) return;
  if (auto* display = FirstTextDisplay(*target)) display->SetText(std::move(texto));
}

void CambiaIdioma::Start() {
  started_ = true;
  CambiaIdiomaExterno();
}

void CambiaIdioma::Update() { FollowStoredLanguage(); }

void CambiaIdioma::OnEnable() {
  // Before Start the key may still differ from the shell's, so the first enable does nothing and
  // Start applies the text.
  if (started_) FollowStoredLanguage();
}

void CambiaIdioma::FollowStoredLanguage() {
  std::string stored = localisation::StoredLanguage(world(), keyIdioma);
  // The store is read on every call, but the label is written only on a difference: with "English"
  // applied and "German" stored, the text changes once and later frames stop here. Without a
  // preferences store both sides are empty after Start, so the English text stays.
  if (stored == idiomaNuevo) return;
  idiomaNuevo = std::move(stored);
  CambiaTextos();
}

void CambiaIdioma::Describe(engine::TypeInfo<CambiaIdioma>& t) {
  t.field("objetoTexto", &CambiaIdioma::objetoTexto)
      .field("idiomaNuevo", &CambiaIdioma::idiomaNuevo)
      .field("idiomaKey", &CambiaIdioma::idiomaKey)
      .field("keyIdioma", &CambiaIdioma::keyIdioma)
      .field("textEsp", &CambiaIdioma::textEsp)
      .field("textEng", &CambiaIdioma::textEng)
      .field("textChn", &CambiaIdioma::textChn)
      .field("textDeu", &CambiaIdioma::textDeu)
      .field("textFra", &CambiaIdioma::textFra)
      .field("textGre", &CambiaIdioma::textGre)
      .field("textIna", &CambiaIdioma::textIna)
      .field("textIta", &CambiaIdioma::textIta)
      .field("textJpn", &CambiaIdioma::textJpn)
      .field("textKor", &CambiaIdioma::textKor)
      .field("textPol", &CambiaIdioma::textPol)
      .field("texPra", &CambiaIdioma::texPra)
      .field("texPrt", &CambiaIdioma::texPrt)
      .field("texRou", &CambiaIdioma::texRou)
      .field("texRus", &CambiaIdioma::texRus)
      .field("texSwe", &CambiaIdioma::texSwe)
      .field("texTha", &CambiaIdioma::texTha)
      .field("texTur", &CambiaIdioma::texTur)
      .field("texTwn", &CambiaIdioma::texTwn)
      .field("texUkr", &CambiaIdioma::texUkr)
      .operation("CambiaTextos", &CambiaIdioma::CambiaTextos)
      .operation("CambiaIdiomaExterno", &CambiaIdioma::CambiaIdiomaExterno)
      .operation("IdiomaCambia", &CambiaIdioma::IdiomaCambia);
}

}  // namespace padshelf
