// Counting findings and writing them as text or JSON.
#include "tools/padshelf-check/Findings.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace padshelf::check {

// Turns a list of findings into totals, an exit status and two output forms. No total is stored:
// errors are counted afresh from the vector and warnings are what remains, so the numbers stay
// right however findings are added. The text form caps the lines of one code and makes up for it
// with counts, while the JSON form writes each finding and embeds the same exit status.
int Report::errors() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [](const Finding& f) { return f.severity == Severity::Error; }));
}

// Whatever is not an error counts as a warning, so a third severity would land here unnoticed.
int Report::warnings() const { return static_cast<int>(findings.size()) - errors(); }

// Errors outrank `strict`: one error gives 2 either way, while three warnings alone give 1 under
// `strict` and 0 without it.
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
  std::map<std::string, int> shown;
  for (const Finding& f : report.findings) {
    // The count rises even for a finding that is then skipped, so after the loop `shown` holds the
    // full number per code, which the "more" lines below need.
    if (++shown[f.code] > kShownPerCode) continue;
    out += report.source;
    if (!f.list.empty()) out += ":" + f.list;
    if (f.line > 0) out.append(":").append(std::to_string(f.line));
    if (f.field > 0) out.append(":").append(std::to_string(f.field));
    if (f.column > 0) out.append(":").append(std::to_string(f.column));
    out += ": ";
    out += SeverityName(f.severity);
    out += ": " + f.message;
    if (!f.fix.empty()) out += "; " + f.fix;
    out += " [" + f.code + "]\n";
  }
  for (const auto& [code, count] : shown)
    if (count > kShownPerCode)
      out += report.source + ": … and " + std::to_string(count - kShownPerCode) + " more of " + code +
             "; --json lists every finding\n";
  const int e = report.errors(), w = report.warnings();
  const auto plural = [](int n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
  };
  // The limit is compared with the total here, not with one code: 21 findings of 21 codes drop no
  // line above but still get the summary.
  if (report.findings.size() > static_cast<std::size_t>(kShownPerCode)) {
    // Per severity, the codes by count, most first.
    std::map<std::string, int> byCode[2];
    for (const Finding& f : report.findings) ++byCode[f.severity == Severity::Error ? 0 : 1][f.code];
    const auto counts = [](const std::map<std::string, int>& codes) {
      std::vector<std::pair<std::string, int>> sorted(codes.begin(), codes.end());
      // The map hands the codes over in alphabetical order, and the stable sort keeps that order
      // among equal counts.
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](const auto& a, const auto& b) { return a.second > b.second; });
      std::string text;
      for (const auto& [code, count] : sorted)
        text += (text.empty() ? "" : ", ") + code + " " + std::to_string(count);
      return text.empty() ? text : " (" + text + ")";
    };
    out += report.source + ": summary: " + plural(e, " error", " errors") + counts(byCode[0]) + ", " +
           plural(w, " warning", " warnings") + counts(byCode[1]) + "\n";
  }
  out +=
      report.source + ": " + plural(e, " error, ", " errors, ") + plural(w, " warning", " warnings") + "\n";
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
  // Messages can quote bytes of the checked text that are not valid UTF-8; the replace handler
  // substitutes them, where the default one would throw.
  return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace padshelf::check
