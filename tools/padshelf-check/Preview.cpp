// The preview: the app's rules (catalogue/CatalogueRules.h, catalogue/ViewOrder.h, TextOrder) over
// the records the app builds.
#include "tools/padshelf-check/Preview.h"

#include <array>
#include <memory>
#include <nlohmann/json.hpp>

#include "catalogue/CatalogueRules.h"
#include "catalogue/ViewOrder.h"
#include "lists/TextOrder.h"
#include "videos/VideoBuilder.h"

namespace padshelf::check {
namespace {

using Json = nlohmann::ordered_json;

struct ViewName {
  TIPO_CATE view;
  const char* name;
};
constexpr std::array<ViewName, 15> kViews = {{{TIPO_CATE::Todos, "Todos"},
                                              {TIPO_CATE::Action, "Action"},
                                              {TIPO_CATE::Adventure, "Adventure"},
                                              {TIPO_CATE::Arcade, "Arcade"},
                                              {TIPO_CATE::Card, "Card"},
                                              {TIPO_CATE::Casual, "Casual"},
                                              {TIPO_CATE::Puzzle, "Puzzle"},
                                              {TIPO_CATE::Racing, "Racing"},
                                              {TIPO_CATE::RolePlaying, "RolePlaying"},
                                              {TIPO_CATE::Simulation, "Simulation"},
                                              {TIPO_CATE::Sports, "Sports"},
                                              {TIPO_CATE::Strategy, "Strategy"},
                                              {TIPO_CATE::TodosVR, "TodosVR"},
                                              {TIPO_CATE::TodosEmulators, "TodosEmulators"},
                                              {TIPO_CATE::Others, "Others"}}};

struct OrderName {
  TIPO_ORDEN order;
  const char* name;
  const char* shown;
};
constexpr std::array<OrderName, 7> kOrders = {
    {{TIPO_ORDEN::NOMBRE_AZ, "NOMBRE_AZ", "name A-Z"},
     {TIPO_ORDEN::NOMBRE_ZA, "NOMBRE_ZA", "name Z-A"},
     {TIPO_ORDEN::PEGI_MAS_MENOS, "PEGI_MAS_MENOS", "age 18-3"},
     {TIPO_ORDEN::PEGI_MENOS_MAS, "PEGI_MENOS_MAS", "age 3-18"},
     {TIPO_ORDEN::VALORACION_MAS_MENOS, "VALORACION_MAS_MENOS", "rating high-low"},
     {TIPO_ORDEN::VALORACION_MENOS_MAS, "VALORACION_MENOS_MAS", "rating low-high"},
     {TIPO_ORDEN::NINGUNO, "NINGUNO", "shuffled at each opening; list order shown"}}};

std::unique_ptr<TextOrder> MakeOrder(const std::string& locale) {
  return std::make_unique<TextOrder>(locale.empty() ? TextOrder::DefaultCultureName() : locale);
}

struct Catalogue {
  // Per view: the accepted records, then per order the records in the order the view lists them.
  struct View {
    const ViewName* name;
    std::vector<std::vector<std::size_t>> orders;  // as kOrders
  };
  std::vector<View> views;
  std::vector<std::size_t> gamepadVideos;
  std::vector<std::size_t> emulatorVideos;
};

Catalogue Build(const CheckResult& checked, const TextOrder& order) {
  Catalogue c;
  const std::vector<Contenido>& records = checked.lists.games;
  // The entry template (assets/prefabs/EntradaCatalogo.json) carries no age code of its own.
  const std::optional<std::string> templatePegi;
  for (const ViewName& view : kViews) {
    std::vector<std::size_t> accepted;
    for (std::size_t i = 0; i < records.size(); ++i)
      if (IsInCategory(view.view, records[i].cate, records[i].tipo)) accepted.push_back(i);
    Catalogue::View v{&view, {}};
    for (const OrderName& o : kOrders)
      v.orders.push_back(ComputeViewOrder(records, accepted, o.order, templatePegi, order));
    c.views.push_back(std::move(v));
  }
  const std::vector<ContenidoVideo>& videos = checked.lists.videos;
  auto videoList = [&](const char* kind) {
    std::vector<std::size_t> accepted;
    std::vector<const std::string*> titles;
    for (std::size_t i = 0; i < videos.size(); ++i)
      if (videos[i].tipoVideo == kind) {
        accepted.push_back(i);
        titles.push_back(&videos[i].nombreVideo);
      }
    std::vector<std::size_t> sorted;
    for (std::size_t k : order.StableOrder(titles, false)) sorted.push_back(accepted[k]);
    return sorted;
  };
  c.gamepadVideos = videoList(VideoBuilder::kGamepadKind);
  c.emulatorVideos = videoList(VideoBuilder::kEmulatorKind);
  return c;
}

std::string Entry(const Contenido& r) {
  return r.game + "  [" + r.id + " · " + r.pegi + " · " + r.valoracion + " · " + r.pago + "]";
}

}  // namespace

std::string PreviewText(const CheckResult& checked, const std::string& locale) {
  const auto order = MakeOrder(locale);
  const Catalogue c = Build(checked, *order);
  const auto& records = checked.lists.games;
  std::string out = "catalogue: " + std::to_string(records.size()) + " records; sorted with the " +
                    order->localeName() + " collation\n";
  for (const Catalogue::View& v : c.views) {
    const std::size_t n = v.orders.front().size();
    out += "\n== " + std::string(v.name->name) + " (\"" + std::string(LookUpCategoryTitle(v.name->view)) +
           "\"): " + std::to_string(n) + (n == 1 ? " entry\n" : " entries\n");
    if (n == 0) continue;
    for (std::size_t o = 0; o < kOrders.size(); ++o) {
      out += "  -- " + std::string(kOrders[o].name) + " (" + kOrders[o].shown + ")\n";
      int i = 0;
      for (std::size_t r : v.orders[o]) out += "    " + std::to_string(++i) + ". " + Entry(records[r]) + "\n";
    }
  }
  auto videos = [&](const char* title, const std::vector<std::size_t>& list) {
    out += "\n== " + std::string(title) + ": " + std::to_string(list.size()) + " videos, title A-Z\n";
    int i = 0;
    for (std::size_t r : list) {
      const ContenidoVideo& v = checked.lists.videos[r];
      out += "    " + std::to_string(++i) + ". " + v.nombreVideo + "  [" + v.id + "]\n";
    }
  };
  videos("GAMEPAD_VIDEO", c.gamepadVideos);
  videos("EMULATOR_VIDEO", c.emulatorVideos);
  out += "\n== more games: " + std::to_string(checked.crossGames.size()) + " games, in list order\n";
  int i = 0;
  for (const CrossGame& g : checked.crossGames) out += "    " + std::to_string(++i) + ". " + g.game + "\n";
  return out;
}

std::string PreviewJson(const CheckResult& checked, const std::string& locale) {
  const auto order = MakeOrder(locale);
  const Catalogue c = Build(checked, *order);
  const auto& records = checked.lists.games;
  auto entries = [&](const std::vector<std::size_t>& list) {
    Json a = Json::array();
    for (std::size_t r : list) a.push_back({{"id", records[r].id}, {"game", records[r].game}});
    return a;
  };
  Json views = Json::array();
  for (const Catalogue::View& v : c.views) {
    Json orders = Json::object();
    for (std::size_t o = 0; o < kOrders.size(); ++o) orders[kOrders[o].name] = entries(v.orders[o]);
    views.push_back({{"view", v.name->name},
                     {"title", std::string(LookUpCategoryTitle(v.name->view))},
                     {"entries", v.orders.front().size()},
                     {"orders", std::move(orders)}});
  }
  auto videos = [&](const std::vector<std::size_t>& list) {
    Json a = Json::array();
    for (std::size_t r : list)
      a.push_back({{"id", checked.lists.videos[r].id}, {"title", checked.lists.videos[r].nombreVideo}});
    return a;
  };
  Json more = Json::array();
  for (const CrossGame& g : checked.crossGames) more.push_back(g.game);
  const Json out = {
      {"collation", order->localeName()},
      {"catalogue", std::move(views)},
      {"videos", {{"GAMEPAD_VIDEO", videos(c.gamepadVideos)}, {"EMULATOR_VIDEO", videos(c.emulatorVideos)}}},
      {"moreGames", std::move(more)}};
  return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace padshelf::check
