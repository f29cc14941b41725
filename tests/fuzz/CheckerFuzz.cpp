// Fuzz target for padshelf-check: any bytes, read as a list text of either kind or as a document,
// give a report, the app's own records and a --fix copy that keeps them (support/CheckerProperties.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "support/CheckerProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::Check(padshelf_test::CheckerViolation(text).empty());
  return 0;
}
