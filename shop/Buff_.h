#pragma once
// The pre-adventure buff screen as far as the buff request and the month call it: a bought buff
// is marked and adds its bonus to the adventure's bonus percentages, and the start button leaves
// for the adventure. The buff buttons come with the real screen.
#include <set>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "server/ScreenListeners.h"

class Buff_ : public pf::Component, public BuffScreenListener {
 public:
  static constexpr std::string_view kPath = "Prefabs/Buff";
  static pf::GameObject& Build(pf::GameObject& parent);

  // The buffs bought for this adventure.
  std::set<std::string, std::less<>> bought;

  void Start() override;
  void PurchaseCompleteBuff(const std::string& name) override;
  // The start button: the adventure begins.
  void BattleStart();
};
