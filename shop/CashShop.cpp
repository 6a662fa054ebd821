/*
 * Builds the shop's widget tree in code and then drives the frame, the money header and the chest
 * tab. Build makes a fixed set of boxes and cells and stores references to them; Awake pours the
 * relic table into the boxes, and OnEnable refreshes the rest at each showing. A chest's button
 * leads to BuyPopup, which picks the currency, checks the balance and hands the row to the server
 * call behind the popup's confirm button. The table rows are shared with DataManager, so they are
 * read here and copied before a change. Nearly every widget reference is tested before use, so a
 * missing widget costs only its own display.
 */
#include "shop/CashShop.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "items/HomeLinks.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "server/ServerManager.h"
#include "shop/Cashshop_PackageCell.h"
#include "shop/Cashshop_RubyCell.h"
#include "shop/Chest.h"
#include "shop/IAPManager.h"
#include "shop/ShopKit.h"
#include "shop/ShopPopup.h"
#include "shop/ShopScreenSlot.h"

namespace {

using namespace window_look;

constexpr pf::Color kBoxColor{0.90f, 0.84f, 0.74f, 1};
constexpr pf::Color kChestColor{0.72f, 0.52f, 0.30f, 1};
constexpr pf::Color kBadge{0.90f, 0.25f, 0.25f, 1};
constexpr float kTabIdleY = -47;
// The selected tab sits 4 units lower than the idle ones.
constexpr float kTabSelectedY = -51;
constexpr double kChestFadeSeconds = 2;
constexpr double kCardFadeSeconds = 1;
// Also the limit on chests on sale: ItemTab_Setting fills the boxes in order, so a sixth eligible
// table row gets no box.
constexpr int kBoxCount = 5;
constexpr int kPackCells = 6;
// This count also sets the scroll length in Build, 400 units a cell: 12 cells give 4800.
constexpr int kPackageCells = 12;
constexpr int kItemCells = 6;

void Set(const pf::Ref<pf::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}
// Accepts both a GameObject and a component; for a component it switches the whole object that
// carries it, children included. An empty reference is ignored.
template <class W>
void Show(const pf::Ref<W>& widget, bool shown) {
  if (!widget) return;
  if constexpr (std::is_same_v<W, pf::GameObject>) widget->SetActive(shown);
  else widget->gameObject().SetActive(shown);
}
// Copies the position, changes y and writes it back, so x and z keep their values.
void SetY(pf::GameObject& object, float y) {
  pf::Vec3 p = object.transform().localPosition;
  p.y = y;
  object.transform().localPosition = p;
}
void SetAlpha(pf::Graphic& graphic, float alpha) {
  pf::Color c = graphic.color;
  c.a = alpha;
  graphic.color = c;
}
// Gives an empty sprite reference when the sprite manager or its button atlas is not there, so
// callers may ask at any time.
pf::SpriteRef ButtonSprite(std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  return sprites && sprites->Btn_Atlas ? sprites->Btn_Atlas->GetSprite(name) : pf::SpriteRef{};
}

// Decides which catalogue items the cards of package 5 cycle through.
bool IsFurniture(const ServerBaseItemClass& item) {
  static constexpr std::string_view kinds[] = {"FIREPLACE", "HANGER", "FLOWERPOT", "BED",     "CHANDELIER",
                                               "TABLE",     "CABINET", "DOOR",     "WALLPAPER"};
  // Carpets count only from Id 510 up: 509 is left out, 510 is in. The other kinds count whatever
  // their Id.
  if (item.ItemType == "CARPET") return item.Id >= 510;
  return std::find(std::begin(kinds), std::end(kinds), item.ItemType) != std::end(kinds);
}

// Lays out one chest box and returns its references; texts, pictures and prices stay blank until
// ItemTab_Setting fills them. The widgets are children of the slot, so their positions are
// relative to it and hiding the slot hides them all.
CashShop::TreasureBoxClass BuildBox(pf::GameObject& page, int i, float firstY) {
  CashShop::TreasureBoxClass box;
  const float x = i % 2 == 0 ? -260.0f : 260.0f;
  // Two boxes to a row, rows 400 apart. With firstY 750, box 3 lands at x 260, y 350, and box 4 at
  // x -260, y -50.
  const float y = firstY - 400.0f * static_cast<float>(i / 2);
  pf::GameObject& slot = ui::Image(page, "Box" + std::to_string(i), ui::At({x, y}, {500, 380}), kBoxColor).gameObject();
  box.treasureBoxSlot = &slot;
  box.TitleText = &ui::Label(slot, "Title", ui::At({0, 150}, {460, 60}), {32, kInk, true});
  pf::GameObject& chest = ui::Node(slot, "SkeletonBox", ui::At({-110, 20}, {180, 180}));
  box.SkeletonBox = &chest.AddComponent<pf::SkeletonAnimation>();
  box.SkeletonBox->color = kChestColor;
  box.SkeletonBox->skeletonDataAsset = pf::Engine::Current().skeletons().Find(Chest::kSkeletonPath);
  box.GachaCardIcon = &ui::Image(slot, "GachaCardIcon", ui::At({110, 20}, {150, 150}), ui::ImageLook{kLight, nullptr, false});
  box.GachaCountText = &ui::Label(slot, "GachaCount", ui::At({-110, -90}, {200, 50}), {30, kInk, true});
  pf::GameObject& bonus = ui::Image(slot, "CountBonus", ui::At({-200, 110}, {90, 90}), ui::ImageLook{kBadge, nullptr, false}).gameObject();
  box.CountBonusGameObject = &bonus;
  box.CountBonusText = &ui::Label(bonus, "Text", ui::Fill(), {28, kLight, true});
  // The old price and the line through it share this parent, so one switch shows or hides both.
  pf::GameObject& scale = ui::Node(slot, "PriceScale", ui::At({110, -95}, {220, 40}));
  box.PriceScaleGameObject = &scale;
  box.PriceOriginalText = &ui::Label(scale, "PriceOriginal", ui::Fill(), {26, kInk});
  ui::Image(scale, "Strike", ui::At({0, 0}, {200, 4}), ui::ImageLook{kBadge, nullptr, false});
  ui::ButtonNode buy = ui::Button(slot, "Buy", ui::At({0, -150}, {300, 70}), kOrangeButton, {30, kLight, true});
  box.BuyButton = &buy.button;
  box.PriceText = &buy.label;
  // Moved 30 to the right to make room for the currency icon at the button's left.
  box.PriceText->gameObject().transform().localPosition = {30, 0, 0};
  box.GachaIcon = &ui::Image(buy.gameObject(), "GachaIcon", ui::At({-100, 0}, {50, 50}), ui::ImageLook{kLight, nullptr, false});
  return box;
}

}  // namespace

// ---- the tree ----

pf::GameObject& CashShop::Build(pf::GameObject& parent) {
  // The boxes and cells must all be in their lists before the shop first wakes, because Awake
  // walks them straight away.
  pf::GameObject& root = ui::Node(parent, "CashShop", ui::Fill());
  ui::AddImage(root, kPanel);
  auto& shop = root.AddComponent<CashShop>();

  pf::GameObject& header = ui::Image(root, "Header", ui::At({0, 850}, {1080, 160}), kBar).gameObject();
  shop.CashShop_SisterNameText = &ui::Label(header, "SisterName", ui::At({-330, 0}, {300, 70}), {36, kLight, true});
  shop.CashShop_SisterNameText->richText = false;  // the player's own text
  shop.CashShop_GoldText = &ui::Label(header, "Gold", ui::At({-60, 0}, {220, 70}), {32, kLight});
  shop.CashShop_PointText = &ui::Label(header, "Point", ui::At({150, 0}, {200, 70}), {32, kLight});
  shop.CashShop_RubyText = &ui::Label(header, "Ruby", ui::At({350, 0}, {200, 70}), {32, kLight});
  ui::ButtonNode back = ui::Button(root, "BackBtn", ui::At({470, 700}, {110, 90}), kButton, {36, kLight, true}, "X");
  shop.BackBtn = &back.button;
  ui::OnClick(back.button, &shop, &CashShop::Back);
  ui::ButtonNode help = ui::Button(root, "HelpBtn", ui::At({-470, 700}, {110, 90}), kButton, {36, kLight, true}, "?");
  ui::OnClick(help.button, &shop, &CashShop::Set_Help);

  pf::GameObject& tabs = ui::Node(root, "Tabs", ui::At({0, 640}, {1080, 120}));
  for (int i = 0; i < 3; ++i) {
    ui::ButtonNode tab = ui::Button(tabs, "Tab" + std::to_string(i), ui::At({-300.0f + 300.0f * i, kTabIdleY}, {280, 100}),
                                    kButton, {34, kLight, true});
    shop.Shop_tab[i] = &tab.button;
    shop.Tab_Text[i] = &tab.label;
    // Below the tabs: a scrolled page never runs under them.
    pf::GameObject& page = ui::Node(root, "Page" + std::to_string(i), ui::At({0, -130}, {1080, 1340}));
    shop.Tab_Menu[i] = &page;
  }
  // Tab 0: the ruby packs, then the free offers.
  pf::GameObject& rubies = *shop.Tab_Menu[0];
  shop._RubyShopClasses.NameBarText = &ui::Label(rubies, "RubyHeader", ui::At({0, 630}, {1000, 60}), {36, kInk, true});
  for (int i = 0; i < kPackCells; ++i) {
    auto& cell = ui::Row<Cashshop_RubyCell>(rubies, "Pack" + std::to_string(i));
    // Three columns and two rows: pack 4 gets x 0 and y 75.
    cell.gameObject().transform().localPosition = {-345.0f + 345.0f * static_cast<float>(i % 3), i < 3 ? 420.0f : 75.0f, 0};
    if (cell.Icon) cell.Icon->sprite = shop_kit::IconSprite("item_ruby");  // a pack's picture until one is listed
    shop._RubyShopClasses.RubyClasses.push_back(&cell);
  }
  shop._FreeRubyClass.NameBarText = &ui::Label(rubies, "FreeHeader", ui::At({0, -150}, {1000, 60}), {36, kInk, true});
  for (int i = 0; i < 3; ++i) {
    auto& cell = ui::Row<Cashshop_RubyCell>(rubies, "Free" + std::to_string(i));
    cell.gameObject().transform().localPosition = {-345.0f + 345.0f * static_cast<float>(i), -360.0f, 0};
    // The offer wall's, the video's and the invitations' own pictures.
    static constexpr std::array<std::string_view, 3> kFreeIcons = {"item_free_offerwall", "item_free_video",
                                                                   "item_free_invite"};
    if (cell.Icon) cell.Icon->sprite = shop_kit::IconSprite(kFreeIcons[static_cast<std::size_t>(i)]);
    shop._FreeRubyClass.RubyClasses.push_back(&cell);
  }
  // Tab 1: the packages, in a list.
  ui::ScrollList packages = ui::Scroll(*shop.Tab_Menu[1], "Packages", ui::Fill(), 400.0f * kPackageCells);
  // The layout group stacks the package rows, so they get no position of their own, unlike the
  // cells of the other two tabs.
  auto& packageList = packages.content.AddComponent<pf::VerticalLayoutGroup>();
  packageList.spacing = 20;
  for (int i = 0; i < kPackageCells; ++i)
    shop.PackageClass.push_back(&ui::Row<Cashshop_PackageCell>(packages.content, "Package" + std::to_string(i)));
  // Tab 2: the chests, then the ruby-priced items.
  constexpr float kItemsLength = 2080;
  pf::GameObject& items = ui::Scroll(*shop.Tab_Menu[2], "Items", ui::Fill(), kItemsLength).content;
  // Positions in the content count from its centre, so its upper edge is at 1040. The headers,
  // chests and items below are given as distances down from that edge; the first chest row, for
  // one, is at 750.
  const float top = kItemsLength / 2;
  shop.cashShopItemNameBar[0] = &ui::Label(items, "ChestHeader", ui::At({0, top - 40}, {1000, 70}), {38, kInk, true});
  // The order matters: box i later receives the i-th eligible relic row, and RefreshFreeBox treats
  // the first box as the free one.
  for (int i = 0; i < kBoxCount; ++i) shop._TreasureBoxClasses.push_back(BuildBox(items, i, top - 290));
  shop.cashShopItemNameBar[1] = &ui::Label(items, "ItemHeader", ui::At({0, top - 1310}, {1000, 70}), {38, kInk, true});
  for (int i = 0; i < kItemCells; ++i) {
    auto& cell = ui::Row<Cashshop_ItemCell>(items, "Item" + std::to_string(i));
    // From the content's centre like the chests (its pivot is its top-left corner).
    cell.gameObject().transform().SetAnchoredPosition(
        {-345.0f + 345.0f * static_cast<float>(i % 3), top - 1510 - 320.0f * static_cast<float>(i / 3)});
    shop._CashShopItemClasses.push_back(&cell);
  }

  shop.IAPHelpText = &ui::Label(root, "IAPHelpText", ui::At({0, -880}, {1000, 60}), {26, kInk});
  pf::GameObject& helpPanel = ui::Image(root, "Help", ui::At({0, 0}, {900, 700}), kPanel).gameObject();
  shop.Help = &helpPanel;
  shop.HelpText = &ui::Label(helpPanel, "HelpText", ui::At({0, 0}, {820, 620}), {32, kInk});
  // Starts hidden, so the first press of the help button, which flips the state, opens it.
  helpPanel.SetActive(false);

  shop.Result_BG = &ui::Image(root, "Result_BG", ui::Fill(), kDim).gameObject();
  shop.Result_BG->SetActive(false);
  pf::GameObject& completeBg = ui::Image(root, "Complete_BG", ui::Fill(), kDim).gameObject();
  shop.Complete_BG = &completeBg;
  pf::GameObject& complete =
      ui::Image(completeBg, "Complete", ui::At({shop_kit::kBannerRestX, 0}, {900, 200}), kBar).gameObject();
  shop.Complete = &complete;
  shop.CompleteText = &ui::Label(complete, "CompleteText", ui::Fill(), {48, kLight, true});
  completeBg.SetActive(false);

  shop.chest = &Chest::Build(root);
  root.SetActive(false);
  return root;
}

// ---- set-up ----

void CashShop::Awake() {
  // Runs the one-time set-up. The chest boxes are filled here and not in OnEnable, so hiding and
  // showing the shop does not start a second set of card cycles.
  Singleton<CashShop>::Awake();
  Name_Bar = {Localized("43205"), Localized("43202"), Localized("30007")};
  ItemTab_Setting();
  DataManager* dm = DataManager::instance();
  // Read once: a first purchase made while the scene lives leaves the notice as it is.
  Set(IAPHelpText, dm && dm->IAPCheck ? "" : Localized("122"));
  Tab(0);
}

void CashShop::OnEnable() {
  // A purchase banner cut off by closing the shop would cover it.
  shop_kit::PutBannerAway(Complete_BG.Get(), Complete.Get());
  // The cells first: the countdown's first pass then writes over the video cell's ready text.
  ToTalRefresh();
  RefreshFreeAdsRubyTime();
  // Repeated at each showing, since the player may have gained costumes while the shop was hidden.
  ExistsAllCostumeCheck();
}

void CashShop::Start() {
  PutIntoSlot(&ScreenListeners::cashShop, *this);
  for (int i = 0; i < 3; ++i) {
    Set(Tab_Text[i], Name_Bar[i]);
    // The index is captured by value, because the loop variable is gone by the time a tab is
    // pressed.
    if (Shop_tab[i]) ui::OnClick(*Shop_tab[i], this, [this, i] { Tab(i); });
  }
  Set(CompleteText, Localized("16"));
}

// Polls the player's name and balances and writes a label only when its text differs, so no
// purchase code has to tell the header about a change.
void CashShop::Update() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // The order must match the labels below: name, gold, points, rubies. The two arrays are paired
  // by index.
  const std::array<std::string, 4> now = {dm->SisterName, DataManager::ChangeGold(dm->Gold),
                                          DataManager::ChangeGold(dm->Point), DataManager::ChangeGold(dm->Cash)};
  const std::array<pf::Text*, 4> labels = {CashShop_SisterNameText.Get(), CashShop_GoldText.Get(),
                                           CashShop_PointText.Get(), CashShop_RubyText.Get()};
  for (std::size_t i = 0; i < now.size(); ++i) {
    // The label's own text is compared too, so a label changed from elsewhere is put right on the
    // next pass.
    if (now[i] == shownHeader_[i] && labels[i] && labels[i]->text() == now[i]) continue;
    shownHeader_[i] = now[i];
    if (labels[i]) labels[i]->SetText(now[i]);
  }
}

bool CashShop::IsShown() const { return gameObject().activeInHierarchy(); }

// ---- the frame ----

void CashShop::Tab(int Menu) {
  // An index outside 0 to 2 is ignored and the current tab stays, which keeps the array accesses
  // below in range.
  if (Menu < 0 || Menu > 2) return;
  BtnImg = {ButtonSprite("Tab_top_2"), ButtonSprite("Tab_top_1")};
  // Every tab is first put into its idle look and its page hidden; then the chosen one alone is
  // raised. No record of the previous tab is needed.
  for (int i = 0; i < 3; ++i) {
    if (Shop_tab[i]) {
      SetY(Shop_tab[i]->gameObject(), kTabIdleY);
      if (auto* image = Shop_tab[i]->GetComponent<pf::Image>()) image->sprite = BtnImg[0];
    }
    if (Tab_Text[i]) Tab_Text[i]->color = pf::Color{1, 1, 1, 0.4f};
    Show(Tab_Menu[i], false);
  }
  if (Shop_tab[Menu]) {
    SetY(Shop_tab[Menu]->gameObject(), kTabSelectedY);
    if (auto* image = Shop_tab[Menu]->GetComponent<pf::Image>()) image->sprite = BtnImg[1];
  }
  if (Tab_Text[Menu]) Tab_Text[Menu]->color = pf::Color{1, 1, 1, 1};
  Show(Tab_Menu[Menu], true);
  if (Menu == 2) {
    for (TreasureBoxClass& box : _TreasureBoxClasses) {
      if (!box.SkeletonBox) continue;
      // The alpha is set to 0 first so that the fade has something to do; a chest already opaque
      // would show no change. This replays each time tab 2 is opened.
      SetAlpha(*box.SkeletonBox, 0);
      pf::tween::Fade(*box.SkeletonBox, 1, kChestFadeSeconds);
    }
    // Kept last because it may call Tab(0), which changes the selection again; any step after it
    // would work on a tab no longer showing.
    RefreshFreeBox();
  }
}

void CashShop::Back() {
  // The menu is called only when the outing panel is not showing. The shop hides itself in both
  // cases.
  if (!(Out && Out->activeInHierarchy()))
    if (MenuLink* menu = MenuLink::Find()) menu->Setable("");
  gameObject().SetActive(false);
}

// Covers tabs 0 and 1 only; the chest boxes are filled by ItemTab_Setting.
void CashShop::ToTalRefresh() {
  RubyTab_Ruby_Setting();
  RubyTab_FreeRuby_Setting();
  PackageTab_Package_Setting();
}

void CashShop::Buy_Complete() { StartCoroutine(shop_kit::PurchaseBanner(Complete_BG, Complete)); }

void CashShop::HideResult_BG() { Show(Result_BG, false); }

void CashShop::Set_Help() {
  if (!Help) return;
  Help->SetActive(!Help->activeSelf());
  Set(HelpText, Localized("122"));
}

// ---- tab 2: the chests ----

bool CashShop::ListedCostume(const ServerBaseItemClass& item) {
  // Used both for the catalogue and for the player's inventory. ExistsAllCostumeCheck compares the
  // two counts, so both sides must go through this same test.
  return item.ItemType == "COSTUME" && item.Id != 33 && item.Id != 34 && item.Id != 300 && item.Id < 400;
}

// Keeps the catalogue's order, which is the order the cards appear in. An empty result means that
// the chest gets no card cycle.
std::vector<std::shared_ptr<ServerBaseItemClass>> CashShop::CardItems(int packageId) {
  std::vector<std::shared_ptr<ServerBaseItemClass>> items;
  DataManager* dm = DataManager::instance();
  if (!dm || (packageId != 4 && packageId != 5)) return items;
  for (const auto& item : dm->serverBaseItemClasses.ordered)
    if (item && (packageId == 5 ? IsFurniture(*item) : ListedCostume(*item))) items.push_back(item);
  return items;
}

void CashShop::ItemTab_Setting() {
  ItemTab_ItemSetting();
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  std::vector<std::shared_ptr<RelicClass>> rows;
  // Rows with PackageID 999 or 9999 never get a box. They are dropped before the boxes are
  // matched, so they leave no gap: the next row moves up.
  for (const auto& row : dm->relicDatas)
    if (row && row->PackageID != 999 && row->PackageID != 9999) rows.push_back(row);
  for (std::size_t i = 0; i < _TreasureBoxClasses.size(); ++i) {
    TreasureBoxClass& box = _TreasureBoxClasses[i];
    // With three rows left, boxes 3 and 4 are hidden and keep no relic, which is why other methods
    // test RelicClass first.
    if (i >= rows.size()) {
      Show(box.treasureBoxSlot, false);
      continue;
    }
    const auto& row = rows[i];
    box.RelicClass = row;
    Set(box.TitleText, row->LocalizingId);
    // A change in either currency counts as a discount, whichever one the chest is sold for.
    const bool discounted = row->Cash != row->OriginalCash || row->Point != row->OriginalPoint;
    Set(box.GachaCountText, "");
    Show(box.CountBonusGameObject, false);
    Show(box.PriceScaleGameObject, false);
    // The chest idles in its box; until a card picture comes, the box shows its chest's own card.
    const std::string kind = std::to_string(row->PackageID);
    if (box.SkeletonBox) {
      // The skeleton must be initialised before an animation can be set on it; one that is already
      // valid is left alone.
      if (!box.SkeletonBox->valid()) box.SkeletonBox->Initialize(false);
      box.SkeletonBox->SetAnimation(0, kind + "_8chsest_idle", true);
    }
    if (box.GachaCardIcon) box.GachaCardIcon->sprite = shop_kit::IconSprite("gacha_card_" + kind);
    std::vector<pf::SpriteRef> cards;
    for (const auto& item : CardItems(row->PackageID)) cards.push_back(shop_kit::IconSprite(item->IconID));
    // Bound to the shop's destruction and not to its hiding: OnEnable does not start the cycles
    // again, so one stopped by closing the shop would stay stopped.
    if (!cards.empty()) StartCoroutine(CardCoroutine(static_cast<int>(i), std::move(cards), 0), pf::StopWhen::Destroyed);
    // An unchanged count appears as plain text under the chest. A changed one goes on the badge
    // instead, and the plain text stays blank.
    if (row->Count == row->OriginalCount) {
      Set(box.GachaCountText, CompositeFormat::Format("{0}<size=20>ea</size>", row->Count));
    } else {
      Show(box.CountBonusGameObject, true);
      // From 10 up the number gets an explicit size of 43; 9 and below use the label's own 28.
      Set(box.CountBonusText, CompositeFormat::Format(row->Count > 9 ? "<size=43>{0}</size>" : "{0}", row->Count));
    }
    if (discounted) {
      Show(box.PriceScaleGameObject, true);
      // The struck price is the point price whatever the chest is sold for.
      Set(box.PriceOriginalText, std::to_string(row->OriginalPoint));
    }
    SetPrice(box);
    // The handler holds its own shared pointer to the row, so the row stays alive as long as the
    // button can be pressed.
    if (box.BuyButton) ui::OnClick(*box.BuyButton, this, [this, row] { BuyPopup(row); });
  }
}

// A chest sold for either currency shows its point price, even if BuyPopup then charges rubies. A
// BuyType other than the three leaves the icon and price as they were.
void CashShop::SetPrice(TreasureBoxClass& box) {
  if (!box.RelicClass) return;
  const RelicClass& row = *box.RelicClass;
  if (row.BuyType == "POINT" || row.BuyType == "BOTH") {
    if (box.GachaIcon) box.GachaIcon->sprite = shop_kit::InformationSprite("Icon_Point");
    Set(box.PriceText, std::to_string(row.Point));
  } else if (row.BuyType == "CASH") {
    if (box.GachaIcon) box.GachaIcon->sprite = shop_kit::InformationSprite("Icon_Cash");
    Set(box.PriceText, std::to_string(row.Cash));
  }
}

// Cycles one box's card without end: a second to fade out, swap the picture, a second to fade in.
// The pictures are taken by value because the coroutine outlives the call that starts it.
pf::Routine CashShop::CardCoroutine(int box, std::vector<pf::SpriteRef> pictures, int index) {
  for (;;) {
    if (box < 0 || box >= static_cast<int>(_TreasureBoxClasses.size()) || pictures.empty()) co_return;
    pf::Ref<pf::Image> icon = _TreasureBoxClasses[static_cast<std::size_t>(box)].GachaCardIcon;
    if (!icon) co_return;
    // Wraps round to the start: with three pictures, index 3 becomes 0.
    if (index >= static_cast<int>(pictures.size())) index = 0;
    auto fadingOut = pf::tween::Fade(*icon, 0, kCardFadeSeconds);
    co_await std::move(fadingOut);
    // The image may have been destroyed during the fade, so the reference is tested again after
    // the wait.
    if (!icon) co_return;
    icon->sprite = pictures[static_cast<std::size_t>(index)];
    // Pictures can differ in size, so the image is resized to each new one.
    icon->SetNativeSize();
    auto fadingIn = pf::tween::Fade(*icon, 1, kCardFadeSeconds);
    co_await std::move(fadingIn);
    ++index;
  }
}

// Switches the first box between FREE and its normal price. The label goes by position while
// BuyPopup gives the free chest by PackageID 1, so the two agree as long as that chest is the
// first row.
void CashShop::RefreshFreeBox() {
  if (_TreasureBoxClasses.empty()) return;
  TreasureBoxClass& first = _TreasureBoxClasses.front();
  if (!first.RelicClass) return;
  // A first row without a BuyType sends the player to the ruby tab. This cannot loop, since Tab
  // calls back here only for tab 2.
  if (first.RelicClass->BuyType.empty()) {
    Tab(0);
    return;
  }
  DataManager* dm = DataManager::instance();
  if (dm && dm->POSSIBLE_FREEBOX) {
    Show(first.GachaIcon, false);
    Set(first.PriceText, "FREE");
    return;
  }
  // Undoes the FREE look: the icon returns and SetPrice writes the price over the word.
  Show(first.GachaIcon, true);
  SetPrice(first);
}

void CashShop::ExistsAllCostumeCheck() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  const auto listed = CardItems(4).size();
  std::size_t owned = 0;
  for (const auto& item : dm->PlayerInventoryItemClass)
    if (item && ListedCostume(*item)) ++owned;
  // Compares numbers, not Ids: with 40 listed costumes, 39 owned keeps the chest on sale and 40
  // hides it. This method only hides and never shows the box again.
  if (listed != owned) return;
  for (TreasureBoxClass& box : _TreasureBoxClasses)
    if (box.RelicClass && box.RelicClass->PackageID == 4) Show(box.treasureBoxSlot, false);
}

// Settles how a chest is paid for before any popup opens. The free offer comes first, then a
// two-currency row is narrowed to one, then the balance is checked. A null row does nothing.
void CashShop::BuyPopup(const std::shared_ptr<RelicClass>& relic) {
  DataManager* dm = DataManager::instance();
  if (!relic || !dm) return;
  // The confirm handler copies the row and the type, because it runs after this method has
  // returned.
  auto chestPopup = [](const std::shared_ptr<RelicClass>& row, const std::string& type, std::string okText) {
    ShopPopup* popup = ShopPopup::Show();
    if (!popup) return;
    popup->SetPopup(*row, type, std::move(okText),
                    [row, type] { ServerManager::Instance()->BuyGacha(row, type); },
                    Localized("30115"), nullptr);
  };
  // Holds a reference that is tested on use, as the dialog may still be open when the shop is
  // gone.
  auto toRubyTab = [self = pf::Ref<CashShop>(this)] {
    if (self) self->Tab(0);
  };
  if (dm->POSSIBLE_FREEBOX && relic->PackageID == 1) return chestPopup(relic, "FREE", "FREE BUY");
  std::shared_ptr<RelicClass> row = relic;
  if (relic->BuyType == "BOTH") {
    // Refused only when both balances fall short; enough of one currency is enough to go on.
    if (dm->Point < relic->Point && dm->Cash < relic->Cash) return shop_kit::ShowRubyShortDialog(toRubyTab);
    // Points are spent whenever they suffice; the copy is what is bought.
    row = relic->Clone();
    // The original row is shared with the box, so writing to it would tie the chest to one
    // currency for later presses. With 100 points against a price of 300, and 50 rubies against
    // 30, the copy becomes CASH.
    row->BuyType = dm->Point < relic->Point ? "CASH" : "POINT";
  }
  // A row narrowed above has already passed its balance test, so the refusals here and below
  // concern chests sold for one currency only.
  if (row->BuyType == "POINT") {
    if (dm->Point < row->Point) return shop_kit::ShowPointShortDialog();
    return chestPopup(row, "POINT", std::to_string(row->Point));
  }
  // A BuyType that matches neither branch opens no popup.
  if (row->BuyType == "CASH") {
    if (dm->Cash < row->Cash) return shop_kit::ShowRubyShortDialog(toRubyTab);
    return chestPopup(row, "CASH", std::to_string(row->Cash));
  }
}
