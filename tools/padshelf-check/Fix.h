// padshelf-check --fix: a corrected copy of a document or list text. Only corrections with one answer,
// which cannot change what the maker meant: carriage returns, empty lines and trailing separators
// removed; known values, key names and cross-promotion member names whose case, accents (or
// surrounding spaces) differ written as the app compares them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Result.h"
#include "tools/padshelf-check/ListCheck.h"

namespace padshelf::check {

// The corrected list text; `changes` grows by one per correction.
std::string FixListText(std::string_view text, ListKind kind, int& changes);

// The corrected document (every list key of it); fails for a text that is not a JSON object.
engine::Result<std::string> FixDocument(std::string_view body, int& changes);

struct FixOutcome {
  int changes = 0;
};

// The corrected copy of `body`: a document, or a list text of `list`.
engine::Result<std::string> Fixed(std::string_view body, std::optional<ListKind> list, int& changes);

// Writes the corrected copy of `body` to `out`, atomically.
engine::Result<FixOutcome> WriteFixed(std::string_view body, std::optional<ListKind> list,
                                      const std::string& out);

// Whether `a` and `b` name the same file (or, for addresses, the same text).
engine::Result<bool> SameFile(const std::string& a, const std::string& b);

}  // namespace padshelf::check
