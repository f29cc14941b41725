// Edit distance over ICU case-folded code points.
#include "tools/padshelf-check/Nearest.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <vector>

namespace padshelf::check {
namespace {

std::vector<UChar32> Folded(std::string_view text) {
  icu::UnicodeString s =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  s.foldCase();
  std::vector<UChar32> out;
  out.reserve(static_cast<std::size_t>(s.length()));
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) out.push_back(s.char32At(i));
  return out;
}

int Distance(const std::vector<UChar32>& a, const std::vector<UChar32>& b) {
  std::vector<int> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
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

int FoldedDistance(std::string_view a, std::string_view b) { return Distance(Folded(a), Folded(b)); }

std::optional<Nearest> NearestKnown(std::string_view text, std::span<const std::string_view> known) {
  // Long texts are no typing slip of a short value, and would cost a lot to compare.
  if (text.size() > 64) return std::nullopt;
  const std::vector<UChar32> folded = Folded(text);
  std::optional<Nearest> best;
  for (std::string_view k : known) {
    const std::vector<UChar32> other = Folded(k);
    const int d = Distance(folded, other);
    const int allowed = std::max<int>(1, static_cast<int>(std::max(folded.size(), other.size())) / 3);
    if (d <= allowed && (!best || d < best->distance)) best = Nearest{k, d};
  }
  return best;
}

}  // namespace padshelf::check
