// The list text format of the content lists, shared by the catalogue parser (GeneraContenido) and the
// video parser (GeneraContenidoVideos): records separated by tabs and line feeds, fields by commas.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/Contenido.h"
#include "engine/TextSlice.h"

namespace padshelf {

// What one pass over a list text found. Piece numbers count from 1 in the order of the text.
struct ListScan {
  int pieces = 0;              // pieces after the split, empty ones included
  int skipped = 0;             // pieces with fewer fields than a record needs
  int firstSkippedPiece = 0;   // number of the first such piece, 0 when none
  int firstSkippedFields = 0;  // how many fields it had
};

// The scan finds separators a chunk at a time, into one 64-bit mask per 64 bytes.
inline constexpr std::size_t kListChunk = 4096;

// Bit i of masks[k] is set when chunk[64 * k + i] is a comma, a tab or a line feed, for the `length`
// bytes at `chunk` (at most kListChunk); bits past the end are clear. Uses AVX2 when the processor
// has it.
void FindListSeparators(const char* chunk, std::size_t length, std::uint64_t* masks);

// One way of doing what FindListSeparators does.
using ListSeparatorFinder = void (*)(const char* chunk, std::size_t length, std::uint64_t* masks);
// Every way this processor can run, the portable one first; FindListSeparators uses the last.
std::span<const ListSeparatorFinder> ListSeparatorFinders();

// The number of tabs and line feeds in `text`.
std::size_t CountListSeparators(std::string_view text);

// Splits `text` at every tab and every line feed, keeping empty pieces (the empty text is one empty
// piece), and each piece at every comma. There is no quoting; a carriage return is an ordinary
// character. onPiece(std::string_view) runs for every piece; onRecord(std::span<const
// std::string_view, N>) runs, with the first N fields, for each piece that has at least N fields.
// One pass over the bytes, whatever they are.
template <std::size_t N, class OnPiece, class OnRecord>
ListScan ScanListText(std::string_view text, OnPiece&& onPiece, OnRecord&& onRecord) {
  static_assert(N > 0);
  ListScan scan;
  std::array<std::string_view, N> fields{};
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* pieceStart = begin;
  const char* fieldStart = begin;
  std::size_t count = 0;  // fields closed so far in this piece, held at N
  // Inlined: it runs once a piece, in the loop below and once at the end.
  auto finishPiece = [&](const char* stop) __attribute__((always_inline)) {
    if (count < N) fields[count] = std::string_view(fieldStart, static_cast<std::size_t>(stop - fieldStart));
    const std::size_t total = count + 1;
    ++scan.pieces;
    onPiece(std::string_view(pieceStart, static_cast<std::size_t>(stop - pieceStart)));
    if (total >= N) {
      onRecord(std::span<const std::string_view, N>(fields));
    } else {
      if (scan.skipped == 0) {
        scan.firstSkippedPiece = scan.pieces;
        scan.firstSkippedFields = static_cast<int>(total);
      }
      ++scan.skipped;
    }
  };
  // Each set bit of a mask is one separator, in text order.
  std::array<std::uint64_t, kListChunk / 64> masks;
  for (const char* chunk = begin; chunk < end; chunk += kListChunk) {
    const auto length = std::min<std::size_t>(kListChunk, static_cast<std::size_t>(end - chunk));
    FindListSeparators(chunk, length, masks.data());
    for (std::size_t k = 0; k < (length + 63) / 64; ++k) {
      const char* const block = chunk + 64 * k;
      for (std::uint64_t mask = masks[k]; mask != 0; mask &= mask - 1) {
        const char* const p = block + std::countr_zero(mask);
        if (*p == ',') [[likely]] {
          if (count < N)
            fields[count++] = std::string_view(fieldStart, static_cast<std::size_t>(p - fieldStart));
          fieldStart = p + 1;
        } else {
          finishPiece(p);
          pieceStart = fieldStart = p + 1;
          count = 0;
        }
      }
    }
  }
  finishPiece(end);
  return scan;
}

// How a record of each kind is read from its fields: its constructor from the list text and a
// piece's fields, defined below.
template <class Record>
struct ListFormat;

template <>
struct ListFormat<Contenido> {
  // Identifier, display name, package name, store link, icon link, category, age-rating code, star
  // rating, price kind, kind, VR flag.
  static constexpr std::size_t kFields = 11;
  static constexpr std::string_view kWhat = "catalogue lists";
  static constexpr engine::TextSlice Contenido::*kIcon = &Contenido::urlIcon;
};

template <>
struct ListFormat<ContenidoVideo> {
  // Identifier, title, video page link, YouTube video identifier, thumbnail link, description, kind.
  static constexpr std::size_t kFields = 7;
  static constexpr std::string_view kWhat = "video lists";
  static constexpr engine::TextSlice ContenidoVideo::*kIcon = &ContenidoVideo::urlVideoIcon;
};

// Each field built in place as a view (nothing cleared first); inline for the parse's loop.
inline Contenido::Contenido(engine::SharedText text, std::span<const std::string_view, 11> f)
    : id(engine::TextSlice::View(f[0])),
      game(engine::TextSlice::View(f[1])),
      urlIcon(engine::TextSlice::View(f[4])),
      urlPlayStore(engine::TextSlice::View(f[3])),
      cate(engine::TextSlice::View(f[5])),
      pegi(engine::TextSlice::View(f[6])),
      valoracion(engine::TextSlice::View(f[7])),
      pago(engine::TextSlice::View(f[8])),
      tipo(engine::TextSlice::View(f[9])),
      package(engine::TextSlice::View(f[2])),
      esVr(engine::TextSlice::View(f[10])),
      listText(std::move(text)) {}

inline ContenidoVideo::ContenidoVideo(engine::SharedText text, std::span<const std::string_view, 7> f)
    : id(engine::TextSlice::View(f[0])),
      nombreVideo(engine::TextSlice::View(f[1])),
      urlVideo(engine::TextSlice::View(f[2])),
      urlVideoIcon(engine::TextSlice::View(f[4])),
      infoVideo(engine::TextSlice::View(f[5])),
      tipoVideo(engine::TextSlice::View(f[6])),
      idYoutubeLink(engine::TextSlice::View(f[3])),
      listText(std::move(text)) {}

// The pieces and the records view `text`, which the records keep alive (and `text` for the pieces).
template <class Record>
struct ParsedList {
  engine::SharedText text;                // the list text parsed
  std::vector<engine::TextSlice> pieces;  // every piece, in order, viewing `text`
  std::vector<Record> records;            // one per piece with enough fields, in order
  std::vector<int> recordPieces;          // the number of each record's piece, counted from 1
  ListScan scan;
};

// The pieces and records of a list text, without copying it.
template <class Record>
ParsedList<Record> ParseListText(engine::SharedText text);
// The same over a copy of `text`.
template <class Record>
ParsedList<Record> ParseListText(std::string_view text) {
  return ParseListText<Record>(std::make_shared<const std::string>(text));
}

extern template ParsedList<Contenido> ParseListText<Contenido>(engine::SharedText);
extern template ParsedList<ContenidoVideo> ParseListText<ContenidoVideo>(engine::SharedText);

// The one log line a parse writes when it skipped pieces; empty when it skipped none.
std::string SkippedPiecesLine(const ListScan& scan, std::string_view lists, std::size_t fieldsNeeded);

}  // namespace padshelf
