#pragma once
// The field as the battle sees it: the flags that gate an encounter, the sister's position,
// the field's controls around a fight, the buff icons, the way home and the field events. The
// adventure scene's manager fills it; a test fills it with a fake.
#include <functional>
#include <string_view>

#include "core/records/SharedRecords.h"
#include "platform/Math.h"

class BattleField {
 public:
  virtual ~BattleField() = default;

  // ---- the encounter's gates ----
  virtual bool IsWalking() const = 0;              // _isWork
  virtual bool IsPlayEvent() const = 0;            // _isPlayEvent
  virtual void SetPlayEvent(bool on) = 0;
  virtual bool IsShowPopup() const = 0;            // _isShowPopup
  virtual void SetShowPopup(bool on) = 0;
  virtual bool InCampEventZone() const = 0;        // _possibleCampEventStatus
  virtual int HideValue() const = 0;               // _playerHideAddValue
  virtual pf::Vec3 PlayerPosition() const = 0;

  // ---- around a fight ----
  // The night overlay over the field (hidden while a fight is shown).
  virtual void ShowNightOverlay(bool shown) = 0;
  // The field's own common dialog (the teleporter's), hidden when a monster appears.
  virtual void HideFieldDialog() = 0;
  // The camp and tool buttons, the return-home button, the minimap and the stick; the map
  // canvas's overlay mode with them.
  virtual void SetFieldControls(bool on) = 0;
  // The field's top panel back in place when a monster appears.
  virtual void ShowTopPanel() = 0;
  // Buff icon `slot` (0 speed ... 5 hiding) shows the sprite.
  virtual void ShowBuffIcon(int slot, std::string_view sprite) = 0;
  virtual void StartWeather() = 0;
  virtual void GotoMainScene() = 0;

  // ---- the field events ----
  // The event that may play now for the candidate, or none (nullptr also for the marker 999999).
  virtual const EventClass* CampEventCheck(const EventClass& candidate, bool isCampAction) = 0;
  virtual void EventSetting(const EventClass& event) = 0;
  virtual void EventStart(const EventClass& event, int conversation, std::function<void()> afterEventAction) = 0;
};
