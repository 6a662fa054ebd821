/*
 * Builds and runs the editor in which the player picks where the camp and item buttons stand.
 * Presets move copies of the two buttons; the field's real ones change when SaveAndClose stores
 * the copies' layout and applies it. Close puts the stored layout on the real buttons instead.
 * Both ways out end in Hide, which also gives the stick back.
 */
#include "adventure/AdventureCustomizing.h"

#include "adventure/ActionManager.h"
#include "core/Crypto.h"
#include "core/ScreenKit.h"

namespace {
using window_look::kButton;
constexpr pf::Color kText = window_look::kLight;
}  // namespace

pf::GameObject& AdventureCustomizing::Build(pf::GameObject& canvas, ActionManager& manager) {
  pf::GameObject& root = ui::Node(canvas, "KeySetting", ui::Fill());
  ui::AddImage(root, window_look::kDim);
  auto& editor = root.AddComponent<AdventureCustomizing>();
  // Copied here and not looked up again, so the manager must already hold the HUD's layout
  // component when Build is called.
  editor.customizingBtn = manager.customizingBtn;
  manager.menuKeySettingObject = &root;
  // The copies stand where the field's buttons do, so a preset shows where they will go.
  pf::GameObject& hud = ui::Node(root, "Hud", ui::Fill());
  ui::ButtonNode camp = ui::Button(hud, "Camp", ui::At({250, -780}, {180, 180}), kButton, {30, kText});
  camp.label.SetText("CAMP");
  ui::ButtonNode item = ui::Button(hud, "Item", ui::At({70, -780}, {180, 180}), kButton, {30, kText});
  item.label.SetText("ITEM");
  editor.CustomizingCampObject = &camp.gameObject();
  editor.CustomizingItemObject = &item.gameObject();

  pf::GameObject& panel = ui::Node(root, "Panel", ui::At({0, 300}, {900, 560}));
  ui::AddImage(panel, window_look::kPanel);
  manager.labels.layoutTitle = &ui::Label(panel, "Title", ui::At({0, 200}, {800, 80}), {44, window_look::kInk, true});
  struct Entry {
    const char* name;
    pf::Vec2 at;
    void (AdventureCustomizing::*action)();
    pf::Ref<pf::Text>* label;
  };
  // Close has no label reference, so it gets a fixed "X"; the other texts are filled by the
  // manager's SetLabels.
  const Entry entries[] = {
      {"Left", {-280, 40}, &AdventureCustomizing::SetLeftMode, &manager.labels.layoutLeft},
      {"Middle", {0, 40}, &AdventureCustomizing::SetMiddleMode, &manager.labels.layoutMiddle},
      {"Right", {280, 40}, &AdventureCustomizing::SetRightMode, &manager.labels.layoutRight},
      {"OK", {160, -170}, &AdventureCustomizing::SaveAndClose, &manager.labels.layoutOk},
      {"Close", {-160, -170}, &AdventureCustomizing::Close, nullptr},
  };
  for (const Entry& e : entries) {
    ui::ButtonNode b = ui::Button(panel, e.name, ui::At(e.at, {250, 110}), kButton, {34, kText});
    if (e.label) *e.label = &b.label;
    else b.label.SetText("X");
    ui::OnClick(b.button, &editor, e.action);
  }
  root.SetActive(false);
  return root;
}

void AdventureCustomizing::OnEnable() {
  // The stored layouts are read into the copies once. Later openings leave the copies as they
  // stand.
  if (copiesLoaded_) return;
  copiesLoaded_ = true;
  ApplyStoredLayouts(CustomizingCampObject.Get(), CustomizingItemObject.Get());
}

// Affects the editor's copies; the component of the same interface in `customizingBtn` does this
// for the field's buttons.
void AdventureCustomizing::SetBtnData(std::string_view kind, std::string_view json) {
  ApplyLayout(kind, json, CustomizingCampObject.Get(), CustomizingItemObject.Get());
}

// The item's layout comes first and the camp's second. Both have the same type, so swapped
// arguments would compile unnoticed.
void AdventureCustomizing::Preset(ObjectTransformClass item, ObjectTransformClass camp) {
  if (CustomizingItemObject) item.ApplyTo(*CustomizingItemObject);
  if (CustomizingCampObject) camp.ApplyTo(*CustomizingCampObject);
}

void AdventureCustomizing::SetLeftMode() { Preset({{-170, 375}, {0.6f, 0.6f, 0}}, {{-10, 280}, {0.6f, 0.6f, 0}}); }
// At full size the buttons are 180 wide and their centres lie 250 - 70 = 180 apart, so they touch
// without overlapping. The left and right presets mirror each other's x values.
void AdventureCustomizing::SetMiddleMode() { Preset({{70, 86}, {1, 1, 1}}, {{250, 86}, {1, 1, 1}}); }
void AdventureCustomizing::SetRightMode() { Preset({{170, 375}, {0.6f, 0.6f, 0}}, {{10, 280}, {0.6f, 0.6f, 0}}); }

// Stores whatever the copies show now, whether or not a preset was chosen.
void AdventureCustomizing::SaveData() {
  if (CustomizingCampObject)
    Crypto::SetString(CustomizingKeys::kCamp, ObjectTransformClass::Of(*CustomizingCampObject).ToJson());
  if (CustomizingItemObject)
    Crypto::SetString(CustomizingKeys::kItem, ObjectTransformClass::Of(*CustomizingItemObject).ToJson());
}

// Opening the editor switched the stick off, so hiding the window alone would leave the figure
// without its control.
void AdventureCustomizing::Hide() {
  gameObject().SetActive(false);
  if (ActionManager* field = ActionManager::instance()) field->JoyStickControlActive(true);
}

void AdventureCustomizing::SaveAndClose() {
  // Must come first: the calls below read the layouts back from storage, so the field's buttons
  // get what was just saved.
  SaveData();
  if (customizingBtn) {
    customizingBtn->SetBtnData(CustomizingKeys::kCampKind, Crypto::GetString(CustomizingKeys::kCamp, ""));
    customizingBtn->SetBtnData(CustomizingKeys::kItemKind, Crypto::GetString(CustomizingKeys::kItem, ""));
  }
  Hide();
}

void AdventureCustomizing::Close() {
  // Works on the field's buttons, not the copies, and writes nothing to storage.
  if (customizingBtn) ApplyStoredLayouts(customizingBtn->CampGameObject.Get(), customizingBtn->ItemBtnGameObject.Get());
  Hide();
}
