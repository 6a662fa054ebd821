// Mapping a table of about 10 MB against parsing the same text alone. The mapping should cost
// little on top of the parse: parse+map at most 1.3 times the parse alone.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"

#include <cstdio>
#include <map>
#include <string>

#include "server/TableParsers.h"

namespace {

constexpr std::size_t TargetBytes = 10 * 1024 * 1024;

std::string EventRow(int i) {
  std::string id = std::to_string(i);
  return R"({"shortCode":"EV)" + id + R"(","Id":)" + id + R"(,"eventCorrelation":null,"npcName":"7)" + id +
         R"(","npcImage":"npc_)" + std::to_string(i % 40) + R"(.png","MainBGImage":"bg_3","spawnZone":)" +
         std::to_string(i % 5) +
         R"(,"showSceneName":"메인","scheduleName":"Fight","scheduleCount":3,"spawnCampNightType":null,)"
         R"("eventPossibleCount":1,"choiceTextIndex":2,"giveItemTextIndex":null,"takeItemTextIndex":null,)"
         R"("eventPossibleStat":{"Health":{"PERCENT_VALUE":0,"UPPER_VALUE":120,"LOWER_VALUE":0},)"
         R"("Stress":{"PERCENT_VALUE":0,"UPPER_VALUE":0,"LOWER_VALUE":40},"Int":{"UPPER_VALUE":60}},)"
         R"("takeItem":[],"PossessionGold":0,"Gold":150,"existCheckItem":[{"itemId":12,"itemCount":1}],)"
         R"("giveItem":[{"itemId":31,"itemCount":2}],"eventGiveStat":{"Strength":{"UPPER_VALUE":5},)"
         R"("Stress":{"LOWER_VALUE":3},"Allure":{"PERCENT_VALUE":10}},"MonsterkillCount":null,)"
         R"("conversationYESEventIndex":null,"BattleDefeatedEventIndex":null,"conversationNoEventIndex":null,)"
         R"("EventPriority":)" +
         std::to_string((i * 7919) % 100) +
         R"(,"EventLowerLimitYear":1227,"EventLowerLimitMonth":3,"EventConversations":[)"
         R"({"contextType":"시스템","context":"90)" +
         id + R"("},{"contextType":"동생","context":"91)" + id + R"("},{"contextType":"12","context":"92)" + id +
         R"("},{"contextType":"동생","context":"93)" + id + R"("}]})";
}

std::string ItemRow(int i) {
  std::string id = std::to_string(i);
  return R"({"shortCode":"IT)" + id + R"(","Id":)" + id + R"(,"ItemType":"WEAPON","name":"5)" + id +
         R"(","context":"6)" + id + R"(","IconID":"icon_)" + id +
         R"(","Gold":1200,"Point":0,"Cash":30,"ReturnGold":600,"ReturnPoint":0,"ReturnCash":0,)"
         R"("Reincarnation":false,"CollectionHiding":false,"CollectionHideNewMark":true,"Dealings":true,)"
         R"("AgeLimit":13,"itemCount":0,"_isEquip":false})";
}

template <class RowFn>
std::string Table(RowFn row) {
  std::string text = "[";
  for (int i = 0; text.size() < TargetBytes; ++i) {
    if (i) text += ',';
    text += row(i);
  }
  text += ']';
  return text;
}

const std::string& Events() {
  static const std::string text = Table(EventRow);
  return text;
}

const std::string& Items() {
  static const std::string text = Table(ItemRow);
  return text;
}

void ParseAlone(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto json = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Events_ParseAlone(benchmark::State& state) { ParseAlone(state, Events()); }
void BM_Events_ParseAndMap(benchmark::State& state) {
  for (auto _ : state) {
    auto rows = gamedata::ParseEventData(Events());
    if (!rows.ok()) state.SkipWithError(rows.error.c_str());
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Events().size()));
}

void BM_Items_ParseAlone(benchmark::State& state) { ParseAlone(state, Items()); }
void BM_Items_ParseAndMap(benchmark::State& state) {
  for (auto _ : state) {
    auto catalogue = gamedata::ParseBaseItemData(Items());
    if (!catalogue.ok()) state.SkipWithError(catalogue.error.c_str());
    benchmark::DoNotOptimize(catalogue);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Items().size()));
}

BENCHMARK(BM_Events_ParseAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Events_ParseAndMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Items_ParseAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Items_ParseAndMap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto timeOf = [&](const std::string& name) { return reporter.TimeOf(name); };
  for (const char* table : {"Events", "Items"}) {
    double alone = timeOf(std::string("BM_") + table + "_ParseAlone");
    double mapped = timeOf(std::string("BM_") + table + "_ParseAndMap");
    if (alone <= 0 || mapped <= 0) continue;
    std::printf("%s: parse+map / parse alone = %.2f (target at most 1.30)\n", table, mapped / alone);
  }
  benchmark::Shutdown();
  return 0;
}
