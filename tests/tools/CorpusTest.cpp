// padshelf-check over every saved fuzz input of the repository (the list parser's, the documents',
// the cross-promotion texts' and the others): each gives a report and keeps the checker's properties.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/CheckerProperties.h"

namespace {

TEST(CheckerCorpusTest, EveryFuzzInputGivesAReportAndKeepsTheProperties) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(PADSHELF_FUZZ_CORPUS)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(padshelf_test::CheckerViolation(bytes.str()), "") << entry.path();
    ++inputs;
  }
  // The list parser's own corpus is among them.
  EXPECT_TRUE(
      std::filesystem::exists(std::filesystem::path(PADSHELF_FUZZ_CORPUS) / "ListParser" / "separators.txt"));
  EXPECT_GT(inputs, 0);
}

}  // namespace
