/*
 * Runs the outing panel: a menu, a street of shops, a shop's front, and the list of goods to buy
 * or sell. The field index holds the current level, 0 to 3; the forward methods raise it and
 * Backnum undoes one level at a time. GoOut binds the two choice buttons to a shop key, and that
 * key picks the goods rows or the buy-back group. Pressing a row opens a NewOutShopPop, whose
 * callback raises a backdrop for the time of the trade. The server client reports back through
 * Buy_Complete and Sale_Complete, which drop the backdrop, show a banner and correct the row.
 */
#include "town/Out_.h"

#include <algorithm>

#include "core/CommonPopupScript.h"
#include "core/CorePopups.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/LoadingScript.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/ShopKit.h"
#include "town/Cell_P.h"
#include "town/GoOutManager.h"
#include "town/NewOutShopPop.h"
#include "town/StreetStock.h"

namespace {

using namespace window_look;
constexpr pf::Color kStreet{0.78f, 0.86f, 0.80f, 1};
constexpr pf::Color kShopButton{0.55f, 0.40f, 0.25f, 1};
constexpr pf::Color kSpecialButton{0.60f, 0.30f, 0.45f, 1};
constexpr pf::Color kNpcBack{0.85f, 0.80f, 0.72f, 1};
constexpr pf::Color kBanner{0.95f, 0.70f, 0.25f, 1};

// These strings are keys as well as node names. They are matched against ShopType in the goods
// table, NameKorean in BuyBackTable and the cases in ShopTitleId, so a change to one must be made
// in all of them.
constexpr std::array<std::string_view, 3> kShops = {"Weaponry", "Variety_Shop", "Restaurant"};
// The position in this array is the tab number that SpecialTab returns, so reordering it changes
// which cash shop tab each button opens.
constexpr std::array<std::string_view, 3> kSpecials = {"Premium_Shop", "Item_Shop", "GaCha_Shop"};
constexpr float kCellStep = 215;

void PopupSound() {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
}

// The atlas is named by a pointer to a SpriteManager member, so one function serves backgrounds
// and shopkeepers alike. A missing manager or atlas gives an empty sprite.
pf::SpriteRef AtlasSprite(std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas, std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  if (!sprites || !(sprites->*atlas)) return {};
  return (sprites->*atlas)->GetSprite(name);
}

// Shows a message with a single ok button. The action may be null when there is nothing to do
// afterwards, and it is dropped if the dialog can't be shown.
void ShowNotice(const char* textId, std::function<void()> ok) {
  if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true))
    dialog->SetPopup(Localized("167"), Localized(textId), Localized("30114"), std::move(ok), std::nullopt, nullptr,
                     true, true);
}

// Makes one hidden banner and hands its parts back through the three references. The banner is a
// child of its backdrop, so switching the backdrop on or off covers both. It starts at
// kBannerRestX, the resting place that shop_kit defines.
pf::GameObject& Banner(pf::GameObject& root, const char* name, pf::Ref<pf::GameObject>& backdrop,
                       pf::Ref<pf::GameObject>& banner, pf::Ref<pf::Text>& label) {
  pf::GameObject& bg = ui::Image(root, std::string(name) + "_BG", ui::Fill(), pf::Color{0, 0, 0, 0.3f}).gameObject();
  backdrop = &bg;
  banner = &ui::Image(bg, std::string(name) + "obj", ui::At({shop_kit::kBannerRestX, 0}, {900, 200}), kBanner)
                .gameObject();
  label = &ui::Label(*banner, "Text", ui::Fill(), {48, kLight, true});
  bg.SetActive(false);
  return bg;
}

}  // namespace

// Tells which item types each shop buys from the player. The item lists here stay empty:
// MyInventory copies the table and fills the copy.
const std::vector<Out_::Inventory>& Out_::BuyBackTable() {
  static const std::vector<Inventory> table = {
      {"Weaponry", {"WEAPON", "ARMOR"}, 100, {}},
      {"Variety_Shop", {"COSTUME", "ETC", "POTION", "TOOLBOX"}, 100, {}},
      {"Restaurant", {"FOOD"}, 100, {}},
  };
  return table;
}

std::string_view Out_::ShopTitleId(std::string_view shop) {
  if (shop == "Weaponry") return "30138";
  if (shop == "Variety_Shop") return "30139";
  if (shop == "Restaurant") return "30082";
  return "";
}

int Out_::SpecialTab(std::string_view special) {
  for (std::size_t i = 0; i < kSpecials.size(); ++i)
    if (kSpecials[i] == special) return static_cast<int>(i);
  // An unknown name gives -1, which GoSpecial turns into tab 0. "Item_Shop" gives 1.
  return -1;
}

pf::GameObject& Out_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Town", ui::Fill());
  ui::AddImage(root, kPanel);
  auto& out = root.AddComponent<Out_>();
  out.bg = &ui::Image(root, "bg", ui::Fill(), ui::ImageLook{kStreet, nullptr, false});
  out.TitleText = &ui::Label(root, "Title", ui::At({0, 850}, {800, 100}), {52, kInk, true});
  ui::ButtonNode back = ui::Button(root, "BackBtn", ui::At({-440, 850}, {150, 110}), kButton, {36, kLight, true}, "<");
  out.BackBtn = &back.button;
  // The closure reads index when the button is pressed, so one binding serves all levels.
  ui::OnClick(back.button, &out, [&out] { out.Backnum(out.index); });

  // Level 0: the outing menu.
  pf::GameObject& menu = ui::Node(root, "Box0", ui::Fill());
  out.Box[0] = &menu;
  out.MenuConversationInfoText = &ui::Label(menu, "Info", ui::At({0, 400}, {900, 200}), {38, kInk});
  for (int k = 0; k < 2; ++k) {
    ui::ButtonNode choice = ui::Button(menu, k == 0 ? "Street" : "HighStreet", ui::At({0, 100.0f - 260.0f * k}, {600, 200}),
                                       kShopButton, {44, kLight, true});
    out.Outing_Menu[k] = &choice.button;
    out.Selection_Menu_Text[k] = &choice.label;
  }
  ui::OnClick(*out.Outing_Menu[0], &out, &Out_::Shop_Go);
  ui::OnClick(*out.Outing_Menu[1], &out, &Out_::HighStreet_Go);

  // Level 1: the street with its three shops and three special shops.
  pf::GameObject& street = ui::Node(root, "Box1", ui::Fill());
  out.Box[1] = &street;
  for (int k = 0; k < 3; ++k) {
    ui::ButtonNode shop = ui::Button(street, std::string(kShops[k]), ui::At({-250, 400.0f - 300.0f * k}, {420, 240}),
                                     kShopButton, {40, kLight, true});
    out.Menu_btn[k] = &shop.button;
    out.MenubtnText[k] = &shop.label;
    // The key is copied into the closure, because the loop variable is gone by the time the button
    // is pressed. It views a string constant, so the text it points to stays valid.
    ui::OnClick(shop.button, &out, [&out, key = kShops[k]] { out.GoOut(key); });
    ui::ButtonNode special = ui::Button(street, std::string(kSpecials[k]),
                                        ui::At({250, 400.0f - 300.0f * k}, {420, 240}), kSpecialButton, {40, kLight, true});
    out.Special_Menu[k] = &special.button;
    // The six captions share one array: 0 to 2 are the shops and 3 to 5 the special shops. Shop_Go
    // lists its text ids in the same order.
    out.MenubtnText[3 + k] = &special.label;
    ui::OnClick(special.button, &out, [&out, key = kSpecials[k]] { out.GoSpecial(key); });
  }

  // Level 2: a shop front; level 3 its list inside it.
  pf::GameObject& front = ui::Node(root, "Box2", ui::Fill());
  out.Box[2] = &front;
  ui::Image(front, "NpcBack", ui::At({0, 520}, {900, 420}), kNpcBack);
  out.NPC_Img = &ui::Image(front, "NPC_Img", ui::At({-300, 520}, {260, 380}), ui::ImageLook{kLight, nullptr, false});
  out.NPC_Name = &ui::Label(front, "NPC_Name", ui::At({130, 660}, {560, 80}), {40, kInk, true});
  out.NPC_Conversation = &ui::Label(front, "NPC_Conversation", ui::At({130, 480}, {560, 220}), {32, kInk});
  pf::GameObject& choice = ui::Node(front, "Sequence0", ui::Fill());
  out.Sequence[0] = &choice;
  for (int k = 0; k < 2; ++k) {
    ui::ButtonNode pick = ui::Button(choice, k == 0 ? "Buy" : "Sale", ui::At({0, 50.0f - 280.0f * k}, {600, 220}),
                                     kShopButton, {44, kLight, true});
    out.Selection[k] = &pick.button;
    (k == 0 ? out.MenuBtnBuyText : out.MenuBtnCellText) = &pick.label;
  }
  pf::GameObject& list = ui::Node(front, "Sequence1", ui::Fill());
  out.Sequence[1] = &list;
  out.buy_sale_info = &ui::Label(list, "Info", ui::At({0, 250}, {800, 70}), {40, kInk, true});
  ui::ScrollList scroll = ui::Scroll(list, "List", ui::At({0, -360}, {940, 1120}), 0);
  auto& layout = scroll.content.AddComponent<pf::VerticalLayoutGroup>();
  // The gap between rows is 215 - 200 = 15.
  layout.spacing = kCellStep - 200;
  out.content = &scroll.content;
  list.SetActive(false);

  // Created after the boxes, so it is drawn over the whole panel while a trade is under way. The
  // dialog's callback switches it on and the completion methods switch it off.
  pf::GameObject& inFlight = ui::Image(root, "Buy_Sale_BG", ui::Fill(), pf::Color{0, 0, 0, 0.4f}).gameObject();
  out.Buy_Sale_BG = &inFlight;
  inFlight.SetActive(false);
  Banner(root, "Buy", out.Buy_BG, out.Buyobj, out.BuyText);
  Banner(root, "Sale", out.Sale_BG, out.Saleobj, out.SellText);

  street.SetActive(false);
  front.SetActive(false);
  root.SetActive(false);
  return root;
}

void Out_::Awake() {
  Singleton<Out_>::Awake();
  server_ = ServerManager::Instance();
  // Registers the panel as the street shop listener, which is how the server client reaches
  // Buy_Complete and Sale_Complete.
  server_->screens.streetShop.Set(static_cast<StreetShopListener*>(this), Life());
}

void Out_::OnDestroy() {
  // The registration is withdrawn so that the server client doesn't keep calling a panel that is
  // gone. The client itself may have gone first, hence the test.
  if (ServerManager* server = server_.Get()) server->screens.streetShop.Clear(this);
}

void Out_::OnEnable() {
  // The texts are set the first time the panel is enabled. Setting them again on a later showing
  // would overwrite the title that navigation has put there.
  if (texted_) return;
  texted_ = true;
  if (TitleText) TitleText->SetText(Localized("30001"));
  if (MenuConversationInfoText) MenuConversationInfoText->SetText(Localized("65213"));
  if (Selection_Menu_Text[0]) Selection_Menu_Text[0]->SetText(Localized("30107"));
  if (Selection_Menu_Text[1]) Selection_Menu_Text[1]->SetText(Localized("30108"));
  if (BuyText) BuyText->SetText(Localized("16"));
  if (SellText) SellText->SetText(Localized("65228"));
}

void Out_::Shop_Go() {
  if (Box[1]) Box[1]->SetActive(true);
  if (Box[0]) Box[0]->SetActive(false);
  if (TitleText) TitleText->SetText(Localized("30107"));
  static constexpr std::array<const char*, 6> kLabels = {"30138", "30139", "30082", "43207", "43202", "30007"};
  for (std::size_t k = 0; k < kLabels.size(); ++k)
    if (MenubtnText[k]) MenubtnText[k]->SetText(Localized(kLabels[k]));
  index = 1;
}

void Out_::HighStreet_Go() { GoOutManager::Enter(); }

void Out_::SetBackground(std::string_view sprite) {
  if (bg) bg->sprite = AtlasSprite(&SpriteManager::Bg_Atlas, sprite);
}

// Opens the front of one shop: titles it, dresses it from the goods table and ties the buy and
// sell buttons to its key. The first goods row of that type supplies background, shopkeeper and
// greeting. If there is none, a warning is logged, the earlier pictures and texts stay, and the
// buttons still work.
void Out_::GoOut(std::string_view select) {
  PopupSound();
  if (Box[2]) Box[2]->SetActive(true);
  if (Box[1]) Box[1]->SetActive(false);
  if (Sequence[0]) Sequence[0]->SetActive(true);
  if (Sequence[1]) Sequence[1]->SetActive(false);
  if (TitleText) TitleText->SetText(Localized(ShopTitleId(select)));
  DataManager* dm = DataManager::instance();
  std::shared_ptr<TableRecordTypes::ShopData> look;
  if (dm)
    for (const auto& row : dm->NormalShop)
      if (row && row->ShopType == select) {
        look = row;
        break;
      }
  if (look) {
    SetBackground(look->BG);
    if (NPC_Img) NPC_Img->sprite = AtlasSprite(&SpriteManager::NPC_Atlas, look->NPCimg);
    if (NPC_Name) NPC_Name->SetText(Localized(look->NPCName));
    if (NPC_Conversation) NPC_Conversation->SetText(Localized(look->Conversation));
  } else {
    pf::debuglog::Write(pf::LogLevel::Warning, "Out_: no goods row for shop " + std::string(select));
  }
  if (MenuBtnBuyText) MenuBtnBuyText->SetText(Localized("30141"));
  if (MenuBtnCellText) MenuBtnCellText->SetText(Localized("30142"));
  // The view passed in may not outlive this call, so the closures below each hold their own
  // string.
  const std::string key(select);
  if (Selection[0]) {
    // The same two buttons serve all the shops. Without clearing them, a visit to the weapon shop
    // and then the restaurant would leave both listeners in place, and one press would fill the
    // list for each shop in turn.
    Selection[0]->onClick.RemoveAllListeners();
    ui::OnClick(*Selection[0], this, [this, key] { Buy(key); });
  }
  if (Selection[1]) {
    Selection[1]->onClick.RemoveAllListeners();
    ui::OnClick(*Selection[1], this, [this, key] { Sale(key); });
  }
  index = 2;
}

// Opens the cash shop over the street at the tab for the pressed button. The level in index
// doesn't change, so the player returns to the street. If the scene has no cash shop, the press is
// logged and has no further effect.
void Out_::GoSpecial(std::string_view select) {
  PopupSound();
  CashShop* shop = pf::FindFirst<CashShop>(true);
  if (!shop) {
    pf::debuglog::Write(pf::LogLevel::Warning, "Out_: no cash shop in this scene");
    return;
  }
  // The cash shop is handed this panel's object so that it knows where it was opened from.
  shop->Out = &gameObject();
  pf::Ref<CashShop> ref(shop);
  ExtensionMethods::setBackGameObject(shop->gameObject(), true, [ref] {
    if (ref) ref->Back();
  });
  shop->Tab(std::max(0, SpecialTab(select)));
}

void Out_::Buy(std::string_view Type) {
  if (Sequence[0]) Sequence[0]->SetActive(false);
  if (Sequence[1]) Sequence[1]->SetActive(true);
  if (buy_sale_info) buy_sale_info->SetText(Localized("21"));
  BuySetting(Type);
  index = 3;
}

void Out_::Sale(std::string_view Type) {
  if (Sequence[0]) Sequence[0]->SetActive(false);
  if (Sequence[1]) Sequence[1]->SetActive(true);
  // The groups have to be rebuilt from the present inventory before SaleSetting reads them, or the
  // list would show what was owned at an earlier visit.
  MyInventory();
  if (buy_sale_info) buy_sale_info->SetText(Localized("20"));
  SaleSetting(Type);
  // SaleSetting may already have put up the notice that there is nothing to sell. Its ok button
  // runs Backnum(3), which lowers index by one, so index has to be 3 before the player presses it
  // to end at 2.
  index = 3;
}

// Goes back from level i. Cases 1 to 3 undo what the matching forward method switched on and lower
// index by one, case 0 closes the panel, and case 4 goes straight to the menu. The caller must
// pass the level it is really on, since index is lowered by one whatever i was.
void Out_::Backnum(int i) {
  switch (i) {
    case 0:
      if (MenuLink* menu = MenuLink::Find()) menu->Setable("");
      gameObject().SetActive(false);
      break;
    case 1:
      if (TitleText) TitleText->SetText(Localized("30001"));
      if (Box[1]) Box[1]->SetActive(false);
      if (Box[0]) Box[0]->SetActive(true);
      --index;
      break;
    case 2:
      // GoOut replaced the background with the shop's own, so the street picture is put back here.
      SetBackground("Shopping_Street");
      if (TitleText) TitleText->SetText(Localized("30107"));
      if (Box[2]) Box[2]->SetActive(false);
      if (Box[1]) Box[1]->SetActive(true);
      --index;
      break;
    case 3:
      if (Sequence[1]) Sequence[1]->SetActive(false);
      if (Sequence[0]) Sequence[0]->SetActive(true);
      --index;
      break;
    case 4:
      if (Box[1]) Box[1]->SetActive(false);
      if (Box[0]) Box[0]->SetActive(true);
      index = 0;
      if (TitleText) TitleText->SetText(Localized("30108"));
      SetBackground("Shopping_Street");
      break;
    default:
      break;
  }
}

// Lists the rows still alive in the scroll list. A destroyed row can remain among the children for
// a while, so those being destroyed are left out; otherwise SaleBanner could take an emptied list
// for a full one.
std::vector<Cell_P*> Out_::Cells() const {
  std::vector<Cell_P*> cells;
  if (!content) return cells;
  for (const auto& child : content->children())
    if (child && !ui::BeingDestroyed(*child))
      if (auto* cell = child->GetComponent<Cell_P>()) cells.push_back(cell);
  return cells;
}

// Appends a row filled from the item. The content node must exist, which both callers check first,
// and i serves only to name the row.
Cell_P& Out_::AddCell(const ServerBaseItemClass& item, int i) {
  Cell_P& cell = ui::Row<Cell_P>(*content, "Cell_P" + std::to_string(i));
  cell.Fill(item);
  return cell;
}

// Rebuilds the list with the goods of one shop, in table order. Rows whose item isn't in the
// catalogue are logged and skipped without using up a number, so the names run Cell_P0, Cell_P1
// and so on without gaps.
void Out_::BuySetting(std::string_view Type) {
  DataManager* dm = DataManager::instance();
  if (!dm || !content) return;
  for (const auto& child : content->children()) child->Destroy();
  int i = 0;
  for (const auto& row : dm->NormalShop) {
    if (!row || row->ShopType != Type) continue;
    auto item = dm->serverBaseItemClasses.Find(row->ItemId);
    if (!item) {
      pf::debuglog::Write(pf::LogLevel::Warning, "Out_: goods item " + std::to_string(row->ItemId) + " is not in the catalogue");
      continue;
    }
    const int left = street_stock::Left(*dm, *row);
    Cell_P& cell = AddCell(*item, i++);
    if (cell.slotBuyBtn) {
      // Sold-out goods stay in the list with a count and a disabled button, so the player still
      // sees them.
      if (left <= 0) {
        cell.slotBuyBtn->SetInteractable(false);
      } else {
        // The closure holds a reference object and not the row itself, and ShowItemPopup tests it,
        // since the list may have been rebuilt by then.
        ui::OnClick(*cell.slotBuyBtn, this, [this, ref = pf::Ref<Cell_P>(&cell)] {
          PopupSound();
          ShowItemPopup(ref);
        });
      }
    }
    cell.Type = std::string(Type);
    if (cell.slotGold) cell.slotGold->SetText(std::to_string(item->Gold));
    cell.SetCount(left);
  }
}

void Out_::ShowItemPopup(pf::Ref<Cell_P> targetObject) {
  DataManager* dm = DataManager::instance();
  if (!dm || !targetObject) return;
  auto item = dm->serverBaseItemClasses.Find(targetObject->itemId);
  if (!item) return;
  // This compares the gold with the price of one piece, so 80 gold at a price of 100 gets the
  // notice and exactly 100 opens the dialog. The total for larger quantities is checked in
  // NewOutShopPop::Confirm.
  if (dm->Gold < item->Gold) {
    ShowNotice("65214", nullptr);
    return;
  }
  // The callback runs when the purchase is confirmed, just before it is sent, so cancelling the
  // dialog never raises the backdrop.
  if (NewOutShopPop* pop = NewOutShopPop::Show())
    pop->BuySetting(*item, targetObject, Localized("30114"), [self = pf::Ref<Out_>(this)] {
      if (self && self->Buy_Sale_BG) self->Buy_Sale_BG->SetActive(true);
    });
}

// The counterpart for selling. It needs no look at the player's gold, but the item must be in the
// catalogue or nothing opens.
void Out_::ShowItemSalePopup(pf::Ref<Cell_P> targetObject) {
  DataManager* dm = DataManager::instance();
  if (!dm || !targetObject) return;
  auto item = dm->serverBaseItemClasses.Find(targetObject->itemId);
  if (!item) return;
  if (NewOutShopPop* pop = NewOutShopPop::Show())
    pop->SaleSetting(*item, targetObject, Localized("30114"), [self = pf::Ref<Out_>(this)] {
      if (self && self->Buy_Sale_BG) self->Buy_Sale_BG->SetActive(true);
    });
}

// Sorts the inventory into the shops' buy-back groups. Starting from a new copy of the table
// empties the earlier lists, so repeated visits don't pile up duplicates. Each item goes to the
// first group that takes its type, a POTION to "Variety_Shop" for example; a type in no group
// can't be sold on the street.
void Out_::MyInventory() {
  Inventorys = BuyBackTable();
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  for (const auto& item : dm->PlayerInventoryItemClass) {
    if (!item) continue;
    for (Inventory& group : Inventorys)
      if (std::ranges::find(group.Type, item->ItemType) != group.Type.end()) {
        // Some inventory entries carry no basic record. A new one holding just the id is enough,
        // because SaleSetting looks up everything else by that id.
        group.ItemList.push_back(item->serverBasicItem ? item->serverBasicItem : [&] {
          auto basic = std::make_shared<ServerBasicItem>();
          basic->Id = item->Id;
          return basic;
        }());
        break;
      }
  }
}

// Tells the player that the list is empty and, on ok, returns from the list to the shop front. The
// panel is tested first, as it may be gone when the button is pressed.
void Out_::ShowNothingToSell() {
  ShowNotice("65308", [self = pf::Ref<Out_>(this)] {
    if (self) self->Backnum(3);
  });
}

// Rebuilds the list with what the player can sell to this shop. It relies on MyInventory having
// filled the groups, but reads ownership and equipment again for each row.
void Out_::SaleSetting(std::string_view Type) {
  DataManager* dm = DataManager::instance();
  if (!dm || !content) return;
  for (const auto& child : content->children()) child->Destroy();
  auto group = std::ranges::find_if(Inventorys, [Type](const Inventory& g) { return g.NameKorean == Type; });
  int i = 0;
  if (group != Inventorys.end()) {
    for (const auto& basic : group->ItemList) {
      if (!basic) continue;
      auto owned = street_stock::Owned(*dm, basic->Id);
      if (!owned) continue;
      const bool equipped = street_stock::Equipped(*dm, basic->Id);
      // A single piece that is being worn can't be sold, and neither can an entry with a count of
      // 0. With 4 owned and one equipped, the row is shown with a count of 3.
      if ((owned->itemCount == 1 && equipped) || owned->itemCount == 0) continue;
      auto item = dm->serverBaseItemClasses.Find(basic->Id);
      // The catalogue's resale price comes first and the owned record's is the fallback. A price
      // of 0 marks the item as one the shop won't take.
      const int returnGold = item ? item->ReturnGold : owned->ReturnGold;
      if (returnGold == 0) continue;
      Cell_P& cell = AddCell(item ? *item : *owned, i++);
      if (cell.slotBuyBtn)
        ui::OnClick(*cell.slotBuyBtn, this, [this, ref = pf::Ref<Cell_P>(&cell)] {
          PopupSound();
          ShowItemSalePopup(ref);
        });
      if (cell.slotGold) cell.slotGold->SetText(std::to_string(returnGold));
      cell.SetCount(owned->itemCount - (equipped ? 1 : 0));
    }
  }
  // The counter is also 0 when no group matches the shop, so an unknown key ends in the same
  // notice as an empty inventory.
  if (i == 0) ShowNothingToSell();
}

void Out_::HideBuy_Sale_BG() {
  if (Buy_Sale_BG) Buy_Sale_BG->SetActive(false);
}

// Called when a purchase has gone through. The backdrop is lifted and the banner started before
// the row is looked at, so both happen even if the row no longer exists.
void Out_::Buy_Complete(pf::Ref<pf::GameObject> cell, int count, const std::string& /*type*/) {
  HideBuy_Sale_BG();
  StartCoroutine(shop_kit::PurchaseBanner(Buy_BG, Buyobj), pf::StopWhen::Destroyed);
  DataManager* dm = DataManager::instance();
  Cell_P* target = cell ? cell->GetComponent<Cell_P>() : nullptr;
  if (!dm || !target) return;
  // Here count is the stock before any purchases, not the number just bought: a count of 10 with 7
  // bought in all leaves 3. At 0 or below the row stays, showing 0 with its button disabled.
  const int left = count - street_stock::Bought(*dm, target->itemId);
  if (left <= 0) {
    if (target->slotBuyBtn) target->slotBuyBtn->SetInteractable(false);
    target->SetCount(0);
  } else {
    target->SetCount(left);
  }
}

// Called when a sale has gone through. The row can't be corrected yet, so that work is left to
// SaleBanner.
void Out_::Sale_Complete(pf::Ref<pf::GameObject> cell, int /*count*/, const std::string& /*type*/) {
  HideBuy_Sale_BG();
  StartCoroutine(SaleBanner(cell), pf::StopWhen::Destroyed);
}

// Starts the banner as a routine of its own, so its running time doesn't hold up the correction of
// the row.
pf::Routine Out_::SaleBanner(pf::Ref<pf::GameObject> cell) {
  auto banner = shop_kit::PurchaseBanner(Sale_BG, Saleobj);
  StartCoroutine(std::move(banner), pf::StopWhen::Destroyed);
  // The server client refreshes the inventory right after it starts this step; the counts are
  // read on the next frame.
  co_await pf::NextFrame{};
  DataManager* dm = DataManager::instance();
  if (Cell_P* target = cell ? cell->GetComponent<Cell_P>() : nullptr; dm && target) {
    auto owned = street_stock::Owned(*dm, target->itemId);
    // The piece in use is left out of the count, as it is when the list is built: 2 owned with one
    // equipped shows 1. An item that has left the inventory counts as 0 and its row is removed.
    const int left = owned ? owned->itemCount - (street_stock::Equipped(*dm, target->itemId) ? 1 : 0) : 0;
    if (left <= 0) cell->Destroy();
    else target->SetCount(left);
  }
  co_await pf::WaitForSeconds(0.1);
  // When the last row has been sold, the player gets the same notice as on opening an empty list,
  // and its ok button leads back to the shop front.
  if (Cells().empty()) ShowNothingToSell();
}
