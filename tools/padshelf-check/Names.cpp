// View and order names from the app's title tables.
#include "tools/padshelf-check/Names.h"

#include <vector>

#include "catalogue/CatalogueRules.h"

namespace padshelf::check {

// Turns the app's enumerations and title tables into the names used in messages and in the
// preview. The view and order lists are built on first use and kept in static vectors, so the
// spans handed out stay valid and two calls give the same positions. The name functions look
// titles up on each call, and ViewsListing filters the views through the app's own IsInCategory.
std::span<const TIPO_CATE> CatalogueViews() {
  static const std::vector<TIPO_CATE> views = [] {
    std::vector<TIPO_CATE> out;
    for (const auto& [name, value] : engine::EnumDescOf<TIPO_CATE>().values)
      out.push_back(static_cast<TIPO_CATE>(value));
    return out;
  }();
  return views;
}

std::span<const TIPO_ORDEN> CatalogueOrders() {
  static const std::vector<TIPO_ORDEN> orders = [] {
    std::vector<TIPO_ORDEN> sorted, shuffled;
    // Whether a title exists decides the group, and enumeration order is kept inside each group.
    for (const auto& [name, value] : engine::EnumDescOf<TIPO_ORDEN>().values)
      (LookUpOrderTitle(static_cast<TIPO_ORDEN>(value)) ? sorted : shuffled)
          .push_back(static_cast<TIPO_ORDEN>(value));
    sorted.insert(sorted.end(), shuffled.begin(), shuffled.end());
    return sorted;
  }();
  return orders;
}

std::string ViewTitle(TIPO_CATE view) { return std::string(LookUpCategoryTitle(view)); }

std::string ViewName(TIPO_CATE view) { return "\"" + ViewTitle(view) + "\""; }

std::string OrderTitle(TIPO_ORDEN order) { return std::string(LookUpOrderTitle(order).value_or("shuffled")); }

std::string OrderName(TIPO_ORDEN order) {
  return LookUpOrderTitle(order) ? "\"" + OrderTitle(order) + "\"" : OrderTitle(order);
}

std::string ViewsListing(std::string_view cate, std::string_view tipo) {
  std::vector<std::string> names;
  for (TIPO_CATE view : CatalogueViews())
    if (IsInCategory(view, cate, tipo)) names.push_back(ViewName(view));
  std::string out;
  // Three names come out as "A", "B" and "C", two as "A" and "B", and one stands alone.
  for (std::size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return out;
}

}  // namespace padshelf::check
