// Building records from the fields of a list text, and the log line for the pieces that had too few.
#include "content/ListText.h"

#include <algorithm>

namespace padshelf {

Contenido ListFormat<Contenido>::Make(std::span<const std::string_view, kFields> f) {
  Contenido c;
  c.id = f[0];
  c.game = f[1];
  c.package = f[2];
  c.urlPlayStore = f[3];
  c.urlIcon = f[4];
  c.cate = f[5];
  c.pegi = f[6];
  c.valoracion = f[7];
  c.pago = f[8];
  c.tipo = f[9];
  c.esVr = f[10];
  return c;
}

ContenidoVideo ListFormat<ContenidoVideo>::Make(std::span<const std::string_view, kFields> f) {
  ContenidoVideo v;
  v.id = f[0];
  v.nombreVideo = f[1];
  v.urlVideo = f[2];
  v.idYoutubeLink = f[3];
  v.urlVideoIcon = f[4];
  v.infoVideo = f[5];
  v.tipoVideo = f[6];
  return v;
}

template <class Record>
ParsedList<Record> ParseListText(std::string_view text) {
  using Format = ListFormat<Record>;
  ParsedList<Record> out;
  // Reserved at their final size: one more piece than separators, and at most that many records.
  const std::size_t pieces = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                          std::count(text.begin(), text.end(), '\t'));
  out.pieces.reserve(pieces);
  out.records.reserve(pieces);
  out.recordPieces.reserve(pieces);
  out.scan = ScanListText<Format::kFields>(
      text, [&](std::string_view piece) { out.pieces.emplace_back(piece); },
      [&](std::span<const std::string_view, Format::kFields> fields) {
        out.records.push_back(Format::Make(fields));
        out.recordPieces.push_back(static_cast<int>(out.pieces.size()));
      });
  return out;
}

template ParsedList<Contenido> ParseListText<Contenido>(std::string_view);
template ParsedList<ContenidoVideo> ParseListText<ContenidoVideo>(std::string_view);

std::string SkippedPiecesLine(const ListScan& scan, std::string_view lists, std::size_t fieldsNeeded) {
  if (scan.skipped == 0) return {};
  const auto plural = [](int n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
  };
  return "content: " + std::string(lists) + ": skipped " + plural(scan.skipped, " piece", " pieces") +
         " of " + std::to_string(scan.pieces) + " with fewer than " + std::to_string(fieldsNeeded) +
         " fields (first: piece " + std::to_string(scan.firstSkippedPiece) + ", " +
         plural(scan.firstSkippedFields, " field", " fields") +
         "); the other records were kept. An empty list, an empty line or a trailing tab or line feed "
         "gives such a piece; check the list texts of the remote configuration";
}

}  // namespace padshelf
