// Resident memory of the 200-entry list of capped pictures (4096 x 4096, under the picture budget)
// drawn in a real window, scrolled down and back, once with each SDL renderer (OpenGL and software).
// Each renderer runs in a child process of its own (this program again), so none inherits another's
// heap or driver state. Needs a display (an X server such as Xvfb); without one it skips.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "desktop/Renderer.h"
#include "desktop/Window.h"
#include "engine/ui/ScrollRect.h"
#include "support/CappedPictures.h"
#include "support/IconScene.h"
#include "support/RunBinary.h"

using namespace bench_support;

namespace {

constexpr std::string_view kChildFlag = "--window-memory-child=";

// The child: "DRIVER:PORT". Opens a window on that SDL render driver, opens the list, lets the pictures
// arrive, scrolls to the middle and back over two seconds each way, drawing every frame, and prints "resident
// MIB peak MIB decoded MIB shown N textures N renderer NAME".
int RunChild(std::string_view what) {
  const std::string driver(what.substr(0, what.find(':')));
  const std::string base = "http://127.0.0.1:" + std::string(what.substr(what.find(':') + 1));
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
  IconScene scene(CappedLinks(base), platform::HttpSettings{}, Line::App);
  if (!scene.error.empty()) {
    std::cerr << scene.error << "\n";
    return 1;
  }
  auto window = desktop::Window::Open(desktop::WindowSettings{});
  if (!window) {
    std::cerr << window.error().message << "\n";
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo((*window)->renderer(), &info);
  if (driver != (info.name ? info.name : "")) {
    std::cerr << "asked for the " << driver << " renderer, got " << (info.name ? info.name : "?") << "\n";
    return 1;
  }
  desktop::RendererSettings render;
  render.screenOutput = desktop::ScreenOutput::ThroughTexture;  // as the front end draws
  auto renderer = desktop::Renderer::Create((*window)->renderer(), render);
  if (!renderer) {
    std::cerr << renderer.error().message << "\n";
    return 1;
  }
  engine::World& world = *scene.w.world;
  // One frame as the front end runs it, paced at 60 a second.
  auto next = Clock::now() + kFramePeriod;
  auto frame = [&] {
    std::this_thread::sleep_until(next);
    next += kFramePeriod;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    (*window)->SyncScreen(world);
    scene.http->Poll();
    world.Tick(kStep);
    world.UpdateLayout();
    (*window)->Clear();
    (*renderer)->DrawFrame(world);
    (*window)->Present();
  };
  scene.manager->InstanciaPlantilla();
  auto settle = [&] { SettlePictures(scene, frame); };
  settle();
  auto* view = scene.manager->plantillaMuestra->GetComponentInChildren<engine::ScrollRect>(true);
  // Scrolled as a hand would, over two seconds each way.
  auto scroll = [&](float from, float to) {
    constexpr int kFrames = 120;
    for (int i = 1; i <= kFrames; ++i) {
      view->SetVerticalNormalizedPosition(from + (to - from) * static_cast<float>(i) / kFrames);
      frame();
    }
    settle();
  };
  scroll(1.0f, 0.5f);
  scroll(0.5f, 1.0f);
  std::cout << "resident " << StatusMiB("VmRSS:") << " peak " << StatusMiB("VmHWM:") << " decoded "
            << static_cast<double>(scene.http->pictureUse().peak) / (1024.0 * 1024.0) << " shown "
            << ShownCapped(scene) << " textures " << (*renderer)->stats().cachedTextures << " renderer "
            << info.name << "\n";
  renderer->reset();
  return 0;
}

const char* g_self = nullptr;

void BM_CappedPicturesInAWindow(benchmark::State& state, const char* driver) {
  if (!desktop::DisplayNamed())
    return state.SkipWithError("no display: start one (`Xvfb :99 &`) and run with DISPLAY=:99");
  const CappedPictureServer server;
  const double budgetMiB =
      static_cast<double>(platform::HttpSettings{}.pictureBudgetBytes) / (1024.0 * 1024.0);
  for (auto _ : state) {
    const auto result = padshelf_test::RunBinary(
        g_self, {std::string(kChildFlag) + driver + ":" + std::to_string(server.port())}, {},
        std::chrono::seconds(240));
    const std::size_t at = result.output.rfind("resident ");
    if (result.status != 0 || at == std::string::npos)
      return state.SkipWithError(("the child did not finish: " + result.output).c_str());
    std::istringstream line(result.output.substr(at));
    std::string word;
    double resident = 0, peak = 0, decoded = 0;
    int shown = 0, textures = 0;
    line >> word >> resident >> word >> peak >> word >> decoded >> word >> shown >> word >> textures;
    state.counters["resident_mib"] = resident;
    state.counters["peak_resident_mib"] = peak;
    state.counters["decoded_peak_mib"] = decoded;
    state.counters["budget_mib"] = budgetMiB;
    state.counters["pictures_shown"] = shown;
    state.counters["textures_held"] = textures;
  }
}
BENCHMARK_CAPTURE(BM_CappedPicturesInAWindow, opengl, "opengl")
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CappedPicturesInAWindow, software, "software")
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kChildFlag)) return RunChild(arg.substr(kChildFlag.size()));
  }
  g_self = "/proc/self/exe";
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
