// The preview: the app's rules (catalogue/CatalogueRules.h, catalogue/ViewOrder.h, TextOrder) over
// the records the app builds, with views and orders named by the titles the app shows.
#include "tools/padshelf-check/Preview.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "catalogue/CatalogueRules.h"
#include "catalogue/ViewOrder.h"
#include "lists/TextOrder.h"
#include "tools/padshelf-check/LinkCheck.h"
#include "tools/padshelf-check/Names.h"
#include "videos/VideoBuilder.h"
#include "videos/VideoManager.h"

namespace padshelf::check {
namespace {

using Json = nlohmann::ordered_json;

// Shows what the app would list, as text or as JSON, from the records and findings of a finished
// check. Build does the shared work: it runs the app's category and ordering rules over the
// records and stores the outcome mostly as indexes into the checked lists. PreviewText and
// PreviewJson each make a collation, call Build and then only format, so the two cannot disagree
// on content. An empty locale name selects the default culture. The order lists of a view run
// parallel to CatalogueOrders(), and both formatters rely on that.
std::unique_ptr<TextOrder> MakeOrder(const std::string& locale) {
  return std::make_unique<TextOrder>(locale.empty() ? TextOrder::DefaultCultureName() : locale);
}

// A record that the all-games view does not list: where the app shows it instead, and why.
struct Missing {
  // Index into the checked games, and equally into gameOrigins, which runs parallel to them.
  std::size_t record;
  std::vector<std::string> shownIn;  // view titles; empty: no view shows it
  std::string reason;
};

// A piece of a list that the app builds no record from.
struct Skipped {
  std::string list;
  int line;
  std::string reason;
};

// The result both formatters read. Its numbers are positions in the checked lists, so they mean
// something only together with the CheckResult they were built from.
struct Catalogue {
  // Per view: per order (as CatalogueOrders) the records in the order the view lists them.
  struct View {
    TIPO_CATE view;
    std::vector<std::vector<std::size_t>> orders;
  };
  std::vector<View> views;
  std::vector<Missing> missing;
  std::vector<Skipped> skipped;
  // Positions in the checked videos, not in the games, already sorted by title.
  std::vector<std::size_t> gamepadVideos;
  std::vector<std::size_t> emulatorVideos;
};

// Words the reason from the views that did accept the record: with none it lists the known kinds,
// otherwise it names those views.
std::string Why(const Contenido& r, const Origin& o, const std::vector<std::string>& shownIn) {
  std::string why;
  if (shownIn.empty()) {
    why = "the kind " + Quote(r.tipo) + " is none of the kinds the views list (";
    for (std::size_t i = 0; i < KnownKinds().size(); ++i) why += (i ? ", " : "") + Quote(KnownKinds()[i]);
    why += "), so no view shows it";
  } else {
    why = "the kind " + Quote(r.tipo) + " is listed only in ";
    // Titles are joined as in ViewsListing: commas between them and "and" before the last.
    for (std::size_t i = 0; i < shownIn.size(); ++i)
      why += (i == 0 ? "" : i + 1 == shownIn.size() ? " and " : ", ") + ("\"" + shownIn[i] + "\"");
  }
  // Added because a shifted record holds its neighbours' values, so the kind quoted above may not
  // be what the maker wrote as the kind.
  if (o.shifted) why += " (a stray comma shifts the record's fields; see the findings)";
  return why;
}

// Runs the views first, then the records left out, then the skipped lines and the videos. The
// second step needs the first, since the titles gathered per record say where a missing record is
// shown.
Catalogue Build(const CheckResult& checked, const TextOrder& order) {
  Catalogue c;
  const std::vector<Contenido>& records = checked.lists.games;
  // The entry template (assets/prefabs/EntradaCatalogo.json) carries no age code of its own.
  const std::optional<std::string> templatePegi;
  // One list of view titles per record, filled while the views are walked, so its positions match
  // those of the records.
  std::vector<std::vector<std::string>> shownIn(records.size());
  for (TIPO_CATE view : CatalogueViews()) {
    std::vector<std::size_t> accepted;
    // Goes through the records in list order, so the accepted indexes are ascending when they
    // reach ComputeViewOrder.
    for (std::size_t i = 0; i < records.size(); ++i)
      if (IsInCategory(view, records[i].cate, records[i].tipo)) {
        accepted.push_back(i);
        shownIn[i].push_back(ViewTitle(view));
      }
    Catalogue::View v{view, {}};
    // Each order starts from the same accepted records rather than from the previous order's
    // result, and adds one entry, which keeps the positions in step with CatalogueOrders().
    for (TIPO_ORDEN o : CatalogueOrders())
      v.orders.push_back(ComputeViewOrder(records, accepted, o, templatePegi, order));
    c.views.push_back(std::move(v));
  }
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!IsInCategory(TIPO_CATE::Todos, records[i].cate, records[i].tipo))
      c.missing.push_back({i, shownIn[i], Why(records[i], checked.lists.gameOrigins[i], shownIn[i])});
  // Lines without a record are known only through their findings, picked out by code. The text
  // must match the code the list check gives them, or this section would silently come out empty.
  for (const Finding& f : checked.report.findings)
    if (f.code == "too-few-fields") c.skipped.push_back({f.list, f.line, f.message});
  const std::vector<ContenidoVideo>& videos = checked.lists.videos;
  // Collects the videos of one kind and sorts them by title. A video of another kind appears in
  // neither list.
  auto videoList = [&](const char* kind) {
    std::vector<std::size_t> accepted;
    std::vector<const engine::TextSlice*> titles;
    for (std::size_t i = 0; i < videos.size(); ++i)
      if (videos[i].tipoVideo == kind) {
        accepted.push_back(i);
        titles.push_back(&videos[i].nombreVideo);
      }
    std::vector<std::size_t> sorted;
    // The sorted positions refer to the filtered titles and must be mapped back: with accepted
    // videos 2 and 5 and the order 1, 0, the result is 5, 2.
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

// "listaVrNew line 3", or "line 3" for a list read on its own.
std::string Where(const std::string& list, int line) {
  return (list.empty() ? "" : list + " ") + "line " + std::to_string(line);
}

const char* Plural(std::size_t n, const char* one, const char* many) { return n == 1 ? one : many; }

}  // namespace

// Builds the whole report as one string: the summary, then the records left out and the lines
// skipped when there are any, then the views, the videos and the more-games list.
std::string PreviewText(const CheckResult& checked, const std::string& locale) {
  const auto order = MakeOrder(locale);
  const Catalogue c = Build(checked, *order);
  const auto& records = checked.lists.games;
  const std::size_t all = c.views.front().orders.front().size();
  std::string out = "catalogue: " + std::to_string(records.size()) +
                    Plural(records.size(), " record", " records") + ", " + std::to_string(all) +
                    " of them in " + ViewName(TIPO_CATE::Todos) + "; sorted with the " + order->localeName() +
                    " collation\n";
  if (!c.missing.empty()) {
    out += "\n" + std::to_string(c.missing.size()) + Plural(c.missing.size(), " record", " records") +
           " not in " + ViewName(TIPO_CATE::Todos) + ":\n";
    for (const Missing& m : c.missing) {
      const Origin& o = checked.lists.gameOrigins[m.record];
      out += "  " + Where(o.list, o.line) + ": " + Quote(records[m.record].game) + " (" +
             Quote(records[m.record].id) + "): " + m.reason + "\n";
    }
  }
  if (!c.skipped.empty()) {
    out += "\n" + std::to_string(c.skipped.size()) + Plural(c.skipped.size(), " line", " lines") +
           " the app builds no record from:\n";
    for (const Skipped& s : c.skipped) out += "  " + Where(s.list, s.line) + ": " + s.reason + "\n";
  }
  for (const Catalogue::View& v : c.views) {
    const std::size_t n = v.orders.front().size();
    out += "\n== " + ViewName(v.view) + ": " + std::to_string(n) + Plural(n, " entry\n", " entries\n");
    // An empty view keeps its heading with 0 entries, but headings for its orders would have
    // nothing beneath them.
    if (n == 0) continue;
    for (std::size_t o = 0; o < CatalogueOrders().size(); ++o) {
      const TIPO_ORDEN orden = CatalogueOrders()[o];
      // An order without a title is the shuffled one, whose sequence differs at each opening, so
      // the heading says that the list order is printed instead.
      out += "  -- " + OrderName(orden) +
             (LookUpOrderTitle(orden) ? "\n" : " at each opening (the order of the lists shown)\n");
      // Numbering restarts for each order, so a record's number is its place in that order.
      int i = 0;
      for (std::size_t r : v.orders[o]) out += "    " + std::to_string(++i) + ". " + Entry(records[r]) + "\n";
    }
  }
  auto videos = [&](const char* title, const char* kind, const std::vector<std::size_t>& list) {
    out += "\n== \"" + std::string(title) + "\" (kind " + Quote(kind) + "): " + std::to_string(list.size()) +
           Plural(list.size(), " video", " videos") + ", title A-Z\n";
    int i = 0;
    for (std::size_t r : list) {
      const ContenidoVideo& v = checked.lists.videos[r];
      out += "    " + std::to_string(++i) + ". " + v.nombreVideo + "  [" + v.id + "]\n";
    }
  };
  videos(VideoManager::kGamepadsTitle, VideoBuilder::kGamepadKind, c.gamepadVideos);
  videos(VideoManager::kEmulatorsTitle, VideoBuilder::kEmulatorKind, c.emulatorVideos);
  out += "\n== more games: " + std::to_string(checked.crossGames.size()) + " games, in list order\n";
  int i = 0;
  for (const CrossGame& g : checked.crossGames) out += "    " + std::to_string(++i) + ". " + g.game + "\n";
  return out;
}

// Carries the same content as the text form, but every view keeps all its orders here, with empty
// arrays where nothing is listed.
std::string PreviewJson(const CheckResult& checked, const std::string& locale) {
  const auto order = MakeOrder(locale);
  const Catalogue c = Build(checked, *order);
  const auto& records = checked.lists.games;
  auto entries = [&](const std::vector<std::size_t>& list) {
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    Json a = Json::array();
    for (std::size_t r : list) a.push_back({{"id", records[r].id}, {"game", records[r].game}});
    return a;
  };
  Json views = Json::array();
  for (const Catalogue::View& v : c.views) {
    // Orders are keyed by title, so titles must differ from one another; two orders without a
    // title would both be "shuffled" and the later would replace the earlier. The ordered JSON
    // type keeps them in the sequence they are added.
    Json orders = Json::object();
    for (std::size_t o = 0; o < CatalogueOrders().size(); ++o)
      orders[OrderTitle(CatalogueOrders()[o])] = entries(v.orders[o]);
    views.push_back(
        {{"view", ViewTitle(v.view)}, {"entries", v.orders.front().size()}, {"orders", std::move(orders)}});
  }
  Json missing = Json::array();
  for (const Missing& m : c.missing) {
    const Origin& o = checked.lists.gameOrigins[m.record];
    missing.push_back({{"list", o.list},
                       {"line", o.line},
                       {"id", records[m.record].id},
                       {"game", records[m.record].game},
                       {"shownIn", m.shownIn},
                       {"reason", m.reason}});
  }
  Json skipped = Json::array();
  for (const Skipped& s : c.skipped)
    skipped.push_back({{"list", s.list}, {"line", s.line}, {"reason", s.reason}});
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
      {"records", records.size()},
      {"notInAllGames", std::move(missing)},
      {"notBuilt", std::move(skipped)},
      {"catalogue", std::move(views)},
      {"videos", {{"GAMEPAD_VIDEO", videos(c.gamepadVideos)}, {"EMULATOR_VIDEO", videos(c.emulatorVideos)}}},
      {"moreGames", std::move(more)}};
  // Record texts come from the maker and may hold invalid UTF-8, on which dump throws by default;
  // the replace handler writes U+FFFD instead. Other non-ASCII letters stay readable rather than
  // being escaped.
  return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace padshelf::check
