// The fuzz targets' check: a property that does not hold aborts, which libFuzzer and the corpus
// replay both report as a fault with the input that caused it.
#pragma once

#include <cstdlib>

namespace fuzz {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace fuzz
