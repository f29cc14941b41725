// The checks of the content list texts: the app's own scanner (content/ListText.h) splits them, and
// each piece and record is checked for what would make the app lose it, shift it or show it
// differently from what the maker meant.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/Contenido.h"
#include "tools/padshelf-check/Findings.h"
#include "tools/padshelf-check/LinkCheck.h"

namespace padshelf::check {

enum class ListKind { Games, Videos };

// One list text and the name findings carry for it (its key in the document).
struct ListInput {
  std::string name;
  std::string_view text;
  ListKind kind = ListKind::Games;
};

// Where a record came from.
struct Origin {
  std::string list;
  int line = 0;
  bool shifted = false;  // a stray comma moved its fields: the app builds it from the wrong places
};

// The records the app builds from the lists, in its order (the games lists joined as the app joins
// them), and where each came from.
struct CheckedLists {
  std::vector<Contenido> games;
  std::vector<Origin> gameOrigins;
  std::vector<ContenidoVideo> videos;
  std::vector<Origin> videoOrigins;
};

// Checks every list (games lists first, in the app's order, then video lists), adding findings to
// `report`, and returns the records the app would build.
CheckedLists CheckLists(std::span<const ListInput> lists, LinkChecker& links, Report& report);

// The values the app recognises, exactly as it compares them.
std::span<const std::string_view> KnownCategories();
std::span<const std::string_view> KnownAgeCodes();
std::span<const std::string_view> KnownPriceKinds();
std::span<const std::string_view> KnownKinds();
std::span<const std::string_view> KnownVrFlags();
std::span<const std::string_view> KnownVideoKinds();

// The known values of field `field` (from 1) of a record of `kind`; empty for free-text fields.
std::span<const std::string_view> KnownValuesOfField(ListKind kind, int field);

}  // namespace padshelf::check
