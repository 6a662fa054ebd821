#include "shop/Buff_.h"

#include "core/DataManager.h"
#include "shop/ShopScreenSlot.h"

void Buff_::Start() { PutIntoSlot(&ScreenListeners::buffScreen, *this); }

void Buff_::PurchaseCompleteBuff(const std::string& name) {
  bought.insert(name);
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // "Bomb" and "Elixir" add nothing here: their items came with the reply's inventory.
  if (name == "HP_MP") {
    dm->_BonusMaxHPPercent += 50;
    dm->_BonusMaxMPPercent += 50;
  } else if (name == "SpeedUp") {
    dm->_BonusSpeedPercent += 100;
  } else if (name == "Damage") {
    dm->_BonusAtkPercent += 20;
    dm->_BonusMagicAtkPercent += 20;
  } else if (name == "Hide") {
    dm->_BonusHiddingPercent += 50;
  }
}
