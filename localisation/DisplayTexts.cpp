// Reading the translation tables and looking display texts up in them.
#include "localisation/DisplayTexts.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/JsonReader.h"

namespace padshelf::localisation {

namespace {

using platform::JsonNode;

// Compares the whole name, case included: "texPra" gives 11, while "textPra" gives none.
std::optional<int> FieldSlot(std::string_view field) {
  for (std::size_t i = 0; i < kFieldNames.size(); ++i)
    if (kFieldNames[i] == field) return static_cast<int>(i);
  return std::nullopt;
}

// The slot of each of the table's "fields" in order; none for a name outside the twenty.
engine::Result<std::vector<std::optional<int>>> ReadFields(const JsonNode& root, std::string_view name,
                                                           std::vector<std::string>& problems) {
  const std::optional<JsonNode> fields = root.Member("fields");
  if (!fields || fields->kind() != JsonNode::Kind::Array)
    return engine::Fail("it has no \"fields\" list of the twenty text fields");
  std::vector<std::optional<int>> slots;
  for (std::size_t i = 0; i < fields->size(); ++i) {
    const JsonNode field = fields->At(i);
    std::optional<int> slot;
    if (field.kind() == JsonNode::Kind::Text) slot = FieldSlot(field.text());
    if (!slot)
      problems.push_back("localisation: the table " + std::string(name) + " names an unknown field at " +
                         field.pointer() + "; its texts are not used");
    // An unknown name still goes in, as an empty optional. AddTable searches for filled slots, so
    // this element matches none of them.
    slots.push_back(slot);
  }
  return slots;
}

}  // namespace

// Works in two stages: the visit fills a local map and notes gaps as problems, then the merge
// moves the texts into the kept entries. Gaps do not stop the table. Only a failed visit does, and
// its message joins the problems noted before it.
std::vector<std::string> DisplayTexts::AddTable(std::string_view json, std::string_view name) {
  std::vector<std::string> problems;
  // Texts gather here first, so a table that fails partway leaves the kept entries untouched.
  decltype(entries_) read;
  auto visited = platform::json_detail::Visit(json, name, [&](const JsonNode& root) -> engine::Result<void> {
    if (root.kind() != JsonNode::Kind::Object) return engine::Fail("the table is not a JSON object");
    const auto slots = TRY(ReadFields(root, name, problems));
    const std::optional<JsonNode> labels = root.Member("labels");
    if (!labels || labels->kind() != JsonNode::Kind::Object)
      return engine::Fail("it has no \"labels\" object of English texts");
    for (const std::string& english : labels->MemberNames()) {
      const JsonNode entry = *labels->Member(english);
      // The label gets its entry before any text is found, so one without a usable text is still
      // stored, with twenty empty slots.
      auto& texts = read[english];
      std::vector<std::string_view> lacking;
      for (int slot = 0; slot < kLanguageCount; ++slot) {
        const auto field = kFieldNames[static_cast<std::size_t>(slot)];
        // A text counts only when "fields" lists its slot. A member that the entry has but the
        // list leaves out is reported as lacking.
        const bool listed = std::find(slots.begin(), slots.end(), std::optional<int>(slot)) != slots.end();
        const std::optional<JsonNode> text = listed ? entry.Member(field) : std::nullopt;
        // The blank test only decides whether the text is used; a used text keeps its leading and
        // trailing spaces.
        if (text && text->kind() == JsonNode::Kind::Text &&
            text->text().find_first_not_of(" \t\r\n") != std::string::npos)
          texts[static_cast<std::size_t>(slot)] = text->text();
        else
          lacking.push_back(field);
      }
      // One message covers all gaps of a label: without German and Thai it says "in textDeu,
      // texTha".
      if (!lacking.empty()) {
        std::string fields;
        for (std::string_view field : lacking) fields.append(fields.empty() ? "" : ", ").append(field);
        problems.push_back("localisation: the table " + std::string(name) + " has no text for '" + english +
                           "' in " + fields +
                           "; English is shown there (run tools/apply_translations.py "
                           "--check)");
      }
    }
    return {};
  });
  if (!visited) {
    problems.push_back("localisation: the table " + std::string(name) + " cannot be read (" +
                       visited.error().message + "); its texts show in English");
    return problems;
  }
  // A later table fills only what the earlier ones leave empty.
  for (auto& [english, texts] : read) {
    // If the first table gives textDeu "Preis", and the second gives textDeu "Kosten" and textFra
    // "Prix", the label ends with "Preis" and "Prix". This makes the order of the AddTable calls
    // matter.
    auto& kept = entries_[english];
    for (std::size_t slot = 0; slot < texts.size(); ++slot)
      if (kept[slot].empty()) kept[slot] = std::move(texts[slot]);
  }
  return problems;
}

// Gives back a reference, so the miss case needs a static empty string that outlives the call. An
// unknown label and a slot such as -1 or 20 both end there; the range is checked before the cast
// to an unsigned index.
const std::string& DisplayTexts::Translation(std::string_view english, int slot) const {
  static const std::string kNone;
  const auto it = entries_.find(english);
  if (it == entries_.end() || slot < 0 || slot >= kLanguageCount) return kNone;
  return it->second[static_cast<std::size_t>(slot)];
}

std::string DisplayTexts::Find(std::string_view english, int slot) const {
  // English is the key itself, whatever a table's textEng says, so English screens stay as the code
  // writes them.
  if (slot == kEnglishSlot) return std::string(english);
  // An unknown label, an empty translation and a slot out of range all arrive here as the empty
  // text, so one test covers the three.
  const std::string& text = Translation(english, slot);
  return text.empty() ? std::string(english) : text;
}

// Both "Chinese" and "ChineseSimplified" lead to slot 2. A name in other letter case, such as
// "german", has no slot and gives the English text.
std::string DisplayTexts::Find(std::string_view english, std::string_view language) const {
  const std::optional<int> slot = LanguageSlot(language);
  return slot ? Find(english, *slot) : std::string(english);
}

void LoadDisplayTexts(DisplayTexts& texts, const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> tables;
  // With the error code passed in, a folder that cannot be opened gives an empty range and sets
  // the code instead of throwing. The extension is compared exactly, so "labels.JSON" is passed
  // over.
  for (const auto& item : std::filesystem::directory_iterator(folder, error))
    if (item.path().extension() == ".json") tables.push_back(item.path());
  if (error) {
    engine::Log::Error("localisation: the translation tables in " + folder.string() + " cannot be read (" +
                       error.message() + "); texts written by code show in English");
    return;
  }
  // Directory order is unspecified, and the first table to give a text wins. Sorting makes the
  // result the same on every run: a.json takes precedence over b.json.
  std::sort(tables.begin(), tables.end());
  for (const auto& path : tables) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      engine::Log::Error("localisation: the table " + path.string() +
                         " cannot be opened; its texts show in English");
      // One table that cannot be opened does not keep the later ones from loading.
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string name = path.filename().string();
    for (const std::string& problem : texts.AddTable(text.str(), name)) engine::Log::Error(problem);
  }
}

bool ShownLanguage::Take(engine::World& world) {
  std::string stored = StoredLanguage(world, LanguageKey(""));
  // The flag tells "not read yet" from "read as empty": without it, a first read of an empty
  // stored language would match the initial name and report no change.
  if (taken_ && stored == name_) return false;
  taken_ = true;
  name_ = std::move(stored);
  return true;
}

// The service is looked up on every call and comes before the loaded tables, so one provided later
// takes over from then on.
const DisplayTexts& DisplayTextsOf(engine::World& world) {
  if (const auto* provided = world.Service<DisplayTexts>()) return *provided;
  struct Loaded {
    bool done = false;
    DisplayTexts texts;
  };
  auto& loaded = world.Statics<Loaded>();
  if (!loaded.done) {
    // Set before loading, so the attempt is made once per world. If there are no assets or the
    // folder cannot be read, the texts stay empty, lookups give English, and the error is not
    // logged again on each call.
    loaded.done = true;
    if (const auto* assets = world.Service<engine::Assets>())
      LoadDisplayTexts(loaded.texts, assets->settings().scenes.parent_path() / "i18n");
  }
  return loaded.texts;
}

}  // namespace padshelf::localisation
