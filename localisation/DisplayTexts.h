// The display texts that code writes on screen (list titles, entry kinds and prices), in the user's
// language: English text -> twenty texts, read from the translation tables under assets/i18n/. Used by
// the list pop-ups' titles and the catalogue and video entries; stored and compared values stay English.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/Languages.h"

namespace engine {
class World;
}

namespace padshelf::localisation {

class DisplayTexts {
 public:
  // Adds the entries of one table (the JSON text of a file such as assets/i18n/labels.json: "fields",
  // the twenty text field names, and "labels", English text -> one text per field). `name` names the
  // table in the messages. An entry lacking a language, or with a blank or non-text value there,
  // shows English in that language. Gives back one message per problem; an unreadable table adds
  // nothing.
  std::vector<std::string> AddTable(std::string_view json, std::string_view name);

  // The translation of `english` in a language slot; empty when the tables have none.
  const std::string& Translation(std::string_view english, int slot) const;
  // What is shown for `english` in a language slot: its translation, else `english` itself.
  std::string Find(std::string_view english, int slot) const;
  // The same for a stored language name (English for a name outside the twenty).
  std::string Find(std::string_view english, std::string_view language) const;

  bool empty() const { return entries_.empty(); }

 private:
  std::map<std::string, std::array<std::string, kLanguageCount>, std::less<>> entries_;
};

// Reads every *.json table of `folder`, in name order, into `texts`; problems are logged, one line
// each, naming the table.
void LoadDisplayTexts(DisplayTexts& texts, const std::filesystem::path& folder);

// The world's display texts: a DisplayTexts the world provides as a service, else the tables of the
// i18n folder beside the world's scene folder, read on first use and kept for the world's life.
const DisplayTexts& DisplayTextsOf(engine::World& world);

// The stored language that a list's entries show their texts in, for lists of thousands of entries:
// the list reads the stored language once per frame and rewrites its entries only on a change.
class ShownLanguage {
 public:
  // Reads the stored language; true when it is not the one last taken (and on the first call).
  bool Take(engine::World& world);
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  bool taken_ = false;
};

}  // namespace padshelf::localisation
