/*
 * Advances the calendar by a day or by whole months, turns currencies into short texts, and puts
 * owned items on or off together with their stat bonuses. Start registers the observers that
 * refresh the currency texts and Lastday, so code that changes Gold, Point, Cash or Month just
 * assigns the field. Both calendar paths wrap month 13 to month 1 and share SetMonthName and
 * YearChanged. Equip calls for either kind of item end in Release.
 */
#include "core/DataManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "platform/Analytics.h"
#include "platform/Observe.h"

int DataManager::MonthLength(int month) {
  if (month == 2) return 28;
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  return 31;
}

void DataManager::Start() {
  pf::ObserveEveryValueChanged<int>(
      *this, [this] { return Gold; }, [this](const int& v) { Gold_s = ChangeGold(v); });
  pf::ObserveEveryValueChanged<int>(
      *this, [this] { return Point; }, [this](const int& v) { Point_s = ChangeGold(v); });
  pf::ObserveEveryValueChanged<int>(
      *this, [this] { return Cash; }, [this](const int& v) { Ruby_s = ChangeGold(v); });
  pf::ObserveEveryValueChanged<int>(
      *this, [this] { return Month; }, [this](const int& m) { Lastday = MonthLength(m); });
}

// Month counts from 1 and Md_name from 0. A Month outside 1 to 12, such as the initial 0, leaves
// the old name standing.
void DataManager::SetMonthName() {
  if (Month >= 1 && Month <= 12) M_name = Md_name[Month - 1];
}

// Age goes up before the event is named, so turning 11 logs GROW_YEAR_1.
void DataManager::YearChanged() {
  Year += 1;
  Age += 1;
  pf::Analytics::Current().LogEvent("GROW_YEAR_" + std::to_string(Age - 10), "percent", 100);
}

void DataManager::DayUpdate() {
  Day += 1;
  week += 1;
  // The month's length comes from the month itself, not from the observer's copy, which lags a
  // frame: two steps in one frame across a month change must not reach day 29 of February.
  if (Day > MonthLength(Month)) {
    Day = 1;
    Month += 1;
    // After December this is 14 for a moment; the wrap below then sets Month to 1 and S_Month to
    // 2.
    S_Month = Month == 12 ? 1 : Month + 1;
  }
  if (week >= 7) week = 0;
  D_name = Dw_name[week];
  if (Month >= 13) {
    Month = 1;
    S_Month = 2;
    FirstPedding = true;
    YearChanged();
  }
  SetMonthName();
}

void DataManager::UpdateDay(int addMonth) {
  for (int i = 0; i < addMonth; ++i) {
    Month += 1;
    S_Month = Month == 12 ? 1 : Month + 1;
    if (Month >= 13) {
      Month = 1;
      S_Month = 2;
      YearChanged();
    }
    SetMonthName();
    // Only three months are recorded; a longer skip still advances the calendar.
    if (i < static_cast<int>(Last.size())) Last[i] = Lastday;
  }
  DateDay = 0;
  if (addMonth >= 1) DateDay = Last[0];
  if (addMonth >= 2) DateDay += Last[1];
  DateDay %= 3;
  if (week + DateDay >= 7) week = week + DateDay - 6;
  // Keeps the index inside Dw_name whatever week held before.
  week = std::clamp(week, 0, 6);
  D_name = Dw_name[week];
  // Lands on the last day of the new month, so the next DayUpdate opens the month after. A skip of
  // 0 leaves Day alone.
  if (addMonth >= 1) Day = MonthLength(Month);
}

void DataManager::Loadingdata() {
  SetMonthName();
  if (week >= 0 && week < 7) D_name = Dw_name[week];
}

// Cuts to two decimals instead of rounding: 1999 gives 199.9, then 199, then "1.99K", and 1234567
// gives "1.23M". Values below 1000, negatives included, get no suffix.
std::string DataManager::ChangeGold(double gold) {
  double value = gold;
  const char* suffix = "";
  if (gold >= 1'000'000) {
    value = std::trunc(gold * 0.000001 * 100) * 0.01;
    suffix = "M";
  } else if (gold >= 1'000) {
    value = std::trunc(gold * 0.001 * 100) * 0.01;
    suffix = "K";
  } else if (gold == 0) {
    return "0";
  }
  // 15 significant digits, "." whatever the locale, no trailing zeros.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string text = ec == std::errc() ? std::string(buf, end) : std::to_string(value);
  return text + suffix;
}

// A negative amount subtracts. The sum is taken in 64 bits, so 2147483647 plus 1 stays at INT_MAX.
void DataManager::AddGold(int newGold) {
  // Saturates instead of wrapping round.
  long long sum = static_cast<long long>(Gold) + newGold;
  Gold = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// A fresh slot drops both the schedule row and its action; WorkScheduleSaveLastScheduleList keeps
// its entries.
void DataManager::EndSchedule() {
  for (auto& slot : WorkScheduleScheduleList) slot = StartActionClass{};
}

// Ids 400 to 411 give the same results as 301 to 312 in order, so 404 gives 10 just as 305 does.
// Ids without a case, such as 35 to 299, give 4.
int DataManager::ClothNum(int id) {
  if (id <= 34) {
    if (id == 33) return 1;
    if (id == 34) return 5;
    return 4;
  }
  switch (id) {
    case 300:
      return 4;
    case 301:
    case 400:
      return 3;
    case 302:
    case 401:
      return 7;
    case 303:
    case 402:
      return 2;
    case 304:
    case 403:
      return 6;
    case 305:
    case 404:
      return 10;
    case 306:
    case 405:
      return 9;
    case 307:
    case 406:
      return 8;
    case 308:
    case 407:
      return 0;
    case 309:
    case 408:
      return 13;
    case 310:
    case 409:
      return 12;
    case 311:
    case 410:
      return 11;
    case 312:
    case 411:
      return 14;
    case 313:
      return 15;
    case 314:
      return 16;
    case 315:
      return 17;
    case 316:
      return 18;
    default:
      return 4;
  }
}

void DataManager::Release_Equipment(int itemId, bool equip, bool serverSave) {
  Release(itemId, equip, serverSave, false);
}

void DataManager::Release_Furniture(int itemId, bool equip, bool serverSave) {
  Release(itemId, equip, serverSave, true);
}

// Equipping a worn item or removing one not worn returns early, so a bonus is not counted twice
// and no save starts.
void DataManager::Release(int itemId, bool equip, bool serverSave, bool special) {
  auto owned = std::find_if(PlayerInventoryItemClass.begin(), PlayerInventoryItemClass.end(),
                            [&](const auto& item) { return item && item->Id == itemId; });
  if (owned == PlayerInventoryItemClass.end()) return;
  const ServerBaseItemClass& item = **owned;
  auto equipped = std::find_if(PlayerEquipment.begin(), PlayerEquipment.end(),
                               [&](const auto& e) { return e && e->itemId == itemId; });
  if (equip) {
    if (equipped != PlayerEquipment.end()) return;
    auto entry = std::make_shared<EquipmentListClass>();
    entry->Type = item.ItemType;
    entry->itemId = item.Id;
    PlayerEquipment.push_back(std::move(entry));
  } else {
    if (equipped == PlayerEquipment.end()) return;
    PlayerEquipment.erase(equipped);
  }
  // An item without the part that carries its block changes no statistic.
  const ItemStatClass* block = nullptr;
  if (special) {
    if (item.serverSpecialItem) block = item.serverSpecialItem->StatClass.get();
  } else if (item.serverBasicItem) {
    block = item.serverBasicItem->StatClass.get();
  }
  if (block) {
    reflect::ForEachField(*block, [&](std::string_view name, const StatData& bound) {
      // The same MAX_VALUE is added and later subtracted, so a bonus of 10 cancels out on removal.
      // Names that PlayerStat does not know are skipped.
      if (int* stat = PlayerStat->Find(name)) *stat += equip ? bound.MAX_VALUE : -bound.MAX_VALUE;
    });
  }
  if (serverSave && StartEquipmentSave) StartEquipmentSave();
}
