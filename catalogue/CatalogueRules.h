// The catalogue's fixed tables: which records each category view accepts, the kind of entry of a
// view, the key suffix of a view's filter buttons, the English category names and the age-rating
// codes. All comparisons are exact and case-sensitive.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "catalogue/CatalogueEnums.h"

namespace padshelf {

// Whether a record of category `cate` and kind `tipo` belongs in the view `filtro`.
bool IsInCategory(TIPO_CATE filtro, std::string_view cate, std::string_view tipo);

// The kind of entry of a view: games for Todos and Others, VR apps and emulators for their views,
// `actual` for the single-category views.
TIPO_APP PickAppType(TIPO_CATE filtro, TIPO_APP actual);

// The suffix of the stored keys of a view's filter buttons: the all-games view has one per order,
// every other view one whatever the order.
std::string_view LookUpFilterSuffix(TIPO_CATE filtro, TIPO_ORDEN orden);

// The English name an entry shows for a category text; none when the text is not in the table.
std::optional<std::string_view> LookUpCategoryName(std::string_view cate);
// Every category text of the table: those of the single-category views in view order, then the rest
// of the texts the Others view lists.
std::span<const std::string_view> CategoryTexts();
// The English name a listed entry shows for its kind: "GAME" for "JUEGO", "VR GAME" for "VR", any
// other kind as it is.
std::string_view KindDisplayName(std::string_view tipo);

// A recognised age-rating code: its two-digit form (which sorts by age) and its badge (0 for 3,
// 1 for 7, 2 for 12, 3 for 16, 4 for 18).
struct RecognisedPegi {
  std::string_view code;
  int badge;
};
std::optional<RecognisedPegi> RecognisePegi(std::string_view pegi);

// The title the list pop-up shows after a command.
inline constexpr std::string_view kTitleNameAZ = "GAMES A-Z";
inline constexpr std::string_view kTitleNameZA = "GAMES Z-A";
inline constexpr std::string_view kTitlePegiLowHigh = "GAMES PEGI 3-18";
inline constexpr std::string_view kTitlePegiHighLow = "GAMES PEGI 18-3";
inline constexpr std::string_view kTitleRatingHighLow = "VALORATION 5-0";
inline constexpr std::string_view kTitleRatingLowHigh = "VALORATION 0-5";
// The title of a category view.
std::string_view LookUpCategoryTitle(TIPO_CATE filtro);
// The title a sort command shows; none for `NINGUNO`, whose command keeps the title.
std::optional<std::string_view> LookUpOrderTitle(TIPO_ORDEN orden);

}  // namespace padshelf
