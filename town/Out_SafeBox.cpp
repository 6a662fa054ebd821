/*
 * Sorts the player's inventory into three tabs and shows one tab at a time in a fixed grid of 16
 * cells, which every tab reuses. Build makes the hidden node tree, Awake makes an empty list per
 * tab, and Start fills the lists and then shows the first tab. From then on the arrows go through
 * Page to TabConvert, which redraws the grid and keeps the shown tab's index in shown_. The recipe
 * preview is a separate popup under the same root, filled by OpenSettingPopup, and shares only the
 * icon lookup with the grid.
 */
#include "town/Out_SafeBox.h"

#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace {

using namespace window_look;
constexpr pf::Color kCell{0.93f, 0.88f, 0.80f, 1};
constexpr pf::Color kArrow{0.45f, 0.35f, 0.60f, 1};

// One tab: type is the key TabConvert is asked for, title the text on the bar, and itemTypes the
// inventory types that go into it.
struct TabKind {
  const char* type;
  const char* title;
  std::vector<std::string_view> itemTypes;
};
// The order here is the tab order, and a tab's position is its index everywhere else. An item type
// named in none of the rows gets no tab and so is not shown.
const std::vector<TabKind>& Tabs() {
  static const std::vector<TabKind> tabs = {
      {"Equipment", "장비", {"WEAPON", "ARMOR"}},
      {"Item", "아이템", {"FOOD"}},
      {"Etc", "기타", {"ETC", "POTION", "TOOLBOX"}},
  };
  return tabs;
}

// Gives an empty sprite when the item, the sprite manager or its atlas is missing, so callers may
// pass the result of a failed lookup straight in.
pf::SpriteRef IconOf(const ServerBaseItemClass* item) {
  SpriteManager* sprites = SpriteManager::instance();
  return item && sprites && sprites->Icon_Atlas ? sprites->Icon_Atlas->GetSprite(item->IconID) : pf::SpriteRef{};
}

}  // namespace

// Cells are filled again at each tab change, so the old click listener is removed first; otherwise
// one more would pile up on the button with every change.
void Cell_SafesBox::Setting(const ServerBaseItemClass& item) {
  if (itemNameText) itemNameText->SetText(Localized(item.name));
  if (itemIcon) itemIcon->sprite = IconOf(&item);
  if (iconButton) {
    iconButton->onClick.RemoveAllListeners();
    ui::Listen(iconButton->onClick, this, [] {});  // a look, not a use
  }
}

pf::GameObject& Out_SafeBox::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "SafeBoxPopup", ui::Fill());
  ui::AddImage(root, kDim);
  auto& box = root.AddComponent<Out_SafeBox>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1500}), kPanel).gameObject();
  ui::Image(panel, "TitleBar", ui::At({0, 670}, {1000, 130}), kBar);
  box.typeTitleText = &ui::Label(panel, "TypeTitle", ui::At({0, 670}, {560, 100}), {50, kLight, true});
  box.typeTitleText->richText = false;
  ui::ButtonNode left = ui::Button(panel, "LeftArrow", ui::At({-380, 670}, {130, 110}), kArrow, {50, kLight, true}, "<");
  box.leftArrow = &left.button;
  ui::OnClick(left.button, &box, [&box] { box.Page(-1); });
  ui::ButtonNode right = ui::Button(panel, "RightArrow", ui::At({380, 670}, {130, 110}), kArrow, {50, kLight, true}, ">");
  box.rightArrow = &right.button;
  ui::OnClick(right.button, &box, [&box] { box.Page(1); });
  for (int i = 0; i < kCellCount; ++i) {
    // Four cells to a row, filled from the left: cell 5 is column 1 of row 1, so x = -345 + 230 =
    // -115 and y = 440 - 290 = 150.
    const float x = -345.0f + 230.0f * static_cast<float>(i % 4);
    const float y = 440.0f - 290.0f * static_cast<float>(i / 4);
    pf::GameObject& node = ui::Image(panel, "Cell" + std::to_string(i), ui::At({x, y}, {210, 270}), kCell).gameObject();
    auto& cell = node.AddComponent<Cell_SafesBox>();
    ui::ButtonNode icon = ui::Button(node, "Icon", ui::At({0, 35}, {140, 140}), ui::ImageLook{kLight, nullptr, true},
                                     {20, kInk});
    cell.iconButton = &icon.button;
    cell.itemIcon = icon.gameObject().GetComponent<pf::Image>();
    cell.itemNameText = &ui::Label(node, "Name", ui::At({0, -90}, {200, 80}), {26, kInk, true});
    cell.lockImage = &ui::Image(node, "Lock", ui::At({70, 100}, {44, 44}), ui::ImageLook{kArrow, nullptr, false});
    cell.lockImage->gameObject().SetActive(false);
    box.cellSafeBoxs.emplace_back(&cell);
  }
  ui::ButtonNode close = ui::Button(panel, "Close", ui::At({0, -660}, {360, 120}), kButton, {42, kLight, true}, "OK");
  ui::OnClick(close.button, &box, &Out_SafeBox::Close);

  // A reference, so that the nodes made below are stored in the box's own member, where
  // OpenSettingPopup finds them.
  laboratoryPopupClass& preview = box.LaboratoryPopup;
  pf::GameObject& popup = ui::Node(root, "RecipePreview", ui::Fill());
  ui::AddImage(popup, kDim);
  preview.laboratorypopup = &popup;
  pf::GameObject& window = ui::Image(popup, "Panel", ui::At({0, 0}, {900, 1100}), kPanel).gameObject();
  preview.itemIcon = &ui::Image(window, "Icon", ui::At({0, 390}, {170, 170}), ui::ImageLook{kLight, nullptr, false});
  preview.itemName = &ui::Label(window, "Name", ui::At({0, 240}, {820, 90}), {34, kInk, true});
  preview.itemContext = &ui::Label(window, "Context", ui::At({0, 120}, {820, 130}), {28, kInk});
  for (int i = 0; i < kMaterialRows; ++i) {
    pf::GameObject& row = ui::Node(window, "Require" + std::to_string(i), ui::At({-330.0f + 220.0f * i, -130}, {210, 260}));
    requireItemClass material;
    material.requireItemObject = &row;
    material.requireItemImage = &ui::Image(row, "Image", ui::At({0, 50}, {140, 140}), ui::ImageLook{kLight, nullptr, false});
    material.requireItemContext = &ui::Label(row, "Context", ui::At({0, -80}, {210, 100}), {24, kInk, true});
    // The vector keeps a copy, so the row is pushed only once its three refs are set. The number
    // of rows made here is also the most materials the preview can show.
    preview.RequireItemClasses.push_back(material);
  }
  ui::ButtonNode ok = ui::Button(window, "OkBtn", ui::At({-190, -440}, {320, 110}), kButton, {40, kLight, true}, "OK");
  preview.okBtn = &ok.button;
  ui::OnClick(ok.button, &box, [] {});  // the preview offers nothing to do
  ui::ButtonNode cancel = ui::Button(window, "CancelBtn", ui::At({190, -440}, {320, 110}), kArrow, {40, kLight, true}, "X");
  preview.cancelBtn = &cancel.button;
  ui::OnClick(cancel.button, &box, [&box] {
    if (box.LaboratoryPopup.laboratorypopup) box.LaboratoryPopup.laboratorypopup->SetActive(false);
  });
  // The preview is switched off on its own as well as with the root, so that showing the box
  // brings up the grid alone until OpenSettingPopup turns the preview on.
  popup.SetActive(false);
  root.SetActive(false);
  return root;
}

// Compares the exact text, so case matters. "POTION" is found in the third row and gives 2; an
// unlisted type gives nullopt, which Start takes as leaving the item out.
std::optional<int> Out_SafeBox::TabOf(std::string_view itemType) {
  for (std::size_t i = 0; i < Tabs().size(); ++i)
    for (std::string_view type : Tabs()[i].itemTypes)
      if (type == itemType) return static_cast<int>(i);
  return std::nullopt;
}

// Makes one empty list per row of Tabs(), in the same order, so that the number from TabOf can be
// used directly as a subscript into TabItemLists. Start relies on this having run.
void Out_SafeBox::Awake() {
  Singleton<Out_SafeBox>::Awake();
  TabItemLists.clear();
  for (std::size_t i = 0; i < Tabs().size(); ++i)
    TabItemLists.push_back({static_cast<int>(i), Tabs()[i].type, Tabs()[i].title, {}});
}

void Out_SafeBox::Start() {
  nowIdx = 0;
  for (const auto& cell : cellSafeBoxs)
    if (cell) cell->gameObject().SetActive(false);
  // Without a DataManager the lists stay empty and the first tab is still opened, with its title
  // and no cells.
  if (DataManager* dm = DataManager::instance())
    for (const auto& item : dm->PlayerInventoryItemClass)
      if (item)
        if (const auto tab = TabOf(item->ItemType)) TabItemLists[*tab].ServerBaseItemClasses.push_back(item);
  // Comes after the filling because TabConvert draws the cells from the lists as they are at that
  // moment.
  TabConvert("Equipment");
}

// Shows the tab with this type key: hides all cells, sets title and arrows, then turns on one cell
// per item.
void Out_SafeBox::TabConvert(std::string_view targetTab) {
  const TabItemList* tab = nullptr;
  for (const TabItemList& candidate : TabItemLists)
    if (candidate.Type == targetTab) tab = &candidate;
  // An unknown key leaves before anything is touched, so the tab shown so far stays as it was.
  if (!tab) return;
  shown_ = tab->Index;
  for (const auto& cell : cellSafeBoxs)
    if (cell) cell->gameObject().SetActive(false);
  if (typeTitleText) typeTitleText->SetText(tab->KoreanType);
  // The arrows go dead at the ends: with three tabs, index 0 blocks the left one and index 2 the
  // right one.
  if (leftArrow) leftArrow->SetInteractable(tab->Index != 0);
  if (rightArrow) rightArrow->SetInteractable(tab->Index != static_cast<int>(TabItemLists.size()) - 1);
  // Reborn items count here too, since each still takes up a cell. With 18 entries the last two
  // are left out even if an earlier cell is empty.
  if (tab->ServerBaseItemClasses.size() > cellSafeBoxs.size())
    pf::debuglog::Write(pf::LogLevel::Warning, "Out_SafeBox: " + tab->Type + " holds more items than cells; the rest are left out");
  for (std::size_t i = 0; i < tab->ServerBaseItemClasses.size() && i < cellSafeBoxs.size(); ++i) {
    const auto& item = tab->ServerBaseItemClasses[i];
    // A reborn item keeps its place empty, so the others stay where they were.
    if (!item || item->Reincarnation || !cellSafeBoxs[i]) continue;
    cellSafeBoxs[i]->gameObject().SetActive(true);
    cellSafeBoxs[i]->Setting(*item);
  }
}

// Does not wrap round: a step to -1 or past the last index matches no tab and changes nothing.
void Out_SafeBox::Page(int step) {
  const int target = shown_ + step;
  for (const TabItemList& tab : TabItemLists)
    if (tab.Index == target) return TabConvert(tab.Type);
}

void Out_SafeBox::OpenSettingPopup(const TableRecordTypes::COMBINE_METADATA& recipe) {
  laboratoryPopupClass& preview = LaboratoryPopup;
  if (preview.laboratorypopup) preview.laboratorypopup->SetActive(true);
  // All rows are hidden first because an earlier recipe may have used more of them: after one with
  // four materials, one with two would otherwise still show the last two.
  for (requireItemClass& row : preview.RequireItemClasses)
    if (row.requireItemObject) row.requireItemObject->SetActive(false);
  DataManager* dm = DataManager::instance();
  const auto result = dm ? dm->serverBaseItemClasses.Find(recipe.RESULT_ITEM_ID) : nullptr;
  if (preview.itemName)
    preview.itemName->SetText(CompositeFormat::Format(
        "{0} <color=red>X {1}</color> <color=yellow>[ 성공확률: {2}% ]</color>", result ? Localized(result->name) : "",
        recipe.RESULT_ITEM_COUNT, recipe.SUCCESS_PERCENT));
  if (preview.itemContext) preview.itemContext->SetText(result ? Localized(result->context) : std::string());
  if (preview.itemIcon) preview.itemIcon->sprite = IconOf(result.get());
  for (std::size_t i = 0; i < recipe.ItemClasses.size() && i < preview.RequireItemClasses.size(); ++i) {
    const auto& need = recipe.ItemClasses[i];
    requireItemClass& row = preview.RequireItemClasses[i];
    if (row.requireItemObject) row.requireItemObject->SetActive(true);
    // The catalogue entry gives name and icon even for a material the player does not own; the
    // inventory entry looked up below gives only the owned count.
    const auto material = dm ? dm->serverBaseItemClasses.Find(need.itemId) : nullptr;
    if (row.requireItemImage) row.requireItemImage->sprite = IconOf(material.get());
    std::shared_ptr<ServerBaseItemClass> owned;
    if (dm)
      for (const auto& item : dm->PlayerInventoryItemClass)
        if (item && item->Id == need.itemId) owned = item;
    const std::string name = material ? Localized(material->name) : std::string();
    if (!row.requireItemContext) continue;
    pf::Text& text = *row.requireItemContext;
    // Needing 3 and owning 2 gives "(2/3)" on the second line. With no owned entry there is no
    // count to read, so the 0 is written in the format itself.
    text.SetText(owned ? CompositeFormat::Format("{0} X {1}\r\n({2}/{3})", name, need.itemCount, owned->itemCount,
                                                 need.itemCount)
                       : CompositeFormat::Format("{0} X {1}\r\n(0/{2})", name, need.itemCount, need.itemCount));
    // The colour pulse below loops without end, so the one from an earlier opening must be stopped
    // first, or both would drive the colour of the same text.
    pf::tween::KillAll(text.gameObject());
    // Owning exactly the needed count is enough: 3 of 3 pulses blue at 0.5, 2 of 3 red at the
    // slower 1.
    const bool enough = owned && owned->itemCount >= need.itemCount;
    pf::tween::ColorTo(text, enough ? pf::Color{0, 0, 1, 1} : pf::Color{1, 0, 0, 1}, enough ? 0.5 : 1)
        .SetLoops(-1, pf::LoopType::Yoyo);
  }
}

void Out_SafeBox::Close() { gameObject().SetActive(false); }
