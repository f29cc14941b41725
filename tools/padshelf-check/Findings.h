// What padshelf-check found in a document or list text: findings with a stable code, where they
// are (list, line, field) and what to change, and the two output forms (text for people, JSON for CI).
#pragma once

#include <string>
#include <vector>

namespace padshelf::check {

enum class Severity { Warning, Error };

struct Finding {
  Severity severity = Severity::Error;
  std::string code;        // stable identifier ("unknown-category")
  std::string list;        // the key of the list or value ("listaAppsNew"); empty: the document itself
  int line = 0;            // line (record) of the list text, from 1; 0: none
  int field = 0;           // field of the record, from 1; 0: none
  int column = 0;          // column of a JSON position, from 1; 0: none
  std::string message;     // what is wrong and what the app makes of it
  std::string fix;         // what to change
  std::string suggestion;  // the nearest known value, when one is near
  bool fixable = false;    // --fix corrects it
};

struct Report {
  std::string source;  // the file or address checked
  std::vector<Finding> findings;

  void Add(Finding finding) { findings.push_back(std::move(finding)); }
  int errors() const;
  int warnings() const;
  // 2 with errors, 1 with warnings under `strict`, else 0.
  int ExitStatus(bool strict) const;
};

// The text report shows at most this many findings of one code; a report with more findings than
// this ends with a summary of the counts per code.
inline constexpr int kShownPerCode = 20;

// One line per finding, "SOURCE:LIST:LINE:FIELD: severity: message; fix [code]", at most
// kShownPerCode of a code, then a line for each code with more ("… and N more of CODE"), the counts
// per severity and code of a long report, and the totals line "SOURCE: N errors, M warnings".
std::string TextReport(const Report& report);
// Every finding: {"source", "findings": [{"severity", "code", "list", "line", "field", "column", "message",
// "fix", "suggestion", "fixable"}...], "errors", "warnings", "exit"}; every member always present (0, "" or
// false when not given).
std::string JsonReport(const Report& report, bool strict);

}  // namespace padshelf::check
