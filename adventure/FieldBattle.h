#pragma once
// The field as the battle sees it, on the adventure scene's manager: the encounter gates read
// the field's flags, a fight hides the field's controls and the night, and its end gives them
// back, a defeat leaves the field, and the damage digits and the reward popup are the field's.
#include <array>
#include <functional>
#include <string_view>

#include "adventure/BattleField.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class ActionManager;
class BattleManager;
class BattleFontCurveTextAnimation;
class BattleRewardPopupScript;
namespace pf {
class Button;
}

class FieldBattle : public pf::Component, public BattleField {
 public:
  // Builds the battle screen over the field and ties it to `field`'s scene objects.
  static FieldBattle& Build(pf::GameObject& canvas, ActionManager& field);

  pf::Ref<ActionManager> am;
  pf::Ref<BattleManager> battle;
  pf::Ref<pf::Button> ComebackHomeObject;  // the field menu's button: the way home is in it
  pf::Ref<BattleRewardPopupScript> battleRewardPopupScript;
  pf::Ref<BattleFontCurveTextAnimation> playerDigits, monsterDigits;

  // The field events as the battle reaches them. The field events' player fills these; while
  // they are empty the zones offer no event and a follow-up event does not play.
  std::function<const EventClass*(const EventClass& candidate, bool isCampAction)> campEventCheck;
  std::function<void(const EventClass& event)> eventSetting;
  std::function<void(const EventClass& event, int conversation, std::function<void()> afterEventAction)> eventStart;

  // ---- BattleField ----
  bool IsWalking() const override;
  bool IsPlayEvent() const override;
  void SetPlayEvent(bool on) override;
  bool IsShowPopup() const override;
  void SetShowPopup(bool on) override;
  bool InCampEventZone() const override;
  int HideValue() const override;
  pf::Vec3 PlayerPosition() const override;
  void ShowNightOverlay(bool shown) override;
  void HideFieldDialog() override;
  void SetFieldControls(bool on) override;
  void ShowTopPanel() override;
  void ShowBuffIcon(int slot, std::string_view sprite) override;
  void StartWeather() override;
  void GotoMainScene() override;
  const EventClass* CampEventCheck(const EventClass& candidate, bool isCampAction) override;
  void EventSetting(const EventClass& event) override;
  void EventStart(const EventClass& event, int conversation, std::function<void()> afterEventAction) override;
};
