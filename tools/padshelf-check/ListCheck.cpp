// List text checks: pieces and fields, known values, identifiers, ratings and links.
#include "tools/padshelf-check/ListCheck.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "catalogue/CatalogueRules.h"
#include "content/ListText.h"
#include "lists/TextOrder.h"
#include "platform/UrlResolve.h"
#include "tools/padshelf-check/LinkCheck.h"
#include "tools/padshelf-check/Names.h"
#include "tools/padshelf-check/Nearest.h"
#include "videos/VideoBuilder.h"

namespace padshelf::check {
namespace {

// Checks list texts the way the app reads them: the app's scanner cuts each list into pieces and
// builds records, and each piece is checked once it is known whether a record came of it. Field
// checks add their findings straight away, but links are only queued, then resolved together at
// the end. Duplicate identifiers and the order of ratings need the records of all the lists, so
// they wait until the scanning is done. A final sort puts the findings of this run in the order of
// the text. The sets of accepted values also serve the correction code.
constexpr std::array<std::string_view, 5> kAgeCodes = {"PEGI_3", "PEGI_7", "PEGI_12", "PEGI_16", "PEGI_18"};
constexpr std::array<std::string_view, 2> kPriceKinds = {"FREE", "PAY"};
constexpr std::array<std::string_view, 3> kKinds = {"JUEGO", "VR", "EMULATOR"};
constexpr std::array<std::string_view, 2> kVrFlags = {"TRUE", "FALSE"};
constexpr std::array<std::string_view, 2> kVideoKinds = {VideoBuilder::kGamepadKind,
                                                         VideoBuilder::kEmulatorKind};

// Fields from 1, as a maker counts them.
constexpr int kStoreLink = 4, kIcon = 5, kCategory = 6, kAge = 7, kRating = 8, kPrice = 9, kKind = 10,
              kVr = 11;
constexpr int kVideoLink = 3, kThumbnail = 5, kVideoKind = 7;

// Index 0 is field 1, so the order has to match the field constants above: kCategory is 6 and
// names[5] is "category".
constexpr std::array<std::string_view, 11> kGameFieldNames = {
    "identifier",      "display name", "package name", "store link", "icon link", "category",
    "age-rating code", "star rating",  "price kind",   "kind",       "VR flag"};
constexpr std::array<std::string_view, 7> kVideoFieldNames = {
    "identifier", "title", "video link", "YouTube identifier", "thumbnail link", "description", "kind"};

// "listaAppsNew line 3", or "line 3" for a list read on its own.
std::string Located(const Origin& o) {
  return (o.list.empty() ? "" : o.list + " ") + "line " + std::to_string(o.line);
}

bool Contains(std::span<const std::string_view> known, std::string_view value) {
  return std::find(known.begin(), known.end(), value) != known.end();
}

// `text` without its carriage returns: the text itself when it has none (the common case), else a
// copy kept in `storage`.
std::string_view WithoutCarriageReturns(std::string_view text, std::string& storage) {
  if (text.find('\r') == std::string_view::npos) return text;
  // The view returned by an earlier call with the same `storage` goes stale here, so a caller must
  // be done with one text before passing the next.
  storage.clear();
  for (char c : text)
    if (c != '\r') storage += c;
  return storage;
}

// The fields are views into `piece` and live no longer than it does. Empty fields count: "a,,b"
// gives three, and an empty piece gives one.
void SplitAtCommas(std::string_view piece, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i <= piece.size(); ++i) {
    if (i == piece.size() || piece[i] == ',') {
      fields.push_back(piece.substr(start, i - start));
      start = i + 1;
    }
  }
}

// The entire text has to be a number: "4.5" passes, while "4.5 ", " 4.5" and "+4" do not. "inf"
// and "nan" do parse, which is why finiteness is tested as well.
std::optional<double> NumberOf(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// A loose test, meant only for weighing where fields belong: "icons/a.png" passes for its slash,
// "a.png" does not.
bool LooksLikeLink(std::string_view text) {
  return !platform::SchemeOf(text).empty() || text.find('/') != std::string_view::npos;
}

std::string KnownList(std::span<const std::string_view> known) {
  std::string out;
  for (std::string_view k : known) out += (out.empty() ? "" : ", ") + Quote(k);
  return out;
}

// Which views list each known kind: "\"JUEGO\" in \"ALL GAMES\" and the category views, ...".
std::string KindsListed() {
  std::string out;
  for (std::string_view kind : kKinds) {
    std::vector<std::string> views;
    // The first category stands in for any known one, so a kind that the category views show
    // collects more than one view. Each kind needs at least one view, or front() below would read
    // an empty vector.
    for (TIPO_CATE view : CatalogueViews())
      if (IsInCategory(view, CategoryTexts()[0], kind)) views.push_back(ViewName(view));
    out += (out.empty() ? "" : "; ") + Quote(kind) + " is listed in " + views.front() +
           (views.size() > 1 ? " and the category views" : "");
  }
  return out;
}

// How well a record's fields fit where they stand: the count of fields that hold what their place
// expects. A stray comma lowers it for every field after the comma.
int Fit(ListKind kind, std::span<const std::string_view> f) {
  // Each test adds 0 or 1, so a game record in perfect order scores 8 and a video record 3.
  // Free-text fields add nothing, and `f` must hold all the fields of its kind.
  if (kind == ListKind::Games) {
    return LooksLikeLink(f[kStoreLink - 1]) + LooksLikeLink(f[kIcon - 1]) +
           Contains(CategoryTexts(), f[kCategory - 1]) + Contains(kAgeCodes, f[kAge - 1]) +
           NumberOf(f[kRating - 1]).has_value() + Contains(kPriceKinds, f[kPrice - 1]) +
           Contains(kKinds, f[kKind - 1]) + Contains(kVrFlags, f[kVr - 1]);
  }
  return LooksLikeLink(f[kVideoLink - 1]) + LooksLikeLink(f[kThumbnail - 1]) +
         Contains(kVideoKinds, f[kVideoKind - 1]);
}

// Holds what has to last from one list to the next. Check may run for many lists and queues their
// links; CheckLinks then has to run once after the last of them, or the queued links go
// unreported. CheckRatings reads the collected records, so it too belongs after the game lists.
class ListChecker {
 public:
  ListChecker(LinkChecker& links, Report& report) : links_(links), report_(report) {}

  void Check(const ListInput& list, CheckedLists& out);
  void CheckRatings(const CheckedLists& out);
  // Checks the links the pieces named, adding their findings.
  void CheckLinks();

 private:
  template <class Record>
  void CheckScan(const ListInput& list, std::vector<Record>& records, std::vector<Origin>& origins);
  // False when a stray comma shifts the piece's fields.
  bool CheckPiece(const ListInput& list, int line, std::string_view piece, bool last, bool built);
  // Expects exactly the fields of the list's kind, in their right places; pieces with shifted or
  // missing fields must not get here.
  void CheckValues(const ListInput& list, int line, std::span<const std::string_view> fields);
  void CheckKnown(const ListInput& list, int line, int field, std::string_view value,
                  std::span<const std::string_view> known, const char* code, const std::string& what,
                  const std::string& effect);
  // Only queues the link; its finding appears when CheckLinks runs.
  void CheckOpenedLink(const ListInput& list, int line, int field, std::string_view link,
                       std::string_view what);
  void CheckImageLink(const ListInput& list, int line, int field, std::string_view link,
                      std::string_view what);

  Finding At(Severity s, const char* code, const ListInput& list, int line, int field) const {
    Finding f;
    f.severity = s;
    f.code = code;
    f.list = list.name;
    f.line = line;
    f.field = field;
    return f;
  }

  LinkChecker& links_;
  Report& report_;
  std::vector<std::string_view> fields_;  // of the piece being checked, kept to reuse its storage
  // A link waiting for CheckLinks, with the place its finding will need. The link is copied,
  // whereas `what` is a view, so callers must pass text that outlives the queue, such as a
  // literal.
  struct PendingLink {
    bool opened;  // a link the app opens, else a picture link
    std::string link;
    std::string_view what;
    const std::string* list;  // the list's name, which outlives the check
    int line;
    int field;
  };
  std::vector<PendingLink> links_pending_;  // checked together by CheckLinks
};

std::span<const std::string_view> FieldNames(ListKind kind) {
  if (kind == ListKind::Games) return kGameFieldNames;
  return kVideoFieldNames;
}

// Works from the coarsest problem to the finest: carriage returns, an empty piece, too few fields,
// too many, then the values. Except for carriage returns and surplus fields at the end, a problem
// found stops the later checks, so that it does not set off a string of follow-on findings.
bool ListChecker::CheckPiece(const ListInput& list, int line, std::string_view piece, bool last, bool built) {
  const std::size_t needed = list.kind == ListKind::Games ? 11 : 7;
  const std::span<const std::string_view> names = FieldNames(list.kind);
  if (const std::size_t cr = piece.find('\r'); cr != std::string_view::npos) {
    // The commas before the carriage return give the field: in "a,b\r,c" one comma precedes it, so
    // it stands in field 2.
    const int field = 1 + static_cast<int>(std::count(piece.begin(), piece.begin() + cr, ','));
    Finding f = At(Severity::Error, "carriage-return", list, line, field);
    f.fixable = true;
    const std::string_view name =
        static_cast<std::size_t>(field) <= names.size() ? names[field - 1] : "an extra field";
    f.message = "a carriage return stands in field " + std::to_string(field) + " (" + std::string(name) +
                "), and the app keeps it as part of the value, which then matches nothing it compares";
    f.fix = "save the list with line feeds only (no CR LF line ends), or write a corrected copy with --fix";
    report_.Add(std::move(f));
  }
  std::string storage;
  // From here on the piece is read without its carriage returns; otherwise one at the end of a
  // line would also be reported as an unknown last value.
  const std::string_view clean = WithoutCarriageReturns(piece, storage);
  if (clean.empty()) {
    // An empty list is one empty piece: nothing to say.
    if (line == 1 && last) return true;
    Finding f = At(Severity::Warning, last ? "trailing-separator" : "empty-line", list, line, 0);
    f.fixable = true;
    f.message = last ? "the list ends with a line feed or tab, which gives an empty piece that the app skips"
                     : "an empty line (or a doubled tab) gives an empty piece that the app skips";
    f.fix = last ? "remove the separator after the last record" : "remove the empty line";
    report_.Add(std::move(f));
    return true;
  }
  // After the split these views point into `piece` or the local `storage`, so the member's
  // contents mean nothing once this call returns; only its capacity is reused.
  std::vector<std::string_view>& fields = fields_;
  SplitAtCommas(clean, fields);
  // `built` is the scanner's own verdict, so a piece it made no record from is reported here
  // whatever its field count.
  if (!built || fields.size() < needed) {
    Finding f = At(Severity::Error, "too-few-fields", list, line, static_cast<int>(fields.size()));
    f.message = "the record has " + std::to_string(fields.size()) + " field" +
                (fields.size() == 1 ? "" : "s") + " where " + std::to_string(needed) +
                " are needed, so the app skips it";
    // With exactly one field short, the last field's name is given as the likely gap: 10 of 11
    // names the VR flag.
    f.fix = fields.size() + 1 == needed
                ? "a comma or the " + std::string(names[needed - 1]) + " is missing; write all " +
                      std::to_string(needed) + " fields separated by commas"
                : "write all " + std::to_string(needed) + " fields (" + std::to_string(needed) +
                      " values separated by commas)";
    report_.Add(std::move(f));
    return true;
  }
  if (fields.size() > needed) {
    // Find the commas whose removal makes the fields fit their places best.
    std::vector<std::string> merged(fields.begin(), fields.end());
    std::optional<std::size_t> first;
    // One comma is merged away per round, so 13 fields where 11 are needed allow two rounds. Each
    // round starts from the result of the one before.
    for (std::size_t extra = fields.size() - needed; extra > 0; --extra) {
      auto fit = [&](const std::vector<std::string>& v) {
        std::vector<std::string_view> views(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(needed));
        return Fit(list.kind, views);
      };
      // Ties go to a comma followed by a space (as in prose), then to a free-text field.
      auto prose = [&](std::size_t k) { return list.kind == ListKind::Games ? k == 1 : (k == 1 || k == 5); };
      const int current = fit(merged);
      // Tuples compare from left to right, so the fit decides first, then the space after the
      // comma, then the free-text place.
      std::tuple<int, bool, bool> best{current, false, false};
      std::optional<std::size_t> bestAt;
      for (std::size_t k = 0; k + 1 < merged.size() && k < needed; ++k) {
        // Only the first fields decide the fit: merge within them.
        std::vector<std::string> candidate(merged.begin(),
                                           merged.begin() + static_cast<std::ptrdiff_t>(needed) + 1);
        candidate[k] += "," + candidate[k + 1];
        candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        const std::tuple<int, bool, bool> score{fit(candidate), merged[k + 1].starts_with(' '), prose(k)};
        // In "id,Run, Jump,pkg,..." with 12 fields, merging at k = 0, 1 or 2 puts the later fields
        // back in place and gives the same fit. Only k = 1 joins at a comma followed by a space,
        // so field 2 becomes "Run, Jump". A merge that does not raise the fit is never taken.
        if (std::get<0>(score) > current && score > best) {
          best = score;
          bestAt = k;
        }
      }
      // No merge helps, so the remaining surplus is taken to stand at the end of the record.
      if (!bestAt) break;
      merged[*bestAt] += "," + merged[*bestAt + 1];
      merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(*bestAt) + 1);
      // The leftmost merge is the one reported, since the fields go wrong from there on.
      if (!first || *bestAt < *first) first = bestAt;
    }
    if (first) {
      const int field = static_cast<int>(*first) + 1;
      Finding f = At(Severity::Error, "stray-comma", list, line, field);
      // The cap keeps the index inside the names when the merged field is the last one.
      const std::string_view shifted = names[std::min(*first + 1, needed - 1)];
      f.message = "the record has " + std::to_string(fields.size()) + " fields where " +
                  std::to_string(needed) + " are expected: the comma inside field " + std::to_string(field) +
                  " (" + std::string(names[*first]) + " " + Quote(merged[*first]) +
                  ") starts a new field, so every field from " + std::to_string(field + 1) + " on (" +
                  std::string(shifted) + " onwards) is read one place late";
      f.fix = "remove the comma from field " + std::to_string(field) + " (the list format has no quoting)";
      report_.Add(std::move(f));
      // Leaving before the values are checked keeps it to one finding for one comma; the caller
      // marks the record as shifted so the rating check skips it as well.
      return false;
    }
    Finding f = At(Severity::Warning, "extra-fields", list, line, static_cast<int>(needed) + 1);
    std::string extra;
    for (std::size_t i = needed; i < fields.size(); ++i)
      extra += (extra.empty() ? "" : ",") + std::string(fields[i]);
    f.message = "the record has " + std::to_string(fields.size()) +
                " fields; the app ignores everything after field " + std::to_string(needed) + " (" +
                Quote(extra) + ")";
    f.fix = "remove the extra fields";
    report_.Add(std::move(f));
  }
  // Surplus fields at the end displace nothing, so the ones in front are still checked.
  CheckValues(list, line, std::span<const std::string_view>(fields).first(needed));
  return true;
}

// Adds at most one finding, with the firmest advice available: a value equal but for case, accents
// or spaces can be corrected automatically, a near one is only suggested, and for anything else
// the whole set is listed. `effect` completes the message with what the app does with the value.
void ListChecker::CheckKnown(const ListInput& list, int line, int field, std::string_view value,
                             std::span<const std::string_view> known, const char* code,
                             const std::string& what, const std::string& effect) {
  if (Contains(known, value)) return;
  Finding f = At(Severity::Warning, code, list, line, field);
  f.message = what + " " + Quote(value) +
              " is not one the app recognises (it compares exactly, case included): " + effect;
  if (const auto same = SameLettersAs(value, known)) {
    // Only case, accents or surrounding spaces differ: one answer, which --fix writes.
    f.suggestion = std::string(*same);
    f.fix = "write " + Quote(*same) + " (padshelf-check --fix does)";
    f.fixable = true;
  } else if (const auto near = NearestKnown(value, known)) {
    f.suggestion = std::string(near->value);
    f.fix = "write " + Quote(near->value);
  } else {
    f.fix = "use one of " + KnownList(known);
  }
  report_.Add(std::move(f));
}

void ListChecker::CheckValues(const ListInput& list, int line, std::span<const std::string_view> f) {
  if (list.kind == ListKind::Videos) {
    CheckOpenedLink(list, line, kVideoLink, f[kVideoLink - 1], "video link");
    CheckImageLink(list, line, kThumbnail, f[kThumbnail - 1], "thumbnail link");
    CheckKnown(list, line, kVideoKind, f[kVideoKind - 1], kVideoKinds, "unknown-video-kind", "the video kind",
               "neither video list shows the video");
    return;
  }
  CheckOpenedLink(list, line, kStoreLink, f[kStoreLink - 1], "store link");
  CheckImageLink(list, line, kIcon, f[kIcon - 1], "icon link");
  const std::string_view kind = f[kKind - 1];
  const std::string listing = ViewsListing(f[kCategory - 1], kind);
  // The views are named only for the first known kind, and only when some view still lists the
  // game in spite of its category; otherwise the message keeps to the missing category name.
  CheckKnown(list, line, kCategory, f[kCategory - 1], CategoryTexts(), "unknown-category", "the category",
             kind == KnownKinds()[0] && !listing.empty()
                 ? "the game is listed only in " + listing + ", and its entry shows no category name"
                 : "its entry shows no category name");
  CheckKnown(list, line, kAge, f[kAge - 1], kAgeCodes, "unknown-age-code", "the age-rating code",
             "the entry keeps the template's age badge and sorts by age as if it had none");
  CheckKnown(list, line, kPrice, f[kPrice - 1], kPriceKinds, "unknown-price-kind", "the price kind",
             "the free and paid filters never hide the entry and its price tag keeps the template's colour");
  CheckKnown(list, line, kKind, kind, kKinds, "unknown-kind", "the kind",
             "no view lists the record (" + KindsListed() + ")");
  CheckKnown(list, line, kVr, f[kVr - 1], kVrFlags, "unknown-vr-flag", "the VR flag",
             "the entry's VR badge keeps the template's state");
  const std::string_view rating = f[kRating - 1];
  // The rating is free text to the app, so a value that is no number is a warning and not an
  // error.
  if (!NumberOf(rating)) {
    Finding n = At(Severity::Warning, "rating-not-number", list, line, kRating);
    n.message =
        "the star rating " + Quote(rating) + " is not a number; it is shown as written and sorts as text";
    n.fix = "write the rating as a number such as 4.5";
    report_.Add(std::move(n));
  }
}

void ListChecker::CheckOpenedLink(const ListInput& list, int line, int field, std::string_view link,
                                  std::string_view what) {
  links_pending_.push_back({true, std::string(link), what, &list.name, line, field});
}

void ListChecker::CheckImageLink(const ListInput& list, int line, int field, std::string_view link,
                                 std::string_view what) {
  links_pending_.push_back({false, std::string(link), what, &list.name, line, field});
}

void ListChecker::CheckLinks() {
  // Resolving is most of a large list's time, and each link stands alone: a few threads share it.
  const std::size_t n = links_pending_.size();
  // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1 and
  // stops at 4.
  const std::size_t threads =
      n < 2000 ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  // Per thread, the findings of its share of the links with the link's index.
  std::vector<std::vector<std::pair<std::size_t, Finding>>> found(threads);
  // Each thread writes only to its own element of `found` and merely reads the queue, so no lock
  // is needed. That holds as long as the link checks change no shared state.
  auto work = [&](std::size_t part) {
    // Rounded up so that no link is left over: 2001 links on 4 threads give shares of 501, and the
    // last one stops at 2001 with 498.
    const std::size_t chunk = (n + threads - 1) / threads;
    for (std::size_t i = part * chunk; i < std::min(n, (part + 1) * chunk); ++i) {
      const PendingLink& p = links_pending_[i];
      if (auto f = p.opened ? links_.Opened(p.link, p.what) : links_.Picture(p.link, p.what))
        found[part].emplace_back(i, std::move(*f));
    }
  };
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work, t);
  // The calling thread takes the first share itself, so a small list starts no thread at all.
  work(0);
  // The results may be read only after every thread has finished.
  for (std::thread& t : pool) t.join();
  // The shares are consecutive runs of the queue, so going through them in turn gives the same
  // order of findings for any number of threads.
  for (auto& part : found) {
    for (auto& [i, f] : part) {
      f.list = *links_pending_[i].list;
      f.line = links_pending_[i].line;
      f.field = links_pending_[i].field;
      report_.Add(std::move(f));
    }
  }
  // Emptying the queue keeps a second call from reporting the same links again.
  links_pending_.clear();
  links_pending_.shrink_to_fit();
}

template <class Record>
void ListChecker::CheckScan(const ListInput& list, std::vector<Record>& records,
                            std::vector<Origin>& origins) {
  using Format = ListFormat<Record>;
  // The records view a copy of the list that they keep alive, as the app's do.
  const engine::SharedText text = std::make_shared<const std::string>(list.text);
  int line = 0;
  std::string_view piece;
  bool pending = false;
  bool built = false;
  // Each piece is checked once the scanner has said whether it built a record from it.
  auto flush = [&](bool last) {
    // A record built from this piece is the newest one, so its origin is at the back. Without a
    // built record, the back would belong to an earlier piece, hence the test of `built`.
    if (pending && !CheckPiece(list, line, piece, last, built) && built) origins.back().shifted = true;
    pending = false;
  };
  ScanListText<Format::kFields>(
      *text,
      [&](std::string_view p) {
        // The previous piece has to be checked before the variables describing it are overwritten;
        // on the first piece nothing is pending and the call does nothing.
        flush(false);
        ++line;
        piece = p;
        pending = true;
        built = false;
      },
      [&](std::span<const std::string_view, Format::kFields> fields) {
        built = true;
        // Records and origins are appended in pairs, so an index into one is valid for the other;
        // the duplicate and rating checks rely on it.
        records.emplace_back(text, fields);
        origins.push_back({list.name, line});
      });
  // Only once the scan is over is it known which piece was the last, and that decides between a
  // trailing separator and an empty line.
  flush(true);
}

void ListChecker::Check(const ListInput& list, CheckedLists& out) {
  if (list.kind == ListKind::Games)
    CheckScan(list, out.games, out.gameOrigins);
  else
    CheckScan(list, out.videos, out.videoOrigins);
}

void ListChecker::CheckRatings(const CheckedLists& out) {
  // Ratings sort as texts: a rating sorts wrongly when a smaller number sorts after it.
  struct Rated {
    double value;
    std::size_t record;
  };
  std::vector<Rated> rated;
  std::string storage;
  // A record a stray comma shifted has its one finding already.
  for (std::size_t i = 0; i < out.games.size(); ++i)
    if (const auto v = out.gameOrigins[i].shifted
                           ? std::nullopt
                           : NumberOf(WithoutCarriageReturns(out.games[i].valoracion, storage)))
      rated.push_back({*v, i});
  // In order of value, any text that sorts before an earlier, smaller rating is out of place. The
  // stable sort keeps equal ratings in record order.
  std::stable_sort(rated.begin(), rated.end(),
                   [](const Rated& a, const Rated& b) { return a.value < b.value; });
  const TextOrder order(TextOrder::DefaultCultureName());
  std::optional<std::size_t> greatest;  // the record whose rating text sorts last among smaller values
  std::size_t i = 0;
  // Ratings of equal value are handled as a group: all are compared with the smaller ones before
  // any of them can become `greatest`, so "4.5" and "4.50" are never held against each other.
  while (i < rated.size()) {
    std::size_t j = i;
    while (j < rated.size() && rated[j].value == rated[i].value) ++j;
    for (std::size_t k = i; k < j; ++k) {
      const Contenido& r = out.games[rated[k].record];
      // With "9" and "10", the value 9 comes first and becomes `greatest`; as text "10" sorts
      // before "9", so the record rated "10" gets the finding.
      if (greatest && order.Compare(r.valoracion, out.games[*greatest].valoracion) < 0) {
        const Contenido& smaller = out.games[*greatest];
        const Origin& where = out.gameOrigins[rated[k].record];
        Finding f;
        f.severity = Severity::Warning;
        f.code = "rating-text-order";
        f.list = where.list;
        f.line = where.line;
        f.field = kRating;
        f.message = "the star rating " + Quote(r.valoracion) + " sorts before the smaller " +
                    Quote(smaller.valoracion) + " (" + Located(out.gameOrigins[*greatest]) +
                    "), since the app compares ratings as texts";
        f.fix =
            "write every rating with the same number of digits before the point (for example on a 0-5 scale)";
        report_.Add(std::move(f));
      }
    }
    for (std::size_t k = i; k < j; ++k) {
      const std::size_t r = rated[k].record;
      // The text that sorts last is kept, not the latest one: after "9" and "10" it is still "9",
      // so an "11" is reported as well.
      if (!greatest || order.Compare(out.games[r].valoracion, out.games[*greatest].valoracion) > 0)
        greatest = r;
    }
    i = j;
  }
}

}  // namespace

std::span<const std::string_view> KnownCategories() { return CategoryTexts(); }
std::span<const std::string_view> KnownAgeCodes() { return kAgeCodes; }
std::span<const std::string_view> KnownPriceKinds() { return kPriceKinds; }
std::span<const std::string_view> KnownKinds() { return kKinds; }
std::span<const std::string_view> KnownVrFlags() { return kVrFlags; }
std::span<const std::string_view> KnownVideoKinds() { return kVideoKinds; }

// `field` counts from 1. An empty result means that the field takes any text, or that there is no
// such field; the correction code skips both.
std::span<const std::string_view> KnownValuesOfField(ListKind kind, int field) {
  if (kind == ListKind::Videos)
    return field == kVideoKind ? std::span<const std::string_view>(kVideoKinds)
                               : std::span<const std::string_view>();
  switch (field) {
    case kCategory:
      return CategoryTexts();
    case kAge:
      return kAgeCodes;
    case kPrice:
      return kPriceKinds;
    case kKind:
      return kKinds;
    case kVr:
      return kVrFlags;
    default:
      return {};
  }
}

// Runs the checks in the order they depend on: all the lists are scanned, games before videos, and
// only then come duplicates, links and ratings, which need the collected records or links.
// Findings are added to `report`, and the records are returned with their origins.
CheckedLists CheckLists(std::span<const ListInput> lists, LinkChecker& links, Report& report) {
  ListChecker checker(links, report);
  CheckedLists out;
  // Findings the caller already had stay in front, untouched by the sort at the end.
  const std::size_t firstFinding = report.findings.size();
  for (const ListInput& list : lists)
    if (list.kind == ListKind::Games) checker.Check(list, out);
  for (const ListInput& list : lists)
    if (list.kind == ListKind::Videos) checker.Check(list, out);
  // Called once for games and once for videos, so an identifier is compared across all lists of
  // one kind, but a game and a video may share one.
  auto duplicates = [&](auto& records, const std::vector<Origin>& origins) {
    std::unordered_map<std::string_view, std::size_t> seen;
    seen.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      const std::string_view id = records[i].id.view();  // the records outlive `seen`
      // Empty identifiers are not compared, so several records without one are not reported as
      // duplicates.
      if (id.empty()) continue;
      // try_emplace leaves an existing entry alone, so a third record with the same identifier is
      // also pointed to the first one.
      const auto [it, fresh] = seen.try_emplace(id, i);
      if (fresh) continue;
      Finding f;
      f.severity = Severity::Warning;
      f.code = "duplicate-id";
      f.list = origins[i].list;
      f.line = origins[i].line;
      f.field = 1;
      f.message = "the identifier " + Quote(id) + " is already used by " + Located(origins[it->second]);
      f.fix = "give every record its own identifier";
      report.Add(std::move(f));
    }
  };
  duplicates(out.games, out.gameOrigins);
  duplicates(out.videos, out.videoOrigins);
  checker.CheckLinks();
  checker.CheckRatings(out);
  // In the order of the text: list by list, line by line.
  auto rank = [&](const Finding& f) {
    // The position of the list in `lists` counts, not its name; a finding whose list is not found
    // there gets the index past the end and sorts last.
    std::size_t index = 0;
    while (index < lists.size() && lists[index].name != f.list) ++index;
    return std::tuple(index, f.line, f.field);
  };
  // Findings with the same list, line and field keep the order they were added in, because the
  // sort is stable.
  std::stable_sort(report.findings.begin() + static_cast<std::ptrdiff_t>(firstFinding), report.findings.end(),
                   [&](const Finding& a, const Finding& b) { return rank(a) < rank(b); });
  return out;
}

}  // namespace padshelf::check
