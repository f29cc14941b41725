// How padshelf-check names the app's catalogue views and sort orders to a maker: by the titles the
// app shows for them (catalogue/CatalogueRules.h), never by the names of their enumerations.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "catalogue/CatalogueEnums.h"

namespace padshelf::check {

// The fifteen catalogue views in the order of their enumeration.
std::span<const TIPO_CATE> CatalogueViews();
// The sort orders, the six sorted ones first and the shuffled one last.
std::span<const TIPO_ORDEN> CatalogueOrders();

// The title the view shows ("ALL GAMES"), and the same in double quotes for messages.
std::string ViewTitle(TIPO_CATE view);
std::string ViewName(TIPO_CATE view);
// The title a sort command shows ("GAMES A-Z"), or "shuffled" for the order of the shuffle command,
// which keeps the title; OrderName quotes a title.
std::string OrderTitle(TIPO_ORDEN order);
std::string OrderName(TIPO_ORDEN order);
// The views that list a record of category `cate` and kind `tipo`, named and joined ("\"ALL GAMES\"
// and \"ACTIONS GAMES\""); empty when no view lists it.
std::string ViewsListing(std::string_view cate, std::string_view tipo);

}  // namespace padshelf::check
