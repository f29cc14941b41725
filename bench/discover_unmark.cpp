// Unmarking one entry inside a Favourites view of 10,000 entries: the frame that takes it out of
// the list (no new build), against the frame that opens the view again, which is what leaving the
// entry until a reopen would have cost. The discover tests' world with the real list and entry
// templates and a real SQLite preferences file.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/AppGame.h"
#include "discover/EntryMarks.h"
#include "support/DiscoverWorld.h"

namespace {

constexpr int kEntries = 10'000;

struct Favourites : padshelf_test::DiscoverWorld {
  Favourites() {
    std::vector<std::string> ids;
    for (int i = 0; i < kEntries; ++i) ids.push_back(std::string("g").append(std::to_string(i)));
    const std::string catalogue = padshelf_test::ListOf(ids);
    Start(catalogue);
    std::string stored;
    for (const std::string& id : ids) stored += (stored.empty() ? "" : "\n") + id;
    store->SetString("padshelf.favourites", stored);
    Start(catalogue);
    MakeViews();
    manager->OrdenPorNombreAZ();
    Open();
  }
  void Open() {
    views->ShowFavourites();
    Frames(3);
  }
  // The first entry still listed is unmarked with its star, and marked again afterwards (untimed).
  padshelf::EntryMarks* First() {
    for (auto* e : ListBuilder()->gameObject().GetComponentsInChildren<padshelf::AppGame>(false))
      return e->GetComponent<padshelf::EntryMarks>();
    return nullptr;
  }
};

void BM_UnmarkOneOfTenThousand(benchmark::State& state) {
  Favourites w;
  for (auto _ : state) {
    padshelf::EntryMarks* first = w.First();
    const std::string id = first->entry->_id;
    first->ToggleFavourite();
    w.world->Tick(padshelf_test::kStep);
    state.PauseTiming();
    w.marks->ToggleFavourite(id);
    if (w.ListBuilder()->botonesEnPantalla.size() < kEntries / 2) w.Open();
    state.ResumeTiming();
  }
  state.counters["listed"] = static_cast<double>(w.ListBuilder()->botonesEnPantalla.size());
}
BENCHMARK(BM_UnmarkOneOfTenThousand)->Unit(benchmark::kMillisecond);

void BM_ReopenTenThousand(benchmark::State& state) {
  Favourites w;
  for (auto _ : state) {
    w.views->ShowFavourites();
    w.world->Tick(padshelf_test::kStep);
  }
}
BENCHMARK(BM_ReopenTenThousand)->Unit(benchmark::kMillisecond);

// For comparison: the same view's frame with nothing changed, and the mark's own store write.
void BM_IdleFrameTenThousand(benchmark::State& state) {
  Favourites w;
  for (auto _ : state) w.world->Tick(padshelf_test::kStep);
}
BENCHMARK(BM_IdleFrameTenThousand)->Unit(benchmark::kMillisecond);

void BM_StoreOneMarkOfTenThousand(benchmark::State& state) {
  Favourites w;
  for (auto _ : state) w.marks->ToggleFavourite("g1");
}
BENCHMARK(BM_StoreOneMarkOfTenThousand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
