#pragma once
// The pre-adventure buff screen as far as the buff request calls it: a bought buff is marked and
// adds its bonus to the adventure's bonus percentages. Its buttons come with the screen itself.
#include <set>
#include <string>

#include "platform/GameObject.h"
#include "server/ScreenListeners.h"

class Buff_ : public pf::Component, public BuffScreenListener {
 public:
  // The buffs bought for this adventure.
  std::set<std::string, std::less<>> bought;

  void Start() override;
  void PurchaseCompleteBuff(const std::string& name) override;
};
