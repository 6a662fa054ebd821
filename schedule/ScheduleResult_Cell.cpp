/*
 * Builds and fills a row that shows how one statistic changes. Build creates the nodes and stores
 * references to them in the component; SetValue then writes the texts and animates the gauge from
 * the current value's place by the change.
 */
#include "schedule/ScheduleResult_Cell.h"

#include <algorithm>
#include <string>

#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "platform/Tween.h"

namespace {

constexpr pf::Color kRow{0.16f, 0.18f, 0.24f, 0.9f};
constexpr pf::Color kGaugeBack{0.08f, 0.08f, 0.1f, 1};
constexpr pf::Color kGauge{0.95f, 0.75f, 0.25f, 1};
using window_look::kLight;

// Returns null without the manager or its atlas; SetValue then falls back on colours.
pf::SpriteRef ActivitySprite(std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  return sprites && sprites->Activity_Atlas ? sprites->Activity_Atlas->GetSprite(name) : nullptr;
}

}  // namespace

pf::GameObject& ScheduleResult_Cell::Build(pf::GameObject& parent) {
  pf::GameObject& cell = ui::Node(parent, "ScheduleResult_Cell", ui::At({0, 0}, {520, 90}));
  ui::AddImage(cell, ui::ImageLook{kRow, {}, false});
  auto& row = cell.AddComponent<ScheduleResult_Cell>();
  // The parent's layout moves the row's pivot; the face fills the row and keeps its centre.
  pf::GameObject& root = ui::Node(cell, "Face", ui::Fill());
  row.STAT_TITLE_TEXT = &ui::Label(root, "STAT_TITLE_TEXT", ui::At({-175, 18}, {160, 44}),
                                   {28, kLight, true, pf::TextAnchor::MiddleLeft});
  ui::Image(root, "GaugeBack", ui::At({40, 18}, {250, 26}), ui::ImageLook{kGaugeBack, {}, false});
  pf::Image& gauge = ui::Image(root, "STAT_IMAGE", ui::At({40, 18}, {250, 26}), ui::ImageLook{kGauge, {}, false});
  // The fill amount that SetValue animates shows only on an image of the Filled type.
  gauge.type = pf::Image::Type::Filled;
  gauge.fillAmount = 0;
  row.STAT_IMAGE = &gauge;
  row.STAT_VALUE =
      &ui::Label(root, "STAT_VALUE", ui::At({40, -22}, {250, 40}), {26, kLight, false, pf::TextAnchor::MiddleCenter});
  row.UPGRADE_STAT_VALUE = &ui::Label(root, "UPGRADE_STAT_VALUE", ui::At({210, 0}, {90, 60}),
                                      {30, kLight, true, pf::TextAnchor::MiddleRight});
  return cell;
}

int ScheduleResult_Cell::GaugeBase(int v, int maxAbilityCount) {
  // A four-digit value under a ceiling of 100 cannot be placed in a hundred: it stays whole (and
  // the image caps the fill).
  if (v >= 1000 && v <= 9999 && maxAbilityCount == 100) return v;
  // The gauge shows the place within the current hundred: 73 stays 73, 250 becomes 50 and 300
  // becomes 0.
  return v >= 100 ? v % 100 : v;
}

// Takes the statistic's value as it stands now, so a caller that changes the statistic first also
// moves the gauge's start. An unknown key or missing player data counts as 0.
void ScheduleResult_Cell::SetValue(std::string_view key, std::string statTitleText, int upgradeStatValue, float time,
                                   _statEnum statEnum) {
  if (STAT_TITLE_TEXT) STAT_TITLE_TEXT->SetText(std::move(statTitleText));
  if (UPGRADE_STAT_VALUE) {
    // Green marks a bonus whatever the sign of the change; other changes are white.
    UPGRADE_STAT_VALUE->color = statEnum == _statEnum::Bonus ? pf::Color{0, 1, 0, 1} : pf::Color{1, 1, 1, 1};
    // A plus sign is added for zero and above, so no change reads "+0"; negative numbers bring
    // their own minus.
    UPGRADE_STAT_VALUE->SetText(upgradeStatValue >= 0 ? "+" + std::to_string(upgradeStatValue)
                                                      : std::to_string(upgradeStatValue));
  }
  DataManager* dm = DataManager::instance();
  const int* stat = dm && dm->PlayerStat ? dm->PlayerStat->Find(key) : nullptr;
  const int v = stat ? *stat : 0;
  if (STAT_VALUE) STAT_VALUE->SetText(std::to_string(v));
  if (!STAT_IMAGE) return;
  const int g = GaugeBase(v, dm ? dm->MaxAbilityCount : 0);
  STAT_IMAGE->sprite = ActivitySprite(upgradeStatValue >= 0 ? "CommonUI_Versus_Gauge" : "CommonUI_Versus_Gauge_down");
  // Without the atlas (desktop sample data) the colour tells a fall from a rise.
  if (!STAT_IMAGE->sprite) STAT_IMAGE->color = upgradeStatValue >= 0 ? kGauge : pf::Color{0.85f, 0.3f, 0.3f, 1};
  // A row may be filled again while its gauge still moves; the old tween has to end first or it
  // would overwrite the new start.
  pf::tween::KillAll(STAT_IMAGE->gameObject());
  STAT_IMAGE->fillAmount = std::clamp(static_cast<float>(g) / 100.0f, 0.0f, 1.0f);
  // With a value of 250 and a change of +30 the gauge runs from 0.5 to 0.8. With +70 the target of
  // 1.2 is clamped to 1, so the gauge stops full and does not wrap into the next hundred; a fall
  // stops at empty in the same way.
  const float to = static_cast<float>(g + upgradeStatValue) / 100.0f;
  pf::tween::Fill(*STAT_IMAGE, std::clamp(to, 0.0f, 1.0f), time);
}
