// padshelf-check as a function of its arguments, so tests can run it without a process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace padshelf::check {

// Runs the tool: the report (or preview) on `out`, progress and usage errors on `err`. Returns the
// exit status.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace padshelf::check
