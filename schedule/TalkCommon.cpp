/*
 * Supplies the shared steps of a visit and a talk: text typed out by a coroutine, statistic
 * changes drawn and applied, and the rows that show them. DrawStatChanges alters the player's
 * record at once and returns the drawn values, which MakeResultRows only displays, so a second
 * draw would change the statistics again.
 */
#include "schedule/TalkCommon.h"

#include <memory>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SoundManager.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "schedule/ScheduleResult_Cell.h"
#include "schedule/StatChange.h"

// Year 3 and month 7 give "3-7"; the month gets no leading zero, and marks are compared as whole
// strings.
std::string MonthMark(int year, int month) { return std::to_string(year) + "-" + std::to_string(month); }

pf::Routine TypeWriter(pf::Ref<pf::Text> target, std::string text, double step, std::function<void()> done) {
  const std::size_t units = pf::ui::Utf16Length(text);
  for (std::size_t i = 1; i <= units; ++i) {
    // The text may be destroyed during a wait; typing then ends without calling `done`. An empty
    // text skips the loop and calls it at once.
    if (!target) co_return;
    target->SetText(pf::ui::Utf16Prefix(text, i));
    if (auto* sound = SoundManager::instance()) sound->SetTextSource();
    co_await pf::WaitForSecondsRealtime(step);
  }
  if (done) done();
}

void MaybeShowInterstitialAfterTalk() {
  DataManager* dm = DataManager::instance();
  if (!dm || dm->IAPCheck) return;
  const int r = pf::Engine::Current().random().RangeInclusive(0, 99);
  if (r <= dm->adMobShowingPercent) pf::Engine::Current().ads().ShowInterstitial();
}

namespace {
template <class Row>
const Row& Deref(const Row& row) {
  return row;
}
template <class Row>
const Row& Deref(const std::shared_ptr<Row>& row) {
  return *row;
}
}  // namespace

template <class Row>
std::vector<std::pair<std::string, int>> DrawStatChanges(const std::vector<Row>& rows) {
  std::vector<std::pair<std::string, int>> changes;
  DataManager* dm = DataManager::instance();
  if (!dm || !dm->PlayerStat) return changes;
  for (const auto& entry : rows) {
    // Only pointer rows have get(), so rows held by value compile without the null test.
    if constexpr (requires { entry.get(); }) {
      if (!entry) continue;
    }
    const auto& row = Deref(entry);
    if (row.MIN_VALUE == 0 && row.MAX_VALUE == 0) continue;
    if (auto drawn = ApplyStatChange(*dm->PlayerStat, row.STAT_NAME, row.MIN_VALUE, row.MAX_VALUE, dm->MaxAbilityCount,
                                     pf::Engine::Current().random())) {
      changes.emplace_back(row.STAT_NAME, *drawn);
    }
  }
  return changes;
}

// The template's body is in this file, so each row type used elsewhere needs an instantiation
// here.
template std::vector<std::pair<std::string, int>> DrawStatChanges(const std::vector<DataManager::TalkStatData>&);
template std::vector<std::pair<std::string, int>> DrawStatChanges(
    const std::vector<std::shared_ptr<DataManager::SocialStatData>>&);

void MakeResultRows(pf::GameObject& parent, const std::vector<std::pair<std::string, int>>& changes,
                    std::vector<pf::Ref<pf::GameObject>>& made) {
  for (auto& row : made)
    if (row) row->Destroy();
  made.clear();
  for (const auto& [key, drawn] : changes) {
    const std::string title = ExtensionMethods::GetLocalizingText(key).value_or(key);
    auto* row = pf::Engine::Current().resources().Instantiate<ScheduleResult_Cell>(ScheduleResult_Cell::kPath, parent, title);
    // A row that cannot be made leaves no gap, as the height follows `made.size()`: 250, then 150,
    // then 50.
    if (!row) continue;
    // Stacked from the top of the parent, one under the other.
    row->transform().SetAnchoredPosition({0, 250.0f - static_cast<float>(made.size()) * 100.0f});
    made.emplace_back(&row->gameObject());
    row->SetValue(key, title, drawn, 3.0f, ScheduleResult_Cell::_statEnum::Normal);
  }
}
