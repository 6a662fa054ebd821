// One frame of the field: the sister walking (input, facing, animation, body) among 200 walls
// and 50 trigger zones, the 2D world stepped at its fixed rate. The target is under 0.5 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "adventure/PlayerControllerScript.h"
#include "platform/Engine.h"
#include "platform/InputDevice.h"
#include "platform/Physics2D.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

void BM_FieldFrame(benchmark::State& state) {
  pf::testing::HeadlessWorld w;
  w.NewScene("Field");
  PlayerControllerScript::RegisterSkeleton(w.engine());
  pf::GameObject& canvas = w.CreateCanvas();
  pf::GameObject& world = canvas.CreateChild("World");
  world.transform().localScale = {100, 100, 1};
  // Walls on a 20 x 10 grid of posts two units apart, zones between them.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      pf::GameObject& wall = world.CreateChild("w");
      wall.transform().localPosition = {x * 2.f - 19, y * 2.f - 9, 0};
      wall.AddComponent<pf::BoxCollider2D>().size = {0.5f, 0.5f};
    }
  int zonesEntered = 0;
  for (int i = 0; i < 50; ++i) {
    pf::GameObject& zone = world.CreateChild("z");
    zone.transform().localPosition = {(i % 10) * 4.f - 18, (i / 10) * 4.f - 8, 0};
    auto& box = zone.AddComponent<pf::BoxCollider2D>();
    box.size = {1.2f, 1.2f};
    box.isTrigger = true;
    box.onTriggerEnter.AddListener([&](pf::BoxCollider2D&) { ++zonesEntered; });
  }
  PlayerControllerScript& sister = PlayerControllerScript::Build(world);
  sister.transform().localPosition = {0, 0, 0};
  pf::FixedInputDevice stick;
  w.engine().moveInput().Inject(&stick);
  w.Frames(2);
  long frame = 0;
  auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // A slow circle: every facing, walls met, zones crossed.
    const double a = static_cast<double>(frame++) * 0.01;
    stick.value = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
    w.Frames(1);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  double perFrame = state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
  state.counters["percent_of_0.5ms"] = perFrame / 0.0005 * 100;
  state.counters["zones_entered"] = zonesEntered;
  w.engine().moveInput().Inject(nullptr);
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
