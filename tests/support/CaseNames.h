// Names for the instances of a parameterised test: each row is named by CaseName(row), which is the
// row's `name` unless the test file declares a CaseName for its row type beside the row (found by
// argument-dependent lookup). Use it as INSTANTIATE_TEST_SUITE_P(..., padshelf_test::CaseNamer()).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace padshelf_test {

template <class Row>
requires requires(const Row& row) { std::string(row.name); }
std::string CaseName(const Row& row) { return std::string(row.name); }

struct CaseNamer {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return CaseName(info.param);
  }
};

}  // namespace padshelf_test
