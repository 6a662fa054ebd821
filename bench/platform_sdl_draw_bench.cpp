// One frame of a busy screen in the window back end with the CPU renderer: half the widgets
// are boxes (a quarter of them see-through), half are texts on them (Korean and digits). The
// target is under 4 ms per frame for 300 widgets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Ui.h"
#include "platform/sdl/SdlBackend.h"

namespace {

void BM_DrawScreen(benchmark::State& state) {
  // No display needed: an offscreen window, drawn by the CPU.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  pf::sdl::SdlSettings settings;
  settings.renderDriver = "software";
  settings.hidden = true;
  std::unique_ptr<pf::sdl::SdlBackend> backend;
  try {
    backend = std::make_unique<pf::sdl::SdlBackend>(settings);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  pf::FakeAppServices app;
  pf::FixedClock clock;
  pf::Engine engine(*backend, {&app, nullptr, &clock, nullptr});
  engine.scenes().AddScene("Bench", [](pf::Scene&) {});
  engine.scenes().LoadScene("Bench");
  engine.scenes().ApplyPending();
  auto& canvas = engine.scenes().GetActiveScene().Create("Canvas");
  canvas.AddComponent<pf::Canvas>();

  const int widgets = static_cast<int>(state.range(0));
  const int cells = widgets / 2;  // a box with a label on it
  const int columns = 5;
  const float cellW = 1080.f / columns, cellH = 1920.f / ((cells + columns - 1) / columns);
  for (int i = 0; i < cells; ++i) {
    auto& cell = canvas.CreateChild("Cell" + std::to_string(i));
    auto& t = cell.transform();
    t.anchorMin = t.anchorMax = t.pivot = {0, 0};
    t.sizeDelta = {cellW - 8, cellH - 8};
    t.SetAnchoredPosition({(i % columns) * cellW + 4, (i / columns) * cellH + 4});
    auto& box = cell.AddComponent<pf::Image>();
    // Mostly opaque panels, one in four see-through, as on the game's screens.
    box.color = {0.3f + 0.1f * (i % 5), 0.5f, 0.7f, i % 4 == 0 ? 0.8f : 1.f};
    if (i % 3 == 0) cell.AddComponent<pf::Button>().SetInteractable(i % 2 == 0);
    auto& labelObject = cell.CreateChild("Label");
    labelObject.transform().StretchToParent();
    auto& label = labelObject.AddComponent<pf::Text>();
    label.SetText(i % 2 ? "골드 " + std::to_string(i * 100)
                        : "<color=#FFE070>Lv." + std::to_string(i) + "</color> 아린");
    label.fontSize = 30;
  }
  engine.Step(16'667);  // lays the texts out once
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) engine.Step(16'667);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  state.counters["drawn"] = backend->drawnLastFrame();
  state.counters["ms_per_frame"] =
      spent.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_DrawScreen)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
