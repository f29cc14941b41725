// Catalogue costs: parsing a 10,000-record list text, building a 10,000-entry view (copies,
// filling, sort by name with ICU collation) and the per-frame visibility pass over those entries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/AppGame.h"
#include "catalogue/AppGamesBuilder.h"
#include "catalogue/AppManager.h"
#include "content/ContentTypes.h"
#include "content/ListText.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "support/CatalogueWorld.h"

using namespace padshelf;

namespace {

constexpr int kRecords = 10'000;
constexpr int kLargeRecords = 80'000;  // about 18.5 MB of list text

const char* const kCategories[] = {"Acción",     "Aventura", "Arcade",     "Cartas",
                                   "Casual",     "Puzles",   "Carreras",   "Juegos de rol",
                                   "Simulación", "Deportes", "Estrategia", "Herramientas"};
const char* const kPegi[] = {"PEGI_3", "PEGI_7", "PEGI_12", "PEGI_16", "PEGI_18"};

// A catalogue as the maker writes it: games, then VR apps, then emulators, with realistic links.
std::string CatalogueText(int records) {
  std::string text;
  text.reserve(static_cast<std::size_t>(records) * 190);
  for (int i = 0; i < records; ++i) {
    const std::string id = std::to_string(i);
    const char* kind = i % 10 == 0 ? "VR" : (i % 10 == 1 ? "EMULATOR" : "JUEGO");
    text += id + ",Juego número " + std::to_string((i * 7919) % records) +
            " del catálogo,com.padshelf.sample.game" + id +
            ",https://play.google.com/store/apps/details?id=com.padshelf.sample.game" + id +
            ",https://cdn.padshelf.example/icons/game" + id + ".png," + kCategories[i % 12] + "," +
            kPegi[i % 5] + "," + std::to_string(i % 5) + "." + std::to_string(i % 10) + "," +
            (i % 3 ? "FREE" : "PAY") + "," + kind + "," + (i % 10 == 0 ? "TRUE" : "FALSE");
    text += i % 50 == 49 ? '\t' : '\n';
  }
  return text;
}

void BM_ParseCatalogueText(benchmark::State& state) {
  const engine::SharedText text = std::make_shared<const std::string>(CatalogueText(kRecords));
  for (auto _ : state) {
    auto parsed = ParseListText<Contenido>(text);
    benchmark::DoNotOptimize(parsed.records.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text->size()));
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ParseCatalogueText)->Unit(benchmark::kMillisecond);

// The parse of 80,000 records against two yardsticks over the same text, timed in one run (medians
// of 31 rounds, the three interleaved): a memchr scan that only finds the line feeds, and a naive
// split that reads lines and fields with std::getline into vectors of strings. The parse builds
// every piece and every record; the text is shared with them, as the parser's joined text is.
void BM_ParseAgainstScans(benchmark::State& state) {
  const engine::SharedText shared = std::make_shared<const std::string>(CatalogueText(kLargeRecords));
  const std::string& text = *shared;
  using Clock = std::chrono::steady_clock;
  const auto time = [](auto&& work) {
    const auto begin = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
  };
  const auto parse = [&] {
    auto parsed = ParseListText<Contenido>(shared);
    benchmark::DoNotOptimize(parsed.records.data());
  };
  const auto scan = [&] {
    std::size_t lines = 0;
    for (const char *p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr;
         ++p)
      ++lines;
    benchmark::DoNotOptimize(lines);
  };
  const auto naive = [&] {
    std::vector<std::vector<std::string>> records;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::vector<std::string> record;
      for (std::string field; std::getline(fields, field, ',');) record.push_back(field);
      records.push_back(std::move(record));
    }
    benchmark::DoNotOptimize(records.data());
  };
  std::vector<double> parses, scans, naives;
  for (auto _ : state) {
    for (int i = 0; i < 31; ++i) {
      parses.push_back(time(parse));
      scans.push_back(time(scan));
      naives.push_back(time(naive));
    }
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double p = median(parses), m = median(scans), n = median(naives);
  state.counters["parse_us"] = p;
  state.counters["memchr_us"] = m;
  state.counters["getline_us"] = n;
  state.counters["parse_vs_memchr"] = m / p;
  state.counters["parse_vs_getline"] = n / p;
  std::printf(
      "list parse / memchr scan: %.3f x (target >= 0.25 x); / naive getline split: %.2f x (target >= 2.5 x); "
      "parse %.0f us, memchr %.0f us, getline %.0f us over %.1f MB\n",
      m / p, n / p, p, m, n, static_cast<double>(text.size()) / 1e6);
}
BENCHMARK(BM_ParseAgainstScans)->Iterations(1)->Unit(benchmark::kMillisecond);

// An entry template of 11 objects as the real one is: everything drawn inside the cell sits under one
// object, the one the visibility pass shows and hides; it and the cell's own image and button start
// switched off, so that the first pass only switches on the few entries on screen.
engine::GameObject* EntryAsInThePrefab(engine::World& world) {
  engine::GameObject* entry = world.CreateTemplate("Entrada");
  entry->rect().SetSizeDelta({padshelf_test::kCellWidth, padshelf_test::kCellHeight});
  entry->AddComponent<engine::Image>()->SetEnabled(false);
  entry->AddComponent<engine::Button>()->SetEnabled(false);
  auto* game = entry->AddComponent<AppGame>();
  engine::GameObject* inner = world.CreateObject("Contenido", entry);
  inner->SetActive(false);
  auto child = [&](const char* name) { return world.CreateObject(name, inner); };
  game->objetoLoading = child("Cargando");
  game->IconImage = child("Icono")->AddComponent<engine::RawImage>();
  game->nameText = child("Nombre")->AddComponent<engine::Text>();
  game->cateText = child("Categoria")->AddComponent<engine::Text>();
  game->valText = child("Estrellas")->AddComponent<engine::Text>();
  game->pagoText = child("Precio")->AddComponent<engine::Text>();
  game->tipoText = child("Tipo")->AddComponent<engine::Text>();
  engine::GameObject* pegi = child("Pegi");
  pegi->AddComponent<engine::Image>();
  game->objetoPegi = pegi;
  game->objetoVR = child("VR");
  game->objetosOcultar = {inner};
  return entry;
}

// The catalogue tests' world (the shell with its start-up finished, icon downloads that never
// finish) with `records` in the holder, the entry template above and the all-games view by name.
struct CatalogueScene {
  padshelf_test::CatalogueWorld w;
  AppManager* manager = nullptr;

  explicit CatalogueScene(const std::vector<Contenido>& records) {
    w.Build(false);
    w.holder->botonesContenido = records;
    w.entryTemplate = EntryAsInThePrefab(*w.world);
    manager = w.MakePopup();
    manager->musicaMenu = true;
    manager->CategoriaTodos();
    manager->OrdenPorNombreAZ();
  }

  void Tick() { w.world->Tick(0.016f); }
  AppGamesBuilder* Builder() const { return w.ListBuilder(); }
};

std::vector<Contenido> Records() {
  auto parsed = ParseListText<Contenido>(CatalogueText(kRecords * 10 / 8 + 1));
  std::vector<Contenido> games;
  for (auto& r : parsed.records)
    if (r.tipo == "JUEGO" && static_cast<int>(games.size()) < kRecords) games.push_back(std::move(r));
  return games;  // 10,000 games: every record enters the all-games view
}

// InstanciaPlantilla and the frame that builds: 10,000 entry copies, each filled from its record and
// starting its icon download, labels coloured, the sort by name, then the frame's first visibility
// pass and layout.
void BM_BuildTenThousandEntryView(benchmark::State& state) {
  const std::vector<Contenido> records = Records();
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<CatalogueScene>(records);
    state.ResumeTiming();
    scene->manager->InstanciaPlantilla();
    scene->Tick();
    state.PauseTiming();
    if (!scene->Builder() || scene->Builder()->botonesEnPantalla.size() != static_cast<std::size_t>(kRecords))
      state.SkipWithError("the view was not built");
    scene.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BuildTenThousandEntryView)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reinicia on a built 10,000-entry view: the list and every entry destroyed at once.
void BM_CloseTenThousandEntryView(benchmark::State& state) {
  const std::vector<Contenido> records = Records();
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<CatalogueScene>(records);
    scene->manager->InstanciaPlantilla();
    scene->Tick();
    state.ResumeTiming();
    scene->manager->Reinicia();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CloseTenThousandEntryView)->Unit(benchmark::kMillisecond)->Iterations(5);

// One visibility pass over the 10,000 entries of a built view, switching every entry.
void BM_VisibilityPassTenThousandEntries(benchmark::State& state) {
  const std::vector<Contenido> records = Records();
  CatalogueScene scene(records);
  scene.manager->InstanciaPlantilla();
  for (int i = 0; i < 3; ++i) scene.Tick();
  AppGamesBuilder* builder = scene.Builder();
  if (!builder || builder->botonesEnPantalla.size() != static_cast<std::size_t>(kRecords)) {
    state.SkipWithError("the view was not built");
    return;
  }
  // A pass with nothing changed since the last is skipped; note a change so each one runs whole.
  for (auto _ : state) {
    scene.w.world->NoteChange();
    builder->OptimizaScroll();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_VisibilityPassTenThousandEntries)->Unit(benchmark::kMicrosecond);

// A whole idle frame of the built view (the pass included), for comparison.
void BM_FrameWithTenThousandEntryView(benchmark::State& state) {
  const std::vector<Contenido> records = Records();
  CatalogueScene scene(records);
  scene.manager->InstanciaPlantilla();
  for (int i = 0; i < 3; ++i) scene.Tick();
  for (auto _ : state) scene.Tick();
}
BENCHMARK(BM_FrameWithTenThousandEntryView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
