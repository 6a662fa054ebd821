// Building one screen of 100 widgets through the widget kit (25 each of nodes, images, labels
// and buttons), as a resource is built: inside a construction scope, hooks included. The
// target is under 1 ms a screen, so opening a window never costs a visible frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/RatioReporter.h"
#include "platform/UiBuild.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

namespace ui = pf::ui;

// Stands for a screen's component, whose fields the builder wires.
struct Screen : pf::Component {
  int clicks = 0;
  void OnButton() { ++clicks; }
};

pf::GameObject& BuildScreen(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Screen", ui::Fill());
  ui::AddImage(root, pf::Color{0, 0, 0, 0.6f});
  auto& screen = root.AddComponent<Screen>();
  const ui::TextStyle label{36, {1, 1, 1, 1}};
  for (int i = 0; i < 25; ++i) {
    const float y = 900 - 70.f * static_cast<float>(i);
    const std::string n = std::to_string(i);
    pf::GameObject& row = ui::Node(root, "Row" + n, ui::At({0, y}, {1000, 64}));
    ui::Image(row, "Icon", ui::At({-440, 0}, {60, 60}), pf::Color{0.9f, 0.8f, 0.6f, 1});
    ui::Label(row, "Name", ui::At({-100, 0}, {500, 60}), label, "item " + n);
    ui::ButtonNode button =
        ui::Button(row, "Buy", ui::At({380, 0}, {200, 60}), pf::Color{0.3f, 0.6f, 0.9f, 1}, label, "buy");
    ui::OnClick(button.button, &screen, &Screen::OnButton);
  }
  return root;
}

void BM_BuildScreenOf100Widgets(benchmark::State& state) {
  pf::testing::HeadlessWorld w;
  w.NewScene("Bench");
  pf::GameObject& canvas = w.CreateCanvas();
  w.resources().AddPrefab("Prefabs/BenchScreen", BuildScreen);
  for (auto _ : state) {
    pf::GameObject* screen = w.resources().Instantiate("Prefabs/BenchScreen", canvas);
    benchmark::DoNotOptimize(screen);
    state.PauseTiming();
    screen->Destroy();
    w.engine().FlushPendingDestroys();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildScreenOf100Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Reported in the benchmark's unit, microseconds.
  const double micros = reporter.TimeOf("BM_BuildScreenOf100Widgets");
  if (micros > 0) std::printf("screen of 100 widgets: %.3f ms to build (target under 1 ms)\n", micros / 1000);
  benchmark::Shutdown();
  return 0;
}
