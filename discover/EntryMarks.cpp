// An entry's star and NEW badge.
#include "discover/EntryMarks.h"

#include "catalogue/AppGame.h"
#include "discover/CatalogueMarks.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localisation/CambiaIdioma.h"
#include "localisation/Languages.h"
#include "shell/Shell.h"

namespace padshelf {

void EntryMarks::Start() { Refresh(); }

// The star's click and the pad branch of CatalogueViews::Update both end here, and a call flips
// the mark, so one press must reach it by one route only.
void EntryMarks::ToggleFavourite() {
  CatalogueMarks* marks = CatalogueMarks::instance();
  const AppGame* e = entry.get();
  if (!marks || !e || e->_id.empty()) return;  // not filled from a record
  // The shell is optional: without a current one the mark is still toggled, just with no call to
  // it.
  if (const std::optional<Shell> shell = Shell::Current()) shell->SuenaSonidoBoton();
  marks->ToggleFavourite(e->_id);
  Refresh();
}

void EntryMarks::Refresh() {
  const CatalogueMarks* marks = CatalogueMarks::instance();
  const AppGame* e = entry.get();
  // Later lines use marks and e only behind this flag, so a null in either, or an empty _id, hides
  // star and badge.
  const bool known = marks && e && !e->_id.empty();
  if (engine::Image* picture = star.get()) {
    picture->gameObject().SetActive(known);
    picture->color = known && marks->IsFavourite(e->_id) ? favouriteColor : otherColor;
  }
  const bool isNew = known && marks->IsNew(e->_id);
  // Set before the return below, so the badge also hides when the entry stops being new.
  engine::Show(newBadge, isNew);
  const CambiaIdioma* texts = newBadgeTexts.get();
  engine::Text* label = newBadgeLabel.get();
  if (!isNew || !texts || !label) return;
  const std::string language =
      localisation::StoredLanguage(world(), localisation::LanguageKey(texts->keyIdioma));
  // A stored language without a slot takes the English one; a slot whose text is empty falls back
  // to English next.
  const std::string* text =
      &texts->TextOf(localisation::LanguageSlot(language).value_or(localisation::kEnglishSlot));
  if (text->empty()) text = &texts->TextOf(localisation::kEnglishSlot);
  if (label->text != *text) label->SetText(*text);
}

void EntryMarks::StorePageOpened() {
  CatalogueMarks* marks = CatalogueMarks::instance();
  const AppGame* e = entry.get();
  if (!marks || !e) return;
  marks->RecordOpened(e->_id);
  // The badge follows the marks only through Refresh, so without this call it would keep its
  // earlier state.
  Refresh();
}

// CatalogueViews binds the star's click by the string "ToggleFavourite", so that operation name
// must match there.
void EntryMarks::Describe(engine::TypeInfo<EntryMarks>& t) {
  t.field("entry", &EntryMarks::entry)
      .field("star", &EntryMarks::star)
      .field("newBadge", &EntryMarks::newBadge)
      .field("newBadgeLabel", &EntryMarks::newBadgeLabel)
      .field("newBadgeTexts", &EntryMarks::newBadgeTexts)
      .field("favouriteColor", &EntryMarks::favouriteColor)
      .field("otherColor", &EntryMarks::otherColor)
      .operation("ToggleFavourite", &EntryMarks::ToggleFavourite)
      .operation("Refresh", &EntryMarks::Refresh);
}

}  // namespace padshelf
