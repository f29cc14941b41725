// Building records from the fields of a list text, and the log line for the pieces that had too few.
#include "content/ListText.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace padshelf {

namespace {

#if defined(__SSE2__)
// 0xFF in each byte of the 16 at `p` that is a tab or a line feed, and a comma when `commas`.
__m128i SeparatorBytes(const char* p, bool commas) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i hits =
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
  if (commas) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')));
  return hits;
}
#endif

bool IsPieceSeparator(char c) { return c == '\t' || c == '\n'; }

void FindSeparatorsBytewise(const char* bytes, std::size_t length, std::uint64_t* masks) {
  std::fill(masks, masks + (length + 63) / 64, 0);
  for (std::size_t i = 0; i < length; ++i)
    if (bytes[i] == ',' || IsPieceSeparator(bytes[i])) masks[i / 64] |= std::uint64_t{1} << (i % 64);
}

#if defined(__SSE2__)
void FindSeparatorsSse2(const char* chunk, std::size_t length, std::uint64_t* masks) {
  const std::size_t whole = length / 64;
  for (std::size_t k = 0; k < whole; ++k) {
    const char* const p = chunk + 64 * k;
    const auto bits = [p](int i) {
      return static_cast<std::uint64_t>(
          static_cast<unsigned>(_mm_movemask_epi8(SeparatorBytes(p + 16 * i, true))));
    };
    masks[k] = bits(0) | bits(1) << 16 | bits(2) << 32 | bits(3) << 48;
  }
  FindSeparatorsBytewise(chunk + 64 * whole, length % 64, masks + whole);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Compiled for AVX2 alone and called only where the processor has it: 32 bytes a compare.
__attribute__((target("avx2"))) std::uint64_t SeparatorBitsAvx2(const char* p) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i hits = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(',')),
                                                       _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\t'))),
                                       _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n')));
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(hits)));
}

__attribute__((target("avx2"))) void FindSeparatorsAvx2(const char* chunk, std::size_t length,
                                                        std::uint64_t* masks) {
  const std::size_t whole = length / 64;
  for (std::size_t k = 0; k < whole; ++k)
    masks[k] = SeparatorBitsAvx2(chunk + 64 * k) | SeparatorBitsAvx2(chunk + 64 * k + 32) << 32;
  FindSeparatorsBytewise(chunk + 64 * whole, length % 64, masks + whole);
}
#endif

}  // namespace

std::span<const ListSeparatorFinder> ListSeparatorFinders() {
  static const std::vector<ListSeparatorFinder> finders = [] {
    std::vector<ListSeparatorFinder> all{FindSeparatorsBytewise};
#if defined(__SSE2__)
    all.push_back(FindSeparatorsSse2);
#endif
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2")) all.push_back(FindSeparatorsAvx2);
#endif
    return all;
  }();
  return finders;
}

void FindListSeparators(const char* chunk, std::size_t length, std::uint64_t* masks) {
  static const ListSeparatorFinder find = ListSeparatorFinders().back();
  find(chunk, length, masks);
}

std::size_t CountListSeparators(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  std::size_t count = 0;
#if defined(__SSE2__)
  // Each hit subtracts -1 from its byte's counter; 255 blocks at most before a counter could wrap.
  while (end - p >= 16) {
    __m128i counters = _mm_setzero_si128();
    for (int i = 0; i < 255 && end - p >= 16; ++i, p += 16)
      counters = _mm_sub_epi8(counters, SeparatorBytes(p, false));
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  }
#endif
  for (; p != end; ++p) count += IsPieceSeparator(*p) ? 1 : 0;
  return count;
}

namespace {

// How many pieces to reserve room for, from the first 64 KiB scaled to the whole text with an
// eighth more, so that no pass over the whole text comes before the parse. A text whose pieces get
// shorter further on grows the vectors; one of short pieces (under 32 bytes) is counted exactly, so
// that a sample of empty lines reserves no more than the text holds.
std::size_t ReservedPieces(std::string_view bytes) {
  constexpr std::size_t kSample = 64 * 1024;
  if (bytes.size() <= kSample) return CountListSeparators(bytes) + 1;
  const std::size_t sampled = CountListSeparators(bytes.substr(0, kSample)) + 1;
  if (sampled > kSample / 32) return CountListSeparators(bytes) + 1;
  return sampled * (bytes.size() / kSample + 1) / 8 * 9;
}

}  // namespace

template <class Record>
ParsedList<Record> ParseListText(engine::SharedText text) {
  using Format = ListFormat<Record>;
  ParsedList<Record> out;
  if (!text) text = std::make_shared<const std::string>();
  out.text = text;
  const std::string_view bytes = *text;
  const std::size_t reserved = ReservedPieces(bytes);
  // Views while the scan runs: they move for free when the vector grows, where a slice would copy.
  std::vector<std::string_view> pieces;
  pieces.reserve(reserved);
  // A record needs kFields bytes at least (its commas and the separator after it).
  out.records.reserve(std::min(reserved, bytes.size() / Format::kFields + 1));
  out.recordPieces.reserve(out.records.capacity());
  out.scan = ScanListText<Format::kFields>(
      bytes, [&](std::string_view piece) { pieces.push_back(piece); },
      [&](std::span<const std::string_view, Format::kFields> fields) {
        out.records.emplace_back(text, fields);
        out.recordPieces.push_back(static_cast<int>(pieces.size()));
      });
  out.pieces.reserve(pieces.size());
  for (const std::string_view piece : pieces) out.pieces.emplace_back().SetView(piece);
  return out;
}

template ParsedList<Contenido> ParseListText<Contenido>(engine::SharedText);
template ParsedList<ContenidoVideo> ParseListText<ContenidoVideo>(engine::SharedText);

std::string SkippedPiecesLine(const ListScan& scan, std::string_view lists, std::size_t fieldsNeeded) {
  if (scan.skipped == 0) return {};
  const auto plural = [](int n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
  };
  // An empty piece still counts as one field: if the last of 3 pieces is empty, this reads
  // "skipped 1 piece of 3" and "first: piece 3, 1 field".
  return "content: " + std::string(lists) + ": skipped " + plural(scan.skipped, " piece", " pieces") +
         " of " + std::to_string(scan.pieces) + " with fewer than " + std::to_string(fieldsNeeded) +
         " fields (first: piece " + std::to_string(scan.firstSkippedPiece) + ", " +
         plural(scan.firstSkippedFields, " field", " fields") +
         "); the other records were kept. An empty list, an empty line or a trailing tab or line feed "
         "gives such a piece; check the list texts of the remote configuration";
}

}  // namespace padshelf
