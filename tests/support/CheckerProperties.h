// What padshelf-check must keep for any bytes, shared by its fuzz target and its corpus test: a
// report for every input, the app's own records, findings inside the text, and a --fix copy that
// keeps the records, is corrected once and for all, and leaves nothing it could correct.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "content/ListText.h"
#include "tools/padshelf-check/DocumentCheck.h"
#include "tools/padshelf-check/Fix.h"

namespace padshelf_test {

// The first property `text` breaks, or the empty text when it keeps them all.
inline std::string CheckerViolation(std::string_view text) {
  using padshelf::check::ListKind;
  const std::string base = "https://cdn.example/c/config.json";
  for (const ListKind kind : {ListKind::Games, ListKind::Videos}) {
    const auto checked = padshelf::check::CheckListText(text, kind, "in", base);
    const std::size_t records = kind == ListKind::Games
                                    ? padshelf::ParseListText<padshelf::Contenido>(text).records.size()
                                    : padshelf::ParseListText<padshelf::ContenidoVideo>(text).records.size();
    const std::size_t built =
        kind == ListKind::Games ? checked.lists.games.size() : checked.lists.videos.size();
    if (built != records) return "the checker's records are not the app's";
    const std::size_t pieces = static_cast<std::size_t>(padshelf::ScanListText<1>(
                                                            text, [](auto) {}, [](auto) {})
                                                            .pieces);
    for (const auto& f : checked.report.findings) {
      if (f.code.empty() || f.message.empty()) return "a finding without code or message";
      if (f.line < 0 || static_cast<std::size_t>(f.line) > pieces)
        return "a finding outside the text: " + f.code;
    }
    const int status = checked.report.ExitStatus(true);
    if (status != (checked.report.errors() ? 2 : checked.report.warnings() ? 1 : 0))
      return "a wrong exit status";

    int changes = 0;
    const std::string fixed = padshelf::check::FixListText(text, kind, changes);
    const auto after = padshelf::check::CheckListText(fixed, kind, "out", base);
    const std::size_t kept = kind == ListKind::Games ? after.lists.games.size() : after.lists.videos.size();
    if (kept != records) return "--fix changed the number of records";
    for (const auto& f : after.report.findings)
      if (f.fixable) return "--fix left a finding it corrects: " + f.code;
    int again = 0;
    if (padshelf::check::FixListText(fixed, kind, again) != fixed || again != 0)
      return "--fix is not done at once";
  }
  const auto document = padshelf::check::CheckDocument(text, "in", base);
  if (document.report.findings.empty() && document.report.ExitStatus(true) != 0)
    return "a status without findings";
  int changes = 0;
  if (auto fixed = padshelf::check::FixDocument(text, changes)) {
    const auto after = padshelf::check::CheckDocument(*fixed, "out", base);
    // A list key written in another case is renamed, and only then read by the app.
    const bool renamed = std::any_of(document.report.findings.begin(), document.report.findings.end(),
                                     [](const auto& f) { return f.code == "unknown-key" && f.fixable; });
    if (!renamed && (after.lists.games.size() != document.lists.games.size() ||
                     after.lists.videos.size() != document.lists.videos.size()))
      return "--fix changed the document's records";
    for (const auto& f : after.report.findings)
      if (f.fixable) return "--fix left a finding it corrects in a document: " + f.code;
  }
  return {};
}

}  // namespace padshelf_test
