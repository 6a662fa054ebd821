/*
 * Builds and runs the screen where a player looks through relics, furniture and emotes, mounts
 * them into slots and reinforces them. Build lays out the tree with its popups hidden; the first
 * OnEnable then fills the tabs from the catalogue, opens the player's slots and seats the saved
 * equipment, in that order. A press on an owned cell leads to SetPopup, and from there to
 * mounting, unmounting or the chain ConfirmReinforcement, ChoosePayment, Reinforce, Reinforcing.
 * The server's result comes back through upgradeCompleteEvent, which stores the new level, plays
 * the show and refreshes the cell. DataManager holds the shared state (inventory, balances, set
 * counters, stats), so helpers look records up there by id when needed.
 */
#include "items/Relics_.h"

#include <algorithm>
#include <array>

#include "core/CommonPopupScript.h"
#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Korean.h"
#include "core/PopupManagerScript.h"
#include "core/Reflect.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "items/HomeLinks.h"
#include "items/RelicsPopup.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "server/ServerManager.h"

namespace {

using namespace window_look;
constexpr pf::Color kClear{0, 0, 0, 0};
constexpr pf::Color kSlotBack{0.78f, 0.72f, 0.66f, 1};
constexpr pf::Color kCellBack{0.93f, 0.89f, 0.83f, 1};
constexpr pf::Color kGaugeBack{0.35f, 0.30f, 0.28f, 1};
constexpr pf::Color kGaugeFill{0.40f, 0.75f, 0.35f, 1};
constexpr pf::Color kMounted{0.95f, 0.55f, 0.20f, 1};
constexpr pf::Color kBanner{0.95f, 0.75f, 0.20f, 1};
constexpr pf::Color kRed{1, 0, 0, 1};
constexpr pf::Color kWhite{1, 1, 1, 1};
constexpr pf::Color kGrey{95.0f / 255, 95.0f / 255, 95.0f / 255, 1};

struct TabRow {
  const char* key;
  const char* titleId;
  const char* viewName;
};
// The key does three jobs: it names the tab's button node, it identifies the tab in TabConvert,
// and it is what TabOf returns. Changing one here means changing TabOf and the name tests in
// TabConvert too.
constexpr std::array<TabRow, 3> kTabs = {{{"Item", "30007", "ItemViewpos"},
                                          {"Furniture", "43211", "FurnitureViewpos"},
                                          {"Emot", "43212", "EmotViewpos"}}};

// The order matters: DefaultPiece turns a kind's position into an item id, so moving an entry
// changes which default piece the room draws. The number of entries also sets how many furniture
// slots Build makes.
constexpr std::array<std::string_view, 10> kFurnitureKinds = {"CARPET", "FIREPLACE", "HANGER", "FLOWERPOT", "BED",
                                                              "CHANDELIER", "TABLE", "CABINET", "DOOR", "WALLPAPER"};
constexpr std::array<std::string_view, 5> kSpecialKinds = {"SPECIAL_ABILITY", "SPECIAL_SCHEDULE_ABILITY",
                                                           "SPECIAL_SCHEDULE_GOLD", "SPECIAL_SCHEDULE_MONTH",
                                                           "SPECIAL_SCHEDULE_RANDOM"};

void ClickSound() {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
}

// Takes a pointer to the manager's atlas member so that one helper serves the different atlases.
// Without a manager, or with the atlas not loaded, the result is an empty sprite reference.
pf::SpriteRef AtlasSprite(std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas, std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  if (!sprites || !(sprites->*atlas)) return {};
  return (sprites->*atlas)->GetSprite(name);
}

// Searches the inventory from the front and returns the shared record itself, so a change to its
// level or its mounted flag is seen by the other holders of that record. Null means the player has
// no record with this id.
std::shared_ptr<ServerBaseItemClass> Owned(const DataManager& dm, int id) {
  for (const auto& item : dm.PlayerInventoryItemClass)
    if (item && item->Id == id) return item;
  return nullptr;
}

// A server record may carry only the id: names, texts and icons are the catalogue's.
std::string CatalogueField(const DataManager& dm, const ServerBaseItemClass& item,
                           std::string ServerBaseItemClass::*field) {
  // The record's own value wins; an empty one falls back to the catalogue row with the same id,
  // and an id missing there gives an empty string.
  if (!(item.*field).empty()) return item.*field;
  auto row = dm.serverBaseItemClasses.Find(item.Id);
  return row ? (*row).*field : std::string();
}

pf::SpriteRef IconOf(const DataManager& dm, const ServerBaseItemClass& item) {
  return AtlasSprite(&SpriteManager::Icon_Atlas, CatalogueField(dm, item, &ServerBaseItemClass::IconID));
}

// A record without special data counts as level 0, the same as one not yet reinforced.
int LevelOf(const ServerBaseItemClass& item) {
  return item.serverSpecialItem ? item.serverSpecialItem->nowUpgradeLevel : 0;
}

// Returns the first row in list order above the level, so the rows of one item must stand in
// ascending level order. With rows 1, 2 and 3, level 1 gives row 2 and level 3 gives null, which
// callers treat as the maximum.
std::shared_ptr<ServerSpecialItemUpgrade> NextRow(const DataManager& dm, int id, int level) {
  for (const auto& row : dm.ServerSpecialItemUpgrades)
    if (row && row->Id == id && row->itemLevel > level) return row;
  return nullptr;
}

// Needs an exact level, unlike NextRow, and gives null when the table has no such row.
std::shared_ptr<ServerSpecialItemUpgrade> RowAt(const DataManager& dm, int id, int level) {
  for (const auto& row : dm.ServerSpecialItemUpgrades)
    if (row && row->Id == id && row->itemLevel == level) return row;
  return nullptr;
}

// The effect text of a level: the item's own context before any reinforcement.
std::string EffectText(const DataManager& dm, const ServerBaseItemClass& item, int level) {
  // Level 0 has no row of its own to read. From level 1 on the text comes from the row's summary,
  // and a missing row gives an empty text rather than the item's basic one.
  if (level == 0) return Localized(CatalogueField(dm, item, &ServerBaseItemClass::context));
  auto row = RowAt(dm, item.Id, level);
  return row ? Localized(row->summaryId) : std::string();
}

// The set group of a piece as the catalogue gives it.
int GroupOf(const DataManager& dm, int id) {
  // Group 0 stands for a piece in neither set; an id the catalogue lacks gives the same answer.
  // The mounting code counts groups 1 and 2.
  auto special = dm.serverSpecialItems.Find(id);
  return special ? special->Group : 0;
}

std::string ResourceOf(const DataManager& dm, int id) {
  auto special = dm.serverSpecialItems.Find(id);
  return special ? special->Resource : std::string();
}

// Does nothing when no room is found, so mounting works without one.
void DrawInRoom(const std::string& kind, const std::string& resource) {
  if (RoomLink* room = RoomLink::Find()) room->FurnitureSetting(kind, resource);
}

// For a Ref to a GameObject both overloads fit, and the compiler prefers this one because it is
// not a template. The null test lets callers pass parts of the tree that were not built.
void Show(const pf::Ref<pf::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

// Switches the whole object that carries the component, so its children, such as a caption, go
// with it.
template <class T>
void Show(const pf::Ref<T>& component, bool on) {
  if (component) component->gameObject().SetActive(on);
}

void SetLabel(const pf::Ref<pf::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void CommonDialog(std::string title, std::string message, std::function<void()> ok = nullptr,
                  std::optional<std::string> cancel = std::nullopt, bool centre = true) {
  auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, centre);
  if (!dialog) return;
  // Whether a cancel caption was given decides the form of the dialog: with one, the dialog also
  // gets an empty cancel action and the last argument is false; without one, there is no cancel
  // action and the last argument is true.
  const bool withCancel = cancel.has_value();
  // A cancel that does nothing still shows its button: the player can decline.
  std::function<void()> declined = withCancel ? std::function<void()>([] {}) : nullptr;
  dialog->SetPopup(std::move(title), std::move(message), Localized("30114"), std::move(ok), std::move(cancel),
                   std::move(declined), true, !withCancel);
}

}  // namespace

// ---- the cell ----------------------------------------------------------------------------------

pf::GameObject& Cell_Relics::Build(pf::GameObject& parent) {
  // The position given here is a placeholder, since the cells sit under a GridLayoutGroup with the
  // same 220 by 300 cell size.
  pf::GameObject& root = ui::Node(parent, "Cell_Relics", ui::At({0, 0}, {220, 300}));
  ui::AddImage(root, kCellBack);
  auto& cell = root.AddComponent<Cell_Relics>();
  cell.button = &root.AddComponent<pf::Button>();
  cell.slotObject = &root;
  cell.Icon = &ui::Image(root, "Icon", ui::At({0, 30}, {150, 150}), ui::ImageLook{kLight, nullptr, false});
  cell.NowLevelText = &ui::Label(root, "NowLevel", ui::At({-70, 125}, {80, 44}), {28, kInk, true});
  cell.TitleText = &ui::Label(root, "Title", ui::At({0, -72}, {210, 44}), {26, kInk, true});
  ui::Image(root, "GaugeBack", ui::At({10, -118}, {170, 34}), ui::ImageLook{kGaugeBack, nullptr, false});
  cell.gauageImage = &ui::Image(root, "Gauge", ui::At({10, -118}, {170, 34}), ui::ImageLook{kGaugeFill, nullptr, false});
  // Filled makes the image draw in proportion to fillAmount, which RefreshSpecialItemData sets
  // between 0 and 1.
  cell.gauageImage->type = pf::Image::Type::Filled;
  cell.gaugeArrowImage = &ui::Image(root, "Arrow", ui::At({-90, -118}, {32, 32}), ui::ImageLook{kLight, nullptr, false});
  // Has the same place and size as the gauge and is added after it, so the count is drawn over the
  // bar.
  cell.RequireNextText = &ui::Label(root, "RequireNext", ui::At({10, -118}, {170, 34}), {24, kWhite, true});
  pf::GameObject& mark = ui::Image(root, "IsEquipment", ui::At({75, 125}, {60, 44}), ui::ImageLook{kMounted, nullptr, false})
                             .gameObject();
  ui::Label(mark, "Text", ui::Fill(), {24, kLight, true}, "E");
  // Hidden until the item is mounted: MountEquipItem and FirstServerEquipmentSetting switch it on,
  // UnMountEquipItem switches it off.
  mark.SetActive(false);
  cell.IsEquipmentGameObject = &mark;
  return root;
}

// ---- the screen's tree ---------------------------------------------------------------------------

pf::GameObject& Relics_::Build(pf::GameObject& parent) {
  // The order in which nodes are added is the drawing order, so the detail popup and then the
  // reinforcement show come after the panel to lie over it.
  pf::GameObject& root = ui::Node(parent, "Relics", ui::Fill());
  ui::AddImage(root, kDim);
  auto& relics = root.AddComponent<Relics_>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1760}), kPanel).gameObject();
  ui::Image(panel, "Bar", ui::At({0, 820}, {1000, 120}), kBar);
  relics.RelicsTitleNameBarText = &ui::Label(panel, "Title", ui::At({0, 820}, {700, 100}), {46, kLight, true});
  ui::ButtonNode back = ui::Button(panel, "Back", ui::At({430, 820}, {120, 100}), kBar, {44, kLight, true}, "X");
  relics.backBtn = &back.button;
  ui::OnClick(back.button, &relics, &Relics_::Back);

  // TabSetting finds this node by the path "Panel/MenuBtn" and its buttons by their tab key, so
  // the node names are part of the contract between the two methods.
  pf::GameObject& tabs = ui::Node(panel, "MenuBtn", ui::At({0, 760}, {1000, 100}));
  for (std::size_t i = 0; i < kTabs.size(); ++i) {
    // The three buttons stand at x -320, 0 and 320. The y of -55 is the resting height TabConvert
    // gives back to a tab that is not chosen.
    ui::ButtonNode tab = ui::Button(tabs, kTabs[i].key, ui::At({-320.0f + 320.0f * i, -55}, {300, 90}), kButton,
                                    {34, kLight, true});
    (void)tab;
  }

  relics.RelicsEquipmentNameBarText =
      &ui::Label(panel, "EquipmentNameBar", ui::At({-200, 615}, {560, 56}), {32, kInk, true});
  ui::ButtonNode setButton = ui::Button(panel, "SetBtn", ui::At({400, 615}, {150, 60}), kBanner, {28, kInk, true}, "SET");
  relics.SetBtnobj = &setButton.gameObject();
  ui::OnClick(setButton.button, &relics, &Relics_::Set_effect);
  setButton.gameObject().SetActive(false);

  // The relic slots: two rows of seven; the furniture slots: two rows of five.
  pf::GameObject& relicRow = ui::Node(panel, "EquipmentSlot", ui::At({0, 460}, {980, 270}));
  // Index 0 is the relic row and index 1 the furniture row; TabConvert relies on this when it
  // swaps them.
  relics.Slotobj[0] = &relicRow;
  for (int i = 0; i < kSlotCount; ++i) {
    // The remainder picks the column and i < 7 the row: slot 0 is at x -405 in the upper row, slot
    // 6 at 405, and slot 9 in column 2 of the lower row at x -135.
    const float x = -405.0f + 135.0f * (i % 7);
    const float y = i < 7 ? 66.0f : -66.0f;
    EquipmentSlotClass slot;
    pf::GameObject& node = ui::Image(relicRow, "Slot" + std::to_string(i), ui::At({x, y}, {120, 120}), kSlotBack)
                               .gameObject();
    // No listener is added here. SettingOpenSlot gives closed slots their purchase question, and
    // mounting gives a filled slot its detail popup.
    node.AddComponent<pf::Button>();
    slot.equipmentSlotObject = &node;
    // The transparent cover with its plus sign marks a slot still to be bought; SettingOpenSlot
    // hides it when the slot opens.
    slot.plusImage = &ui::Image(node, "plusImage", ui::Fill(), ui::ImageLook{kClear, nullptr, false});
    ui::Label(slot.plusImage->gameObject(), "Text", ui::Fill(), {64, kInk, true}, "+");
    slot.slotImage = &ui::Image(node, "slotImage", ui::At({0, 0}, {104, 104}), ui::ImageLook{kLight, nullptr, false});
    relics.EquipmentSlotClasses.push_back(std::move(slot));
  }
  pf::GameObject& furnitureRow = ui::Node(panel, "FurnitureSlot", ui::At({0, 460}, {980, 270}));
  relics.Slotobj[1] = &furnitureRow;
  // One slot per furniture kind, which fits the rule of one mounted piece per kind. Slot 7 falls
  // in column 2 of the lower row, at x 0.
  for (int i = 0; i < static_cast<int>(kFurnitureKinds.size()); ++i) {
    const float x = -380.0f + 190.0f * (i % 5);
    const float y = i < 5 ? 66.0f : -66.0f;
    FurnitureSlotSlotClass slot;
    pf::GameObject& node = ui::Image(furnitureRow, "Slot" + std::to_string(i), ui::At({x, y}, {150, 120}), kSlotBack)
                               .gameObject();
    node.AddComponent<pf::Button>();
    slot.equipmentSlotObject = &node;
    // An empty furniture slot shows the item box, as after an unmount.
    slot.slotImage = &ui::Image(node, "slotImage", ui::At({0, 0}, {104, 104}),
                                ui::ImageLook{kLight, AtlasSprite(&SpriteManager::Bg_Atlas, "BG_ItemBox"), false});
    relics.FurnitureSlotClasses.push_back(std::move(slot));
  }
  // The set banner belongs to the furniture row: the other tabs never show it.
  relics.SetText = &ui::Label(furnitureRow, "SetText", ui::At({230, -185}, {500, 56}), {32, kBanner, true});
  relics.SetText->gameObject().SetActive(false);
  // The relic row is the one shown at first, matching the "Item" tab that is chosen during the
  // first set-up.
  furnitureRow.SetActive(false);

  relics.RelicsPlayerHaveEquipmentNameBarText =
      &ui::Label(panel, "HaveNameBar", ui::At({-250, 275}, {460, 56}), {32, kInk, true});

  for (const TabRow& row : kTabs) {
    InventoryTab tab;
    tab.tabNameKorean = row.key;
    tab.tabLocalizingText = row.titleId;
    pf::GameObject& view = ui::Node(panel, row.viewName, ui::At({0, -300}, {960, 1040}));
    tab.Inventory_View = &view;
    ui::ScrollList list = ui::Scroll(view, "Viewpos", ui::Fill(), 0);
    auto& grid = list.content.AddComponent<pf::GridLayoutGroup>();
    grid.cellSize = {220, 300};
    grid.spacing = {16, 16};
    grid.constraintCount = 4;
    // contents_ and InventoryTabs are filled in the same pass and share their index:
    // playerHaveSpecialItemRefresh finds a tab and uses its position to reach the list where the
    // cells go.
    relics.contents_.push_back(&list.content);
    relics.InventoryTabs.push_back(std::move(tab));
  }

  ui::ButtonNode shop = ui::Button(panel, "MoveShop", ui::At({0, -840}, {600, 70}), kButton, {32, kLight, true});
  relics.RelicsMoveShopText = &shop.label;
  ui::OnClick(shop.button, &relics, [&relics] { relics.OpenCashShop(2); });

  // The set-effect panel, over the list.
  pf::GameObject& setPanel = ui::Image(panel, "SetTextobj", ui::At({0, -200}, {820, 520}), kBar).gameObject();
  // Four lines at y 180, 60, -60 and -180, one for each text that Set_effect writes.
  for (int i = 0; i < 4; ++i)
    relics.SetobjText[i] = &ui::Label(setPanel, "Line" + std::to_string(i), ui::At({0, 180.0f - 120.0f * i}, {760, 100}),
                                      {32, kLight});
  relics.SetTextobj = &setPanel;
  setPanel.SetActive(false);

  // The detail popup.
  SpecialItemUpgradeDisplayClass& d = relics.specialItemUpgradeDisplayClass;
  pf::GameObject& detail = ui::Node(root, "Detail", ui::Fill());
  ui::AddImage(detail, kDim);
  d.popupObject = &detail;
  pf::GameObject& box = ui::Image(detail, "Panel", ui::At({0, 0}, {860, 1140}), kPanel).gameObject();
  ui::ButtonNode close = ui::Button(box, "Close", ui::At({370, 510}, {100, 100}), kBar, {44, kLight, true}, "X");
  d.closeBtn = &close.button;
  d.nowLevelText = &ui::Label(box, "NowLevel", ui::At({-330, 510}, {140, 70}), {40, kInk, true});
  d.iconImage = &ui::Image(box, "Icon", ui::At({0, 340}, {220, 220}), ui::ImageLook{kLight, nullptr, false});
  d.itemTitleText = &ui::Label(box, "Title", ui::At({0, 180}, {760, 70}), {42, kInk, true});
  d.itemContext = &ui::Label(box, "Context", ui::At({0, 40}, {760, 190}), {32, kInk});
  ui::ButtonNode mount = ui::Button(box, "Equipment", ui::At({0, -130}, {420, 110}), kButton, {38, kLight, true});
  // The field keeps the button's Image because SetPopup changes its sprite and colour; the Button
  // itself is fetched from the same object when a listener is needed. StrengthenBtn below works
  // the same way.
  d.EquipmentBtn = mount.gameObject().GetComponent<pf::Image>();
  d.EquipmentBtnText = &mount.label;
  ui::Image(box, "GaugeBack", ui::At({30, -280}, {600, 48}), ui::ImageLook{kGaugeBack, nullptr, false});
  d.UpgradeGuage = &ui::Image(box, "Gauge", ui::At({30, -280}, {600, 48}), ui::ImageLook{kGaugeFill, nullptr, false});
  d.UpgradeGuage->type = pf::Image::Type::Filled;
  d.ArrowImage = &ui::Image(box, "Arrow", ui::At({-310, -280}, {52, 52}), ui::ImageLook{kLight, nullptr, false});
  d.requireUpgradeText = &ui::Label(box, "RequireUpgrade", ui::At({30, -280}, {600, 48}), {30, kWhite, true});
  ui::ButtonNode strengthen = ui::Button(box, "Strengthen", ui::At({0, -440}, {520, 130}), kButton, {36, kLight, true});
  d.StrengthenBtn = strengthen.gameObject().GetComponent<pf::Image>();
  d.StrengthenTitleText = &strengthen.label;
  // The caption is moved left and narrowed to leave room for the goods icon and the price on the
  // same button. The "MAX" label covers the whole button and is shown in their place.
  strengthen.label.transform().localPosition = {-90, 0, 0};
  strengthen.label.transform().sizeDelta = {300, 110};
  d.StrengthenRequireGoodsImage =
      &ui::Image(strengthen.gameObject(), "GoodsIcon", ui::At({90, 0}, {56, 56}), ui::ImageLook{kBanner, nullptr, false});
  d.StrengthenValueText = &ui::Label(strengthen.gameObject(), "Value", ui::At({185, 0}, {130, 80}), {34, kLight, true});
  d.StrengthenMaxText = &ui::Label(strengthen.gameObject(), "Max", ui::Fill(), {40, kLight, true});
  d.equipmentBtnSprite = AtlasSprite(&SpriteManager::Btn_Atlas, "Btn_Equipment_on");
  d.noEquipmentBtnSprite = AtlasSprite(&SpriteManager::Btn_Atlas, "Btn_Equipment_off");
  detail.SetActive(false);

  // The reinforcement show, over everything of the screen.
  pf::GameObject& show = ui::Node(root, "Upgrade", ui::Fill());
  ui::AddImage(show, kDim);
  relics.upgradeObject = &show;
  pf::GameObject& skeleton = ui::Node(show, "Animation", ui::At({0, 150}, {640, 640}));
  relics.upgradeAnimation = &skeleton.AddComponent<pf::SkeletonAnimation>();
  relics.upgradeAnimation->color = pf::Color{0.9f, 0.8f, 0.5f, 0.5f};
  // The look-up happens here and not when the show plays, so RegisterSkeleton must have added the
  // data under this path before the screen is built.
  relics.upgradeAnimation->skeletonDataAsset = pf::Engine::Current().skeletons().Find(kUpgradeSkeletonPath);
  relics.upgradeSpecialIconImage =
      &ui::Image(show, "Icon", ui::At({0, 150}, {240, 240}), ui::ImageLook{kLight, nullptr, false});
  pf::GameObject& effect = ui::Node(show, "EffectText", ui::At({0, 520}, {860, 120}));
  // The plain label is what UpgradeShow writes to when no LetterTextLink is found under this node.
  ui::AddLabel(effect, {56, kBanner, true});
  relics.upgradeEffectText = &effect;
  relics.abilityText = &ui::Label(show, "AbilityText", ui::At({0, -280}, {900, 200}), {40, kLight, true});
  show.SetActive(false);
  return root;
}

// The two animation names are the ones the show plays: "idle" in PlayUpgradeShow, then "upgrade"
// in UpgradeShow. Renaming one here breaks that link.
void Relics_::RegisterSkeleton(pf::Engine& engine) {
  pf::SkeletonData data;
  data.name = std::string(kUpgradeSkeletonPath);
  data.animations.push_back({"idle", 1.0f});
  data.animations.push_back({"upgrade", 1.0f});
  engine.skeletons().Add(std::move(data));
}

// ---- kinds and prices ----------------------------------------------------------------------------

int Relics_::SlotPrice(int n) {
  // n counts slots from 1, not from 0. A number outside the range costs 0, which also keeps the
  // shift below from getting a count beyond the last slot.
  if (n < 1 || n > kSlotCount) return 0;
  if (n <= 10) return 1000;
  return 2000 << (n - 11);  // 2000, 4000, 8000, 16000
}

// The match is exact, upper case included, so an item type in another spelling is not furniture
// here.
bool Relics_::IsFurniture(std::string_view itemType) {
  return std::ranges::find(kFurnitureKinds, itemType) != kFurnitureKinds.end();
}

bool Relics_::IsSpecial(std::string_view itemType) {
  return std::ranges::find(kSpecialKinds, itemType) != kSpecialKinds.end();
}

// The returned texts are the keys of kTabs. They are literals, so the view stays valid after the
// call. An empty result means the item has no place on this screen, and callers skip it.
std::string_view Relics_::TabOf(std::string_view itemType) {
  if (IsSpecial(itemType)) return "Item";
  if (IsFurniture(itemType)) return "Furniture";
  if (itemType == "EMOTIONS") return "Emot";
  return "";
}

int Relics_::DefaultPiece(std::string_view kind) {
  auto at = std::ranges::find(kFurnitureKinds, kind);
  // The id is 500 plus the kind's position: "CARPET" gives 500, "BED" at position 4 gives 504 and
  // "WALLPAPER" gives 509. An unknown kind gives 0.
  return at == kFurnitureKinds.end() ? 0 : 500 + static_cast<int>(at - kFurnitureKinds.begin());
}

bool Relics_::Reinforceable(std::string_view itemType) {
  // The server is never asked for these: the button stays off rather than confirm nothing.
  return IsFurniture(itemType) || (IsSpecial(itemType) && itemType != "SPECIAL_ABILITY");
}

// ---- life ----------------------------------------------------------------------------------------

void Relics_::Awake() {
  Singleton<Relics_>::Awake();
  server_ = ServerManager::Instance();
  // Registers the screen with the server, along with its Life(), so that server code can reach it.
  // OnDestroy takes both entries back.
  server_->itemScreens.relicsUpgrade.Set(this, Life());
  server_->screens.relics.Set(this, Life());
}

void Relics_::OnDestroy() {
  // Goes through the reference kept since Awake, because the server object may already be gone
  // when the screen is torn down.
  if (ServerManager* server = server_.Get()) {
    server->itemScreens.relicsUpgrade.Clear(this);
    server->screens.relics.Clear(this);
  }
}

void Relics_::OnEnable() {
  // Despite its name the flag is true once the set-up below has run. Later openings stop here; a
  // second run would add the cells to the tab lists again.
  if (No_First) return;
  SetLabel(RelicsTitleNameBarText, Localized("43210"));
  SetLabel(RelicsEquipmentNameBarText, Localized("65217"));
  SetLabel(RelicsPlayerHaveEquipmentNameBarText, Localized("65218"));
  SetLabel(RelicsMoveShopText, Localized("65410"));
  if (backBtn)
    if (MenuLink* menu = MenuLink::Find()) menu->ObjectAddPointUpDown(*backBtn);
  // The order of the next steps matters. The cells must exist before equipment can put a mark on
  // them, and the slots must be open before a saved piece can be seated. SettingOpenSlot also
  // clears the slot buttons' listeners, so seating has to add its own afterwards.
  TabSetting();
  for (EquipmentSlotClass& slot : EquipmentSlotClasses) Show(slot.slotImage, false);
  SettingOpenSlot();
  FirstServerEquipmentSetting();
  Show(Slotobj[1], false);
  if (!commonPopup) {
    // The popup is made once, hidden, and kept for AskUnmountFee, which does nothing when this
    // creation has failed.
    commonPopup = PopupManagerScript::Show<RelicsPopup>(true, false);
    if (commonPopup) commonPopup->gameObject().SetActive(false);
  }
  No_First = true;
}

// ---- tabs and cells ------------------------------------------------------------------------------

void Relics_::TabSetting() {
  pf::GameObject* buttons = gameObject().Find("Panel/MenuBtn");
  for (std::size_t i = 0; i < InventoryTabs.size(); ++i) {
    InventoryTab& tab = InventoryTabs[i];
    // A missing node leaves the tab's button, image and caption unset; the steps below and
    // TabConvert test for that, so the tab just cannot be pressed.
    if (pf::GameObject* button = buttons ? buttons->Find(tab.tabNameKorean) : nullptr) {
      tab.tabBtn = button->GetComponent<pf::Button>();
      tab.tabBtnImage = button->GetComponent<pf::Image>();
      if (pf::GameObject* label = button->Find("Text")) tab.tabTitleText = label->GetComponent<pf::Text>();
    }
    SetLabel(tab.tabTitleText, Localized(tab.tabLocalizingText));
    if (tab.tabBtn) {
      tab.tabBtn->onClick.RemoveAllListeners();
      // The key is copied into the listener, so the listener does not depend on the InventoryTab
      // entry staying where it is.
      ui::OnClick(*tab.tabBtn, this, [this, key = tab.tabNameKorean] { TabConvert(key); });
    }
  }
  playerHaveSpecialItemRefresh();
}

// Makes a cell for each catalogue item that belongs to a tab, owned or not, and then lets the
// inventory fill in and reveal the owned ones. An item that arrives later therefore needs a
// refresh and no new cell.
void Relics_::playerHaveSpecialItemRefresh() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  for (const auto& item : dm->serverBaseItemClasses.ordered) {
    if (!item) continue;
    const std::string_view key = TabOf(item->ItemType);
    if (key.empty()) continue;
    auto tab = std::ranges::find(InventoryTabs, key, &InventoryTab::tabNameKorean);
    if (tab == InventoryTabs.end()) continue;
    const std::size_t index = static_cast<std::size_t>(tab - InventoryTabs.begin());
    if (index >= contents_.size() || !contents_[index]) continue;
    // Filled in step with tabGameObjectList below, so equal positions in the two lists belong to
    // the same item. The entry is null for an item without special data.
    tab->tabItemList.push_back(item->serverSpecialItem);
    Cell_Relics& cell = ui::Row<Cell_Relics>(*contents_[index], "Relic_" + std::to_string(item->Id));
    cell.slotObject = &cell.gameObject();
    cell.itemId = item->Id;
    SetLabel(cell.TitleText, Localized(item->name));
    if (cell.Icon) cell.Icon->sprite = IconOf(*dm, *item);
    // Stays hidden until RefreshSpecialItemData finds the item in the inventory with a count above
    // 0.
    cell.gameObject().SetActive(false);
    CreatedSpecialItemPrefabList.push_back(&cell);
    tab->tabGameObjectList.push_back(&cell);
  }
  for (const auto& owned : dm->PlayerInventoryItemClass)
    if (owned && !TabOf(owned->ItemType).empty()) RefreshInventoryData(*owned);
  TabConvert("Item");
  Show(Slotobj[1], false);
}

void Relics_::RefreshInventory() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  for (const auto& owned : dm->PlayerInventoryItemClass)
    if (owned && !TabOf(owned->ItemType).empty()) RefreshInventoryData(*owned);
}

// Uses just the id of its argument and reads the rest from the inventory, so a partial record is
// enough to refresh a cell. An id the player does not own changes nothing.
void Relics_::RefreshInventoryData(const ServerBaseItemClass& addItemData) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto owned = Owned(*dm, addItemData.Id);
  if (!owned) return;
  const std::string_view key = TabOf(owned->ItemType);
  auto tab = std::ranges::find(InventoryTabs, key, &InventoryTab::tabNameKorean);
  if (key.empty() || tab == InventoryTabs.end()) return;
  for (const auto& cell : tab->tabGameObjectList)
    if (cell && cell->itemId == owned->Id) RefreshSpecialItemData(*cell);
}

// Brings one cell in line with the inventory: visibility, press action, level, and the gauge
// towards the next level. An item not in the inventory leaves the cell as it was.
void Relics_::RefreshSpecialItemData(Cell_Relics& cell) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto owned = Owned(*dm, cell.itemId);
  if (!owned) return;
  const int level = LevelOf(*owned);
  Show(cell.slotObject, owned->itemCount > 0);
  if (cell.button) {
    // A refresh can happen many times for the same cell. Without this, one press would open the
    // popup once for each refresh.
    cell.button->onClick.RemoveAllListeners();
    // The listener holds the record and reads its special data at the time of the press, so a
    // level stored later by upgradeCompleteEvent is the one shown.
    ui::OnClick(*cell.button, this, [this, owned] { SetPopup(owned->serverSpecialItem, owned); });
  }
  cell.slotItemData = owned->serverSpecialItem;
  auto next = NextRow(*dm, owned->Id, level);
  SetLabel(cell.NowLevelText, "+" + std::to_string(level));
  // No higher row means the item is at its top level: the text becomes a red "MAX", the gauge is
  // emptied and the arrow hidden, and the counting below is skipped.
  if (!next) {
    if (cell.RequireNextText) {
      cell.RequireNextText->color = kRed;
      cell.RequireNextText->SetText("MAX");
    }
    if (cell.gauageImage) cell.gauageImage->fillAmount = 0;
    Show(cell.gaugeArrowImage, false);
    return;
  }
  // One copy is the item itself and cannot be spent. With a count of 4 and a next level that needs
  // 5, the cell shows "3/5", the gauge stands at 0.6 and the arrow stays blue.
  const int spare = owned->itemCount - 1;
  const int needed = next->itemUpgradeQuantity;
  if (cell.RequireNextText) {
    cell.RequireNextText->color = kWhite;
    cell.RequireNextText->SetText(std::to_string(spare) + "/" + std::to_string(needed));
  }
  // A level that needs nothing counts as full, which also avoids a division by zero. The clamp
  // covers a spare count of -1 for an item with count 0, and a surplus.
  if (cell.gauageImage)
    cell.gauageImage->fillAmount = needed > 0 ? std::clamp(static_cast<float>(spare) / needed, 0.0f, 1.0f) : 1.0f;
  const bool ready = spare >= needed;
  if (cell.gauageImage)
    cell.gauageImage->sprite =
        AtlasSprite(&SpriteManager::Activity_Atlas, ready ? "CommonUI_Versus_Gauge_normal" : "CommonUI_Versus_Gauge_down");
  if (cell.gaugeArrowImage) {
    cell.gaugeArrowImage->sprite = AtlasSprite(&SpriteManager::Activity_Atlas, ready ? "Arrow_Green" : "Arrow_Blue");
    cell.gaugeArrowImage->color = ready ? pf::Color{0.2f, 0.8f, 0.3f, 1} : pf::Color{0.3f, 0.5f, 0.95f, 1};
  }
  Show(cell.gaugeArrowImage, true);
}

// Also runs during set-up with "Item", so the first view and the tab colours come from the same
// path as a press. For "Emot" the view changes but the slot rows stay as the previous tab left
// them.
void Relics_::TabConvert(std::string_view name) {
  ClickSound();
  for (InventoryTab& tab : InventoryTabs) {
    const bool chosen = tab.tabNameKorean == name;
    if (tab.tabBtnImage) {
      tab.tabBtnImage->sprite = AtlasSprite(&SpriteManager::Btn_Atlas, chosen ? "Tab_top_1" : "Tab_top_2");
      tab.tabBtnImage->color = chosen ? kButton : pf::Color{0.62f, 0.55f, 0.68f, 1};
      pf::Transform& t = tab.tabBtnImage->transform();
      // The chosen tab is moved 6 units down, from -55 to -61. Both heights are absolute, so
      // choosing the same tab twice does not move it further.
      t.localPosition = {t.localPosition.x, chosen ? -61.0f : -55.0f, t.localPosition.z};
    }
    Show(tab.Inventory_View, chosen);
  }
  if (name == "Item") {
    StopBlinking();
    Show(Slotobj[0], true);
    Show(Slotobj[1], false);
    Show(SetBtnobj, false);
    Show(SetTextobj, false);
  } else if (name == "Furniture") {
    Show(Slotobj[0], false);
    Show(Slotobj[1], true);
    Show(SetBtnobj, true);
    DataManager* dm = DataManager::instance();
    // The flags are kept by mounting and unmounting; here they only bring the banner back after
    // the "Item" tab stopped its blinking. If both are set, the first one's text is shown.
    if (dm && dm->Furniture1) {
      ShowBanner("130");
    } else if (dm && dm->Furniture2) {
      ShowBanner("131");
    }
  }
}

void Relics_::Set_effect() {
  if (!SetTextobj) return;
  // The same button opens and closes the panel, and the texts are looked up again at each opening.
  if (SetTextobj->activeSelf()) {
    SetTextobj->SetActive(false);
    return;
  }
  SetTextobj->SetActive(true);
  const std::array<const char*, 4> lines = {"125", "126", "127", "128"};
  for (std::size_t i = 0; i < lines.size(); ++i) SetLabel(SetobjText[i], Localized(lines[i]));
}

void Relics_::ShowBanner(std::string_view textId) {
  if (!SetText) return;
  SetText->gameObject().SetActive(true);
  SetText->SetText(Localized(textId));
  StartBlinking();
}

void Relics_::HideBanner() {
  if (SetText) SetText->gameObject().SetActive(false);
  StopBlinking();
}

void Relics_::StartBlinking() {
  // One blinking routine at a time: a second would fade the same label against the first. Calling
  // this while it blinks is therefore harmless, and ShowBanner can merely change the text.
  if (blink_.running() || !SetText) return;
  blink_ = StartCoroutine(Blink());
}

void Relics_::StopBlinking() { blink_.Stop(); }

// Runs until StopBlinking ends it. The wait is as long as the fade, so one fade finishes as the
// next begins, and the direction flips after each.
pf::Routine Relics_::Blink() {
  for (;;) {
    if (SetText) pf::tween::Fade(*SetText, blinkUp_ ? 1.0f : 0.0f, kBlinkSeconds);
    co_await pf::WaitForSeconds(kBlinkSeconds);
    blinkUp_ = !blinkUp_;
  }
}

// ---- slots ---------------------------------------------------------------------------------------

void Relics_::SettingOpenSlot() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // The clamp keeps a server value below 0 or above the number of slots from reaching the loop,
  // and the second limit covers a tree built with fewer slots.
  defaultOpenSlotCount = std::clamp(dm->Slot, 0, kSlotCount);
  const int count = std::min<int>(defaultOpenSlotCount, static_cast<int>(EquipmentSlotClasses.size()));
  for (int i = 0; i < count; ++i) {
    EquipmentSlotClass& slot = EquipmentSlotClasses[i];
    // A slot opened earlier is skipped: clearing its picture here would make a mounted relic
    // vanish from the row at each refresh.
    if (slot.isOpen) continue;
    slot.isOpen = true;
    Show(slot.plusImage, false);
    if (slot.slotImage) slot.slotImage->sprite = {};
    Show(slot.slotImage, false);
  }
  for (EquipmentSlotClass& slot : EquipmentSlotClasses) {
    auto* button = slot.equipmentSlotObject ? slot.equipmentSlotObject->GetComponent<pf::Button>() : nullptr;
    if (!button) continue;
    button->onClick.RemoveAllListeners();
    // Pressing a closed slot leads to the question about buying the next one, whichever closed
    // slot was pressed.
    if (!slot.isOpen) ui::OnClick(*button, this, &Relics_::OpenSlotCheck);
  }
}

void Relics_::OpenSlotCheck() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  defaultOpenSlotCount = dm->Slot;
  if (defaultOpenSlotCount >= kSlotCount) return;
  // Slots are sold in order, so the offer is the one after those already open. With 10 open, n is
  // 11 and the price 2000; with 3 open, n is 4 and the price 1000.
  const int n = std::max(defaultOpenSlotCount, 0) + 1;
  const int price = SlotPrice(n);
  const pf::Ref<Relics_> self(this);
  CommonDialog(Localized("167"), CompositeFormat::Format(Localized("65381"), n, price),
               [self, price] {
                 DataManager* state = DataManager::instance();
                 if (!self || !state) return;
                 // The balance is read when the player confirms, since it can change while the
                 // dialog is open. If it is too low, the shop opens instead of a request going
                 // out.
                 if (state->Cash < price) {
                   self->HideDetail();
                   self->OpenCashShop(0);
                   return;
                 }
                 if (SoundManager* sound = SoundManager::instance()) sound->cashItemBuyPurchaseSound();
                 ServerManager* server = ServerManager::Instance();
                 // The routine is started on the server object and not on this screen, so closing
                 // the screen does not tie up with the request. Nothing is deducted or opened
                 // here.
                 server->StartCoroutine(server->PurchaseCash("", "SLOT", "", "Cash", 0));
               },
               Localized("30115"), false);
}

// Brings the screen in line with changed player data: slots first, then the cells, then the
// mounted flags.
void Relics_::R_Setting() {
  SettingOpenSlot();
  RefreshInventory();
  EquipmentSetting();
}

void Relics_::Back() {
  if (MenuLink* menu = MenuLink::Find()) menu->Setable("");
  HideDetail();
  Show(upgradeObject, false);
  // The screen is hidden and not destroyed; the next OnEnable finds the set-up done and keeps the
  // cells and slots. The popups are hidden as well, so they do not greet the player on return.
  gameObject().SetActive(false);
  Show(SetTextobj, false);
}

void Relics_::OpenCashShop(int page) {
  MenuLink* menu = MenuLink::Find();
  if (!menu) return;
  menu->Menubtn(8);
  // A negative page opens the shop without choosing a page, as ChoosePayment does with -1.
  if (page >= 0)
    if (ShopPageLink* shop = ShopPageLink::Find()) shop->Tab(page);
}

Cell_Relics* Relics_::CellOf(int itemId) const {
  for (const auto& cell : CreatedSpecialItemPrefabList)
    if (cell && cell->itemId == itemId) return cell.Get();
  return nullptr;
}

// ---- mounting ------------------------------------------------------------------------------------

void Relics_::MountEquipItem(const std::shared_ptr<ServerBaseItemClass>& itemData) {
  DataManager* dm = DataManager::instance();
  if (!dm || !itemData) return;
  std::shared_ptr<ServerBaseItemClass> owned = Owned(*dm, itemData->Id);
  // The inventory record is preferred because the mounted flag set below has to be on the record
  // the rest of the screen reads.
  if (!owned) owned = itemData;
  const std::string kind = owned->ItemType;
  const int id = owned->Id;
  Cell_Relics* cell = CellOf(id);
  auto popupFor = [this, owned] { SetPopup(owned->serverSpecialItem, owned); };

  if (IsSpecial(kind)) {
    // A slot is free when it is open and its id is unset or 0. The first one from the left takes
    // the relic.
    auto free = std::ranges::find_if(EquipmentSlotClasses, [](const EquipmentSlotClass& s) {
      return s.isOpen && (!s.itemId || *s.itemId == 0);
    });
    if (free == EquipmentSlotClasses.end()) {
      const auto open = std::ranges::count_if(EquipmentSlotClasses, &EquipmentSlotClass::isOpen);
      // With the open slots full, the player is offered the next slot as long as one is closed;
      // once they are all open, a plain message says so. In both cases the relic is not mounted.
      if (open < static_cast<std::ptrdiff_t>(EquipmentSlotClasses.size())) {
        OpenSlotCheck();
      } else {
        CommonDialog(Localized("167"), Localized("65382"));
      }
      return;
    }
    if (auto* button = free->equipmentSlotObject ? free->equipmentSlotObject->GetComponent<pf::Button>() : nullptr) {
      // The slot's press now opens this item's popup, from which it can be taken off; an earlier
      // action must not run beside it.
      button->onClick.RemoveAllListeners();
      ui::OnClick(*button, this, popupFor);
    }
    if (free->slotImage) free->slotImage->sprite = IconOf(*dm, *owned);
    Show(free->slotImage, true);
    free->itemId = id;
    ++playerUsedSlotCount;
    owned->_isEquip = true;
    if (cell) Show(cell->IsEquipmentGameObject, true);
    // The ability kind goes through Release_Furniture although it sits in a relic slot; the other
    // special kinds go through Release_Equipment. The first flag is true for mounting and false in
    // UnMountEquipItem, and both methods must choose the same call for a kind.
    if (kind == "SPECIAL_ABILITY") {
      dm->Release_Furniture(id, true, true);
    } else {
      dm->Release_Equipment(id, true, true);
    }
    return;
  }
  // Emotes end here: they have a tab but no slots.
  if (!IsFurniture(kind)) return;

  // One piece per kind: the mounted one goes first.
  auto same = std::ranges::find_if(dm->PlayerEquipment, [&](const auto& e) { return e && e->Type == kind; });
  if (same != dm->PlayerEquipment.end()) {
    const int mountedId = (*same)->itemId;
    // The catalogue record will do, because UnMountEquipItem finds the owned one by its id. This
    // has to come before the search for a free slot: with ten kinds in ten slots, the old piece
    // may hold the only place left.
    if (auto record = dm->serverBaseItemClasses.Find(mountedId)) UnMountEquipItem(record);
  }
  auto free = std::ranges::find_if(FurnitureSlotClasses, [](const FurnitureSlotSlotClass& s) {
    return s.isOpen && (!s.itemId || *s.itemId == 0);
  });
  if (free == FurnitureSlotClasses.end()) {
    pf::debuglog::Write(pf::LogLevel::Warning, "Relics_: no free furniture slot for " + std::to_string(id));
    return;
  }
  if (auto* button = free->equipmentSlotObject ? free->equipmentSlotObject->GetComponent<pf::Button>() : nullptr) {
    button->onClick.RemoveAllListeners();
    ui::OnClick(*button, this, popupFor);
  }
  if (free->slotImage) free->slotImage->sprite = IconOf(*dm, *owned);
  // Drawn after a slot is found, so the room does not show a piece that could not be seated.
  DrawInRoom(kind, ResourceOf(*dm, id));
  Show(free->slotImage, true);
  free->itemId = id;
  const int group = GroupOf(*dm, id);
  if (group == 2) ++dm->Group2;
  if (group == 1) ++dm->Group1;
  // There are ten furniture kinds and one piece per kind, so a count of 10 is a full set. With
  // Group1 at 9, mounting a piece of group 1 makes it 10, sets Furniture1 and shows the banner.
  if (dm->Group1 == 10) {
    dm->Furniture1 = true;
    ShowBanner("130");
  } else if (dm->Group2 == 10) {
    dm->Furniture2 = true;
    ShowBanner("131");
  }
  ++FurnitureSlotCount;
  owned->_isEquip = true;
  if (cell) Show(cell->IsEquipmentGameObject, true);
  dm->Release_Furniture(id, true, true);
}

// Reverses MountEquipItem for an owned item: flag, mark, counters, slot and game state. It does
// not touch the room's drawing; callers decide what stands there next.
void Relics_::UnMountEquipItem(const std::shared_ptr<ServerBaseItemClass>& itemData) {
  DataManager* dm = DataManager::instance();
  if (!dm || !itemData) return;
  auto owned = Owned(*dm, itemData->Id);
  // Leaving for an item that is not worn keeps the slot and set counters from being lowered twice.
  if (!owned || !owned->_isEquip) return;
  const std::string kind = owned->ItemType;
  const int id = owned->Id;
  Cell_Relics* cell = CellOf(id);
  if (IsSpecial(kind)) {
    owned->_isEquip = false;
    if (cell) Show(cell->IsEquipmentGameObject, false);
    --playerUsedSlotCount;
    for (EquipmentSlotClass& slot : EquipmentSlotClasses) {
      // itemId is optional, and an unset one compares unequal to a number, so empty slots are
      // passed over.
      if (slot.itemId != id) continue;
      if (auto* button = slot.equipmentSlotObject ? slot.equipmentSlotObject->GetComponent<pf::Button>() : nullptr)
        button->onClick.RemoveAllListeners();
      slot.itemId.reset();
      if (slot.slotImage) slot.slotImage->sprite = {};
      Show(slot.slotImage, false);
    }
    if (kind == "SPECIAL_ABILITY") {
      dm->Release_Furniture(id, false, true);
    } else {
      dm->Release_Equipment(id, false, true);
    }
    return;
  }
  if (!IsFurniture(kind)) return;
  owned->_isEquip = false;
  if (cell) Show(cell->IsEquipmentGameObject, false);
  const int group = GroupOf(*dm, id);
  if (group == 2) --dm->Group2;
  if (group == 1) --dm->Group1;
  if (dm->Group1 != 10) {
    dm->Furniture1 = false;
    HideBanner();
  }
  if (dm->Group2 != 10) {
    dm->Furniture2 = false;
    HideBanner();
  }
  --FurnitureSlotCount;
  for (FurnitureSlotSlotClass& slot : FurnitureSlotClasses) {
    if (slot.itemId != id) continue;
    if (auto* button = slot.equipmentSlotObject ? slot.equipmentSlotObject->GetComponent<pf::Button>() : nullptr)
      button->onClick.RemoveAllListeners();
    slot.itemId.reset();
    // An empty furniture slot keeps its picture and shows the item box, while an empty relic slot
    // hides its picture.
    if (slot.slotImage) slot.slotImage->sprite = AtlasSprite(&SpriteManager::Bg_Atlas, "BG_ItemBox");
  }
  dm->Release_Furniture(id, false, true);
}

// Seats what the server saved, during the first set-up. Unlike MountEquipItem it asks the player
// nothing and replaces nothing: an entry without a type, without an owned item or without a free
// slot is passed over.
void Relics_::FirstServerEquipmentSetting() {
  DataManager* dm = DataManager::instance();
  if (!dm || !dm->ListPlayerEquipmentServerData) return;
  for (const auto& saved : dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas) {
    if (!saved || saved->Type.empty()) continue;
    auto owned = Owned(*dm, saved->itemId);
    if (!owned) continue;
    const std::string kind = owned->ItemType;
    const int id = owned->Id;
    Cell_Relics* cell = CellOf(id);
    auto popupFor = [this, owned] { SetPopup(owned->serverSpecialItem, owned); };
    // Generic because the relic and furniture slots are different types with the same field names.
    // It reports whether a slot was found, so the callers can leave the counters and flags alone
    // when it was not.
    auto place = [&](auto& slots) -> bool {
      auto free = std::ranges::find_if(slots, [](const auto& s) { return s.isOpen && (!s.itemId || *s.itemId == 0); });
      if (free == slots.end()) return false;
      // The word template is required here: the slot type depends on the lambda's argument, and
      // without it the compiler would read the < as a comparison.
      if (auto* button = free->equipmentSlotObject ? free->equipmentSlotObject->template GetComponent<pf::Button>()
                                                   : nullptr) {
        button->onClick.RemoveAllListeners();
        ui::OnClick(*button, this, popupFor);
      }
      if (free->slotImage) free->slotImage->sprite = IconOf(*dm, *owned);
      Show(free->slotImage, true);
      free->itemId = id;
      return true;
    };
    if (IsFurniture(kind)) {
      if (!place(FurnitureSlotClasses)) continue;
      DrawInRoom(kind, ResourceOf(*dm, id));
      ++FurnitureSlotCount;
      owned->_isEquip = true;
      if (cell) Show(cell->IsEquipmentGameObject, true);
      dm->Release_Furniture(id, true, true);
    } else if (IsSpecial(kind)) {
      // Without a free slot the relic is not shown, yet stays worn in the game state.
      if (!place(EquipmentSlotClasses)) continue;
      ++playerUsedSlotCount;
      owned->_isEquip = true;
      if (cell) Show(cell->IsEquipmentGameObject, true);
      if (kind == "SPECIAL_ABILITY") {
        dm->Release_Furniture(id, true, true);
      } else {
        dm->Release_Equipment(id, true, true);
      }
    }
  }
}

// Sets the mounted flag on owned relics the server lists as worn. It leaves slots, marks and
// counters alone, so it can run at each R_Setting without counting anything twice.
void Relics_::EquipmentSetting() {
  DataManager* dm = DataManager::instance();
  if (!dm || !dm->ListPlayerEquipmentServerData) return;
  for (const auto& saved : dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas) {
    if (!saved || !IsSpecial(saved->Type)) continue;
    if (auto owned = Owned(*dm, saved->itemId)) owned->_isEquip = true;
  }
}

void Relics_::UnmountWithDefaultPiece(const std::shared_ptr<ServerBaseItemClass>& itemData) {
  DataManager* dm = DataManager::instance();
  if (!dm || !itemData) return;
  HideDetail();
  const std::string kind = itemData->ItemType;
  // The kind's default piece replaces the one taken off, so for a "BED" the room draws the
  // resource of item 504. UnMountEquipItem would leave the old piece drawn.
  DrawInRoom(kind, ResourceOf(*dm, DefaultPiece(kind)));
  UnMountEquipItem(itemData);
}

void Relics_::AskUnmountFee(const std::shared_ptr<ServerBaseItemClass>& itemData) {
  DataManager* dm = DataManager::instance();
  if (!dm || !itemData || !commonPopup) return;
  commonPopup->gameObject().SetActive(true);
  HideDetail();
  const std::string name = CatalogueField(*dm, *itemData, &ServerBaseItemClass::name);
  // The popup outlives this call, so its action tests the reference when pressed instead of
  // relying on the screen still being there. The item record is kept alive by the captured
  // pointer.
  const pf::Ref<Relics_> self(this);
  commonPopup->SetPopup(name.empty() ? std::string() : Localized(name), IconOf(*dm, *itemData), Localized("65361"),
                        std::to_string(kUnmountFee),
                        [self, itemData] {
                          if (self) self->PayUnmountFee(itemData);
                        },
                        Localized("30115"), nullptr, true, true);
}

void Relics_::PayUnmountFee(const std::shared_ptr<ServerBaseItemClass>& itemData) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  ClickSound();
  // A balance equal to the fee is enough. The relic is not taken off here and no points are
  // deducted: both the item and the request go to the server object.
  if (dm->Point - kUnmountFee < 0) {
    CommonDialog(Localized("167"), Localized("65360"));
    return;
  }
  ServerManager* server = ServerManager::Instance();
  server->StartCoroutine(server->BuyBuff("Equipment", "Relics", itemData));
}

// ---- the detail popup and reinforcement ------------------------------------------------------------

void Relics_::HideDetail() { Show(specialItemUpgradeDisplayClass.popupObject, false); }

// Fills the one detail popup anew for the given item. Since the popup is reused, each part is set
// for both the worn and unworn state, and for both a further level and the maximum.
void Relics_::SetPopup(const std::shared_ptr<ServerSpecialItem>& specialItem,
                       const std::shared_ptr<ServerBaseItemClass>& specialBaseItem) {
  DataManager* dm = DataManager::instance();
  SpecialItemUpgradeDisplayClass& d = specialItemUpgradeDisplayClass;
  if (!dm || !specialBaseItem || !d.popupObject) return;
  std::shared_ptr<ServerBaseItemClass> owned = Owned(*dm, specialBaseItem->Id);
  if (!owned) owned = specialBaseItem;
  // The special data passed in decides the level; without it, the owned record does.
  const int level = specialItem ? specialItem->nowUpgradeLevel : LevelOf(*owned);
  auto next = NextRow(*dm, owned->Id, level);

  const pf::Ref<Relics_> self(this);
  // Shared by the popup's own close button and the action handed to setBackGameObject, so both
  // ways sound and behave alike.
  auto close = [self] {
    ClickSound();
    if (self) self->HideDetail();
  };
  ExtensionMethods::setBackGameObject(*d.popupObject, true, close);
  if (d.closeBtn) {
    d.closeBtn->onClick.RemoveAllListeners();
    ui::OnClick(*d.closeBtn, this, close);
  }
  if (d.iconImage) d.iconImage->sprite = IconOf(*dm, *owned);
  SetLabel(d.nowLevelText, "+" + std::to_string(level));
  SetLabel(d.itemTitleText, Localized(CatalogueField(*dm, *owned, &ServerBaseItemClass::name)));
  SetLabel(d.itemContext, EffectText(*dm, *owned, level));

  const std::string kind = owned->ItemType;
  if (auto* mount = d.EquipmentBtn ? d.EquipmentBtn->GetComponent<pf::Button>() : nullptr) {
    // The action of the item shown before must go, or one press would mount or unmount that one
    // too.
    mount->onClick.RemoveAllListeners();
    if (owned->_isEquip) {
      d.EquipmentBtn->sprite = d.equipmentBtnSprite;
      d.EquipmentBtn->color = pf::Color{0.75f, 0.35f, 0.30f, 1};
      SetLabel(d.EquipmentBtnText, Localized("65216"));
      // Furniture comes off at once and free of charge, with a default piece in its place; a relic
      // first asks for a fee.
      if (IsFurniture(kind)) {
        ui::OnClick(*mount, this, [this, owned] { UnmountWithDefaultPiece(owned); });
      } else if (IsSpecial(kind)) {
        ui::OnClick(*mount, this, [this, owned] { AskUnmountFee(owned); });
      }
    } else {
      d.EquipmentBtn->sprite = d.noEquipmentBtnSprite;
      d.EquipmentBtn->color = kButton;
      SetLabel(d.EquipmentBtnText, Localized("65215"));
      ui::OnClick(*mount, this, [this, specialBaseItem] {
        HideDetail();
        // The detail popup is hidden first because mounting may open a dialog of its own, about
        // buying a slot.
        MountEquipItem(specialBaseItem);
      });
    }
  }

  auto* strengthen = d.StrengthenBtn ? d.StrengthenBtn->GetComponent<pf::Button>() : nullptr;
  if (strengthen) {
    strengthen->onClick.RemoveAllListeners();
    // Off by default: the maximum level, too few copies and kinds that cannot be reinforced need
    // no further step to keep the button dead.
    strengthen->SetInteractable(false);
  }
  if (!next) {
    if (d.requireUpgradeText) {
      d.requireUpgradeText->color = kRed;
      d.requireUpgradeText->SetText("MAX");
    }
    if (d.UpgradeGuage) d.UpgradeGuage->fillAmount = 0;
    Show(d.StrengthenRequireGoodsImage, false);
    Show(d.StrengthenMaxText, true);
    SetLabel(d.StrengthenMaxText, "MAX");
    Show(d.StrengthenTitleText, false);
    Show(d.StrengthenValueText, false);
    Show(d.ArrowImage, false);
    return;
  }
  Show(d.ArrowImage, true);
  Show(d.StrengthenMaxText, false);
  Show(d.StrengthenTitleText, true);
  Show(d.StrengthenValueText, true);
  Show(d.StrengthenRequireGoodsImage, true);
  // The same count as in the cell: one copy is kept. With 6 copies and a need of 5, the text is
  // "5/5", the gauge is full and the arrow green.
  const int spare = owned->itemCount - 1;
  const int needed = next->itemUpgradeQuantity;
  if (d.requireUpgradeText) {
    d.requireUpgradeText->color = kWhite;
    d.requireUpgradeText->SetText(std::to_string(spare) + "/" + std::to_string(needed));
  }
  if (d.UpgradeGuage)
    d.UpgradeGuage->fillAmount = needed > 0 ? std::clamp(static_cast<float>(spare) / needed, 0.0f, 1.0f) : 1.0f;
  SetLabel(d.StrengthenTitleText, Localized("18"));
  if (d.StrengthenRequireGoodsImage)
    d.StrengthenRequireGoodsImage->sprite = AtlasSprite(&SpriteManager::Information_Atlas, "Icon_Point");
  // A row without a point price leaves the text empty; ChoosePayment then turns to cash.
  SetLabel(d.StrengthenValueText, next->buyPoint ? std::to_string(*next->buyPoint) : std::string());
  const bool ready = spare >= needed;
  if (d.UpgradeGuage)
    d.UpgradeGuage->sprite =
        AtlasSprite(&SpriteManager::Activity_Atlas, ready ? "CommonUI_Versus_Gauge_normal" : "CommonUI_Versus_Gauge_down");
  if (d.ArrowImage) {
    d.ArrowImage->sprite = AtlasSprite(&SpriteManager::Activity_Atlas, ready ? "Arrow_Green" : "Arrow_Blue");
    d.ArrowImage->color = ready ? pf::Color{0.2f, 0.8f, 0.3f, 1} : pf::Color{0.3f, 0.5f, 0.95f, 1};
  }
  // Enough copies alone do not turn the button on; the kind must qualify too. Money is not tested
  // here but after the confirmation.
  if (strengthen && ready && Reinforceable(kind)) {
    strengthen->SetInteractable(true);
    ui::OnClick(*strengthen, this, [this, owned] { ConfirmReinforcement(owned); });
  }
}

// First step of a reinforcement: shows the present and the next effect side by side and goes on to
// ChoosePayment when the player agrees. At the top level there is no next row and nothing opens.
void Relics_::ConfirmReinforcement(std::shared_ptr<ServerBaseItemClass> base) {
  DataManager* dm = DataManager::instance();
  if (!dm || !base) return;
  const int level = LevelOf(*base);
  auto next = NextRow(*dm, base->Id, level);
  if (!next) return;
  const std::string name = Localized(CatalogueField(*dm, *base, &ServerBaseItemClass::name));
  std::string message = CompositeFormat::Format(Localized("65359"), EffectText(*dm, *base, level),
                                                Localized(next->summaryId));
  message += "\r\n\r\n";
  // The particle is chosen after the name is in the sentence, because in Korean its form depends
  // on the sound the word before it ends in.
  message += Korean::ReplaceJosa(CompositeFormat::Format(Localized("65358"), name));
  const pf::Ref<Relics_> self(this);
  CommonDialog(Localized("65357"), message,
               [self, base] {
                 if (self) self->ChoosePayment(base);
               },
               Localized("30115"));
}

// Points come first and need no further question; cash needs a second confirmation. With a price
// of 500 points, a balance of 500 goes straight on, while 499 leads to cash.
void Relics_::ChoosePayment(std::shared_ptr<ServerBaseItemClass> base) {
  DataManager* dm = DataManager::instance();
  if (!dm || !base) return;
  // The row is looked up again because the level may have changed while the confirmation was open.
  auto next = NextRow(*dm, base->Id, LevelOf(*base));
  if (!next) return;
  if (!next->buyPoint || !next->buyCash)
    pf::debuglog::Write(pf::LogLevel::Warning,
                        "Relics_: level " + std::to_string(next->itemLevel) + " of " + std::to_string(base->Id) +
                            " lacks a price");
  if (next->buyPoint && dm->Point >= *next->buyPoint) {
    Reinforce(base);
    return;
  }
  // A missing cash price is treated like too little cash: the shop opens and nothing is sent.
  if (!next->buyCash || dm->Cash < *next->buyCash) {
    HideDetail();
    OpenCashShop(-1);
    return;
  }
  const pf::Ref<Relics_> self(this);
  CommonDialog(Localized("167"), Localized("65156"),
               [self, base] {
                 if (self) self->Reinforce(base);
               },
               Localized("30115"));
}

void Relics_::Reinforce(std::shared_ptr<ServerBaseItemClass> base) {
  DataManager* dm = DataManager::instance();
  if (!dm || !base) return;
  auto owned = Owned(*dm, base->Id);
  if (!owned) owned = base;
  const std::string kind = owned->ItemType;
  if (IsFurniture(kind)) {
    HideDetail();
    // Read before UnMountEquipItem clears it; afterwards it could not be told whether the piece
    // has to go back.
    const bool wasMounted = owned->_isEquip;
    const int group = GroupOf(*dm, owned->Id);
    UnMountEquipItem(base);
    // The room still draws a piece taken off here: it goes back on when the server refuses, and
    // after the reinforcement when no set mounts it again.
    StartCoroutine(Reinforcing(owned->Id, wasMounted, wasMounted && group != 1 && group != 2));
  } else if (Reinforceable(kind)) {
    HideDetail();
    StartCoroutine(Reinforcing(owned->Id, false, false));
  }
}

// Sends the request, waits for it and then decides about remounting. A reply counts as a success
// when upgradeCompleteEvent marked this item in the meantime.
pf::Routine Relics_::Reinforcing(int itemId, bool remountAfterFailure, bool remountAfterSuccess) {
  // The entry must exist before the request starts, because upgradeCompleteEvent marks an existing
  // entry and does not create one.
  upgraded_[itemId] = false;
  ServerManager* server = ServerManager::Instance();
  auto asking = server->SpecialItemUpgrade(itemId);
  co_await asking;
  const bool answered = upgraded_[itemId];
  // Removed once read, so the next attempt for this item starts without an old answer.
  upgraded_.erase(itemId);
  DataManager* dm = DataManager::instance();
  if (!dm) co_return;
  // For a mounted piece outside groups 1 and 2 both flags are true and it goes back either way.
  // For one in group 1 or 2 success is false, since upgradeCompleteEvent has already mounted it. A
  // piece that was not worn has both false.
  if (answered ? remountAfterSuccess : remountAfterFailure)
    if (auto owned = Owned(*dm, itemId)) MountEquipItem(owned);
}

void Relics_::upgradeCompleteEvent(int itemId, const std::shared_ptr<ServerSpecialItem>& refreshLevelData) {
  DataManager* dm = DataManager::instance();
  if (!dm || !refreshLevelData) return;
  auto owned = Owned(*dm, itemId);
  if (!owned) return;
  // find is used because the index operator would add an entry for an item nobody is waiting for.
  if (auto pending = upgraded_.find(itemId); pending != upgraded_.end()) pending->second = true;
  // Stored before the cell is refreshed: RefreshSpecialItemData reads the level from this record
  // and would otherwise draw the old one.
  owned->serverSpecialItem = refreshLevelData;
  PlayUpgradeShow(*owned, refreshLevelData->nowUpgradeLevel);
  if (Cell_Relics* cell = CellOf(itemId)) RefreshSpecialItemData(*cell);
  if (refreshLevelData->Group == 1 || refreshLevelData->Group == 2) MountEquipItem(owned);
}

// Opens the show with a grey icon and the old effect, then waits for the idle animation to end
// before UpgradeShow reveals the new one.
void Relics_::PlayUpgradeShow(const ServerBaseItemClass& owned, int level) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // Numbers the shows. Stopping the routine ends a show that has reached UpgradeShow; the number
  // lets the listener below ignore one still in its idle animation.
  const int show = ++show_;
  showRoutine_.Stop();
  if (upgradeSpecialIconImage) {
    upgradeSpecialIconImage->gameObject().SetActive(true);
    upgradeSpecialIconImage->color = kGrey;
    upgradeSpecialIconImage->sprite = IconOf(*dm, owned);
  }
  if (upgradeObject) {
    upgradeObject->SetActive(true);
    upgradeObject->transform().SetSiblingIndex(99);
  }
  // The level is already the new one, so the old text is one below: after reaching level 1 it is
  // that of level 0, the item's basic text.
  SetLabel(abilityText, EffectText(*dm, owned, level - 1));
  if (!upgradeAnimation) return;
  pf::SkeletonAnimation::Entry idle = upgradeAnimation->SetAnimation(0, "idle", false);
  if (!idle) return;
  // The idle run's end is the show's "end"; a later show replaces the entry, so this one is silent.
  ui::Listen(idle->Complete, this, [this, show, level, id = owned.Id] {
    if (show != show_) return;
    showRoutine_ = StartCoroutine(UpgradeShow(id, level));
  });
}

// The second half of the show: sound and caption, the new effect shrinking into place for half a
// second, the icon brightening for three, then the "upgrade" animation and a four-second wait
// before the overlay closes. PlayUpgradeShow can stop it midway, and then sets the overlay up
// again itself.
pf::Routine Relics_::UpgradeShow(int itemId, int level) {
  DataManager* dm = DataManager::instance();
  if (SoundManager* sound = SoundManager::instance()) sound->reinforceSpecialItemSound();
  const std::string caption = Localized("65638");
  if (upgradeEffectText) {
    if (auto* letters = upgradeEffectText->GetComponentInChildren<LetterTextLink>(true)) {
      letters->StartDamageAnimation(caption);
    } else if (auto* label = upgradeEffectText->GetComponent<pf::Text>()) {
      label->SetText(caption);
    }
  }
  if (abilityText && dm) {
    auto owned = Owned(*dm, itemId);
    abilityText->SetText(owned ? EffectText(*dm, *owned, level) : std::string());
    // Starts at seven times its size and is scaled down to 1, so the new text appears to land on
    // the screen.
    abilityText->transform().localScale = {7, 7, 1};
    auto scaling = pf::tween::Scale(abilityText->transform(), 1.0f, 0.5).SetEase(pf::Ease::OutExpo);
    co_await scaling;
  }
  if (upgradeSpecialIconImage) {
    auto whitening = pf::tween::ColorTo(*upgradeSpecialIconImage, kWhite, 3);
    co_await whitening;
  }
  if (upgradeAnimation) upgradeAnimation->SetAnimation(0, "upgrade", false);
  co_await pf::WaitForSecondsRealtime(4);
  Show(upgradeObject, false);
}

// ---- month relics --------------------------------------------------------------------------------

void Relics_::beforeRefreshMonthStatData() {
  DataManager* dm = DataManager::instance();
  if (!dm || !dm->PlayerStat) return;
  // Undoing must come before the record is cleared and before new bonuses are added. With 5
  // recorded, a stat of 25 returns to 20; a relic that still applies then raises it to 25 again,
  // so repeated calls do not pile up.
  for (const auto& [name, amount] : dm->serverSpecialScheduleMonthAffectedStat)
    if (int* stat = dm->PlayerStat->Find(name)) *stat -= amount;
  dm->serverSpecialScheduleMonthAffectedStat.clear();
  std::vector<std::shared_ptr<ServerSpecialItem>> mounted;
  for (const auto& owned : dm->PlayerInventoryItemClass) {
    if (!owned || owned->ItemType != "SPECIAL_SCHEDULE_MONTH" || !owned->_isEquip) continue;
    // The worn flag comes from the owned record, the month and the bonus from the catalogue's.
    auto row = dm->serverBaseItemClasses.Find(owned->Id);
    if (row && row->serverSpecialItem) mounted.push_back(row->serverSpecialItem);
  }
  for (const auto& special : mounted)
    if (special->Month == dm->Month && special->StatClass) Release_Equipment(*special->StatClass);
}

// Adds one relic's bonus to the player's stats and notes it for the next undo. Fields are matched
// by name, so a field without a player stat of that name is skipped, as is one with a bonus of 0.
void Relics_::Release_Equipment(const ItemStatClass& targetObjectItemData) {
  DataManager* dm = DataManager::instance();
  if (!dm || !dm->PlayerStat) return;
  reflect::ForEachField(targetObjectItemData, [&](std::string_view name, const StatData& bound) {
    if (bound.MAX_VALUE == 0) return;
    int* stat = dm->PlayerStat->Find(name);
    if (!stat) return;
    *stat += bound.MAX_VALUE;
    // Added to and not overwritten: two relics giving 3 and 4 to the same stat leave 7 on record,
    // the sum the next call has to take off.
    dm->serverSpecialScheduleMonthAffectedStat[std::string(name)] += bound.MAX_VALUE;
  });
}
