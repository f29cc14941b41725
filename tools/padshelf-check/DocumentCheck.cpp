// Document checks: JSON and keys through the app's own document reader, values against the app's
// key table (config/RemoteConfigMain.h), and the cross-promotion text through its reader.
#include "tools/padshelf-check/DocumentCheck.h"

#include <algorithm>
#include <future>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "config/RemoteConfigMain.h"
#include "more_games/CrossPromoItem.h"
#include "platform/HttpRemoteConfig.h"
#include "platform/JsonReader.h"
#include "tools/padshelf-check/Nearest.h"

namespace padshelf::check {
namespace {

using Json = nlohmann::ordered_json;

// Line and column (from 1) of a byte offset.
std::pair<int, int> Position(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) {
      // Columns count characters, not bytes: UTF-8 continuation bytes have 10 as their top bits
      // and are skipped, so a two-byte letter moves the column by one.
      ++column;
    }
  }
  return {line, column};
}

// Line, column, suggestion and the fixable flag keep their defaults here; callers that know them
// set them on the returned finding.
Finding Make(Severity severity, const char* code, std::string list, std::string message, std::string fix) {
  Finding f;
  f.severity = severity;
  f.code = code;
  f.list = std::move(list);
  f.message = std::move(message);
  f.fix = std::move(fix);
  return f;
}

// A finding whose one answer --fix writes.
Finding Fixable(Finding f) {
  // The note in the text and the flag are set together, so what the reader is told and what --fix
  // acts on agree.
  f.fix += " (padshelf-check --fix does)";
  f.fixable = true;
  return f;
}

// Counts the bytes nlohmann-json takes from a text, so the end of its top-level value is known.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The counter is held by pointer because the parser copies its iterators; every copy then adds
  // to the same count. The begin and end iterators share it too, but the end one is only compared.
  CountingIterator(const char* at, std::size_t* consumed) : at_(at), consumed_(consumed) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    ++*consumed_;
    return *this;
  }
  // Goes through the prefix form, so a step counts one byte whichever form is used.
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  // Only the position is compared, since both sides share one counter.
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  std::size_t* consumed_;
};

// What a pass of the parser over a text found.
struct JsonProbe {
  bool ok = false;
  std::size_t errorByte = 0;  // bytes read when it failed (the failing byte is the last of them)
  std::string reason;
  // Stays empty when the top-level value is a plain number, text, boolean or null, because only
  // closing brackets set it.
  std::optional<std::size_t> valueEnd;  // the offset after the top-level array or object, once closed
};

// A pass of the parser that builds no value, so a deep or long text costs no memory per value.
class Prober final : public nlohmann::json_sax<Json> {
 public:
  // Both references point at locals of ProbeJson, so a Prober must not outlive that call. The
  // count is read while parsing is under way, which is why it is a reference and not a value.
  Prober(JsonProbe& probe, const std::size_t& consumed) : probe_(probe), consumed_(consumed) {}
  // Returning true tells the parser to carry on; the values themselves are dropped in this and the
  // following callbacks.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  // The comma raises the depth and still returns true; Close lowers it again.
  bool start_object(std::size_t) override { return ++depth_, true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return ++depth_, true; }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    // valueEnd is left as it is, so a failure after the top-level value has closed can later be
    // told from one inside it. Returning false ends the pass.
    probe_.errorByte = position;
    probe_.reason = e.what();
    return false;
  }

 private:
  // A closing bracket is a token of one byte, so the parser has read nothing past it yet.
  bool Close() {
    // For {"a":[1]} x the depth goes 1, 2, back to 1 at the square bracket and to 0 at the brace,
    // where nine bytes have been read, so valueEnd is 9. The parser then fails on the x.
    if (--depth_ == 0) probe_.valueEnd = consumed_;
    return true;
  }

  JsonProbe& probe_;
  const std::size_t& consumed_;
  std::size_t depth_ = 0;
};

JsonProbe ProbeJson(std::string_view text) {
  JsonProbe probe;
  std::size_t consumed = 0;
  Prober prober(probe, consumed);
  // The parse is strict by default: anything but white space after the value makes it fail, even
  // though valueEnd has been set by then.
  probe.ok = Json::sax_parse(CountingIterator(text.data(), &consumed),
                             CountingIterator(text.data() + text.size(), &consumed), &prober);
  return probe;
}

// The parser's failure for a text that nlohmann-json refuses: line and column of the error.
void AddJsonError(Report& report, const char* code, std::string list, std::string_view text,
                  const JsonProbe& probe, std::string what) {
  // errorByte counts the failing byte itself, so its offset is one less: 5 becomes 4. A 0 is kept
  // as it is, since subtracting from an unsigned 0 would wrap to a huge offset.
  const std::size_t byte = probe.errorByte > 0 ? probe.errorByte - 1 : 0;
  std::string reason = probe.reason.empty() ? "not valid JSON" : probe.reason;
  if (const auto colon = reason.find("]: "); colon != std::string::npos) reason = reason.substr(colon + 3);
  // Cuts the parser's own position off the front, so the message gives the line and column only
  // once. The + 2 skips the colon and the space.
  if (const auto syntax = reason.find(": syntax error"); syntax != std::string::npos)
    reason = reason.substr(syntax + 2);
  const auto [line, column] = Position(text, byte);
  Finding f = Make(Severity::Error, code, std::move(list),
                   what + " is not valid JSON at line " + std::to_string(line) + ", column " +
                       std::to_string(column) + " (" + reason + ")",
                   "correct the JSON there");
  f.line = line;
  f.column = column;
  report.Add(std::move(f));
}

// A finding at a byte of the document: "the document `head` at byte offset N (line, column)`tail`".
Finding At(Severity severity, const char* code, std::string_view body, std::size_t offset,
           const std::string& head, const std::string& tail, std::string fix) {
  // The list name stays empty, as the finding concerns the whole document and no single key.
  const auto [line, column] = Position(body, offset);
  Finding f = Make(severity, code, "",
                   "the document " + head + " at byte offset " + std::to_string(offset) + " (line " +
                       std::to_string(line) + ", column " + std::to_string(column) + ")" + tail,
                   std::move(fix));
  f.line = line;
  f.column = column;
  return f;
}

// Why the parser refuses a document: data after its value, a NUL byte inside it, or its syntax.
void AddRefusal(Report& report, std::string_view body, const JsonProbe& probe) {
  constexpr const char* kRefused = "; the app refuses the whole document (it keeps the values it had)";
  // Tested first: once the top-level value has closed, whatever failed lies after it, even if that
  // is a NUL byte or looks like a syntax error.
  if (probe.valueEnd) {
    // Skips JSON white space to name the first byte that offends; if nothing else follows, the
    // search gives npos and min brings it back to the size. For "{} x" valueEnd is 2 and from is
    // 3, so one byte is reported.
    const std::size_t from = std::min(body.find_first_not_of(" \t\n\r", *probe.valueEnd), body.size());
    const auto [line, column] = Position(body, from);
    Finding f = Make(Severity::Error, "doc-trailing-data", "",
                     "the document goes on after its JSON value: " + std::to_string(body.size() - from) +
                         " bytes from byte offset " + std::to_string(from) + " (line " +
                         std::to_string(line) + ", column " + std::to_string(column) + ")" + kRefused,
                     "remove everything after the closing bracket of the document");
    f.line = line;
    f.column = column;
    report.Add(std::move(f));
    return;
  }
  // The parser must have failed exactly on the first NUL byte. With an earlier syntax error,
  // errorByte is smaller and the text goes on to the plain syntax message below.
  if (const std::size_t nul = body.find('\0'); nul != std::string_view::npos && probe.errorByte == nul + 1) {
    report.Add(At(Severity::Error, "doc-nul", body, nul, "has a NUL byte inside its JSON value",
                  std::string(", which the app's parser takes for the end of the text") + kRefused,
                  "remove the NUL byte (inside a text, write it as \\u0000)"));
    return;
  }
  AddJsonError(report, "doc-json", "", body, probe, "the document");
}

std::string JsonTypeName(const Json& value) {
  switch (value.type()) {
    // The three number kinds of the parser are one type to the reader of a report.
    case Json::value_t::string:
      return "text";
    case Json::value_t::boolean:
      return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "number";
    case Json::value_t::array:
      return "array";
    case Json::value_t::object:
      return "object";
    default:
      return "null";
  }
}

std::vector<std::string> MemberNames(const Json& object) {
  std::vector<std::string> names;
  // The ordered JSON type keeps members as the document has them, so the names come out in that
  // order.
  for (const auto& [name, value] : object.items()) names.push_back(name);
  return names;
}

std::vector<std::string_view> KeyNames() {
  std::vector<std::string_view> names;
  for (const RemoteKeyInfo& k : RemoteKeys()) names.push_back(k.key);
  return names;
}

void CheckValue(const std::string& key, const Json& value, const std::string* text, RemoteKeyKind kind,
                Report& report) {
  const std::string type = JsonTypeName(value);
  if (kind == RemoteKeyKind::Number) {
    // `text` is what the app's reader made of the value, or null if it gave none. Judging that
    // text and not the JSON value keeps the verdict equal to the app's; a null counts as
    // unreadable.
    const std::optional<int> number = text ? ReadWholeNumber(*text) : std::nullopt;
    if (!number) {
      report.Add(Make(Severity::Error, "value-type", key,
                      "the key \"" + key + "\" holds the " + type + " " + value.dump() +
                          ", which the app cannot read as a whole number in the 32-bit range, so it uses the "
                          "key's default",
                      "write a JSON number such as 3"));
    } else if (!value.is_number()) {
      // The app copes with this value, so it is only a warning, and the number it reads is the one
      // answer to write. The text "12" is fixed to the number 12.
      report.Add(
          Fixable(Make(Severity::Warning, "value-type", key,
                       "the key \"" + key + "\" holds the " + type + " " + value.dump() +
                           " where a number is expected; the app reads it as " + std::to_string(*number),
                       "write it as the JSON number " + std::to_string(*number))));
    } else if (!value.is_number_integer() && !value.is_number_unsigned() &&
               static_cast<double>(*number) != value.get<double>()) {
      // Reached by a fractional number only: 3.5 read as 3 is reported, while 3.0 equals 3 and
      // passes without a finding.
      report.Add(Fixable(Make(Severity::Warning, "value-type", key,
                              "the key \"" + key + "\" holds " + value.dump() +
                                  ", which the app truncates to " + std::to_string(*number),
                              "write the whole number " + std::to_string(*number))));
    }
    return;
  }
  // Any JSON text is accepted here; its content, where it is a list or a link, is checked later by
  // CheckDocument.
  if (!value.is_string()) {
    Finding f =
        Make(Severity::Warning, "value-type", key,
             "the key \"" + key + "\" holds the " + type + " " + value.dump() +
                 " where a text is expected; the app reads the text " + (text ? "\"" + *text + "\"" : ""),
             "write it as a JSON text in double quotes");
    // --fix can write only the text the app reads, so without one the finding stays for the user
    // to settle.
    report.Add(text ? Fixable(std::move(f)) : std::move(f));
  }
}

// The checks of a single cross-promotion game object.
void CheckCrossGame(const Json& item, int number, LinkChecker& links, Report& report, CrossGame& game) {
  static constexpr std::string_view kMembers[] = {"game", "urlIcon", "urlPlayStore"};
  // `number` counts from 1 for the reader, the JSON path from 0: game 1 is /crossItems/0.
  const std::string where = "/crossItems/" + std::to_string(number - 1);
  // Gives each finding of this game the same place. `line` holds the game's number here, not a
  // line of the document.
  auto place = [&](Finding f) {
    f.list = "cross_promotion";
    f.line = number;
    report.Add(std::move(f));
  };
  const auto renames = Renames(MemberNames(item), kMembers);
  // A misspelt member is one mistake: its finding also says what the member it stands for is missing.
  std::vector<Finding> misspelt;
  for (const auto& [name, value] : item.items()) {
    if (std::find(std::begin(kMembers), std::end(kMembers), name) != std::end(kMembers)) continue;
    // A member that resembles none of the three gets no finding.
    if (const auto near = NearestKnown(name, kMembers)) {
      Finding f = Make(Severity::Warning, "cross-member-name", "",
                       "game " + std::to_string(number) + " has the member \"" + name +
                           "\", which the app ignores (member names match exactly, case included)",
                       "write \"" + std::string(near->value) + "\"");
      // Also the link to the loop over kMembers, which looks for a misspelt member by the name it
      // should have had.
      f.suggestion = std::string(near->value);
      // A name that differs only in case is one answer, unless the game has the right one as well.
      if (const auto same = renames.find(name); same != renames.end()) {
        f.suggestion = std::string(same->second);
        f.fix = "write \"" + f.suggestion + "\" (padshelf-check --fix does)";
        f.fixable = true;
      }
      misspelt.push_back(std::move(f));
    }
  }
  // Runs parallel to kMembers and kEffects, as all three are indexed by m; a change of order in
  // one must be made in the others.
  std::string* fields[] = {&game.game, &game.urlIcon, &game.urlPlayStore};
  static constexpr const char* kEffects[] = {"its entry shows no name",
                                             "its icon download fails and its loading indicator stays",
                                             "pressing it opens the placeholder link"};
  std::vector<Finding> others;
  for (std::size_t m = 0; m < std::size(kMembers); ++m) {
    const std::string member(kMembers[m]);
    const auto it = item.find(member);
    if (it == item.end() || it->is_null()) {
      // For {"Game": "X"} the misspelling already suggests "game", so the effect of the missing
      // member is added to that finding and no second one is made. If two members suggest the same
      // name, the first carries the addition.
      const auto standIn = std::find_if(misspelt.begin(), misspelt.end(),
                                        [&](const Finding& f) { return f.suggestion == member; });
      // A member that is present but null is not covered by a misspelling and gets a finding of
      // its own.
      if (standIn != misspelt.end() && it == item.end()) {
        standIn->message += ", so it has no \"" + member + "\" and " + kEffects[m];
        continue;
      }
      others.push_back(Make(
          Severity::Warning, "cross-missing-member", "",
          "game " + std::to_string(number) + " (" + where + ") has no \"" + member + "\", so " + kEffects[m],
          "add \"" + member + "\""));
    } else if (!it->is_string()) {
      others.push_back(Make(Severity::Error, "cross-wrong-type", "",
                            where + "/" + member + " is a " + JsonTypeName(*it) +
                                " where a text is expected, so the app "
                                "skips it and " +
                                kEffects[m],
                            "write it as a JSON text"));
    } else {
      *fields[m] = it->get<std::string>();
    }
  }
  // Placed only now, because the loop above may still extend their messages. Misspellings come
  // before the other findings of the game.
  for (Finding& f : misspelt) place(std::move(f));
  for (Finding& f : others) place(std::move(f));
  // An empty link gets no link finding. It is empty when its member is missing or of the wrong
  // type, which was reported above, or when the text itself is empty.
  if (auto f = links.Opened(game.urlPlayStore, "store link"); f && !game.urlPlayStore.empty())
    place(std::move(*f));
  if (auto f = links.Picture(game.urlIcon, "icon link"); f && !game.urlIcon.empty()) place(std::move(*f));
}

}  // namespace

std::vector<CrossGame> CheckCrossPromotion(std::string_view text, LinkChecker& links, Report& report) {
  std::vector<CrossGame> games;
  // The app's own reader decides whether the text is usable. The probe runs only after a refusal,
  // to tell broken JSON, which has a position to report, from sound JSON of the wrong shape.
  const auto read = ReadCrossPromo(text);
  if (!read) {
    if (const JsonProbe probe = ProbeJson(text); !probe.ok)
      AddJsonError(report, "cross-json", "cross_promotion", text, probe, "the cross-promotion text");
    else
      report.Add(Make(Severity::Error, "cross-json", "cross_promotion",
                      "the cross-promotion text cannot be read (" + read.error().message + ")",
                      "make it one JSON object with a \"crossItems\" array"));
    return games;
  }
  // The false turns exceptions off, so a failed parse yields a discarded value that the next line
  // tests for.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return games;  // the reader above refused these
  const auto items = root.find("crossItems");
  // A null counts as missing, and both mean an empty list.
  if (items == root.end() || items->is_null()) {
    Finding f = Make(Severity::Warning, "cross-missing-items", "cross_promotion",
                     "the cross-promotion object has no \"crossItems\", so the more-games list is empty",
                     "list the games in a \"crossItems\" array");
    static constexpr std::string_view kItems[] = {"crossItems"};
    const auto renames = Renames(MemberNames(root), kItems);
    // Looks for a member that was probably meant to be crossItems, so the one warning also names
    // it.
    for (const auto& [name, value] : root.items())
      if (const auto near = NearestKnown(name, kItems)) {
        f.message += " (it has \"" + name + "\"; names match exactly, case included)";
        f.suggestion = "crossItems";
        f.fix = "write \"crossItems\"";
        // A near miss is only suggested; it becomes fixable when Renames offers the name as a
        // certain rename.
        if (renames.contains(name)) {
          f.fix += " (padshelf-check --fix does)";
          f.fixable = true;
        }
      }
    report.Add(std::move(f));
    return games;
  }
  if (!items->is_array()) {
    report.Add(Make(Severity::Error, "cross-wrong-type", "cross_promotion",
                    "\"crossItems\" is a " + JsonTypeName(*items) +
                        " where an array is expected, so the "
                        "more-games list is empty",
                    "make \"crossItems\" an array of game objects"));
    return games;
  }
  int number = 0;
  for (const Json& item : *items) {
    // Counts before any item is skipped, so the number is the item's place in the array. For [5,
    // {...}] the object is reported as game 2 although it is the first entry in `games`.
    ++number;
    if (!item.is_object()) {
      Finding f = Make(Severity::Error, "cross-wrong-type", "cross_promotion",
                       "game " + std::to_string(number) + " is a " + JsonTypeName(item) +
                           " where an object is expected, so the app skips it",
                       "write it as {\"game\": ..., \"urlIcon\": ..., \"urlPlayStore\": ...}");
      f.line = number;
      report.Add(std::move(f));
      continue;
    }
    CrossGame game;
    CheckCrossGame(item, number, links, report, game);
    games.push_back(std::move(game));
  }
  return games;
}

Finding TooLargeFinding(std::string_view what, std::uint64_t bytes, bool exact) {
  // Read from the default settings of the app's own fetcher, so the checker's limit moves with the
  // app's.
  const std::size_t cap = platform::HttpRemoteConfigSettings{}.maxBytes;
  constexpr std::size_t kMiB = 1024 * 1024;
  // A whole number of MiB is written as such, so 2097152 would read as 2 MiB; any other cap is
  // given in bytes.
  const std::string capText =
      cap % kMiB == 0 ? std::to_string(cap / kMiB) + " MiB" : std::to_string(cap) + " bytes";
  // `exact` is false when the caller knows only a lower bound, which adds "at least". The ending
  // depends on `what`: the document itself is refused, while a list or other part makes the app
  // refuse the document that holds it.
  return Make(Severity::Error, "doc-too-large", "",
              std::string(what) + " is larger than " + capText + " (" + (exact ? "" : "at least ") +
                  std::to_string(bytes) + " bytes), the app's cap on a document, so the app refuses " +
                  (what == "the document" ? "it" : "a document that holds it") +
                  " and keeps the values it had",
              "make the lists shorter");
}

CheckResult CheckDocument(std::string_view body, const std::string& source, const std::string& base) {
  CheckResult result;
  // The steps run in a fixed order: size, nesting, syntax, keys and values, then lists and links.
  // Each relies on the earlier ones having passed, so an early return leaves a report with fewer
  // kinds of finding but no wrong ones from later steps.
  Report& report = result.report;
  report.source = source;
  // Comes before anything reads the body, so an oversized document costs no parsing.
  if (body.size() > platform::HttpRemoteConfigSettings{}.maxBytes) {
    report.Add(TooLargeFinding("the document", body.size(), true));
    return result;
  }
  // The parser reads up to a NUL byte and takes it for the end of the text.
  const std::size_t nul = body.find('\0');
  // With no NUL byte `nul` is npos and substr takes the whole body; otherwise brackets after the
  // NUL are left out, since the parser never gets to them.
  if (const int depth = platform::JsonNestingDepth(body.substr(0, nul)); depth > platform::kJsonMaxDepth) {
    // Too deep to build: a pass that builds nothing tells a text the parser refuses from a deep one.
    if (const JsonProbe probe = ProbeJson(body); !probe.ok) {
      AddRefusal(report, body, probe);
    } else {
      report.Add(
          Make(Severity::Error, "doc-too-deep", "",
               "the document nests arrays and objects " + std::to_string(depth) +
                   " levels deep, more than the " + std::to_string(platform::kJsonMaxDepth) +
                   " padshelf-check reads; the app takes only texts, numbers and booleans as values, "
                   "so it refuses such a document, or ignores the member that holds the nesting, after "
                   "building it in memory level by level",
               "write every value as a JSON text, number or boolean"));
    }
    return result;
  }
  // The app's own reader gives its texts for the values and its verdict on the whole document; it
  // reads on another thread while the checker parses the same bytes for the JSON types.
  auto appReading =
      std::async(std::launch::async, [&] { return platform::ParseRemoteConfigDocument(body, source); });
  // Does not throw on bad input. The value built here gives the JSON types, which the app's reader
  // does not keep because it turns values into texts.
  const Json document = Json::parse(body, nullptr, false);
  if (document.is_discarded()) {
    // The failed parse tells nothing but the failure, so a second pass collects where and why. A
    // sound document never pays for it.
    AddRefusal(report, body, ProbeJson(body));
    // The future from std::async waits in its destructor, so returning here or below does not
    // leave the other thread reading `body` and `source` after the call.
    return result;
  }
  // The parse succeeded, so the first NUL byte lies after the closed value; one inside it would
  // have been refused above.
  if (nul != std::string_view::npos) {
    // Counts what follows the NUL byte itself: with 10 bytes and the NUL at offset 7, two remain.
    const std::size_t after = body.size() - nul - 1;
    report.Add(At(
        Severity::Warning, "doc-nul", body, nul, "has a NUL byte after its JSON value",
        ", which the app's parser takes for the end of the text: the app ignores it" +
            (after > 0 ? " and the " + std::to_string(after) + (after == 1 ? " byte" : " bytes") + " after it"
                       : std::string()),
        "remove the NUL byte and everything after it"));
  }
  if (!document.is_object()) {
    report.Add(Make(Severity::Error, "doc-not-object", "",
                    "the document is a JSON " + JsonTypeName(document) + ", not an object of keys",
                    "write {\"entries\": {\"key\": value, ...}} or {\"key\": value, ...}"));
    return result;
  }
  // Waits for the reading thread. A future gives its result once, so everything below uses
  // `entries`.
  const auto entries = appReading.get();
  const Json* keys = &document;
  // Keys may stand under "entries" or at the top. When "entries" is missing or not an object, the
  // top level is taken, and "entries" is then checked like any other key.
  if (const auto it = document.find("entries"); it != document.end() && it->is_object()) keys = &*it;

  std::map<std::string_view, RemoteKeyKind> known;
  for (const RemoteKeyInfo& k : RemoteKeys()) known.emplace(k.key, k.kind);
  const std::vector<std::string_view> names = KeyNames();
  const auto renames = Renames(MemberNames(*keys), names);
  // Remembers that a finding has already explained the refusal, which keeps the general
  // doc-rejected finding out of the report.
  bool rejected = false;
  for (const auto& [key, value] : keys->items()) {
    // Such a value makes the app refuse the document and has no text to check, so the loop goes on
    // to the next key, which may have mistakes of its own.
    if (value.is_array() || value.is_object() || value.is_null()) {
      rejected = true;
      report.Add(Make(Severity::Error, "value-rejected", key,
                      "the key \"" + key + "\" holds a JSON " + JsonTypeName(value) +
                          "; the app accepts only texts, numbers and booleans and refuses the whole document "
                          "(it keeps the values it had)",
                      "write the value as a JSON text"));
      continue;
    }
    const auto kind = known.find(key);
    if (kind == known.end()) {
      Finding f = Make(Severity::Warning, "unknown-key", key,
                       "the app reads no key \"" + key + "\" and ignores it", "remove it");
      // A certain rename takes precedence over a mere resemblance, and only the rename is marked
      // for --fix.
      if (const auto same = renames.find(key); same != renames.end()) {
        // Only the case differs and the document lacks the right key: one answer.
        f.suggestion = std::string(same->second);
        f.fix = "write \"" + f.suggestion + "\" (padshelf-check --fix does)";
        f.fixable = true;
      } else if (const auto near = NearestKnown(key, names)) {
        f.suggestion = std::string(near->value);
        f.fix = "write \"" + std::string(near->value) + "\"";
      }
      report.Add(std::move(f));
      continue;
    }
    // Points either into `entries` or at `own`, and both outlive the CheckValue call. It stays
    // null when the app's reader yields no text for the key.
    const std::string* text = nullptr;
    std::string own;
    if (entries) {
      if (const auto it = entries->find(key); it != entries->end()) text = &it->second;
    } else if (!value.is_string() || kind->second == RemoteKeyKind::Number) {
      // The document as a whole is refused; the app's reader still says what this value would read as.
      const auto alone = platform::ParseRemoteConfigDocument(Json{{key, value}}.dump(), source);
      // The value was read in a small document of its own, so a bad value under another key does
      // not hide what this one reads as. The comma puts both assignments under the condition.
      if (alone && alone->count(key)) own = alone->at(key), text = &own;
    }
    CheckValue(key, value, text, kind->second, report);
  }
  // A fallback for a refusal that no array, object or null value explains; without it the report
  // could miss that the app refuses the document.
  if (!entries && !rejected)
    report.Add(Make(Severity::Error, "doc-rejected", "",
                    "the app refuses the document: " + entries.error().message, "correct the document"));
  // Lists and links are checked on the texts the app would use, and a refused document has none.
  if (!entries) return result;

  // One checker serves the lists, the cross-promotion entries and the update link, with the same
  // base for all.
  LinkChecker links(base);
  // The texts stay in `entries`, which lives until the end of the function and so outlasts the
  // CheckLists call.
  std::vector<ListInput> lists;
  for (std::string_view key : kGameListKeys)
    if (const auto it = entries->find(key); it != entries->end())
      lists.push_back({std::string(key), it->second, ListKind::Games});
  for (std::string_view key : kVideoListKeys)
    if (const auto it = entries->find(key); it != entries->end())
      lists.push_back({std::string(key), it->second, ListKind::Videos});
  // All lists present go in with one call, games before videos; a key that is absent adds nothing.
  result.lists = CheckLists(lists, links, report);
  // An empty text is passed over and not reported as broken JSON.
  if (const auto it = entries->find("cross_promotion"); it != entries->end() && !it->second.empty())
    result.crossGames = CheckCrossPromotion(it->second, links, report);
  if (const auto it = entries->find("urlUpdate"); it != entries->end())
    if (auto f = links.Opened(it->second, "update link"); f && !it->second.empty()) {
      // The link checker does not know which key the link came from, so it is filled in here.
      f->list = "urlUpdate";
      report.Add(std::move(*f));
    }
  return result;
}

CheckResult CheckListText(std::string_view body, ListKind kind, const std::string& source,
                          const std::string& base) {
  CheckResult result;
  result.report.source = source;
  LinkChecker links(base);
  // The list has no key, so its name is empty. The one-element span below points at this local,
  // which must therefore live through the call.
  const ListInput list{"", body, kind};
  result.lists = CheckLists(std::span<const ListInput>(&list, 1), links, result.report);
  return result;
}

}  // namespace padshelf::check
