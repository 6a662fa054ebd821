/*
 * Works out the result of one schedule day: its money, its chance of success, the statistics it
 * changes and the items it yields. LevelRow picks the level, percentage draws success against it,
 * DayRows picks the statistic rows for that result, and UpgradeStatClass applies them to the
 * player together with a bonus such as SpecialItemCheck gives. The two stress draws leave flags in
 * DataManager that ApplyStressRelics later uses up. Chances are drawn from the Random passed in,
 * so the number and order of draws affect later results.
 */
#include "schedule/DayOutcome.h"

#include <algorithm>
#include <cmath>

#include "schedule/StatChange.h"
#include "server/GoogleServiceManager.h"

namespace ScheduleDay {

namespace {

void AddTo(StatChanges& changes, const std::string& name, int amount) {
  for (auto& [key, value] : changes) {
    if (key == name) {
      value += amount;
      return;
    }
  }
  changes.emplace_back(name, amount);
}

// Takes a long long so the caller's arithmetic can go beyond int before it is cut to
// 0..MaxAbilityCount.
int Clamp(const DataManager& dm, long long value) {
  if (value < 0) return 0;
  if (value > dm.MaxAbilityCount) return dm.MaxAbilityCount;
  return static_cast<int>(value);
}

bool HasSpecialRowFor(const DataManager& dm, const std::string& englishName) {
  return std::ranges::any_of(dm.serverSpecialItems.ordered,
                             [&](const auto& item) { return item && item->ScheduleEnglishName == englishName; });
}

// The equipped inventory entry whose special record has that id.
const ServerBaseItemClass* EquippedSpecial(const DataManager& dm, int specialId) {
  for (const auto& entry : dm.PlayerInventoryItemClass)
    if (entry && entry->_isEquip && entry->serverSpecialItem && entry->serverSpecialItem->Id == specialId)
      return entry.get();
  return nullptr;
}

bool StressRelicDraw(const DataManager& dm, int specialId, pf::Random& random) {
  // Both checks come before the draw, so without a table entry of this type or an equipped relic
  // no random number is used.
  const bool tableHasScheduleRelics = std::ranges::any_of(
      dm.serverSpecialItems.ordered, [](const auto& item) { return item && item->Type == "스케쥴"; });
  if (!tableHasScheduleRelics) return false;
  const ServerBaseItemClass* relic = EquippedSpecial(dm, specialId);
  if (!relic) return false;
  // 0..99 against at most the chance: a chance of 0 still fires once in a hundred, as the
  // game has always done.
  return random.RangeInclusive(0, 99) <= relic->serverSpecialItem->Probability;
}

}  // namespace

bool IsPaidKind(const std::string& kind) { return kind == kLearning || kind == kEvent; }

int LevelCounter(const DataManager& dm, const Row& row) {
  const int* counter = dm.PlayerClass ? dm.PlayerClass->Find(row.ScheduleEnglishName) : nullptr;
  return counter ? *counter : 0;
}

// Levels come from the first table row with the same English name, or from row itself if there is
// none. With thresholds 5 and 20, a counter of 12 gives the row for 5 and a counter of 3 gives
// null.
std::shared_ptr<Level> LevelRow(const DataManager& dm, const Row& row, int counter) {
  const Row* source = &row;
  for (const auto& candidate : dm.BalanceScheduleDatas) {
    if (candidate && candidate->ScheduleEnglishName == row.ScheduleEnglishName) {
      source = candidate.get();
      break;
    }
  }
  std::shared_ptr<Level> best;
  for (const auto& level : source->ScheduleManageData) {
    if (!level || !level->REQUIRE_COUNT || *level->REQUIRE_COUNT > counter) continue;
    if (!best || *level->REQUIRE_COUNT > *best->REQUIRE_COUNT) best = level;
  }
  return best;
}

// Each step is truncated on its own. Work at 105 with a 10 percent bonus gives 115.5, cut to 115;
// the package then makes 126.5, cut to 126, where one cut at the end would give 127. Kinds other
// than work use the learning discount.
int DayMoney(const DataManager& dm, const std::string& kind, int learningMoney) {
  const float l = static_cast<float>(learningMoney);
  const bool work = kind == kWork;
  const float share = work ? static_cast<float>(dm.AddMainGoldBonusWorkPercent) * 0.01f
                           : static_cast<float>(dm.SubtractMainGoldBonusLearningPercent) * -0.01f;
  const float product = share * l;
  int m = static_cast<int>(std::trunc(l + product));
  if (dm.PlayerBuyReversePackage) {
    const float fm = static_cast<float>(m);
    const float tenth = fm * (work ? 0.1f : -0.1f);
    m = static_cast<int>(std::trunc(fm + tenth));
  }
  return m;
}

int RestPrice(const DataManager& dm, int learningMoney) {
  const float l = static_cast<float>(learningMoney);
  const float product = static_cast<float>(dm.SubtractMainGoldBonusLearningPercent) * -0.01f * l;
  return static_cast<int>(std::trunc(l + product));
}

// An id of 0 means no item and uses no draw. The range has 99 values, so a MixPercentage of 30
// wins 30 times in 99, and 99 or more wins each time.
bool Itempercentage(const Row& row, pf::Random& random) {
  if (row.MixItemid == 0) return false;
  return random.RangeInclusive(1, 99) <= row.MixPercentage;
}

// Each equipped item that lists this activity draws on its own, so several can pay on the same day
// and their gold adds up.
int SpecialGoldItemCheck(const DataManager& dm, const Row& row, pf::Random& random) {
  if (!HasSpecialRowFor(dm, row.ScheduleEnglishName)) return 0;
  int gold = 0;
  for (const auto& entry : dm.PlayerInventoryItemClass) {
    if (!entry || !entry->_isEquip || !entry->serverSpecialItem) continue;
    const auto& names = entry->serverSpecialItem->scheduleName;
    if (std::ranges::find(names, row.ScheduleEnglishName) == names.end()) continue;
    if (random.RangeInclusive(1, 100) <= entry->serverSpecialItem->scheduleTriggerPercent)
      gold += entry->serverSpecialItem->Gold;
  }
  return gold;
}

// Nothing is drawn here: the furniture flag and the kind of day decide. An id missing from the
// table gives 0.
int GroupGoldItemCheck(const DataManager& dm, const Row& row) {
  auto setEffect = [&](int id) {
    auto item = dm.serverSpecialItems.Find(id);
    return item ? item->SetEffect : 0;
  };
  if (dm.Furniture1 && row.ScheduleType == kWork) return setEffect(510);
  // The learning set's effect is taken away from the price, as the table intends.
  if (dm.Furniture2 && row.ScheduleType == kLearning) return -setEffect(520);
  return 0;
}

int SuccessThreshold(const DataManager& dm, bool sick, const Row& row, const Level* level) {
  const int* counter = dm.PlayerClass ? dm.PlayerClass->Find(row.IconImg) : nullptr;
  const int c = counter ? *counter : 0;
  const std::optional<int> r = level ? level->REQUIRE_COUNT : std::nullopt;
  // The counter helps up to the level's requirement: with 20 required, 5 gives 65 and 30 gives 80.
  // Without a level or a requirement the result is 60.
  int v = (r && c < *r) ? c + 60 : r.value_or(0) + 60;
  // Halved before the bonuses are added, so sickness does not reduce them; 65 becomes 32.
  if (sick) v = static_cast<int>(v * 0.5);
  return dm.SCHEDULE_SUCCESS_BONUS_PERCENT + dm.SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT + v;
}

// A threshold of 99 or more cannot fail, and one of 0 or less cannot succeed.
bool percentage(const DataManager& dm, bool sick, const Row& row, const Level* level, pf::Random& random) {
  return random.RangeInclusive(1, 99) <= SuccessThreshold(dm, sick, row, level);
}

StatChanges SpecialItemCheck(const DataManager& dm, const Row& row, pf::Random& random,
                             std::vector<std::pair<int, std::string>>* iconsShown) {
  StatChanges bonus;
  if (!HasSpecialRowFor(dm, row.ScheduleEnglishName)) return bonus;
  int index = 0;
  for (const auto& entry : dm.PlayerInventoryItemClass) {
    if (!entry || !entry->_isEquip || entry->ItemType != "SPECIAL_SCHEDULE_ABILITY" || !entry->serverSpecialItem ||
        entry->serverSpecialItem->ScheduleEnglishName != row.ScheduleEnglishName)
      continue;
    const ServerSpecialItem& relic = *entry->serverSpecialItem;
    // Advanced before the draw, so the index is the item's place among the matching ones even when
    // an earlier one did not fire.
    const int i = index++;
    if (random.RangeInclusive(1, 100) > relic.scheduleTriggerPercent) continue;
    std::vector<std::pair<std::string, int>> candidates;
    if (relic.StatClass) {
      reflect::ForEachField(*relic.StatClass, [&](std::string_view name, const StatData& range) {
        if (range.MAX_VALUE != 0) candidates.emplace_back(std::string(name), range.MAX_VALUE);
      });
    }
    random.OrderByNewGuid(candidates);
    // A negative ScheduleAbilityCount becomes 0 before the unsigned conversion, which would turn
    // it into a huge number.
    const auto count =
        std::min<std::size_t>(candidates.size(), static_cast<std::size_t>(std::max(0, relic.ScheduleAbilityCount)));
    for (std::size_t k = 0; k < count; ++k) AddTo(bonus, candidates[k].first, candidates[k].second);
    if (iconsShown) iconsShown->emplace_back(i, entry->IconID);
  }
  return bonus;
}

// A failed day keeps just the Stress rows, even at 0 to 0; a successful one keeps each row whose
// range is not zero at both ends. The pointers lead to the level's own rows, so callers must copy
// before changing them.
std::vector<StatRow> DayRows(const Level* level, bool success) {
  std::vector<StatRow> rows;
  if (!level) return rows;
  for (const auto& row : level->SchedulePlayerStat) {
    if (!row) continue;
    if (success ? (row->MIN_VALUE != 0 || row->MAX_VALUE != 0) : row->STAT_NAME == "Stress") rows.push_back(row);
  }
  return rows;
}

StatChanges UpgradeStatClass(DataManager& dm, const std::vector<StatRow>& rows, const StatChanges& bonus,
                             pf::Random& random) {
  // Copies: the table's rows stay as they are.
  std::vector<DataManager::ScheduleCoreData> work;
  work.reserve(rows.size() + bonus.size());
  for (const auto& row : rows) work.push_back(*row);
  for (const auto& [name, amount] : bonus) {
    auto it = std::ranges::find_if(work, [&](const auto& r) { return r.STAT_NAME == name; });
    if (it != work.end()) {
      // The bonus shifts the whole range: 2..5 with a bonus of 3 becomes 5..8.
      it->MIN_VALUE += amount;
      it->MAX_VALUE += amount;
    } else {
      DataManager::ScheduleCoreData added;
      added.STAT_NAME = name;
      added.MIN_VALUE = amount;
      added.MAX_VALUE = amount;
      work.push_back(added);
    }
  }
  StatChanges result;
  for (const auto& row : work) {
    const std::optional<int> d =
        ApplyStatChange(*dm.PlayerStat, row.STAT_NAME, row.MIN_VALUE, row.MAX_VALUE, dm.MaxAbilityCount, random);
    if (d) AddTo(result, row.STAT_NAME, *d);
  }
  return result;
}

void SpecialhalfPercentage(DataManager& dm, pf::Random& random) {
  dm.Half_Precentage = StressRelicDraw(dm, 1000, random);
}

void CheckSpecialItemFullPercentage(DataManager& dm, pf::Random& random) {
  dm.Full_Precentage = StressRelicDraw(dm, 1001, random);
}

// Full is looked at first and only the flag acted on is cleared, so with both set Half stays for
// the next call. If the relic is no longer equipped, a stays 0 and nothing is taken off.
void ApplyStressRelics(DataManager& dm) {
  int a = 0;
  if (dm.Full_Precentage) {
    if (const auto* relic = EquippedSpecial(dm, 1001)) a = relic->serverSpecialItem->Ability;
    dm.Full_Precentage = false;
  } else if (dm.Half_Precentage) {
    if (const auto* relic = EquippedSpecial(dm, 1000)) a = relic->serverSpecialItem->Ability;
    dm.Half_Precentage = false;
  } else {
    return;
  }
  const int stress = dm.PlayerStat->Stress;
  // Whole-number division rounds the cut down: 45 stress and an Ability of 15 give 675 / 100 = 6,
  // leaving 39.
  dm.PlayerStat->Stress = Clamp(dm, static_cast<long long>(stress) - static_cast<long long>(a) * stress / 100);
}

// An unknown name is logged and skipped, so the remaining entries still count.
void UpgradeClass(DataManager& dm, const std::vector<std::shared_ptr<DataManager::ScheduleClassData>>& classes) {
  for (const auto& entry : classes) {
    if (!entry || entry->Num == 0) continue;
    int* counter = dm.PlayerClass ? dm.PlayerClass->Find(entry->Class_NAME) : nullptr;
    if (!counter) {
      LogUnknownStatName(entry->Class_NAME);
      continue;
    }
    *counter += entry->Num;
  }
}

// Whatever is not learning counts as work, an event included.
void CountPlay(DataManager& dm, const std::string& kind) {
  if (kind == kLearning) {
    ++dm.PlayerPlay->C_Learning;
    GoogleServiceManager::AccumulateAchievementClear({"Learning"});
  } else {
    ++dm.PlayerPlay->C_Work;
    GoogleServiceManager::AccumulateAchievementClear({"Work"});
  }
}

// The gain is recorded even when the id is in neither the inventory nor the table; the inventory
// then stays as it was.
void AddItem(DataManager& dm, int id, int n) {
  auto& gains = dm.playerBattleGetItem->PurchaseItem;
  auto gained = std::ranges::find_if(gains, [&](const auto& e) { return e && e->ItemId == id; });
  if (gained != gains.end()) {
    (*gained)->ItemCount += n;
  } else {
    auto entry = std::make_shared<DataManager::PlayerPurchaseItem>();
    entry->ItemId = id;
    entry->ItemCount = n;
    gains.push_back(entry);
  }
  auto owned = std::ranges::find_if(dm.PlayerInventoryItemClass, [&](const auto& e) { return e && e->Id == id; });
  if (owned != dm.PlayerInventoryItemClass.end()) {
    (*owned)->itemCount += n;
  } else if (auto record = dm.serverBaseItemClasses.Find(id)) {
    record->itemCount += n;
    dm.PlayerInventoryItemClass.push_back(record);
  }
}

std::vector<std::pair<int, int>> RollDrops(DataManager& dm, pf::Random& random) {
  std::vector<std::pair<int, int>> dropped;
  // A copy: adding an item never changes the list, but the configuration may be refreshed.
  const auto drops = dm._scheduleDropItemClasses;
  for (const auto& drop : drops) {
    if (!drop) continue;
    // The range has 101 values and the comparison is strict: 30 percent wins on 0..29, and 0
    // percent cannot win.
    if (random.RangeInclusive(0, 100) < drop->itemDropPercent) {
      AddItem(dm, drop->itemId, drop->itemCount);
      dropped.emplace_back(drop->itemId, drop->itemCount);
    }
  }
  return dropped;
}

}  // namespace ScheduleDay
