// The relic screen over a catalogue of 300 relics and furniture pieces, all owned: its set-up
// (cells, slots, saved mounts) and its refresh after a purchase (`R_Setting`). Targets: under
// 20 ms a set-up, under 2 ms a refresh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/CoreResources.h"
#include "core/DataManager.h"
#include "items/ItemsResources.h"
#include "items/Relics_.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

// Items take these 14 kinds in turn. Over 300 items the first six kinds come up 22 times and the
// other eight 21 times (132 + 168), so every kind is well filled.
constexpr const char* kKinds[] = {"CARPET", "FIREPLACE", "HANGER", "FLOWERPOT", "BED", "CHANDELIER", "TABLE",
                                  "CABINET", "DOOR", "WALLPAPER", "SPECIAL_ABILITY", "SPECIAL_SCHEDULE_GOLD",
                                  "SPECIAL_SCHEDULE_MONTH", "EMOTIONS"};

// `dm` and `canvas` point into the world's scene and are not owned; they are valid as long as `w`
// is.
struct RelicWorld {
  pf::testing::HeadlessWorld w;
  DataManager* dm = nullptr;
  pf::GameObject* canvas = nullptr;

  RelicWorld() {
    w.NewScene("HomeScene");
    RegisterCoreResources(w.engine());
    RegisterItemsResources(w.engine());
    dm = &w.scenes().GetActiveScene().Create("DataManager").AddComponent<DataManager>();
    canvas = &w.CreateCanvas();
    dm->Slot = 14;
    for (int i = 0; i < 300; ++i) {
      const int id = 1000 + i;
      auto item = std::make_shared<ServerBaseItemClass>();
      item->Id = id;
      item->ItemType = kKinds[i % std::size(kKinds)];
      item->name = "n" + std::to_string(id);
      item->serverBasicItem = std::make_shared<ServerBasicItem>();
      item->serverSpecialItem = std::make_shared<ServerSpecialItem>();
      item->serverSpecialItem->Id = id;
      item->serverSpecialItem->Group = i % 3;
      item->serverSpecialItem->Resource = "res_" + std::to_string(id);
      dm->serverBaseItemClasses.Add(id, item);
      // The same special item object serves both catalogues, so a change through one is seen
      // through the other.
      dm->serverSpecialItems.Add(id, item->serverSpecialItem);
      // A copy of its own, so the owned count (1, 2 or 3 in turn) leaves the catalogue entry
      // alone. The copy is shallow: the basic and special parts are still shared with the
      // catalogue.
      auto owned = std::make_shared<ServerBaseItemClass>(*item);
      owned->itemCount = 1 + i % 3;
      dm->PlayerInventoryItemClass.push_back(owned);
    }
    w.Frames(1);
  }
  Relics_* Open() { return w.resources().Instantiate<Relics_>(Relics_::kPath, *canvas, "Relics"); }
};

void BM_RelicScreenSetUp(benchmark::State& state) {
  RelicWorld world;
  for (auto _ : state) {
    Relics_* relics = world.Open();
    benchmark::DoNotOptimize(relics);
    state.PauseTiming();
    if (relics) relics->gameObject().Destroy();
    // Runs a frame after `Destroy` so the old screen is gone before the next is built; otherwise
    // screens would pile up on the canvas. Both steps stay outside the measured time.
    world.w.Frames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RelicScreenSetUp)->Unit(benchmark::kMillisecond);

// One screen is opened before the loop and refreshed again and again. The inventory does not
// change between rounds, so each refresh handles the same 300 items.
void BM_RelicScreenRefresh(benchmark::State& state) {
  RelicWorld world;
  Relics_* relics = world.Open();
  if (!relics) {
    state.SkipWithError("no relic screen");
    return;
  }
  for (auto _ : state) relics->R_Setting();
}
BENCHMARK(BM_RelicScreenRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
