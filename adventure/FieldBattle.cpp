/*
 * Lets the battle read and steer the adventure field through one link component, and holds the
 * field's own steps for starting an event battle and for the speed and hide buffs. Build puts the
 * link on the battle manager's object and sets the pointers in both directions, so it has to run
 * before the field can start a fight. The link keeps no copy of the field's flags: reads and
 * writes go straight to the field's manager, and without one the gates answer false or zero.
 */
#include "adventure/FieldBattle.h"

#include <string>

#include "adventure/ActionManager.h"
#include "adventure/BattleFontCurveTextAnimation.h"
#include "adventure/BattleManager.h"
#include "adventure/BattleRewardPopupScript.h"
#include "adventure/CustomizingBtn.h"
#include "adventure/PlayerControllerScript.h"
#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/Logger.h"
#include "core/ScreenKit.h"
#include "platform/Log.h"
#include "platform/Tween.h"

// The link and the battle manager share one game object, and the two callbacks below keep a bare
// pointer to the link. They look up the digit rows and the popup at each call, so those may be
// assigned after Build.
FieldBattle& FieldBattle::Build(pf::GameObject& canvas, ActionManager& field) {
  BattleManager& bm = BattleManager::Build(canvas);
  auto& link = bm.gameObject().AddComponent<FieldBattle>();
  link.am = &field;
  link.battle = &bm;
  field.battle = &bm;
  field.battleField = &link;
  bm.field = &link;
  bm.Battle_Atlas = field.Battle_Atlas;
  FieldBattle* self = &link;
  bm.showDigits = [self](bool player, int amount) {
    BattleFontCurveTextAnimation* row = (player ? self->playerDigits : self->monsterDigits).Get();
    if (row) row->StartDamageAnimation(std::to_string(amount));
  };
  bm.showRewards = [self](const std::vector<battle::Drop>& drops, int gold, std::function<void()> onOk) {
    BattleRewardPopupScript* popup = self->battleRewardPopupScript.Get();
    // Without a popup the OK callback runs at once, because what has to follow the rewards hangs
    // on it.
    if (!popup) {
      if (onOk) onOk();
      return;
    }
    popup->SetPopup(Localized("65298"), std::string(), Localized("30114"), drops, gold, std::move(onOk), std::string(),
                    nullptr, false, true);
  };
  return link;
}

// ---- the gates ----------------------------------------------------------------------------------

bool FieldBattle::IsWalking() const { return am && am->_isWork; }
bool FieldBattle::IsPlayEvent() const { return am && am->_isPlayEvent; }
void FieldBattle::SetPlayEvent(bool on) {
  if (am) am->_isPlayEvent = on;
}
bool FieldBattle::IsShowPopup() const { return am && am->_isShowPopup; }
void FieldBattle::SetShowPopup(bool on) {
  if (am) am->_isShowPopup = on;
}
bool FieldBattle::InCampEventZone() const { return am && am->_possibleCampEventStatus; }
int FieldBattle::HideValue() const { return am ? am->_playerHideAddValue : 0; }

// Without a player the position reads as the origin.
pf::Vec3 FieldBattle::PlayerPosition() const {
  if (!am || !am->player) return {};
  return am->player->transform().localPosition;
}

// ---- around a fight -----------------------------------------------------------------------------

void FieldBattle::ShowNightOverlay(bool shown) {
  if (am && am->mapBackgroundImage) am->mapBackgroundImage->gameObject().SetActive(shown);
}

void FieldBattle::HideFieldDialog() {
  if (am && am->commonPopup) am->commonPopup->gameObject().SetActive(false);
}

// Each control is tested on its own, so a missing one does not keep the others from changing. The
// home button merely stops taking presses, while the camp and item buttons are deactivated.
void FieldBattle::SetFieldControls(bool on) {
  if (!am) return;
  if (CustomizingBtn* buttons = am->customizingBtn.Get()) {
    if (buttons->CampGameObject) buttons->CampGameObject->SetActive(on);
    if (buttons->ItemBtnGameObject) buttons->ItemBtnGameObject->SetActive(on);
  }
  if (ComebackHomeObject) ComebackHomeObject->SetInteractable(on);
  am->JoyStickControlActive(on);
}

void FieldBattle::ShowTopPanel() {
  if (!am) return;
  am->_isHideTopPanel = false;
  if (pf::GameObject* panel = am->BattleMapTopPanel.Get()) {
    // A slide still running on the panel would compete with the new one for its position.
    pf::tween::KillAll(panel->transform());
    pf::tween::MoveLocal(panel->transform(), pf::Vec3{0, 0, 0}, 1).SetEase(pf::Ease::OutQuad);
  }
}

// Slots count from 0, and a number outside the field's list is ignored. Without an icon atlas the
// slot is still shown, with the picture it already had.
void FieldBattle::ShowBuffIcon(int slot, std::string_view sprite) {
  if (!am || slot < 0 || slot >= static_cast<int>(am->Slot.size())) return;
  pf::Image* icon = am->Slot[static_cast<std::size_t>(slot)].Get();
  if (!icon) return;
  if (am->Icon_Atlas) icon->sprite = am->Icon_Atlas->GetSprite(sprite);
  icon->gameObject().SetActive(true);
}

void FieldBattle::StartWeather() {
  if (am) am->StartCoroutine(am->mapWeatherChange(), pf::StopWhen::Destroyed);
}

void FieldBattle::GotoMainScene() {
  if (am) am->GotoMainScene();
}

// ---- the field events ---------------------------------------------------------------------------

const EventClass* FieldBattle::CampEventCheck(const EventClass& candidate, bool isCampAction) {
  return campEventCheck ? campEventCheck(candidate, isCampAction) : nullptr;
}

void FieldBattle::EventSetting(const EventClass& event) {
  if (eventSetting) eventSetting(event);
}

void FieldBattle::EventStart(const EventClass& event, int conversation, std::function<void()> afterEventAction) {
  if (eventStart) {
    eventStart(event, conversation, std::move(afterEventAction));
    return;
  }
  // No field events here: what the event would lead to happens at once, so a lost event battle
  // still leaves the field.
  pf::debuglog::Write(pf::LogLevel::Warning, "field event " + std::to_string(event.Id) + " not played");
  // The play flag and the reward event are cleared before the callback, so that what the callback
  // sets is not wiped afterwards.
  SetPlayEvent(false);
  if (battle) battle->rewardBattleEventId.reset();
  if (afterEventAction) afterEventAction();
}

// ---- the field's side of the battle -------------------------------------------------------------

bool ActionManager::StartEventBattle(const EventClass& event, std::string_view npcImage) {
  // Each refusal is logged here and through Logger, and returns false with the play flag
  // untouched.
  auto fail = [&](const std::string& why) {
    pf::debuglog::Write(pf::LogLevel::Error, why);
    Logger::ServerLogger(why);
    return false;
  };
  if (!battle) return fail("event " + std::to_string(event.Id) + ": no battle on the field");
  DataManager* dm = DataManager::instance();
  if (!dm) return fail("event " + std::to_string(event.Id) + ": no game state");
  // The first monster whose picture matches is the one fought.
  for (const auto& monster : dm->monsterClass) {
    if (!monster || monster->NpcImage != npcImage) continue;
    _isPlayEvent = true;
    battle->REWARD_MONSTER_SETTING(event, *monster);
    return true;
  }
  return fail("event " + std::to_string(event.Id) + ": no monster pictured " + std::string(npcImage));
}

// Works from the original speed, not the current one, so repeated calls do not compound: 200 with
// 15 percent gives 200 + 200 * 0.15 = 230 each time. Zero percent, or no game state, puts the
// original speed back.
void ActionManager::useSpeedBuff() {
  DataManager* dm = DataManager::instance();
  const int p = dm ? dm->_BonusSpeedPercent : 0;
  const float o = _playerOriginSpeed;
  float speed = o;
  if (p != 0) {
    if (battleField) battleField->ShowBuffIcon(0, "Speed_Up");
    speed = o + o * (static_cast<float>(p) * 0.01f);
  }
  if (player) player->MoveSpeed = speed;
}

// Zero percent resets the hide value. Any other percent is added to what is there, so 10 on top of
// 5 gives 15, and HideValue reports that sum.
void ActionManager::useHideBuffItem() {
  DataManager* dm = DataManager::instance();
  const int p = dm ? dm->_BonusHiddingPercent : 0;
  if (p == 0) {
    _playerHideAddValue = 0;
    return;
  }
  if (battleField) battleField->ShowBuffIcon(5, "Hide");
  _playerHideAddValue += p;
}
