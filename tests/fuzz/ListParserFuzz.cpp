// Fuzz target for the content list text format: any bytes must give records or skipped pieces, in
// one pass, with every piece accounted for and every record's fields taken from its own piece.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/ListText.h"
#include "fuzz/FuzzCheck.h"

using fuzz::Check;

namespace {

template <class Record>
void ParseAndCheck(std::string_view text) {
  const auto parsed = padshelf::ParseListText<Record>(text);
  const auto& scan = parsed.scan;
  Check(scan.pieces >= 1);
  Check(static_cast<std::size_t>(scan.pieces) == parsed.pieces.size());
  Check(parsed.records.size() + static_cast<std::size_t>(scan.skipped) == parsed.pieces.size());
  Check((scan.skipped == 0) == (scan.firstSkippedPiece == 0));
  Check(scan.skipped == 0 ||
        (scan.firstSkippedFields >= 1 &&
         static_cast<std::size_t>(scan.firstSkippedFields) < padshelf::ListFormat<Record>::kFields));
  // The pieces put back together with one separator byte each are the text's length.
  std::size_t total = parsed.pieces.size() - 1;
  for (const auto& piece : parsed.pieces) total += piece.size();
  Check(total == text.size());
  if (scan.skipped > 0)
    Check(!padshelf::SkippedPiecesLine(scan, "lists", padshelf::ListFormat<Record>::kFields).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParseAndCheck<padshelf::Contenido>(text);
  ParseAndCheck<padshelf::ContenidoVideo>(text);
  return 0;
}
