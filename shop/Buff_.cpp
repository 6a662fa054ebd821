#include "shop/Buff_.h"

#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "items/HomeLinks.h"
#include "shop/ShopScreenSlot.h"

pf::GameObject& Buff_::Build(pf::GameObject& parent) {
  using window_look::kDim;
  constexpr pf::Color kPanel{0.97f, 0.94f, 0.88f, 1};
  constexpr pf::Color kInk{0.15f, 0.12f, 0.10f, 1};
  constexpr pf::Color kStart{0.30f, 0.55f, 0.35f, 1};
  pf::GameObject& root = ui::Node(parent, "Buff", ui::Fill());
  ui::AddImage(root, kDim);
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {900, 900}), kPanel).gameObject();
  ui::Label(panel, "Title", ui::At({0, 340}, {800, 100}), {48, kInk, true}, "Adventure");
  auto& buff = root.AddComponent<Buff_>();
  ui::ButtonNode start =
      ui::Button(panel, "Start", ui::At({0, -320}, {420, 130}), kStart, {44, {1, 1, 1, 1}, true}, "Start");
  ui::OnClick(start.button, &buff, &Buff_::BattleStart);
  return root;
}

void Buff_::BattleStart() {
  if (MonthLink* main = MonthLink::Find()) main->Battle();
}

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
