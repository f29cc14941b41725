// The checks of a whole remote-configuration document: its JSON, every key against the keys the
// app reads and their types, the five list texts and the cross-promotion JSON.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/padshelf-check/Findings.h"
#include "tools/padshelf-check/ListCheck.h"

namespace padshelf::check {

// One game of the cross-promotion list as the app reads it.
struct CrossGame {
  std::string game;
  std::string urlIcon;
  std::string urlPlayStore;
};

struct CheckResult {
  Report report;
  CheckedLists lists;
  std::vector<CrossGame> crossGames;
};

// The finding for an input larger than the app's cap: `what` names it ("the document"), `bytes` is its
// size or, unless `exact`, how much of it was seen.
Finding TooLargeFinding(std::string_view what, std::uint64_t bytes, bool exact);

// Checks a document (`body`, the bytes read). `source` names it in the findings; `base` is the
// address it is published at (relative picture links resolve against it; empty: unknown).
CheckResult CheckDocument(std::string_view body, const std::string& source, const std::string& base);

// Checks a single list text of `kind`, read on its own (the findings carry no list name).
CheckResult CheckListText(std::string_view body, ListKind kind, const std::string& source,
                          const std::string& base);

// Checks the text of "cross_promotion".
std::vector<CrossGame> CheckCrossPromotion(std::string_view text, LinkChecker& links, Report& report);

// The keys of the catalogue and video lists, in the app's order.
inline constexpr std::string_view kGameListKeys[] = {"listaAppsNew", "listaVrNew", "listaEmulatorsNew"};
inline constexpr std::string_view kVideoListKeys[] = {"listaVideosGamepad", "listaVideosEmulators"};

}  // namespace padshelf::check
