// Table texts come out of the downloaded archive: any text, for any table, must load or be
// refused with a reason, and a refused table must leave every destination as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "server/TableLoad.h"
#include "server/TableParsers.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Untouched(const gamedata::GameTables& t) {
  return t.serverBaseItemClasses.empty() && t.serverSpecialItems.empty() && t.ServerSpecialItemUpgrades.empty() &&
         t.ServerBuffAllItemClasses.empty() && t.EventClasses.empty() && t.NpcClasses.empty() &&
         t.monsterClass.empty() && t.monsterIndun.empty() && t.WorkEndingClasses.empty() &&
         t.MarriageEndingClasses.empty() && t.TotalResultEndingClasses.empty() && t.SkeletonAndTextIDClasses.empty() &&
         t.CombineMetadatas.empty() && t.SocialDataClasses.empty() && t.BalanceScheduleDatas.empty() &&
         t.talkDatas.empty() && t.Peddlings.empty() && t.NormalShop.empty() && t.VornalList.empty() &&
         t.CashShopList.empty() && t.EndingIllDatas.empty() && t.TravelIllDatas.empty() && t.relicDatas.empty() &&
         t.FurnitureList.empty() && t.TodayItemList.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    pf::debuglog::SetSink([](pf::LogLevel, std::string_view) {});  // skipped rows are expected here
    return true;
  }();
  (void)quiet;
  if (size < 2) return 0;
  // The first byte picks the table and the language; the rest is the table's text.
  const auto id = static_cast<TableId>(data[0] % TableKeys.size());
  static const char* const kLanguages[] = {"kr", "us", "jp", "ch", "xx"};
  const std::string_view json(reinterpret_cast<const char*>(data) + 1, size - 1);

  gamedata::GameTables tables;
  TableRecordTypes::LocalizingDictionaryType dictionary{{"1", "one"}, {"2", std::nullopt}};
  gamedata::TableContext context;
  context.language = kLanguages[(data[0] / TableKeys.size()) % 5];
  context.lookup = [&dictionary](const std::string& id) -> std::optional<std::string> {
    const auto found = dictionary.find(id);
    if (found == dictionary.end()) return std::nullopt;
    return found->second;
  };

  const auto error = gamedata::LoadTable(id, json, tables, dictionary, context);
  if (error) {
    Check(!error->empty());
    Check(Untouched(tables));
    Check(dictionary.size() == 2 && dictionary.at("1") == "one");
  }
  // Merging texts only adds ids that are absent.
  Check(dictionary.at("1") == "one");
  return 0;
}
