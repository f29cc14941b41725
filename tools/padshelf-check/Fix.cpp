// Corrections through the app's own scanner and key table, and the copy written atomically.
#include "tools/padshelf-check/Fix.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "config/RemoteConfigMain.h"
#include "content/ListText.h"
#include "engine/AtomicFile.h"
#include "platform/HttpRemoteConfig.h"
#include "platform/UrlResolve.h"
#include "tools/padshelf-check/DocumentCheck.h"
#include "tools/padshelf-check/Nearest.h"

namespace padshelf::check {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A piece without carriage returns, its known-value fields written as the app compares them.
std::string FixPiece(std::string_view piece, ListKind kind, int& changes) {
  std::string clean;
  clean.reserve(piece.size());
  for (char c : piece)
    if (c != '\r') clean += c;
  // However many carriage returns a piece holds, they count as one change.
  if (clean.size() != piece.size()) ++changes;
  std::vector<std::string> fields;
  std::size_t start = 0;
  // The index runs one past the end so that the last field is closed too: "a,b" gives two fields,
  // and "a," gives two with the second empty.
  for (std::size_t i = 0; i <= clean.size(); ++i)
    if (i == clean.size() || clean[i] == ',') {
      fields.push_back(clean.substr(start, i - start));
      start = i + 1;
    }
  const std::size_t needed = kind == ListKind::Games ? 11 : 7;
  // A record with too few fields loses its carriage returns but keeps its values as written.
  if (fields.size() < needed) return clean;
  bool changed = false;
  for (std::size_t i = 0; i < needed; ++i) {
    const auto known = KnownValuesOfField(kind, static_cast<int>(i) + 1);
    // An empty known set marks a field that takes any text; such a field, or one that already
    // matches exactly, is left alone.
    if (known.empty() || std::find(known.begin(), known.end(), fields[i]) != known.end()) continue;
    if (const auto same = SameLettersAs(fields[i], known)) {
      fields[i] = std::string(*same);
      ++changes;
      changed = true;
    }
  }
  if (!changed) return clean;
  std::string out;
  // Fields past `needed` were never compared but are joined back here, so surplus text survives
  // the correction.
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
  return out;
}

}  // namespace

std::string FixListText(std::string_view text, ListKind kind, int& changes) {
  struct Kept {
    std::string piece;
    char separator;  // the one that followed it in the text, 0 at the end
  };
  std::vector<Kept> kept;
  auto onPiece = [&](std::string_view piece) {
    // The subtraction gives the piece's offset only because the scanner hands out views into
    // `text` itself; a scanner that passed copies would break it. The byte at `end` is then the
    // separator.
    const std::size_t end = static_cast<std::size_t>(piece.data() - text.data()) + piece.size();
    const char separator = end < text.size() ? text[end] : '\0';
    std::string fixed = FixPiece(piece, kind, changes);
    // A piece can be empty from the start or become so once its carriage returns are gone. For
    // "a\n\nb\n" the middle and the last piece are dropped, two changes, and the result is "a\nb".
    if (fixed.empty()) {
      // The app skips an empty piece; an empty list stays one.
      if (end < text.size() || !kept.empty()) ++changes;
      return;
    }
    kept.push_back({std::move(fixed), separator});
  };
  // The built records are of no use here, since the raw pieces are what gets rewritten.
  auto onRecord = [](auto) {};
  if (kind == ListKind::Games)
    ScanListText<ListFormat<Contenido>::kFields>(text, onPiece, onRecord);
  else
    ScanListText<ListFormat<ContenidoVideo>::kFields>(text, onPiece, onRecord);
  std::string out;
  out.reserve(text.size());
  // Separators go only between kept pieces, which is what removes a trailing one. Each piece
  // brings the separator that followed it, so a list split by tabs stays split by tabs.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    out += kept[i].piece;
    if (i + 1 < kept.size()) out += kept[i].separator ? kept[i].separator : '\n';
  }
  return out;
}

namespace {

// Renames the members of `object` that --fix renames (Nearest.h), keeping their places.
void RenameMembers(Json& object, std::span<const std::string_view> known, int& changes) {
  std::vector<std::string> members;
  for (const auto& [name, value] : object.items()) members.push_back(name);
  // The names are handed over together, so the renames are decided on the whole object before a
  // member moves.
  const auto renames = Renames(members, known);
  if (renames.empty()) return;
  // A key cannot be changed in place, so the object is rebuilt member by member; the ordered JSON
  // type keeps insertion order, and with it each member's place.
  Json renamed = Json::object();
  for (auto& [name, value] : object.items()) {
    const auto to = renames.find(name);
    // The values are moved out of `object`, which is then a husk until the assignment below
    // replaces it.
    renamed[to == renames.end() ? name : std::string(to->second)] = std::move(value);
  }
  changes += static_cast<int>(renames.size());
  object = std::move(renamed);
}

// The cross-promotion text with its member names corrected; the text itself when none is.
std::string FixCrossPromotion(const std::string& text, int& changes) {
  // With exceptions switched off, a syntax error yields a discarded value, and the text then goes
  // back untouched.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return text;
  const int before = changes;
  static constexpr std::string_view kItems[] = {"crossItems"};
  static constexpr std::string_view kMembers[] = {"game", "urlIcon", "urlPlayStore"};
  // The outer name has to be corrected first, because the lookup below finds only the exact
  // spelling.
  RenameMembers(root, kItems, changes);
  if (auto items = root.find("crossItems"); items != root.end() && items->is_array())
    for (Json& item : *items)
      if (item.is_object()) RenameMembers(item, kMembers, changes);
  // Comparing the counter with its earlier value lets an uncorrected text keep its own spacing,
  // byte for byte; only a corrected one is written out anew, in compact form.
  return changes == before ? text : root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes each value of a known key whose JSON type differs from the key's as the value the app reads
// from it: a whole number for a number key, a text for a text key.
void FixValueTypes(Json& keys, int& changes) {
  for (const RemoteKeyInfo& info : RemoteKeys()) {
    const auto it = keys.find(std::string(info.key));
    if (it == keys.end() || it->is_array() || it->is_object() || it->is_null()) continue;
    const bool number = info.kind == RemoteKeyKind::Number;
    // For a number key only integers count as matching, so 5.0 goes on to the reading below, as
    // does a text such as "5".
    if (number ? it->is_number_integer() || it->is_number_unsigned() : it->is_string()) continue;
    // A document of this one member goes through the app's own parser, so the value written is the
    // one the app would read. A value the parser refuses, or a key it leaves out, is not changed.
    const auto read = platform::ParseRemoteConfigDocument(Json{{it.key(), *it}}.dump(), "");
    if (!read || !read->count(it.key())) continue;
    const std::string& text = read->at(it.key());
    if (!number) {
      *it = text;
      ++changes;
    } else if (const auto whole = ReadWholeNumber(text);
               whole && !(it->is_number() && static_cast<double>(*whole) == it->get<double>())) {
      *it = *whole;
      // Not reached for a number that already equals the whole one: 5.0 read as 5 stays as it is,
      // while the text "5" becomes the number 5.
      ++changes;
    }
  }
}

}  // namespace

engine::Result<std::string> FixDocument(std::string_view body, int& changes) {
  Json document = Json::parse(body, nullptr, false);
  if (document.is_discarded() || !document.is_object())
    return engine::Fail(
        "check: --fix needs a document that is a JSON object; correct the errors reported first");
  // The known keys may sit at the top or inside an "entries" object. `keys` points into
  // `document`, so edits through it show up in the text written at the end.
  Json* keys = &document;
  if (auto it = document.find("entries"); it != document.end() && it->is_object()) keys = &*it;
  std::vector<std::string_view> known;
  for (const RemoteKeyInfo& k : RemoteKeys()) known.push_back(k.key);
  // Names come first, since the later steps look keys up by exact spelling. Value types follow,
  // because the list and cross-promotion corrections act only on values that are strings.
  RenameMembers(*keys, known, changes);
  FixValueTypes(*keys, changes);
  auto fix = [&](std::string_view key, ListKind kind) {
    const auto it = keys->find(std::string(key));
    if (it == keys->end() || !it->is_string()) return;
    *it = FixListText(it->get<std::string>(), kind, changes);
  };
  for (std::string_view key : kGameListKeys) fix(key, ListKind::Games);
  for (std::string_view key : kVideoListKeys) fix(key, ListKind::Videos);
  if (auto it = keys->find("cross_promotion"); it != keys->end() && it->is_string())
    *it = FixCrossPromotion(it->get<std::string>(), changes);
  // The whole document is serialised again with two-space indents, so its layout can differ from
  // `body` even when `changes` stays 0.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

engine::Result<bool> SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // Two "-" were already equal above; a "-" beside any other name is never the same file.
  if (a == "-" || b == "-") return false;
  auto local = [](const std::string& s) -> std::optional<fs::path> {
    const std::string scheme = platform::SchemeOf(s);
    if (scheme == "file") {
      auto path = platform::LocalPathOf(s);
      return path ? std::optional<fs::path>(*path) : std::nullopt;
    }
    // A scheme of one letter is taken for a drive letter, as in C:\list.txt, and treated as a
    // path. Longer schemes other than file are not local, so those addresses match only as equal
    // text.
    if (scheme.size() > 1) return std::nullopt;
    return fs::path(s);
  };
  const auto pa = local(a), pb = local(b);
  if (!pa || !pb) return false;
  std::error_code ec;
  // Equivalence sees through links and different spellings but needs both files to exist. For an
  // output still to be created, the normalised paths are compared instead.
  if (fs::exists(*pa, ec) && fs::exists(*pb, ec)) return fs::equivalent(*pa, *pb, ec);
  return fs::weakly_canonical(*pa, ec) == fs::weakly_canonical(*pb, ec);
}

engine::Result<std::string> Fixed(std::string_view body, std::optional<ListKind> list, int& changes) {
  if (list) return FixListText(body, *list, changes);
  return FixDocument(body, changes);
}

engine::Result<FixOutcome> WriteFixed(std::string_view body, std::optional<ListKind> list,
                                      const std::string& out) {
  FixOutcome outcome;
  // A body that cannot be corrected returns its error here, before `out` is touched.
  const std::string fixed = TRY(Fixed(body, list, outcome.changes));
  if (auto written = engine::WriteFileAtomically(out, fixed, 0644); !written)
    return engine::Fail("check: cannot write " + out + " (" + written.error().Describe() + ")");
  return outcome;
}

}  // namespace padshelf::check
