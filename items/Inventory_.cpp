#include "items/Inventory_.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Reflect.h"
#include "core/ScreenKit.h"
#include "items/HomeLinks.h"
#include "server/ServerManager.h"

namespace {
using window_look::kDim;
constexpr pf::Color kPanel{0.97f, 0.94f, 0.88f, 1};
constexpr pf::Color kBar{0.36f, 0.29f, 0.45f, 1};
constexpr pf::Color kInk{0.15f, 0.12f, 0.10f, 1};
using window_look::kLight;
}  // namespace

pf::GameObject& Inventory_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Inventory", ui::Fill());
  ui::AddImage(root, kDim);
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1700}), kPanel).gameObject();
  ui::Image(panel, "Bar", ui::At({0, 790}, {1000, 120}), kBar);
  ui::Label(panel, "Title", ui::At({0, 790}, {700, 100}), {46, kLight, true}, "Inventory");
  auto& inventory = root.AddComponent<Inventory_>();
  ui::ButtonNode close = ui::Button(panel, "Close", ui::At({420, 790}, {120, 100}), kBar, {44, kLight, true}, "X");
  ui::OnClick(close.button, &inventory, &Inventory_::Close);
  for (int i = 0; i < kListedItems; ++i)
    inventory.ownedLines.emplace_back(
        &ui::Label(panel, "Owned" + std::to_string(i), ui::At({0, 640.0f - 100.0f * i}, {880, 90}),
                   {36, kInk, false, pf::TextAnchor::MiddleLeft}));
  return root;
}

void Inventory_::OnEnable() {
  DataManager* dm = DataManager::instance();
  std::size_t line = 0;
  if (dm)
    for (const auto& item : dm->PlayerInventoryItemClass) {
      if (line >= ownedLines.size()) break;
      if (!item || item->itemCount <= 0) continue;
      // An inventory record from the server may carry only the id: the name is the table's.
      std::string name = item->name;
      if (name.empty())
        if (auto row = dm->serverBaseItemClasses.Find(item->Id)) name = row->name;
      if (pf::Text* text = ownedLines[line++].Get())
        text->SetText(ExtensionMethods::GetLocalizingText(name).value_or(name) +
                      (item->itemCount > 1 ? " x" + std::to_string(item->itemCount) : std::string()) +
                      (item->_isEquip ? "  (E)" : ""));
    }
  for (; line < ownedLines.size(); ++line)
    if (pf::Text* text = ownedLines[line].Get()) text->SetText("");
}

void Inventory_::Close() {
  if (MenuLink* menu = MenuLink::Find()) menu->Setable("Inventory");
  if (MonthLink* main = MonthLink::Find()) main->checkmalady();
}

void Inventory_::Awake() {
  server_ = ServerManager::Instance();
  server_->itemScreens.inventory.Set(this);
}

void Inventory_::OnDestroy() {
  if (ServerManager* server = server_.Get()) server->itemScreens.inventory.Clear(this);
}

void Inventory_::USE_FOOD(const std::shared_ptr<ServerBasicItem>& targetObjectItemData,
                          const std::shared_ptr<ServerBaseItemClass>& /*targetItem*/) {
  DataManager* dm = DataManager::instance();
  if (dm && targetObjectItemData && targetObjectItemData->StatClass) {
    reflect::ForEachField(*targetObjectItemData->StatClass, [&](std::string_view name, const StatData& bound) {
      if (name.find("_B") != std::string_view::npos) return;
      if (bound.MIN_VALUE == 0 && bound.MAX_VALUE == 0) return;
      if (int* value = dm->PlayerStat->Find(name))
        *value = std::clamp(*value + bound.MAX_VALUE, 0, std::max(dm->MaxAbilityCount, 0));
    });
  }
  if (ServerManager* server = server_.Get()) server->StartCoroutine(server->SavePlayerEquipmentData());
  if (pf::GameObject* backdrop = itemPopupBackdrop.Get()) backdrop->SetActive(false);
  isItemPopupOpen = false;
}

void Inventory_::ServerDataReSetting() {
  itemTabItems.clear();
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  for (const auto& item : dm->PlayerInventoryItemClass)
    if (item && (item->ItemType == "FOOD" || item->ItemType == "BUFFITEM")) itemTabItems.push_back(item);
}

void Inventory_::TabConvert(std::string_view tabName) {
  currentTab = std::string(tabName);
  shownCells.clear();
  if (currentTab != "Item") return;  // the other tabs come with the screen
  for (const auto& item : itemTabItems)
    if (item->itemCount > 0) shownCells.push_back(item->Id);
}
