// The server client's parser operations: each replaces its table of the game state with the
// records built from the rows, in file order, and rows that are no array fail the operation and
// leave the table as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/DataManager.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"

namespace {

using OJson = nlohmann::ordered_json;
using Operation = std::function<pf::Task<>(ServerManager&, const OJson&)>;

// One parser operation with its input and its checks. The std::function members hide the record
// type, which differs from table to table, so that a single parameterised suite can run them all.
struct OperationCase {
  // Also becomes the end of the test name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  Operation operation;
  const char* rows;
  std::function<std::size_t(const DataManager&)> size;  // of the destination
  std::function<void(DataManager&)> stale;              // puts a record of an earlier load there
  std::function<void(const DataManager&)> check;        // what the rows built
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OperationCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

class TableOperations : public ::testing::TestWithParam<OperationCase> {
 protected:
  // Supplies what some operations look up while parsing: the texts behind lv1 and end7, and
  // catalogue items 5 and 6. The expected values in the cases below depend on these entries.
  void SetUp() override {
    server = ServerManager::Instance();
    dm->LocalizingDictionary = {{"lv1", "Beginner"}, {"end7", "Seaside"}};
    auto item = [this](int id) {
      auto record = std::make_shared<ServerBaseItemClass>();
      record->Id = id;
      dm->serverBaseItemClasses.Add(id, record);
    };
    item(5);
    item(6);
  }
  tavix::test::GameWorld world{{.scene = "TitleScene", .sound = false}};
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
};

// The stale record goes in first, so an operation that appended instead of replacing would leave
// one record too many: three talk records, say, where the check wants two.
TEST_P(TableOperations, ReplaceTheTableWithTheRowsInFileOrder) {
  const auto& c = GetParam();
  c.stale(*dm);
  const OJson rows = OJson::parse(c.rows);
  auto task = c.operation(*server, rows);
  // Checked before Failed, because the outcome means something only once the task has finished. It
  // also shows that the operation completes without any frame being run.
  ASSERT_TRUE(task.IsDone()) << "an operation never waits";
  ASSERT_FALSE(task.Failed());
  c.check(*dm);
}

// An object, a string and null go through one after the other on the same game state, so each
// failure must also leave the table fit for the next attempt. The comparison is by number of
// records, not by their contents.
TEST_P(TableOperations, RowsThatAreNoArrayFailAndChangeNothing) {
  const auto& c = GetParam();
  c.stale(*dm);
  const std::size_t before = c.size(*dm);
  for (const char* text : {R"({"Id":1})", "\"text\"", "null"}) {
    const OJson rows = OJson::parse(text);
    auto task = c.operation(*server, rows);
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Failed()) << text;
    EXPECT_EQ(c.size(*dm), before) << text;
  }
}

// Takes its arguments in the field order of OperationCase, since the braces initialise the members
// by position.
OperationCase Case(const char* name, Operation operation, const char* rows,
                   std::function<std::size_t(const DataManager&)> size, std::function<void(DataManager&)> stale,
                   std::function<void(const DataManager&)> check) {
  return {name, std::move(operation), rows, std::move(size), std::move(stale), std::move(check)};
}

// Makes the stale step for a table held as a vector of shared pointers. It takes a pointer to
// member, so the lambda can be built before any DataManager exists and is applied to the one of
// the running test.
template <class T>
auto Stale(std::vector<std::shared_ptr<T>> DataManager::*table) {
  return [table](DataManager& dm) { (dm.*table).push_back(std::make_shared<T>()); };
}
// The matching counter for the same kind of table. The item tables are keyed containers instead of
// vectors, so their cases bring their own lambdas.
template <class T>
auto SizeOf(std::vector<std::shared_ptr<T>> DataManager::*table) {
  return [table](const DataManager& dm) { return (dm.*table).size(); };
}

// Each case runs through both tests above, and the last lambda names the runs after the operation,
// as in Operations/TableOperations.RowsThatAreNoArrayFailAndChangeNothing/setTalkData. A new
// operation needs just one more Case here.
INSTANTIATE_TEST_SUITE_P(
    Operations, TableOperations,
    ::testing::Values(
        Case(
            "getBaseItemData", [](ServerManager& s, const OJson& r) { return s.getBaseItemData(r); },
            R"([{"Id":9,"name":"n9","ItemType":"ETC"},{"Id":3},{"Id":9,"name":"second"}])",
            [](const DataManager& dm) { return dm.serverBaseItemClasses.size(); }, [](DataManager&) {},
            [](const DataManager& dm) {
              // Three rows give two records because id 9 occurs twice. The stale step is empty, as
              // SetUp has already put items 5 and 6 in the catalogue.
              ASSERT_EQ(dm.serverBaseItemClasses.size(), 2u) << "the earlier catalogue is gone";
              // File order, not id order: 9 comes before 3.
              EXPECT_EQ(dm.serverBaseItemClasses.ordered[0]->Id, 9);
              EXPECT_EQ(dm.serverBaseItemClasses.ordered[1]->Id, 3);
              EXPECT_EQ(dm.serverBaseItemClasses.Find(9)->name, "n9") << "the first row of an id is kept";
              EXPECT_EQ(dm.serverBaseItemClasses.Find(5), nullptr);
            }),
        Case(
            "getCreatureIndernData", [](ServerManager& s, const OJson& r) { return s.getCreatureIndernData(r); },
            R"([{"CreatureID":7,"IndernCreatureClass":[{"zoneName":"1","_isShowing":true,"Probability":50},
                                                       {"zoneName":"2","_isShowing":true,"Probability":100}]},
                 {"CreatureID":3,"IndernCreatureClass":[{"zoneName":"1","_isShowing":true,"Probability":30}]},
                 {"CreatureID":5,"IndernCreatureClass":[{"zoneName":"1","_isShowing":true,"Probability":20}]}])",
            SizeOf(&DataManager::monsterIndun), Stale(&DataManager::monsterIndun),
            [](const DataManager& dm) {
              // One record for each zone entry, not for each creature: creature 7 lists two zones,
              // creatures 3 and 5 one each.
              ASSERT_EQ(dm.monsterIndun.size(), 4u);
              std::vector<std::tuple<int, std::string, int, int>> got;
              for (const auto& c : dm.monsterIndun)
                got.emplace_back(c->CreatureID, c->zoneName, c->StartProbability, c->EndProbability);
              // Within a zone the probabilities become adjoining ranges, handed out by ascending
              // CreatureID, while the records keep file order. In zone 1, creature 3 with 30 gets
              // 1 to 30, creature 5 with 20 gets 31 to 50, and creature 7 with 50 gets 51 to 100.
              // Zone 2 starts again at 1.
              EXPECT_EQ(got, (std::vector<std::tuple<int, std::string, int, int>>{
                                 {7, "1", 51, 100}, {7, "2", 1, 100}, {3, "1", 1, 30}, {5, "1", 31, 50}}));
            }),
        Case(
            "ScheduleData", [](ServerManager& s, const OJson& r) { return s.ScheduleData(r); },
            R"([{"ScheduleEnglishName":"Fight","AniSuccess":"win","ScheduleData":"sk","NpcName":"npc1",
                  "ScheduleManageData":[{"DATA_LEVEL":"lv1","SchedulePlayerStat":{"Strength":{"MIN_VALUE":1,"MAX_VALUE":3},
                                                                              "Health":{"MIN_VALUE":-2}},
                                         "PlayerClassNum":{"Fight":"3","Art":3,"Bar":"x"}}]},
                 {"ScheduleEnglishName":"Art"}])",
            SizeOf(&DataManager::BalanceScheduleDatas), Stale(&DataManager::BalanceScheduleDatas),
            [](const DataManager& dm) {
              ASSERT_EQ(dm.BalanceScheduleDatas.size(), 2u);
              const auto& s = *dm.BalanceScheduleDatas[0];
              EXPECT_EQ(s.ScheduleSuccessAnimationName, "win");
              EXPECT_EQ(s.ScheduleSkeletonData, "sk");
              EXPECT_EQ(s.NpcName, "npc1") << "contexts stay text ids until the player data";
              ASSERT_EQ(s.ScheduleManageData.size(), 1u);
              const auto& level = *s.ScheduleManageData[0];
              // The row holds the text id lv1, which is resolved through the dictionary while
              // parsing, unlike NpcName above.
              EXPECT_EQ(level.DATA_LEVEL, "Beginner");
              // The row has no such key, and a missing number reads as 0.
              EXPECT_EQ(level.REQUIRE_COUNT, 0);
              ASSERT_EQ(level.SchedulePlayerStat.size(), 2u);
              // Depends on ordered_json: the plain json type sorts keys and would put Health
              // before Strength.
              EXPECT_EQ(level.SchedulePlayerStat[0]->STAT_NAME, "Strength") << "the object's own order";
              EXPECT_EQ(level.SchedulePlayerStat[1]->MIN_VALUE, -2);
              ASSERT_EQ(level.scheduleClasse.size(), 3u);
              // The class numbers may be text or numbers: "3" and 3 both give 3, and "x", which is
              // no number, gives 0 without failing the operation or dropping the entry.
              EXPECT_EQ(level.scheduleClasse[0]->Num, 3);
              EXPECT_EQ(level.scheduleClasse[1]->Num, 3);
              EXPECT_EQ(level.scheduleClasse[2]->Num, 0);
              // A row with nothing but its name still builds a record.
              EXPECT_EQ(dm.BalanceScheduleDatas[1]->ScheduleEnglishName, "Art");
            }),
        Case(
            "setSocialData", [](ServerManager& s, const OJson& r) { return s.setSocialData(r); },
            R"([{"Year":1,"Month":4,"NpcData":[{"NPCName":"n","Npc":"Tianya","conversations":[
                   {"BeforeContext":"a","MiddleContext":"b","AfterContext":"c"},
                   {"BeforeContext":"a","MiddleContext":"null","AfterContext":"c"},
                   {"BeforeContext":"a","AfterContext":"c"}],
                   "playerStatClass":{"Talk":{"MIN_VALUE":1,"MAX_VALUE":2}}}]}])",
            SizeOf(&DataManager::SocialDataClasses), Stale(&DataManager::SocialDataClasses),
            [](const DataManager& dm) {
              ASSERT_EQ(dm.SocialDataClasses.size(), 1u);
              const auto& npc = *dm.SocialDataClasses[0]->NpcData.at(0);
              // The field names differ from the keys: Npc lands in PlayNPC, and playerStatClass in
              // SocialStat.
              EXPECT_EQ(npc.PlayNPC, "Tianya");
              ASSERT_EQ(npc.conversations.size(), 2u) << "the \"null\" line is left out";
              // This is the third line of the row, moved up to index 1. Its MiddleContext is
              // absent, which gives empty text and keeps the line, whereas the word null as text
              // removes it.
              EXPECT_EQ(npc.conversations[1]->MiddleContext, "");
              ASSERT_EQ(npc.SocialStat.size(), 1u);
              EXPECT_EQ(npc.SocialStat[0]->MAX_VALUE, 2);
            }),
        Case(
            "getSpecialItem", [](ServerManager& s, const OJson& r) { return s.getSpecialItem(r); },
            R"([{"Id":6,"Group":2},{"Id":77,"Group":1},{"Id":5,"Group":3}])",
            [](const DataManager& dm) { return dm.serverSpecialItems.size(); },
            [](DataManager& dm) {
              // Shares id 6 with the first row but is given no Group, so the check for Group 2
              // tells the new record from this one.
              auto old = std::make_shared<ServerSpecialItem>();
              old->Id = 6;
              dm.serverSpecialItems.Add(6, old);
            },
            [](const DataManager& dm) {
              // Ids 6 and 5 are in the catalogue and 77 is not. The catalogue therefore has to be
              // filled before this operation runs, or the rows would find no item to belong to.
              ASSERT_EQ(dm.serverSpecialItems.size(), 2u) << "an id outside the catalogue is left out";
              EXPECT_EQ(dm.serverSpecialItems.ordered[0]->Group, 2);
              EXPECT_EQ(dm.serverSpecialItems.ordered[1]->Id, 5);
              // Compares pointers: the catalogue item and the special-item table share one record,
              // so a change made through either is seen through both.
              EXPECT_EQ(dm.serverBaseItemClasses.Find(6)->serverSpecialItem, dm.serverSpecialItems.Find(6));
              EXPECT_EQ(dm.serverBaseItemClasses.Find(5)->serverSpecialItem->Group, 3);
            }),
        Case(
            "setTalkData", [](ServerManager& s, const OJson& r) { return s.setTalkData(r); },
            R"([{"Choice":"c1","BeforeContext":"b","playerStatClass":{"Stress":{"MIN_VALUE":-5,"MAX_VALUE":-1}}},
                 {"Choice":"c2"}])",
            SizeOf(&DataManager::talkDatas), Stale(&DataManager::talkDatas),
            [](const DataManager& dm) {
              ASSERT_EQ(dm.talkDatas.size(), 2u);
              EXPECT_EQ(dm.talkDatas[0]->BeforeContext, "b");
              ASSERT_EQ(dm.talkDatas[0]->statDatas.size(), 1u);
              // Both ends of the range may be negative, here -5 to -1, and the lower value stays
              // in MIN_VALUE.
              EXPECT_EQ(dm.talkDatas[0]->statDatas[0].MIN_VALUE, -5);
              // Without playerStatClass the record is kept with an empty list.
              EXPECT_TRUE(dm.talkDatas[1]->statDatas.empty());
            }),
        Case(
            "setTravelData", [](ServerManager& s, const OJson& r) { return s.setTravelData(r); },
            R"([{"EndingName":"end7","Num":"3","BG":"bg","B_Img":"b","C_Img":"c"},{"EndingName":"nope","Num":4}])",
            SizeOf(&DataManager::TravelIllDatas), Stale(&DataManager::TravelIllDatas),
            [](const DataManager& dm) {
              ASSERT_EQ(dm.TravelIllDatas.size(), 2u);
              // The text id end7 is replaced by its dictionary text.
              EXPECT_EQ(dm.TravelIllDatas[0]->Name, "Seaside");
              EXPECT_EQ(dm.TravelIllDatas[0]->C_Img, "c");
              // An id that the dictionary lacks gives an empty name; the row is still kept, so the
              // table has as many records as the file has rows.
              EXPECT_EQ(dm.TravelIllDatas[1]->Name, "");
              EXPECT_EQ(dm.TravelIllDatas[1]->Num, "") << "a number gives no text";
            }),
        Case(
            "setCombineData", [](ServerManager& s, const OJson& r) { return s.setCombineData(r); },
            R"([{"LABORATORY_PRIMARY_ID":"L1","POSSIBLE_MAKING_STATUS":true,"COMBINE_GOLD":300,
                  "RequireItems":[{"itemId":5,"itemCount":2},{"itemId":6,"itemCount":1}]},
                 {"LABORATORY_PRIMARY_ID":"L2"}])",
            SizeOf(&DataManager::CombineMetadatas), Stale(&DataManager::CombineMetadatas),
            [](const DataManager& dm) {
              ASSERT_EQ(dm.CombineMetadatas.size(), 2u);
              const auto& recipe = *dm.CombineMetadatas[0];
              EXPECT_TRUE(recipe.POSSIBLE_MAKING_STATUS);
              EXPECT_EQ(recipe.COMBINE_GOLD, 300);
              // The ingredients keep the order of RequireItems, so index 1 is item 6.
              ASSERT_EQ(recipe.ItemClasses.size(), 2u);
              EXPECT_EQ(recipe.ItemClasses[1].itemId, 6);
              // The second recipe has just its id: the missing flag reads as false and the missing
              // ingredient list as empty.
              EXPECT_FALSE(dm.CombineMetadatas[1]->POSSIBLE_MAKING_STATUS);
              EXPECT_TRUE(dm.CombineMetadatas[1]->ItemClasses.empty());
            })),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
