#include "play/support/RelicsModule.h"

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "home/BtnManager.h"
#include "items/Relics_.h"
#include "platform/Ui.h"
#include "shop/CashShop.h"
#include "shop/Cashshop_PackageCell.h"
#include "shop/Cashshop_RubyCell.h"
#include "shop/Chest.h"
#include "shop/ShopPopup.h"
#include "story/Tutorial.h"
#include "play/support/Look.h"

namespace play {

namespace {

constexpr const char* kPackage = "furniture_set_package";
constexpr int kSetGroup = 1;
constexpr int kReinforced = 510;  // the set's bed: the tutorial gives one copy, the package a spare
constexpr int kStepFrames = 1500;

int Held(const DataManager& dm, int id) {
  for (const auto& item : dm.PlayerInventoryItemClass)
    if (item && item->Id == id) return item->itemCount;
  return 0;
}

bool Shown(const pf::Ref<pf::GameObject>& object) { return object && object->activeInHierarchy(); }

pf::GameObject* MenuEntry(std::string_view path) {
  BtnManager* menu = BtnManager::instance();
  return menu && menu->Menu ? menu->Menu->Find(path) : nullptr;
}

// The relic workshop of a careful first life, once its second month has come: the furniture set
// package bought through the desktop's store (the rubies of a slot, the points of five chests and
// a reinforcement, the ten pieces of the first set); the free chest taken and five chests bought
// for points, their cards turned; the cheapest ruby-priced item bought; then on the relic screen a
// relic slot bought, the ten pieces mounted until the set's banner shows, and the set's bed
// reinforced with its show.
class RelicWorkshopModule : public StepModule {
 public:
  std::string_view Name() const override { return "relic workshop"; }
  bool Step(Player& p) override {
    if (p.Scene() != "mainScene") return false;
    if (plan_.empty()) return Begin(p);
    if (++waits_ > kStepFrames) {
      // An injected fault may take a purchase away: the workshop gives up, as a person would.
      if (!p.Options().faults) p.Fail("the relic workshop's step " + plan_.front() + " cannot be taken");
      if (plan_.front() != "leave") return Drop(p, "its step " + plan_.front() + " could not be taken after a fault");
    }
    DataManager* dm = DataManager::instance();
    if (!dm) return false;
    const std::string step = plan_.front();
    if (step == "leave") return Leave(p);
    if (step == "shop" || step == "relics") {
      if (Player::IsBusy()) return false;
      pf::GameObject* entry = MenuEntry(step == "shop" ? "MenuBar/상점" : "MenuBar/유물");
      if (!entry || !p.Reachable(*entry)) return false;
      return Done(p.Tap(*entry, step == "shop" ? "the menu's Shop (furniture set)" : "the menu's Relics (workshop)"));
    }
    if (step.starts_with("package") || step.starts_with("chest") || step.starts_with("item") || step == "settle" ||
        step == "closeShop")
      return InShop(p, *dm, step);
    return OnRelics(p, *dm, step);
  }

 private:
  bool Begin(Player& p) {
    if (done_ || !p.careful || p.lives != 1 || p.monthsPlayed < 2 || Player::IsBusy()) return false;
    Tutorial* tutorial = Look::First<Tutorial>(true);
    if (tutorial && tutorial->conversation >= 0 && tutorial->conversation < Tutorial::kSteps) return false;
    pf::GameObject* plan = MenuEntry("MenuBar/일정");
    if (!plan || !p.Tappable(*plan)) return false;
    // Once a play: a restart of the game finds the package bought.
    if (DataManager* dm = DataManager::instance())
      for (const auto& bought : dm->_PlayerPurchaseIapData)
        if (bought && bought->packageName == kPackage) done_ = true;
    if (done_) return false;
    done_ = true;
    plan_ = {"shop", "packageTab", "package", "packageOK", "settle", "chestTab", "chest0", "chestOK", "chestOpened",
             "chest1", "chestOK", "chestOpened", "item", "itemOK", "itemSettle", "closeShop", "relics",
             "slot", "slotOpened", "furnitureTab", "mount", "reinforce", "reinforcing", "back"};
    waits_ = 0;
    p.Record("relic workshop: begins");
    return true;
  }

  bool Done(bool tapped) {
    plan_.erase(plan_.begin());
    waits_ = 0;
    return tapped;
  }
  // The rest of the workshop is dropped, with the reason noted; the screen open is closed.
  bool Drop(Player& p, const std::string& why) {
    p.Note("the relic workshop stopped: " + why);
    plan_ = {"leave"};
    waits_ = 0;
    return true;
  }
  bool Leave(Player& p) {
    if (Player::IsBusy()) return true;
    // A purchase popup left open goes with the back key.
    if (Look::First<ShopPopup>()) {
      if (waits_ % 30 == 1) p.Back();
      return true;
    }
    if (CashShop* shop = Look::First<CashShop>(); shop && shop->IsShown())
      return p.Reachable(shop->BackBtn->gameObject()) && p.Tap(shop->BackBtn->gameObject(), "shop/Back (workshop left)");
    if (Relics_* relics = Look::First<Relics_>(); relics && relics->IsShown()) {
      pf::Ref<pf::Button> close = relics->specialItemUpgradeDisplayClass.closeBtn;
      if (Shown(relics->specialItemUpgradeDisplayClass.popupObject))
        return p.Reachable(close->gameObject()) && p.Tap(close->gameObject(), "relics/Close (workshop left)");
      return p.Reachable(relics->backBtn->gameObject()) && p.Tap(relics->backBtn->gameObject(), "relics/Back (workshop left)");
    }
    return Done(false);
  }

  // The purchase popup's OK, once it shows.
  bool TapPopupOK(Player& p, const std::string& what) {
    ShopPopup* popup = Look::First<ShopPopup>();
    pf::GameObject* ok = popup ? popup->gameObject().Find("Window/OK") : nullptr;
    return ok && p.Reachable(*ok) && Done(p.Tap(*ok, what));
  }

  // A roll of the wheel over the first button of a list in view.
  static void RollOver(Player& p, const std::vector<pf::GameObject*>& buttons, float notches) {
    for (pf::GameObject* button : buttons) {
      if (!button || !p.Reachable(*button)) continue;
      const pf::Rect r = pf::ui::EffectiveRect(*button);
      p.world().Wheel({r.x + r.w / 2, r.y + r.h / 2}, notches);
      Look::Forget();
      return;
    }
  }

  bool InShop(Player& p, DataManager& dm, const std::string& step) {
    CashShop* shop = Look::First<CashShop>();
    if (!shop || !shop->gameObject().activeInHierarchy()) return false;
    if (step == "packageTab") {
      pf::GameObject* tab = shop->gameObject().Find("Tabs/Tab1");
      return tab && p.Reachable(*tab) && Done(p.Tap(*tab, "shop/packages (furniture set)"));
    }
    if (step == "package") {
      for (const auto& cell : shop->PackageClass) {
        if (!cell || !cell->IapConfigData || cell->IapConfigData->PACKAGE_NAME != kPackage) continue;
        if (!cell->gameObject().activeInHierarchy()) return Drop(p, "the furniture set package is not offered");
        pf::GameObject& buy = cell->BuyButton->gameObject();
        if (p.Reachable(buy)) return Done(p.Tap(buy, "shop/buy the furniture set package"));
        // Further down the page: rolled into view.
        if (waits_ % 10 == 1) {
          std::vector<pf::GameObject*> buttons;
          for (const auto& other : shop->PackageClass)
            if (other && other->BuyButton) buttons.push_back(&other->BuyButton->gameObject());
          RollOver(p, buttons, waits_ < 200 ? -3.f : 3.f);
        }
        return true;
      }
      return waits_ > 30 ? Drop(p, "the shop has no furniture set package") : false;
    }
    if (step == "packageOK") return TapPopupOK(p, "shop/furniture set package OK");
    if (step == "settle") {
      // Granted by the server's answer to the store's receipt, then the banner plays.
      if (Player::IsBusy() || Shown(shop->Complete_BG) || Look::First<ShopPopup>() || Held(dm, 519) == 0) return true;
      p.Record("shop: the furniture set package granted");
      return Done(true);
    }
    if (step == "chestTab") {
      pf::GameObject* tab = shop->gameObject().Find("Tabs/Tab2");
      return tab && p.Reachable(*tab) && Done(p.Tap(*tab, "shop/relic chests (workshop)"));
    }
    // The first chest when the day's free box is there, then five chests for the package's points.
    if (step == "chest0" || step == "chest1") {
      const std::size_t index = step == "chest0" ? 0 : 1;
      if (shop->_TreasureBoxClasses.size() <= index) return Drop(p, "the shop sells too few chests");
      const auto& box = shop->_TreasureBoxClasses[index];
      if (!p.Reachable(box.BuyButton->gameObject())) return true;
      const std::string price = box.PriceText->text();
      const bool free = price == "FREE";
      if (index == 0 ? !free : !box.RelicClass || dm.Point < box.RelicClass->Point) {
        p.Record("shop: chest " + std::to_string(index) + " not taken (" + price + ")");
        plan_.erase(plan_.begin(), plan_.begin() + 3);  // its popup and its opening too
        waits_ = 0;
        return true;
      }
      chestName_ = free ? "the free chest" : "the point chests";
      return Done(p.Tap(box.BuyButton->gameObject(), "shop/" + chestName_));
    }
    if (step == "chestOK") return TapPopupOK(p, "shop/" + chestName_ + " OK");
    if (step == "chestOpened") {
      // The chest module turns its cards; the opening is over once the chest is put away.
      Chest* chest = shop->chest.Get();
      if (!opening_ && chest && chest->Opening()) {
        opening_ = true;
        p.Record("shop: " + chestName_ + " open");
      }
      // Half-way through the cards, a look at the one turned.
      if (opening_ && chest && chest->num == 3 && !halfway_) {
        halfway_ = true;
        p.Record("shop: " + chestName_ + ", a card turned");
      }
      if (Player::IsBusy() || !opening_ || (chest && chest->Opening())) return waits_ > 600 && !opening_ ? Done(true) : true;
      opening_ = false;
      p.Record("shop: " + chestName_ + ", every card turned");
      return Done(true);
    }
    // Below the chests, the cheapest ruby-priced item, bought once the list is rolled to it.
    if (step == "item") {
      Cashshop_ItemCell* cheapest = nullptr;
      for (const auto& cell : shop->_CashShopItemClasses)
        if (cell && cell->gameObject().activeInHierarchy() &&
            (!cheapest || std::stoi(cell->PriceText->text()) < std::stoi(cheapest->PriceText->text())))
          cheapest = cell.Get();
      if (!cheapest || std::stoi(cheapest->PriceText->text()) > dm.Cash) {
        p.Record("shop: no ruby-priced item affordable");
        plan_.erase(plan_.begin(), plan_.begin() + 3);
        waits_ = 0;
        return true;
      }
      pf::GameObject& buy = cheapest->BuyButton->gameObject();
      rubiesBefore_ = dm.Cash;
      if (p.Reachable(buy)) return Done(p.Tap(buy, "shop/buy the ruby-priced " + cheapest->ItemTitleText->text()));
      if (waits_ % 10 == 1) {
        std::vector<pf::GameObject*> buttons;
        for (const auto& box : shop->_TreasureBoxClasses) buttons.push_back(&box.BuyButton->gameObject());
        for (const auto& cell : shop->_CashShopItemClasses) buttons.push_back(&cell->BuyButton->gameObject());
        RollOver(p, buttons, waits_ < 200 ? -3.f : 3.f);
      }
      return true;
    }
    if (step == "itemOK") return TapPopupOK(p, "shop/the ruby-priced item OK");
    if (step == "itemSettle") {
      if (Player::IsBusy() || Look::First<ShopPopup>() || dm.Cash >= rubiesBefore_) return true;
      p.Record("shop: the ruby-priced item bought");
      return Done(true);
    }
    // closeShop
    return p.Reachable(shop->BackBtn->gameObject()) && Done(p.Tap(shop->BackBtn->gameObject(), "shop/Back (furniture set)"));
  }

  bool OnRelics(Player& p, DataManager& dm, const std::string& step) {
    Relics_* relics = Look::First<Relics_>();
    // The screen is the workshop's while it runs: nothing else closes it.
    if (!relics || !relics->IsShown() || Player::IsBusy()) return relics && relics->IsShown();
    auto& detail = relics->specialItemUpgradeDisplayClass;
    if (step == "slot") {
      slotsBefore_ = dm.Slot;
      for (const auto& slot : relics->EquipmentSlotClasses) {
        if (slot.isOpen) continue;
        if (dm.Cash < Relics_::SlotPrice(dm.Slot + 1)) return Drop(p, "too few rubies for a relic slot");
        // The price is asked; the dialog's OK (the dialog module's) buys it.
        return Done(p.Tap(*slot.equipmentSlotObject, "relics/a closed slot"));
      }
      return Drop(p, "every relic slot is open");
    }
    if (step == "slotOpened") {
      if (dm.Slot <= slotsBefore_) return true;
      p.Record("relics: a relic slot bought, " + std::to_string(dm.Slot) + " open");
      return Done(true);
    }
    if (step == "furnitureTab") {
      pf::GameObject* tab = relics->gameObject().Find("Panel/MenuBtn/Furniture");
      return tab && p.Reachable(*tab) && Done(p.Tap(*tab, "relics/Furniture"));
    }
    if (step == "mount") {
      if (Shown(detail.popupObject)) {
        pf::GameObject& mount = detail.EquipmentBtn->gameObject();
        return p.Reachable(mount) && p.Tap(mount, "relics/mount the piece");
      }
      if (dm.Furniture1) {
        p.Record("relics: the first furniture set complete, its banner: " + relics->SetText->text());
        return Done(true);
      }
      return TapCell(p, dm, *relics, [&](const Cell_Relics& cell) {
        return !cell.IsEquipmentGameObject->activeSelf() && GroupOf(dm, cell.itemId) == kSetGroup;
      }) || Drop(p, "no piece of the first set left to mount, and the set is not complete");
    }
    if (step == "reinforce") {
      if (!Shown(detail.popupObject))
        return TapCell(p, dm, *relics, [](const Cell_Relics& cell) { return cell.itemId == kReinforced; }) ||
               Drop(p, "the set's bed is not listed");
      pf::Button* strengthen = detail.StrengthenBtn->GetComponent<pf::Button>();
      if (!strengthen || !strengthen->interactable())
        return Drop(p, "the bed cannot be reinforced (" + detail.requireUpgradeText->text() + ")");
      levelBefore_ = Level(dm, kReinforced);
      // The confirmation's OK (the dialog module's) sends it: the points suffice.
      return Done(p.Tap(strengthen->gameObject(), "relics/reinforce the bed"));
    }
    if (step == "reinforcing") {
      if (Shown(relics->upgradeObject)) {
        if (!showSeen_) p.Record("relics: the bed reinforced, its show");
        // After the show's first part, its new effect text.
        if (++showFrames_ == 150) p.Record("relics: the reinforcement show's new effect");
        showSeen_ = true;
        return true;
      }
      if (!showSeen_) return true;
      if (Level(dm, kReinforced) != levelBefore_ + 1) p.Fail("the reinforced bed did not rise a level");
      if (!dm.Furniture1) p.Fail("the reinforced set piece was not mounted again: the set is broken");
      p.Record("relics: the reinforced bed is mounted again, the set whole");
      return Done(true);
    }
    // back
    return p.Reachable(relics->backBtn->gameObject()) && Done(p.Tap(relics->backBtn->gameObject(), "relics/Back (workshop)"));
  }

  // Taps the first shown cell of the furniture tab that `wanted` picks, rolling the list when it is
  // out of view; false when there is none.
  template <class Wanted>
  bool TapCell(Player& p, DataManager&, Relics_& relics, Wanted wanted) {
    for (const auto& cell : relics.InventoryTabs[1].tabGameObjectList) {
      if (!cell || !cell->gameObject().activeInHierarchy() || !wanted(*cell)) continue;
      if (p.Reachable(cell->gameObject())) return p.Tap(cell->gameObject(), "relics/the piece " + cell->TitleText->text());
      if (waits_ % 10 == 1) {
        std::vector<pf::GameObject*> buttons;
        for (const auto& other : relics.InventoryTabs[1].tabGameObjectList)
          if (other) buttons.push_back(&other->gameObject());
        RollOver(p, buttons, waits_ < 300 ? -3.f : 3.f);
      }
      return true;
    }
    return false;
  }
  static int GroupOf(const DataManager& dm, int id) {
    auto special = dm.serverSpecialItems.Find(id);
    return special ? special->Group : 0;
  }
  static int Level(const DataManager& dm, int id) {
    for (const auto& item : dm.PlayerInventoryItemClass)
      if (item && item->Id == id && item->serverSpecialItem) return item->serverSpecialItem->nowUpgradeLevel;
    return -1;
  }

  std::vector<std::string> plan_;
  int waits_ = 0;
  bool done_ = false;
  bool showSeen_ = false;
  bool opening_ = false;
  bool halfway_ = false;
  std::string chestName_;
  int showFrames_ = 0;
  int slotsBefore_ = 0;
  int rubiesBefore_ = 0;
  int levelBefore_ = 0;
};

}  // namespace

std::unique_ptr<StepModule> MakeRelicWorkshopModule() { return std::make_unique<RelicWorkshopModule>(); }

}  // namespace play
