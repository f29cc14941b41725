// Checks of the links a document holds: links the app opens must be absolute http(s) links, and
// picture links http(s) or relative to the document's address, resolving against it as the app
// resolves them (platform/UrlResolve.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/padshelf-check/Findings.h"

namespace padshelf::check {

class LinkChecker {
 public:
  // `base`: the address the document is published at; empty when unknown (relative links then go
  // unchecked).
  explicit LinkChecker(std::string base) : base_(std::move(base)) {}

  // A finding without its place (list, line, field), or none when the link is good. `what` names
  // the link in the message ("store link").
  std::optional<Finding> Opened(std::string_view link, std::string_view what);
  std::optional<Finding> Picture(std::string_view link, std::string_view what);

  const std::string& base() const { return base_; }

 private:
  std::string base_;
};

// `text` in double quotes, with carriage returns and other control bytes written as escapes.
std::string Quote(std::string_view text);

}  // namespace padshelf::check
