/*
 * Sorts the item catalogue into tabs, shows one tab at a time in a reused grid of cells and opens
 * the dialog or the costume preview for a tapped item. Build lays out the album and a separate
 * preview overlay and leaves both hidden. Activating the album runs OnEnable, which gathers the
 * owned ids and, the first time, lets SetUp fill the tabs; TabConvert then binds the cells to a
 * tab's items. A tap goes through ShowItem to the dialog and, for costumes, on to Preview, while
 * SettingPreview switches between album and overlay.
 */
#include "items/ItemCollection.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "items/HomeLinks.h"
#include "items/InventoryPopup.h"
#include "platform/Scene.h"
#include "platform/Log.h"

namespace {

using namespace window_look;
constexpr pf::Color kFrame{0.95f, 0.75f, 0.20f, 1};
constexpr pf::Color kNew{0.85f, 0.25f, 0.25f, 1};
constexpr pf::Color kStar{1.0f, 0.85f, 0.10f, 1};
constexpr pf::Color kTabOn = kButton;

// The album's tabs: key, label and the item types each collects.
struct TabLook {
  const char* type;
  const char* label;
  std::vector<std::string> types;
};
const std::vector<TabLook>& Tabs() {
  // A type listed in no tab keeps its items out of the album, and one listed twice would count for
  // the earlier tab only, since SetUp takes the first match. The first key has to stay equal to
  // the name SetUp opens.
  static const std::vector<TabLook> tabs = {
      {"옷", "Inventory_Dress", {"COSTUME", "SPECIAL_COSTUME"}},
      {"장비", "Inventory_Equipment", {"WEAPON", "ARMOR"}},
      {"아이템", "Inventory_Item", {"FOOD", "BUFFITEM", "POTION", "ETC", "TOOLBOX"}},
      {"유물", "Collection_Relic", {"SPECIAL_ABILITY", "SPECIAL_SCHEDULE_ABILITY", "SPECIAL_SCHEDULE_GOLD",
                        "SPECIAL_SCHEDULE_MONTH", "SPECIAL_SCHEDULE_RANDOM", "CARPET", "FIREPLACE", "HANGER",
                        "FLOWERPOT", "BED", "CHANDELIER", "TABLE", "CABINET", "DOOR", "WALLPAPER", "EMOTIONS"}},
  };
  return tabs;
}

pf::SpriteRef IconSprite(std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  return sprites && sprites->Icon_Atlas ? sprites->Icon_Atlas->GetSprite(name) : pf::SpriteRef{};
}

}  // namespace

pf::GameObject& Cell_AllCollection::Build(pf::GameObject& parent) {
  ui::ButtonNode button = ui::Button(parent, "Cell", ui::At({0, 0}, {200, 200}), kCellPaper, {20, kInk});
  pf::GameObject& root = button.gameObject();
  auto& cell = root.AddComponent<Cell_AllCollection>();
  cell.item = &button.button;
  cell.PlayerHaveFrame = &ui::Image(root, "PlayerHaveFrame", ui::Fill(), ui::ImageLook{kFrame, nullptr, false});
  cell.Icon = &ui::Image(root, "Icon", ui::At({0, 0}, {160, 160}), ui::ImageLook{kLight, nullptr, false});
  cell.New = &ui::Image(root, "New", ui::At({-70, 70}, {50, 50}), ui::ImageLook{kNew, nullptr, false});
  cell.Star = &ui::Image(root, "Star", ui::At({70, 70}, {50, 50}), ui::ImageLook{kStar, nullptr, false});
  return root;
}

pf::GameObject& ItemCollection::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "ItemCollection", ui::Fill());
  ui::AddImage(root, kDim);
  auto& album = root.AddComponent<ItemCollection>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1700}), kPanel).gameObject();
  album.NameBarText = &ui::Label(panel, "Title", ui::At({0, 790}, {700, 100}), {46, kInk, true});
  album.noticeText = &ui::Label(panel, "Notice", ui::At({0, 560}, {900, 70}), {28, kInk});
  ui::ButtonNode close = ui::Button(panel, "BackBtn", ui::At({420, 790}, {120, 100}), kButton, {44, kLight, true}, "X");
  ui::OnClick(close.button, &album, &ItemCollection::BackBtn);
  const auto& tabs = Tabs();
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    ItemCollectionTab tab;
    tab.type = tabs[i].type;
    tab.TabLocalizingNumber = tabs[i].label;
    tab.collectionListType = tabs[i].types;
    // The buttons stand 250 apart from x = -375, so four tabs land at -375, -125, 125 and 375. A
    // fifth would land at 625, outside the panel's half width of 500.
    ui::ButtonNode button = ui::Button(panel, std::string("Tab") + std::to_string(i),
                                       ui::At({-375.0f + 250.0f * static_cast<float>(i), 660}, {240, 100}), kButton,
                                       {32, kLight, true});
    tab.TabLocalizingText = &button.label;
    tab.tabImage = button.gameObject().GetComponent<pf::Image>();
    // The key is copied into the handler because tab is moved into the list just below.
    ui::OnClick(button.button, &album, [&album, key = tab.type] { album.TabConvert(key); });
    album.ItemCollectionTabs.push_back(std::move(tab));
  }
  ui::ScrollList list = ui::Scroll(panel, "List", ui::At({0, -200}, {960, 1440}), 0);
  auto& layout = list.content.AddComponent<pf::GridLayoutGroup>();
  layout.cellSize = {200, 200};
  layout.spacing = {30, 30};
  layout.constraintCount = 4;
  album.grid = &list.content;
  for (int i = 0; i < kCells; ++i) album.CellAllCollections.emplace_back(&ui::Row<Cell_AllCollection>(list.content, "Cell" + std::to_string(i)));

  // The preview: the sister over a clear overlay with a way back.
  pf::GameObject& preview = ui::Node(parent, "ItemPreview", ui::Fill());
  // The overlay hangs under parent, not under root: SettingPreview deactivates the album's object,
  // and that would hide the exit button along with it.
  album._previewClass.PreviewObect = &preview;
  ui::ButtonNode exit = ui::Button(preview, "PreviewExit", ui::At({0, -800}, {400, 130}), kButton, {40, kLight, true});
  album._previewClass.PreviewExitButton = &exit.button;
  album._previewClass.PreviewExitText = &exit.label;
  preview.SetActive(false);
  root.SetActive(false);
  return root;
}

// Runs at each activation, the return from a preview included. The owned ids must be ready before
// SetUp, because SetUp ends in TabConvert, which reads them for the frames. Later activations skip
// SetUp and so keep the tab that was shown.
void ItemCollection::OnEnable() {
  playerHaveItemList.clear();
  if (DataManager* dm = DataManager::instance())
    for (const auto& entry : dm->PlayerInventoryItemClass)
      if (entry) playerHaveItemList.push_back(entry->Id);
  if (!setUp_) SetUp();
}

void ItemCollection::SetUp() {
  setUp_ = true;
  if (!_previewClass.mainCanvas) _previewClass.mainCanvas = pf::FindWithTag("Canvas");
  if (NameBarText) NameBarText->SetText(Localized("43215"));
  if (noticeText) noticeText->SetText(Localized("65087"));
  if (_previewClass.PreviewExitText) _previewClass.PreviewExitText->SetText(Localized("30114"));
  for (const auto& cell : CellAllCollections)
    if (cell) {
      cell->gameObject().SetActive(false);
      if (cell->Star) cell->Star->gameObject().SetActive(false);
    }
  for (ItemCollectionTab& tab : ItemCollectionTabs) {
    if (tab.TabLocalizingText) tab.TabLocalizingText->SetText(Localized(tab.TabLocalizingNumber));
    tab.typeItemList.clear();
  }
  if (DataManager* dm = DataManager::instance())
    for (const auto& item : dm->serverBaseItemClasses.ordered) {
      // An item flagged CollectionHiding gets into no tab. The others keep the catalogue's order:
      // an ARMOR item, for example, matches the second tab and goes to the end of its
      // typeItemList.
      if (!item || item->CollectionHiding) continue;
      auto tab = std::ranges::find_if(ItemCollectionTabs, [&](const ItemCollectionTab& t) {
        return std::ranges::find(t.collectionListType, item->ItemType) != t.collectionListType.end();
      });
      if (tab != ItemCollectionTabs.end()) tab->typeItemList.push_back(item);
    }
  TabConvert("옷");
}

// Rebinds the whole grid to one tab, so the tabs must be filled before the call. An unknown name
// is logged and leaves the grid and shownTab as they were. The iterator stays valid throughout
// because only the list of cells grows here, not the list of tabs.
void ItemCollection::TabConvert(std::string_view tabName) {
  auto shown = std::ranges::find_if(ItemCollectionTabs, [&](const ItemCollectionTab& t) { return t.type == tabName; });
  if (shown == ItemCollectionTabs.end()) {
    pf::debuglog::Write(pf::LogLevel::Error, "ItemCollection: no tab " + std::string(tabName));
    return;
  }
  shownTab = shown->type;
  for (ItemCollectionTab& tab : ItemCollectionTabs)
    if (tab.tabImage) {
      tab.tabImage->sprite = &tab == &*shown ? selectTabSprite : normalTabSprite;
      tab.tabImage->color = &tab == &*shown ? kTabOn : kButton;
    }
  // A tab longer than the grid gets more cells.
  while (grid && CellAllCollections.size() < shown->typeItemList.size())
    CellAllCollections.emplace_back(
        &ui::Row<Cell_AllCollection>(*grid, "Cell" + std::to_string(CellAllCollections.size())));
  // The reset covers the cells added just above too. From 24 cells, a tab of 30 items adds Cell24
  // to Cell29; a following tab of 10 shows the first 10 and leaves the other 20 hidden, as cells
  // are not removed.
  for (const auto& cell : CellAllCollections)
    if (cell) {
      cell->gameObject().SetActive(false);
      if (cell->Star) cell->Star->gameObject().SetActive(false);
      // Without this a reused cell would still open the items of tabs shown earlier.
      if (cell->item) cell->item->onClick.RemoveAllListeners();
    }
  for (std::size_t i = 0; i < shown->typeItemList.size() && i < CellAllCollections.size(); ++i) {
    const auto& item = shown->typeItemList[i];
    Cell_AllCollection* cell = CellAllCollections[i].Get();
    if (!cell || !item) continue;
    cell->gameObject().SetActive(true);
    cell->itemId = item->Id;
    if (cell->New) cell->New->gameObject().SetActive(!item->CollectionHideNewMark);
    if (cell->Icon) cell->Icon->sprite = IconSprite(item->IconID);
    if (cell->item) ui::OnClick(*cell->item, this, [this, id = item->Id] { ShowItem(id); });
    if (cell->Star) cell->Star->gameObject().SetActive(item->Reincarnation);
    if (cell->PlayerHaveFrame)
      cell->PlayerHaveFrame->gameObject().SetActive(std::ranges::find(playerHaveItemList, item->Id) != playerHaveItemList.end());
  }
}

// Looks the item up again by its id; an unknown id ends the call before a dialog is asked for.
// Costumes pass a second label and action for the preview, other types pass neither.
void ItemCollection::ShowItem(int itemId) {
  DataManager* dm = DataManager::instance();
  auto item = dm ? dm->serverBaseItemClasses.Find(itemId) : nullptr;
  if (!item) return;
  auto* dialog = PopupManagerScript::Show<InventoryPopup>(true, false);
  if (!dialog) return;
  const bool costume = item->ItemType == "COSTUME" || item->ItemType == "SPECIAL_COSTUME";
  if (costume)
    dialog->SetPopup(Localized(item->name), IconSprite(item->IconID), item->serverBasicItem, Localized(item->context),
                     Localized("30114"), [] {}, Localized("65691"),
                     [self = pf::Ref<ItemCollection>(this), itemId] {
                       // The tap comes later than this call, so the album is held by Ref and
                       // tested before use.
                       if (self) self->Preview(itemId);
                     },
                     true, false, false);
  else
    dialog->SetPopup(Localized(item->name), IconSprite(item->IconID), item->serverBasicItem, Localized(item->context),
                     Localized("30114"), [] {}, std::nullopt, nullptr, true, true, false);
}

// The costume is handed to the home scene only, and dm->ClothId is not written here:
// SettingPreview(false) reads it to put the worn costume back.
void ItemCollection::Preview(int itemId) {
  SettingPreview(true);
  DataManager* dm = DataManager::instance();
  if (SisterLink* home = SisterLink::Find(); home && dm) home->CharSelect(dm->Age, DataManager::ClothNum(itemId));
}

// The overlay, the gesture object, the album and the canvas order are set one way for the preview
// and the opposite way on return, so a change in one branch needs its counterpart in the other.
// The order returns to a fixed 0, not to a remembered value.
void ItemCollection::SettingPreview(bool isOn) {
  pf::Canvas* canvas = _previewClass.mainCanvas ? _previewClass.mainCanvas->GetComponent<pf::Canvas>() : nullptr;
  if (isOn) {
    if (MenuLink* menu = MenuLink::Find()) menu->Setable("");
    if (_previewClass.PreviewObect) _previewClass.PreviewObect->SetActive(true);
    if (touchGesture) touchGesture->SetActive(false);
    gameObject().SetActive(false);
    if (canvas) canvas->sortingOrder = -10;
    if (_previewClass.PreviewExitButton) {
      _previewClass.PreviewExitButton->onClick.RemoveAllListeners();
      ui::OnClick(*_previewClass.PreviewExitButton, this, [this] { SettingPreview(false); });
    }
    return;
  }
  DataManager* dm = DataManager::instance();
  if (SisterLink* home = SisterLink::Find(); home && dm) home->CharSelect(dm->Age, DataManager::ClothNum(dm->ClothId));
  if (_previewClass.PreviewObect) _previewClass.PreviewObect->SetActive(false);
  if (touchGesture) touchGesture->SetActive(true);
  gameObject().SetActive(true);
  if (canvas) canvas->sortingOrder = 0;
}

// Hides the album without destroying it, so the filled tabs and setUp_ last until the next
// opening.
void ItemCollection::BackBtn() {
  gameObject().SetActive(false);
  if (MenuLink* menu = MenuLink::Find()) menu->Setable("");
}
