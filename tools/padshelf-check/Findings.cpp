// Counting findings and writing them as text or JSON.
#include "tools/padshelf-check/Findings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace padshelf::check {

int Report::errors() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [](const Finding& f) { return f.severity == Severity::Error; }));
}

int Report::warnings() const { return static_cast<int>(findings.size()) - errors(); }

int Report::ExitStatus(bool strict) const {
  if (errors() > 0) return 2;
  if (strict && warnings() > 0) return 1;
  return 0;
}

namespace {
const char* SeverityName(Severity s) { return s == Severity::Error ? "error" : "warning"; }
}  // namespace

std::string TextReport(const Report& report) {
  std::string out;
  for (const Finding& f : report.findings) {
    out += report.source;
    if (!f.list.empty()) out += ":" + f.list;
    if (f.line > 0) out += ":" + std::to_string(f.line);
    if (f.field > 0) out += ":" + std::to_string(f.field);
    if (f.column > 0) out += ":" + std::to_string(f.column);
    out += ": ";
    out += SeverityName(f.severity);
    out += ": " + f.message;
    if (!f.fix.empty()) out += "; " + f.fix;
    out += " [" + f.code + "]\n";
  }
  const int e = report.errors(), w = report.warnings();
  out += report.source + ": " + std::to_string(e) + (e == 1 ? " error, " : " errors, ") + std::to_string(w) +
         (w == 1 ? " warning" : " warnings") + "\n";
  return out;
}

std::string JsonReport(const Report& report, bool strict) {
  nlohmann::ordered_json findings = nlohmann::ordered_json::array();
  for (const Finding& f : report.findings) {
    findings.push_back({{"severity", SeverityName(f.severity)},
                        {"code", f.code},
                        {"list", f.list},
                        {"line", f.line},
                        {"field", f.field},
                        {"column", f.column},
                        {"message", f.message},
                        {"fix", f.fix},
                        {"suggestion", f.suggestion},
                        {"fixable", f.fixable}});
  }
  nlohmann::ordered_json out = {{"source", report.source},
                                {"findings", std::move(findings)},
                                {"errors", report.errors()},
                                {"warnings", report.warnings()},
                                {"exit", report.ExitStatus(strict)}};
  return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace padshelf::check
