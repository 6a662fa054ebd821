/*
 * Runs the inventory screen: sorts the player's items into four tabs, draws the shown tab as a
 * grid of cells, and opens a dialog on a cell to wear, take off or eat the item. Build makes the
 * nodes, Awake registers the screen with the server, and Start sets the texts and calls
 * ServerDataSetting, which ends in TabConvert. The tab lists hold basic items; the matching player
 * entry is looked up by id when drawing or clicking. popShow, BG and dialog_ track the open
 * dialog. An empty tab shows a panel of offers instead of the grid.
 */
#include "items/Inventory_.h"

#include <algorithm>
#include <array>

#include "core/CommonPopupScript.h"
#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "core/Reflect.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "items/HomeLinks.h"
#include "items/InventoryPopup.h"
#include "items/PMInventorySlot.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "server/ServerManager.h"

namespace {

using namespace window_look;
constexpr pf::Color kTab = kButton;
constexpr pf::Color kOffer{0.95f, 0.60f, 0.30f, 1};
constexpr pf::Color kBannerBack{0.85f, 0.85f, 0.90f, 1};

struct TabLook {
  const char* key;
  const char* labelId;
};
// The key names a tab throughout: TabOf returns it, Tab looks it up and kRecommendations refers to
// it, so the spellings have to match.
constexpr std::array<TabLook, 4> kTabs = {{{"Dress", "Inventory_Dress"}, {"Equipment", "Inventory_Equipment"}, {"Item", "Inventory_Item"}, {"Etc", "Inventory_Etc"}}};

// What an empty tab recommends: a street shop, then a package (none: the speed-up).
struct Recommendation {
  const char* tab;
  const char* shopTitle;
  const char* shop;
  const char* package;
  bool stripFakeTitle;
};
constexpr std::array<Recommendation, 4> kRecommendations = {{
    {"Dress", "30139", "Variety_Shop", "costume_package_1", true},
    {"Equipment", "30138", "Weaponry", "inapp_special_package_6", false},
    {"Item", "Dining_Room", "Restaurant", nullptr, false},
    {"Etc", "30139", "Variety_Shop", "inapp_special_package_8", false},
}};

// The costume shown when none is worn.
constexpr int kDefaultCloth = 300;

void PopupSound() {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
}

pf::SpriteRef AtlasSprite(std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas, std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  if (!sprites || !(sprites->*atlas)) return {};
  return (sprites->*atlas)->GetSprite(name);
}

// Linear search in the player's own entries, not the catalogue. The first entry with the id wins,
// and null tells callers that the player has no such entry.
std::shared_ptr<ServerBaseItemClass> Entry(const DataManager& dm, int id) {
  for (const auto& item : dm.PlayerInventoryItemClass)
    if (item && item->Id == id) return item;
  return nullptr;
}

bool IsEquipped(const DataManager& dm, int id) {
  return std::ranges::any_of(dm.PlayerEquipment, [id](const auto& e) { return e && e->itemId == id; });
}

// The id of what is worn of that type, if anything.
std::optional<int> WornOfType(const DataManager& dm, std::string_view type) {
  for (const auto& e : dm.PlayerEquipment)
    if (e && e->Type == type) return e->itemId;
  return std::nullopt;
}

// The field pointer selects the name or the description id, so both share the fallback to the
// catalogue. If the catalogue has no row either, Localized gets the empty id.
std::string NameText(const DataManager& dm, const ServerBaseItemClass& entry, std::string ServerBaseItemClass::*field) {
  std::string id = entry.*field;
  // A record from the server may carry only the id: the text ids are the catalogue's.
  if (id.empty())
    if (auto row = dm.serverBaseItemClasses.Find(entry.Id)) id = (*row).*field;
  return Localized(id);
}

std::string IconOf(const DataManager& dm, const ServerBaseItemClass& entry) {
  if (!entry.IconID.empty()) return entry.IconID;
  auto row = dm.serverBaseItemClasses.Find(entry.Id);
  return row ? row->IconID : std::string();
}

}  // namespace

std::string_view Inventory_::TabOf(std::string_view itemType) {
  if (itemType == "COSTUME" || itemType == "SPECIAL_COSTUME") return "Dress";
  if (itemType == "WEAPON" || itemType == "ARMOR") return "Equipment";
  if (itemType == "FOOD" || itemType == "BUFFITEM") return "Item";
  if (itemType == "ETC" || itemType == "POTION" || itemType == "TOOLBOX") return "Etc";
  // No tab has an empty key, so ServerDataSetting leaves items of other types out of the screen.
  return "";
}

bool Inventory_::OpenBannerUrl(std::string_view url) {
  // The address is the server's: only a web page may be opened from it.
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
    pf::debuglog::Write(pf::LogLevel::Warning, "Inventory_: banner address not opened: " + std::string(url));
    return false;
  }
  pf::Engine::Current().app().OpenURL(url);
  return true;
}

pf::GameObject& Inventory_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Inventory", ui::Fill());
  ui::AddImage(root, kDim);
  auto& inventory = root.AddComponent<Inventory_>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1700}), kPanel).gameObject();
  ui::Image(panel, "Bar", ui::At({0, 790}, {1000, 120}), kBar);
  inventory.NameBarText = &ui::Label(panel, "Title", ui::At({0, 790}, {700, 100}), {46, kLight, true});
  ui::ButtonNode close = ui::Button(panel, "CloseButton", ui::At({420, 790}, {120, 100}), kBar, {44, kLight, true}, "X");
  ui::OnClick(close.button, &inventory, &Inventory_::Close);

  // The list first: an empty tab's panel lies over it.
  ui::ScrollList list = ui::Scroll(panel, "List", ui::At({0, -140}, {960, 1200}), 0);
  auto& grid = list.content.AddComponent<pf::GridLayoutGroup>();
  grid.cellSize = {220, 280};
  grid.spacing = {15, 15};
  // Four cells of 220 and three gaps of 15 take 925 of the list's 960 width; change the sizes and
  // the count together.
  grid.constraintCount = 4;
  inventory.Inventory_View = &list.content;

  for (std::size_t i = 0; i < kTabs.size(); ++i) {
    InventoryTab tab;
    tab.tabNameKorean = kTabs[i].key;
    tab.tabLocalizingText = kTabs[i].labelId;
    // The centres fall at -375, -125, 125 and 375, which leaves 10 between the 240 wide buttons.
    ui::ButtonNode button = ui::Button(panel, std::string("Tab_") + kTabs[i].key,
                                       ui::At({-375.0f + 250.0f * static_cast<float>(i), 660}, {240, 100}), kTab,
                                       {32, kLight, true});
    tab.tabBtn = &button.button;
    tab.tabBtnImage = button.gameObject().GetComponent<pf::Image>();
    tab.tabTitleText = &button.label;
    // The key is copied into the lambda, because tab is a local that is moved into the list at the
    // end of the loop body.
    ui::OnClick(button.button, &inventory, [&inventory, key = std::string(kTabs[i].key)] {
      PopupSound();
      inventory.TabConvert(key);
    });
    ItemRecommendedClass& offer = tab.NonHaveItemGameObject;
    pf::GameObject& empty = ui::Image(panel, std::string("NonHaveItem_") + kTabs[i].key, ui::At({0, -60}, {900, 900}),
                                      kCellPaper).gameObject();
    offer.NonHaveItemGameObject = &empty;
    offer.RecommendedTitleText = &ui::Label(empty, "Title", ui::At({0, 360}, {820, 90}), {38, kInk, true});
    for (int b = 0; b < 2; ++b) {
      ui::ButtonNode pick = ui::Button(empty, b == 0 ? "Btn1" : "Btn2", ui::At({0, 120.0f - 300.0f * b}, {760, 240}),
                                       kOffer, {36, kLight, true});
      pick.label.transform().localPosition = {0, 40, 0};
      pf::Text& sub = ui::Label(pick.gameObject(), "SubTitle", ui::At({0, -50}, {700, 70}), {30, kLight});
      (b == 0 ? offer.NonHaveItemBtn1 : offer.NonHaveItemBtn2) = &pick.button;
      (b == 0 ? offer.TitleText1 : offer.TitleText2) = &pick.label;
      (b == 0 ? offer.SubTitleText1 : offer.SubTitleText2) = &sub;
    }
    empty.SetActive(false);
    inventory.InventoryTabs.push_back(std::move(tab));
  }

  ui::ButtonNode banner = ui::Button(panel, "Banner", ui::At({0, 540}, {940, 120}), ui::ImageLook{kBannerBack}, {20, kInk});
  inventory.adBannerButton = &banner.button;
  inventory.adBannerImage = banner.gameObject().GetComponent<pf::Image>();
  banner.gameObject().SetActive(false);


  // Made last under the root, so it covers the panel and dims it while an item dialog is open.
  pf::GameObject& backdrop = ui::Image(root, "BG", ui::Fill(), pf::Color{0, 0, 0, 0.3f}).gameObject();
  inventory.BG = &backdrop;
  backdrop.SetActive(false);
  return root;
}

void Inventory_::Awake() {
  // Made anew at each opening while the last one may still be going: no self-removal here.
  server_ = ServerManager::Instance();
  server_->itemScreens.inventory.Set(static_cast<InventoryListener*>(this), Life());
}

void Inventory_::OnDestroy() {
  // Passing this names the listener that leaves, as a newer screen may have registered itself in
  // the meantime. The server may be gone already, hence the test.
  if (ServerManager* server = server_.Get()) server->itemScreens.inventory.Clear(this);
}

void Inventory_::Start() {
  if (NameBarText) NameBarText->SetText(Localized("30003"));
  // Found by its path, so the node names given in Build and the path here must change together.
  if (pf::GameObject* close = gameObject().Find("Panel/CloseButton")) BackBtn = close->GetComponent<pf::Button>();
  if (BackBtn)
    if (MenuLink* menu = MenuLink::Find()) menu->ObjectAddPointUpDown(*BackBtn);
  for (InventoryTab& tab : InventoryTabs) {
    if (tab.tabTitleText) tab.tabTitleText->SetText(Localized(tab.tabLocalizingText));
    if (tab.NonHaveItemGameObject.RecommendedTitleText)
      tab.NonHaveItemGameObject.RecommendedTitleText->SetText(Localized("65775"));
    SetUpRecommendations(tab);
  }
  ServerDataSetting();
}

void Inventory_::Update() {
  // The back key removes a dialog without its actions: the screen's dialog state follows it.
  if (popShow && !dialog_) CloseDialogState();
}

// Fills the two offer buttons of a tab. For "Dress" these are Variety_Shop and costume_package_1;
// for "Item", which has no package, the second button becomes the speed-up.
void Inventory_::SetUpRecommendations(InventoryTab& tab) {
  auto rule = std::ranges::find_if(kRecommendations, [&](const Recommendation& r) { return tab.tabNameKorean == r.tab; });
  if (rule == kRecommendations.end()) return;
  ItemRecommendedClass& offer = tab.NonHaveItemGameObject;
  if (offer.TitleText1) offer.TitleText1->SetText(Localized(rule->shopTitle));
  if (offer.SubTitleText1) offer.SubTitleText1->SetText(Localized("30141"));
  if (offer.NonHaveItemBtn1) {
    // Clearing first keeps a repeated call from stacking a second action on the button.
    offer.NonHaveItemBtn1->onClick.RemoveAllListeners();
    ui::OnClick(*offer.NonHaveItemBtn1, this, [this, shop = std::string(rule->shop)] { OpenStreetShop(shop); });
  }
  if (!offer.NonHaveItemBtn2) return;
  offer.NonHaveItemBtn2->onClick.RemoveAllListeners();
  if (!rule->package) {
    if (offer.TitleText2) offer.TitleText2->SetText(Localized("65774"));
    if (offer.SubTitleText2) offer.SubTitleText2->SetText("1000");
    ui::OnClick(*offer.NonHaveItemBtn2, this, &Inventory_::SpeedUp);
    return;
  }
  DataManager* dm = DataManager::instance();
  const std::string package = rule->package;
  std::shared_ptr<TableRecordTypes::CashShopData> row;
  bool configured = false;
  if (dm) {
    for (const auto& r : dm->CashShopList)
      if (r && r->PackageName == package) row = r;
    configured = std::ranges::any_of(dm->IapConfigList, [&](const auto& c) { return c && c->PACKAGE_NAME == package; });
  }
  PackageShopLink* shop = PackageShopLink::Find();
  std::optional<std::string> price = shop ? shop->PackagePrice(package, rule->stripFakeTitle) : std::nullopt;
  if (offer.TitleText2) offer.TitleText2->SetText(row ? row->Name : std::string());
  if (offer.SubTitleText2) offer.SubTitleText2->SetText(price.value_or(""));
  // Without its row, its product or its configuration the package cannot be shown or bought.
  if (!row || !price || !configured) {
    offer.NonHaveItemBtn2->SetInteractable(false);
    return;
  }
  ui::OnClick(*offer.NonHaveItemBtn2, this, [this, package, p = *price] { BuyPackage(package, p); });
}

// The name comes by value, so it stays valid even if the menu call removes the button whose lambda
// held it. The street link is looked up after Menubtn(1), and GoOut comes before Buy for the same
// shop.
void Inventory_::OpenStreetShop(std::string shop) {
  MenuLink* menu = MenuLink::Find();
  if (!menu) return;
  menu->Setable("Inventory");
  menu->Menubtn(1);
  if (StreetShopLink* street = StreetShopLink::Find()) {
    street->GoOut(shop);
    street->Buy(shop);
  }
}

void Inventory_::BuyPackage(std::string packageName, std::string price) {
  if (MenuLink* menu = MenuLink::Find()) menu->Setable("Inventory");
  if (PackageShopLink* shop = PackageShopLink::Find()) shop->BuyPackage(packageName, std::move(price));
}

void Inventory_::SpeedUp() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  if (dm->Cash < kSpeedUpRubies) {
    gameObject().SetActive(false);
    if (MenuLink* menu = MenuLink::Find()) menu->Menubtn(8);
    return;
  }
  if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true))
    dialog->SetPopup(Localized("167"), Localized("21"), Localized("30114"),
                     [] {
                       DataManager* state = DataManager::instance();
                       // The balance is read again because it may have changed while the dialog
                       // was open.
                       if (!state || state->Cash < kSpeedUpRubies) return;
                       ServerManager* server = ServerManager::Instance();
                       // The coroutine is started on the server object and the lambda holds
                       // nothing of this screen, so the purchase does not depend on the screen
                       // staying open.
                       server->StartCoroutine(server->PurchaseCash("Speed_Up", "Speed_Up", "S_6Time", "Cash", 2001));
                     },
                     Localized("30115"), [] {}, true, false);
}

// With a menu the closing is left to it; without one the screen removes itself. checkmalady is
// called in both cases, if a MonthLink is found.
void Inventory_::Close() {
  if (MenuLink* menu = MenuLink::Find()) menu->Setable("Inventory");
  else gameObject().Destroy();
  if (MonthLink* main = MonthLink::Find()) main->checkmalady();
}

Inventory_::InventoryTab* Inventory_::Tab(std::string_view key) {
  for (InventoryTab& tab : InventoryTabs)
    if (tab.tabNameKorean == key) return &tab;
  return nullptr;
}

// Rebuilds the four tab lists from the player's entries and then shows "Dress", whatever tab was
// open before. The lists are cleared even without a DataManager, which leaves "Dress" with its
// offers.
void Inventory_::ServerDataSetting() {
  DataManager* dm = DataManager::instance();
  for (InventoryTab& tab : InventoryTabs) tab.tabItemList.clear();
  if (dm)
    for (const auto& entry : dm->PlayerInventoryItemClass) {
      if (!entry) continue;
      InventoryTab* tab = Tab(TabOf(entry->ItemType));
      if (!tab) continue;
      auto basic = entry->serverBasicItem;
      if (!basic) {
        // A fresh record with the id filled in is enough, as TabConvert and ShowItemPopup find the
        // entry through that id; without it the item would not appear.
        basic = std::make_shared<ServerBasicItem>();
        basic->Id = entry->Id;
      }
      tab->tabItemList.push_back(std::move(basic));
    }
  TabConvert("Dress");
}

// Refreshes the "Item" list alone and leaves the shown tab and its cells untouched; the new list
// becomes visible with the next TabConvert.
void Inventory_::ServerDataReSetting() {
  InventoryTab* tab = Tab("Item");
  DataManager* dm = DataManager::instance();
  if (!tab || !dm) return;
  tab->tabItemList.clear();
  for (const auto& entry : dm->PlayerInventoryItemClass)
    if (entry && (entry->ItemType == "FOOD" || entry->ItemType == "BUFFITEM")) {
      auto basic = entry->serverBasicItem;
      if (!basic) {
        basic = std::make_shared<ServerBasicItem>();
        basic->Id = entry->Id;
      }
      tab->tabItemList.push_back(std::move(basic));
    }
}

// Switches tabs by destroying the old cells of every tab and building new ones for the shown tab,
// so calling it with the current tab redraws it. An unknown name is logged and changes nothing.
void Inventory_::TabConvert(std::string_view convertTabName) {
  InventoryTab* shown = Tab(convertTabName);
  if (!shown) {
    pf::debuglog::Write(pf::LogLevel::Error, "Inventory_: no tab " + std::string(convertTabName));
    return;
  }
  shownTab = shown->tabNameKorean;
  for (InventoryTab& tab : InventoryTabs) {
    if (tab.tabBtnImage) tab.tabBtnImage->sprite = AtlasSprite(&SpriteManager::Btn_Atlas, &tab == shown ? "Btn2" : "Btn1");
    if (&tab != shown && tab.NonHaveItemGameObject.NonHaveItemGameObject)
      tab.NonHaveItemGameObject.NonHaveItemGameObject->SetActive(false);
    for (const auto& cell : tab.tabGameObjectList)
      if (cell) cell->gameObject().Destroy();
    tab.tabGameObjectList.clear();
  }
  DataManager* dm = DataManager::instance();
  ItemRecommendedClass& offer = shown->NonHaveItemGameObject;
  if (shown->tabItemList.empty() || !dm || !Inventory_View) {
    if (offer.NonHaveItemGameObject) offer.NonHaveItemGameObject->SetActive(true);
    if (adBannerImage) adBannerImage->gameObject().SetActive(false);
    return;
  }
  if (offer.NonHaveItemGameObject) offer.NonHaveItemGameObject->SetActive(false);
  SetBannerAd();
  int i = 0;
  for (const auto& basic : shown->tabItemList) {
    // The lists may be older than the player's entries, so an item used up or removed since then
    // is skipped. i counts drawn cells, which keeps the slot names without gaps.
    auto entry = basic ? Entry(*dm, basic->Id) : nullptr;
    if (!entry || entry->itemCount == 0) continue;
    PMInventorySlot& cell = ui::Row<PMInventorySlot>(*Inventory_View, "Slot" + std::to_string(i++));
    if (cell.button)
      ui::OnClick(*cell.button, this, [this, ref = pf::Ref<PMInventorySlot>(&cell)] {
        PopupSound();
        // A redraw may have destroyed the cell, so the lambda holds a Ref that can be tested
        // instead of a plain reference.
        if (ref) ShowItemPopup(shownTab, *ref);
      });
    cell.slotObject = &cell.gameObject();
    cell.slotItemData = basic;
    if (cell.slotTitle) cell.slotTitle->SetText(NameText(*dm, *entry, &ServerBaseItemClass::name));
    if (cell.slotIcon) cell.slotIcon->sprite = AtlasSprite(&SpriteManager::Icon_Atlas, IconOf(*dm, *entry));
    if (cell.slotContext) cell.slotContext->SetText(CompositeFormat::Format(Localized("51046"), std::to_string(entry->itemCount)));
    if (cell.Equip) cell.Equip->SetActive(IsEquipped(*dm, basic->Id));
    shown->tabGameObjectList.emplace_back(&cell);
  }
}

// Cells on their way out can still be referenced, so those being destroyed are filtered out. The
// pointers are not owned, and the next TabConvert destroys the cells behind them.
std::vector<PMInventorySlot*> Inventory_::ShownCells() const {
  std::vector<PMInventorySlot*> cells;
  for (const InventoryTab& tab : InventoryTabs)
    if (tab.tabNameKorean == shownTab)
      for (const auto& cell : tab.tabGameObjectList)
        if (cell && !ui::BeingDestroyed(cell->gameObject())) cells.push_back(cell.Get());
  return cells;
}

// Resets picture and click first, so an early return leaves no banner. Then one suitable row is
// drawn at random.
void Inventory_::SetBannerAd() {
  if (adBannerImage) adBannerImage->gameObject().SetActive(false);
  if (adBannerButton) adBannerButton->onClick.RemoveAllListeners();
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  std::vector<std::shared_ptr<TableRecordTypes::InventoryBannerClass>> candidates;
  // A row needs a loaded picture; with IAPCheck set, rows of type NOTICE are the ones that remain.
  for (const auto& row : dm->_InventoryBannerClasses)
    if (row && row->IMAGE_URL_TEXTURE && (!dm->IAPCheck || row->TYPE == "NOTICE")) candidates.push_back(row);
  if (candidates.empty() || !adBannerImage) return;
  // Both ends are included, hence size minus one: three rows give 0, 1 or 2.
  const int pick = pf::Engine::Current().random().RangeInclusive(0, static_cast<int>(candidates.size()) - 1);
  const auto& row = candidates[static_cast<std::size_t>(pick)];
  adBannerImage->gameObject().SetActive(true);
  // The cast is unchecked, so it relies on the record's pointer really holding a pf::Sprite.
  adBannerImage->sprite = std::static_pointer_cast<const pf::Sprite>(row->IMAGE_URL_TEXTURE);
  const std::string url = row->CALLBACK_URL;
  // all_of is true for an empty string, so an empty address counts as blank and the picture gets
  // no action. The unsigned char matters, since isspace is undefined for most negative values.
  const bool blank = std::ranges::all_of(url, [](unsigned char c) { return std::isspace(c); });
  if (!blank && adBannerButton) ui::OnClick(*adBannerButton, this, [url] { OpenBannerUrl(url); });
}

// ---- the item dialog ----

void Inventory_::CloseDialogState() {
  if (BG) BG->SetActive(false);
  popShow = false;
}

// Works on the cells drawn at present. TabConvert clears the cells of the other tabs, so for a tab
// not shown there is nothing to hide.
void Inventory_::HideMarkerOf(std::string_view tabKey, int itemId) {
  InventoryTab* tab = Tab(tabKey);
  if (!tab) return;
  for (const auto& cell : tab->tabGameObjectList)
    if (cell && cell->slotItemData && cell->slotItemData->Id == itemId && cell->Equip) cell->Equip->SetActive(false);
}

// Opens the dialog for a cell. What its buttons do follows from the item type: wear or take off,
// eat, or just close.
void Inventory_::ShowItemPopup(std::string_view /*tabName*/, PMInventorySlot& targetObject) {
  DataManager* dm = DataManager::instance();
  if (!dm || !targetObject.slotItemData) return;
  auto entry = Entry(*dm, targetObject.slotItemData->Id);
  if (!entry) return;
  const std::string& type = entry->ItemType;
  const bool food = type == "FOOD" || type == "BUFFITEM";
  if (food && popShow) return;
  const bool equipped = IsEquipped(*dm, entry->Id);
  const bool costume = type == "COSTUME" || type == "SPECIAL_COSTUME";
  const bool gear = type == "WEAPON" || type == "ARMOR";
  if (BG) BG->SetActive(true);
  auto* dialog = PopupManagerScript::Show<InventoryPopup>(true, false);
  // BG is already up at this point, so a failed dialog must take it down again, or the dimming
  // would stay.
  if (!dialog) {
    CloseDialogState();
    return;
  }
  // Update polls this reference: once it turns empty while popShow is up, the dialog is gone and
  // the state is reset. Without this line the first Update after opening would already lower
  // popShow and hide BG.
  dialog_ = dialog;
  const std::string name = NameText(*dm, *entry, &ServerBaseItemClass::name);
  std::string context = NameText(*dm, *entry, &ServerBaseItemClass::context);
  if (costume) context = CompositeFormat::Format(context, name);
  pf::SpriteRef icon = AtlasSprite(&SpriteManager::Icon_Atlas, IconOf(*dm, *entry));
  // The buttons may be pressed after the screen or the cell is gone. Refs can be tested for that,
  // raw pointers cannot.
  pf::Ref<Inventory_> self(this);
  pf::Ref<PMInventorySlot> cell(&targetObject);
  auto closeOnly = [self] {
    if (self) self->CloseDialogState();
  };
  if (costume || gear) {
    // equipped is captured as it was at opening, so the button acts in line with its label.
    dialog->SetPopup(name, std::move(icon), targetObject.slotItemData, context, Localized(equipped ? "65216" : "65215"),
                     [self, cell, entry, equipped] {
                       if (!self || !cell) return;
                       if (equipped) self->TakeOff(*cell, entry);
                       else self->PutOn(*cell, entry);
                     },
                     Localized("30115"), closeOnly, true, false, true);
  } else if (food) {
    dialog->SetPopup(name, std::move(icon), targetObject.slotItemData, context, Localized("30119"),
                     [self, entry] {
                       if (self) self->Eat(entry);
                     },
                     Localized("30115"), closeOnly, true, false, true);
  } else {
    dialog->SetPopup(name, std::move(icon), targetObject.slotItemData, context, Localized("30114"), closeOnly,
                     std::nullopt, nullptr, true, true, true);
  }
}

void Inventory_::PutOn(PMInventorySlot& cell, const std::shared_ptr<ServerBaseItemClass>& entry) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  const bool costume = entry->ItemType == "COSTUME" || entry->ItemType == "SPECIAL_COSTUME";
  const std::string_view tabKey = costume ? "Dress" : "Equipment";
  // Weapons go to quick slot 1, armour to slot 0; costumes skip the calls that use this number.
  const int quickSlot = entry->ItemType == "WEAPON" ? 1 : 0;
  SisterLink* home = SisterLink::Find();
  const pf::SpriteRef icon = AtlasSprite(&SpriteManager::Icon_Atlas, IconOf(*dm, *entry));
  // One item of a type is worn: the one worn comes off first.
  if (std::optional<int> worn = WornOfType(*dm, entry->ItemType)) {
    // The second argument tells the direction: false for what comes off, true for what goes on.
    dm->Release_Equipment(*worn, false, true);
    // The cells are not rebuilt here, so the old item's marker has to be hidden by hand.
    HideMarkerOf(tabKey, *worn);
    if (!costume && home) home->SetQuickSlot(quickSlot, icon);
  }
  if (cell.Equip) cell.Equip->SetActive(true);
  if (costume) {
    if (home) home->CharSelect(dm->Age, DataManager::ClothNum(entry->Id));
    dm->ClothId = entry->Id;
    if (home) home->Select_Emotions();
    dm->Release_Equipment(entry->Id, true, true);
  } else {
    dm->Release_Equipment(entry->Id, true, true);
    if (home) home->SetQuickSlot(quickSlot, icon);
  }
  CloseDialogState();
}

void Inventory_::TakeOff(PMInventorySlot& cell, const std::shared_ptr<ServerBaseItemClass>& entry) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  SisterLink* home = SisterLink::Find();
  if (cell.Equip) cell.Equip->SetActive(false);
  if (entry->ItemType == "COSTUME" || entry->ItemType == "SPECIAL_COSTUME") {
    // Taking off a costume means wearing the default one, 300: the figure and ClothId are both set
    // to it, and the costume itself is released.
    if (home) home->CharSelect(dm->Age, DataManager::ClothNum(kDefaultCloth));
    dm->ClothId = kDefaultCloth;
    if (home) home->Select_Emotions();
    dm->Release_Equipment(entry->Id, false, true);
  } else {
    dm->Release_Equipment(entry->Id, false, true);
    if (home)
      home->SetQuickSlot(entry->ItemType == "WEAPON" ? 1 : 0, AtlasSprite(&SpriteManager::Information_Atlas, "Slot_Item_00"));
  }
  CloseDialogState();
}

// Resets the dialog state first, so that happens even when the server is gone. The request runs as
// a coroutine on the server object, with the shared records passed along.
void Inventory_::Eat(const std::shared_ptr<ServerBaseItemClass>& entry) {
  CloseDialogState();
  ServerManager* server = server_.Get();
  if (!server || !entry) return;
  server->StartCoroutine(server->USE_FOOD(entry->Id, entry->serverBasicItem, entry));
}

void Inventory_::USE_FOOD(const std::shared_ptr<ServerBasicItem>& targetObjectItemData,
                          const std::shared_ptr<ServerBaseItemClass>& /*targetItem*/) {
  DataManager* dm = DataManager::instance();
  if (dm && dm->PlayerStat && targetObjectItemData && targetObjectItemData->StatClass) {
    // Adds the upper bound to the statistic: 95 plus 10 with a maximum of 100 gives 100, and 3
    // minus 5 gives 0. Fields with "_B" in the name are skipped, as are those with both bounds 0.
    reflect::ForEachField(*targetObjectItemData->StatClass, [&](std::string_view name, const StatData& bound) {
      if (name.find("_B") != std::string_view::npos) return;
      if (bound.MIN_VALUE == 0 && bound.MAX_VALUE == 0) return;
      // A name the player's statistics lack gives null and changes nothing. The inner max keeps
      // the upper limit at 0 or more, because clamp requires its limits in order.
      if (int* value = dm->PlayerStat->Find(name))
        *value = std::clamp(*value + bound.MAX_VALUE, 0, std::max(dm->MaxAbilityCount, 0));
    });
  }
  // The save is queued even if no statistic changed.
  if (ServerManager* server = server_.Get()) server->QueueEquipmentSave();
  CloseDialogState();
}
