// Edit distance over ICU case-folded code points.
#include "tools/padshelf-check/Nearest.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <vector>

namespace padshelf::check {
namespace {

// Compares what a maker wrote with the known values in two ways. The strict one reduces both texts
// to bare letters and asks for equality, which is what Renames builds on; the loose one counts
// edits between case-folded texts and keeps the closest value within a limit. Folding works on
// code points, not bytes, so an accented letter counts as one character. Results are views into
// the caller's known values, so those texts must outlive them.
std::vector<UChar32> Folded(std::string_view text) {
  icu::UnicodeString s =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  s.foldCase();
  std::vector<UChar32> out;
  out.reserve(static_cast<std::size_t>(s.length()));
  // Stepping with moveIndex32 takes a surrogate pair as one character, so a symbol outside the
  // basic plane costs one edit and not two.
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) out.push_back(s.char32At(i));
  return out;
}

// Case-folded, decomposed and without combining marks: "Acción" and "ACCION" give the same.
icu::UnicodeString Bare(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  icu::UnicodeString s =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  s.foldCase();
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  // Without the normalizer the folded text is returned with its accents, so matching still ignores
  // case and outer spaces but no longer accents.
  if (U_FAILURE(status)) return s;
  const icu::UnicodeString decomposed = nfd->normalize(s, status);
  if (U_FAILURE(status)) return s;
  icu::UnicodeString out;
  for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
    const UChar32 c = decomposed.char32At(i);
    // Decomposition has split "ó" into "o" and a combining acute; dropping the mark leaves
    // "accion" for "Acción".
    if (u_charType(c) != U_NON_SPACING_MARK) out.append(c);
  }
  return out;
}

// Levenshtein distance with a single row: after round i, row[j] is the number of edits between the
// first i characters of a and the first j of b. An empty text is as far away as the other is long.
int Distance(const std::vector<UChar32>& a, const std::vector<UChar32>& b) {
  std::vector<int> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous round's value for j - 1, which the inner loop is about to overwrite and
    // still needs for a substitution.
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

namespace {

// The one of `known` (with its bare forms `bare`) that `text` spells; none for none or several.
std::optional<std::string_view> SameLetters(std::string_view text, std::span<const std::string_view> known,
                                            const std::vector<icu::UnicodeString>& bare) {
  // The limit counts bytes of the text as given, before the outer spaces are trimmed.
  if (text.size() > 64) return std::nullopt;
  const icu::UnicodeString mine = Bare(text);
  std::optional<std::string_view> found;
  for (std::size_t i = 0; i < known.size(); ++i) {
    if (bare[i] != mine) continue;
    // The same value listed twice is no conflict, but two different values with equal bare forms
    // leave the choice open, so neither is returned.
    if (found && *found != known[i]) return std::nullopt;
    found = known[i];
  }
  return found;
}

std::vector<icu::UnicodeString> BareAll(std::span<const std::string_view> known) {
  std::vector<icu::UnicodeString> out;
  for (std::string_view k : known) out.push_back(Bare(k));
  return out;
}

}  // namespace

std::optional<std::string_view> SameLettersAs(std::string_view text,
                                              std::span<const std::string_view> known) {
  return SameLetters(text, known, BareAll(known));
}

std::map<std::string, std::string_view, std::less<>> Renames(std::span<const std::string> members,
                                                             std::span<const std::string_view> known) {
  // Bare forms are computed once here, as they would otherwise be redone for every member.
  const std::vector<icu::UnicodeString> bare = BareAll(known);
  std::vector<std::optional<std::string_view>> targets;
  std::map<std::string_view, int> spellings;  // per known name, the members that are it or spell it
  for (const std::string& m : members) {
    targets.push_back(SameLetters(m, known, bare));
    if (targets.back()) ++spellings[*targets.back()];
  }
  std::map<std::string, std::string_view, std::less<>> out;
  // Members "Game" and "game" both count towards a known "game", so the count is 2 and nothing is
  // renamed; renaming would give one object two members of the same name.
  for (std::size_t i = 0; i < members.size(); ++i)
    if (targets[i] && members[i] != *targets[i] && spellings[*targets[i]] == 1)
      out.emplace(members[i], *targets[i]);
  return out;
}

int FoldedDistance(std::string_view a, std::string_view b) { return Distance(Folded(a), Folded(b)); }

std::optional<Nearest> NearestKnown(std::string_view text, std::span<const std::string_view> known) {
  // Long texts are no typing slip of a short value, and would cost a lot to compare.
  if (text.size() > 64) return std::nullopt;
  const std::vector<UChar32> folded = Folded(text);
  std::optional<Nearest> best;
  for (std::string_view k : known) {
    const std::vector<UChar32> other = Folded(k);
    const int d = Distance(folded, other);
    // The longer text sets the limit: 6 characters allow 2 edits, while anything up to 5 allows 1.
    const int allowed = std::max<int>(1, static_cast<int>(std::max(folded.size(), other.size())) / 3);
    // The strict comparison is what leaves a tie with the earlier known value.
    if (d <= allowed && (!best || d < best->distance)) best = Nearest{k, d};
  }
  return best;
}

}  // namespace padshelf::check
