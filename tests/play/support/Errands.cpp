#include "play/support/Errands.h"

#include <array>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "home/BtnManager.h"
#include "items/Illustrated_.h"
#include "items/ItemCollection.h"
#include "platform/Engine.h"
#include "platform/services/ScreenCapture.h"
#include "platform/Ui.h"
#include "shop/ShopPopup.h"
#include "story/Tutorial.h"
#include "town/Cell_P.h"
#include "town/NewOutShopPop.h"
#include "town/Out_.h"
#include "town/Pedding_.h"
#include "play/support/Look.h"

namespace play {

namespace {

// A screen that should move on by itself (a request, a banner) is waited for this long.
constexpr int kWaitFrames = 900;

bool Usable(Player& p, const pf::Ref<pf::Button>& button) {
  return button && button->interactable() && p.Tappable(button->gameObject());
}

bool Shown(const pf::Ref<pf::GameObject>& object) { return object && object->activeInHierarchy(); }

std::string NameOf(const pf::Ref<pf::Button>& button) { return button ? button->gameObject().name : std::string("?"); }

class Errands : public StepModule {
 public:
  std::string_view Name() const override { return "errands"; }

  bool Step(Player& p) override {
    if (p.Scene() != "mainScene" || Player::IsBusy()) return false;
    if (life_ != p.lives) StartLife(p.lives);
    switch (open_) {
      case Open::None:
        return OpenNext(p);
      case Open::Street:
        return Street(p);
      case Open::Peddler:
        return Peddler(p);
      case Open::Album:
        return Album(p);
      case Open::Book:
        return Book(p);
    }
    return false;
  }

 private:
  enum class Open { None, Street, Peddler, Album, Book };
  struct ShopErrand {
    bool bought = false, sold = false;
  };

  void StartLife(int life) {
    life_ = life;
    open_ = Open::None;
    shops_ = {};
    streetDone_ = townWalked_ = peddlerDone_ = albumDone_ = bookDone_ = false;
    selling_ = entered_ = listed_ = leaving_ = false;
  }

  // From the home, with the menu free: the next errand of this life whose screen is there.
  bool OpenNext(Player& p) {
    BtnManager* menu = BtnManager::instance();
    if (!menu || !menu->Menu) return false;
    Tutorial* tutorial = Look::First<Tutorial>(true);
    if (tutorial && tutorial->conversation >= 0 && tutorial->conversation < Tutorial::kSteps) return false;
    pf::GameObject* plan = menu->Menu->Find("MenuBar/일정");
    if (!plan || !p.Tappable(*plan) || Look::First<Out_>() || Look::First<Pedding_>()) return false;
    if (pf::GameObject* planner = Look::Find("Schedule"); planner && planner->activeInHierarchy()) return false;
    // In the first life one errand a month; the new life plays one month, and runs both of its.
    if (p.lives == 1 && monthTried_ == p.monthsPlayed) return false;
    auto open = [&](const char* button, Open screen, const std::string& what) {
      pf::GameObject* entry = menu->Menu->Find(button);
      if (!entry || !p.Tappable(*entry)) return false;
      if (std::string_view(button).starts_with("SubM/") && !p.Reachable(*entry)) {
        // The sub-menu slides out once its arrow is tapped; it is waited for meanwhile.
        if (sliding_ > 0) {
          if (++sliding_ > 120) p.Fail("errand: the sub-menu does not slide out");
          return true;
        }
        pf::GameObject* arrow = menu->Menu->Find("SubARROW");
        if (!arrow || !p.Tappable(*arrow)) return false;
        sliding_ = 1;
        return p.Tap(*arrow, "errand/the sub-menu's arrow");
      }
      sliding_ = 0;
      if (!p.Tap(*entry, "errand/" + what)) return false;
      open_ = screen;
      monthTried_ = p.monthsPlayed;
      waited_ = 0;
      return true;
    };
    if (p.lives == 1) {
      // After the seeded restart, so the months before it play as they always have; the sample
      // player near her illness has no months after it, hers come before.
      if (p.monthsPlayed < 1 || (!p.RestartBehind() && !p.Options().nearIllness)) return false;
      // The peddler comes in her months only: her entry shows then.
      if (!peddlerDone_ && open("MenuBar/행상", Open::Peddler, "the peddler")) return true;
      if (!streetDone_ || !townWalked_) return open("MenuBar/마을", Open::Street, "the outing");
      return false;
    }
    if (!albumDone_) return open("SubM/Album", Open::Album, "the album");
    if (!bookDone_) return open("SubM/Book", Open::Book, "the book");
    return false;
  }

  bool Wait(Player& p, const std::string& what) {
    if (++waited_ > kWaitFrames) p.Fail("errand: " + what + " does not move on");
    return true;
  }
  // Taps the button once it can be pressed; until then the screen is waited for.
  bool Press(Player& p, const pf::Ref<pf::Button>& button, const std::string& what) {
    if (!Usable(p, button)) return Wait(p, what);
    waited_ = 0;
    return p.Tap(button->gameObject(), "errand/" + what);
  }

  // The outing panel: in each street shop one purchase and then one sale, the shop left by its
  // back button; then the town. Where the purse is too short for the cheapest goods, the panel
  // is left and the errand tried again the next month.
  bool Street(Player& p) {
    Out_* out = Look::First<Out_>();
    if (!out) {
      open_ = Open::None;
      leaving_ = entered_ = listed_ = false;
      return false;
    }
    const auto shopIndex = static_cast<std::size_t>(shop_);
    if (NewOutShopPop* pop = Look::First<NewOutShopPop>()) {
      if (!Usable(p, pop->itemBuybtn)) return Wait(p, "the trade dialog");
      return Press(p, pop->itemBuybtn, std::string(selling_ ? "sell" : "buy") + " in " + NameOf(out->Menu_btn[shopIndex]));
    }
    // The trade's banner says the server took it (a failed request shows its dialog instead).
    if (Shown(out->Buy_BG)) shops_[shopIndex].bought = true;
    if (Shown(out->Sale_BG)) shops_[shopIndex].sold = true;
    if (Shown(out->Buy_Sale_BG) || Shown(out->Buy_BG) || Shown(out->Sale_BG)) return Wait(p, "the trade");
    if (leaving_) return Press(p, out->BackBtn, "outing back");
    switch (out->index) {
      case 0:
        if (!streetDone_) return Press(p, out->Outing_Menu[0], "the street");
        townWalked_ = true;
        open_ = Open::None;  // the town's own modules walk it; its home button comes back here
        return Press(p, out->Outing_Menu[1], "the town");
      case 1:
        for (shop_ = 0; shop_ < 3; ++shop_)
          if (!shops_[static_cast<std::size_t>(shop_)].bought || !shops_[static_cast<std::size_t>(shop_)].sold) break;
        if (shop_ == 3) {
          streetDone_ = true;
          p.Record("errand: bought and sold in every street shop");
          return Press(p, out->BackBtn, "street back");
        }
        listed_ = selling_ = entered_ = false;
        attempts_ = 0;
        return Press(p, out->Menu_btn[static_cast<std::size_t>(shop_)], "shop " + NameOf(out->Menu_btn[static_cast<std::size_t>(shop_)]));
      case 2: {
        ShopErrand& shop = shops_[shopIndex];
        if (shop.bought && shop.sold) return Press(p, out->BackBtn, "shop back");
        // A list left without a trade: the shop had nothing for the player.
        if (entered_ && !(selling_ ? shop.sold : shop.bought) && ++attempts_ < 3) {
          entered_ = false;  // a failed request: tried again
          return true;
        }
        if (entered_ && !(selling_ ? shop.sold : shop.bought)) {
          if (selling_) {
            std::string owned;
            if (DataManager* dm = DataManager::instance())
              for (const auto& item : dm->PlayerInventoryItemClass)
                if (item) owned += " " + std::to_string(item->Id) + ":" + item->ItemType + "x" + std::to_string(item->itemCount);
            p.Fail("errand: what was just bought in " + NameOf(out->Menu_btn[shopIndex]) + " does not sell; owned:" + owned);
          }
          leaving_ = true;
          return Press(p, out->BackBtn, "shop back");
        }
        if (selling_ != shop.bought) attempts_ = 0;
        selling_ = shop.bought;
        entered_ = true;
        listed_ = false;
        return Press(p, out->Selection[selling_ ? 1 : 0], selling_ ? "sell" : "buy");
      }
      case 3: {
        ShopErrand& shop = shops_[shopIndex];
        if ((selling_ ? shop.sold : shop.bought) || listed_) return Press(p, out->BackBtn, "list back");
        // The cheapest goods that the shop buys back, or the first thing that sells.
        DataManager* dm = DataManager::instance();
        Cell_P* pick = nullptr;
        int cheapest = 0;
        for (Cell_P* cell : out->Cells()) {
          if (!Usable(p, cell->slotBuyBtn)) continue;
          int price = 0;
          try {
            price = cell->slotGold ? std::stoi(cell->slotGold->text()) : 0;
          } catch (...) {
          }
          if (!selling_ && dm) {
            auto item = dm->serverBaseItemClasses.Find(cell->itemId);
            if (!item || item->ReturnGold <= 0) continue;
          }
          if (!pick || (!selling_ && price < cheapest)) {
            pick = cell;
            cheapest = price;
          }
        }
        listed_ = true;
        if (!pick || (!selling_ && dm && dm->Gold < cheapest)) return Press(p, out->BackBtn, "list back");
        return Press(p, pick->slotBuyBtn, std::string(selling_ ? "sell " : "buy ") + pick->gameObject().name);
      }
      default:
        return Wait(p, "the outing panel");
    }
  }

  // The peddler: one purchase, the cheapest, then closed.
  bool Peddler(Player& p) {
    Pedding_* peddler = Look::First<Pedding_>();
    if (!peddler) {
      open_ = Open::None;
      return false;
    }
    if (ShopPopup* popup = Look::First<ShopPopup>()) {
      pf::GameObject* ok = popup->gameObject().Find("Window/OK");
      if (!ok || !p.Tappable(*ok)) return Wait(p, "the peddler's dialog");
      peddlerDone_ = true;
      return p.Tap(*ok, "errand/peddler OK");
    }
    if (Shown(peddler->Complete_BG)) return Wait(p, "the peddler's purchase");
    waited_ = 0;
    if (!peddlerDone_) {
      std::vector<Cell_P*> open;
      for (const auto& child : peddler->content->children())
        if (auto* cell = child->GetComponent<Cell_P>(); cell && Usable(p, cell->slotBuyBtn)) open.push_back(cell);
      if (!open.empty()) return p.Tap(open.front()->slotBuyBtn->gameObject(), "errand/peddler buy");
      p.Note("the peddler had nothing to sell");
      peddlerDone_ = true;
    }
    open_ = Open::None;
    p.Record("errand: the peddler visited");
    return Usable(p, peddler->BackBtn) && p.Tap(peddler->BackBtn->gameObject(), "errand/peddler back");
  }

  // The album: a second tab looked at, then closed.
  bool Album(Player& p) {
    ItemCollection* album = Look::First<ItemCollection>();
    if (!album || !album->gameObject().activeInHierarchy()) return Wait(p, "the album");
    waited_ = 0;
    if (!albumDone_) {
      albumDone_ = true;
      if (pf::GameObject* tab = album->gameObject().Find("Panel/Tab1"); tab && p.Tappable(*tab))
        return p.Tap(*tab, "errand/album tab");
      return true;
    }
    open_ = Open::None;
    pf::GameObject* close = album->gameObject().Find("Panel/BackBtn");
    return close && p.Tappable(*close) && p.Tap(*close, "errand/album back");
  }

  // The book: the reached ending's picture opened large and its capture shared, then closed.
  bool Book(Player& p) {
    Illustrated_* book = Illustrated_::instance();
    if (!book || !book->gameObject().activeInHierarchy()) return Wait(p, "the book");
    waited_ = 0;
    for (const auto& view : book->illustration) {
      if (!view || !view->gameObject().activeInHierarchy()) continue;
      if (!bookDone_) {
        bookDone_ = true;
        auto* recorder = dynamic_cast<pf::RecordingScreenCapture*>(&pf::Engine::Current().capture());
        const std::size_t before = recorder ? recorder->captures.size() : 0;
        pf::GameObject* share = view->gameObject().Find("Share");
        if (!share || !p.Tap(*share, "errand/share the capture")) p.Fail("errand: the picture's share cannot be pressed");
        if (recorder && recorder->captures.size() != before + 1) p.Fail("errand: sharing did not capture the screen");
        ++p.capturesShared;
        return true;
      }
      pf::GameObject* ok = view->gameObject().Find("OK");
      return ok && p.Tappable(*ok) && p.Tap(*ok, "errand/picture OK");
    }
    if (!bookDone_) {
      for (const auto& cells : {&book->_endingCellList, &book->_travelCellList})
        for (const auto& cell : *cells)
          if (cell && Usable(p, cell->button) && p.Reachable(cell->gameObject())) return p.Tap(cell->gameObject(), "errand/the reached picture");
      p.Fail("errand: the book shows no reached picture after an ending");
    }
    open_ = Open::None;
    return Usable(p, book->BackBtn) && p.Tap(book->BackBtn->gameObject(), "errand/book back");
  }

  int life_ = 0;
  Open open_ = Open::None;
  std::array<ShopErrand, 3> shops_{};
  int shop_ = 0;
  bool selling_ = false, entered_ = false, listed_ = false, leaving_ = false;
  bool streetDone_ = false, townWalked_ = false, peddlerDone_ = false, albumDone_ = false, bookDone_ = false;
  int monthTried_ = -1;
  int waited_ = 0;
  int sliding_ = 0;
  int attempts_ = 0;  // tries of the shop's trade
};

}  // namespace

std::unique_ptr<StepModule> ErrandsModule() { return std::make_unique<Errands>(); }

}  // namespace play
