/*
 * Lets the player drag the room's ten objects about and keeps the resulting layout. Build links
 * the room's pictures to the window and its buttons, Drag moves an object, SaveData writes each
 * position and scale as JSON through Crypto, and ApplyStored reads them back. Two layouts exist
 * side by side: the scene's own, stored as the default at load, and the player's. Leaving the edit
 * mode always reapplies what is stored, so unsaved moves are undone.
 */
#include "home/MainCustomizing.h"

#include <nlohmann/json.hpp>

#include "core/Crypto.h"
#include "core/ScreenKit.h"
#include "home/BackgroundSensorScript.h"

namespace {

constexpr pf::Color kBar{0.25f, 0.20f, 0.30f, 0.85f};
using window_look::kButton;
using window_look::kLight;

// A missing or non-numeric member gives no value, where a direct get would throw; Parse then
// rejects the whole layout.
std::optional<float> Number(const nlohmann::json& object, const char* member) {
  auto it = object.find(member);
  if (it == object.end() || !it->is_number()) return std::nullopt;
  return it->get<float>();
}

std::string StoredText(std::string_view key) {
  std::string text = Crypto::GetString(key, "");
  // Text made only of blanks counts as nothing stored.
  return text.find_first_not_of(" \t\r\n") == std::string::npos ? std::string() : text;
}

}  // namespace

std::string MainCustomizing::ObjectTransformClass::ToJson() const {
  nlohmann::json j = {{"RectTransform", {{"x", RectTransform.x}, {"y", RectTransform.y}}},
                      {"Scale", {{"x", Scale.x}, {"y", Scale.y}, {"z", Scale.z}}}};
  return j.dump();
}

std::optional<MainCustomizing::ObjectTransformClass> MainCustomizing::ObjectTransformClass::Parse(
    std::string_view json) {
  // With exceptions turned off, broken text yields a discarded value, which is not an object and
  // so fails the next test.
  nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  auto position = j.find("RectTransform");
  auto scale = j.find("Scale");
  if (position == j.end() || scale == j.end() || !position->is_object() || !scale->is_object()) return std::nullopt;
  auto px = Number(*position, "x"), py = Number(*position, "y");
  auto sx = Number(*scale, "x"), sy = Number(*scale, "y"), sz = Number(*scale, "z");
  // All five numbers or none: a partly read layout would put an object in a mixed state.
  if (!px || !py || !sx || !sy || !sz) return std::nullopt;
  return ObjectTransformClass{{*px, *py}, {*sx, *sy, *sz}};
}

// This order has to match kKeys and the pictures in Build, which are all paired by index. A swap
// in one of them would store an object under another's key. Pointers are returned so that Build
// can fill the members through them.
std::array<pf::Ref<pf::GameObject>*, 10> MainCustomizing::Objects() {
  return {&Carpet, &Bed, &Door, &Cabinet, &Flowerpot, &Fireplace, &Chandelier, &Table, &Hanger, &Book};
}

MainCustomizing& MainCustomizing::Build(pf::GameObject& parent, BackgroundSensorScript& room) {
  pf::GameObject& window = ui::Node(parent, "Customizing_Popup", ui::At({0, -860}, {1080, 160}));
  window.AddComponent<pf::Canvas>().overrideSorting = true;
  window.GetComponent<pf::Canvas>()->sortingOrder = 2;  // its controls stay over the raised room
  ui::AddImage(window, kBar);
  auto& customizing = window.AddComponent<MainCustomizing>();
  customizing.rectCanvas = room.gameObject().GetComponent<pf::Canvas>();
  const std::array<pf::Ref<pf::Image>*, 10> pictures = {
      &room.Carpet,    &room.Bed,        &room.Door,  &room.Cabinet, &room.Flowerpot,
      &room.Fireplace, &room.Chandelier, &room.Table, &room.Hanger,  &room.Book};
  auto objects = customizing.Objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // A picture the room lacks leaves its member empty, and the later loops skip it.
    if (!*pictures[i]) continue;
    pf::GameObject& object = (*pictures[i])->gameObject();
    *objects[i] = &object;
    auto& events = object.AddComponent<pf::PointerEvents>();
    ui::Listen(events.onDrag, &customizing,
               [&customizing, &object](const pf::PointerEventData& data) { customizing.Drag(object, data.delta); });
  }
  const ui::TextStyle label{36, kLight, true};
  ui::OnClick(ui::Button(window, "Save", ui::At({-340, 0}, {300, 110}), kButton, label, "Save").button, &customizing,
              [&customizing] { customizing.SaveData(false); });
  ui::OnClick(ui::Button(window, "Reset", ui::At({0, 0}, {300, 110}), kButton, label, "Reset").button, &customizing,
              &MainCustomizing::ResetData);
  ui::OnClick(ui::Button(window, "Close", ui::At({340, 0}, {300, 110}), kButton, label, "Close").button, &customizing,
              [&customizing] { customizing.MakeMode(false); });
  return customizing;
}

void MainCustomizing::Awake() {
  Singleton<MainCustomizing>::Awake();
  // The scene's own layout becomes the default at every load; leaving the mode then applies the
  // stored layout and hides the window.
  SaveData(true);
}

void MainCustomizing::MakeMode(bool isSetting) {
  editing_ = isSetting;
  if (rectCanvas) {
    rectCanvas->sortingOrder = isSetting ? 1 : -1;
    // In front of the menu while editing; otherwise back among the home screen's own layers.
    rectCanvas->overrideSorting = isSetting;
  }
  // The objects take touches only while editing; otherwise they let them through to what lies
  // behind.
  for (pf::Ref<pf::GameObject>* object : Objects())
    if (*object)
      if (auto* image = (*object)->GetComponent<pf::Image>()) image->raycastTarget = isSetting;
  if (isSetting) {
    gameObject().SetActive(true);
    return;
  }
  // After a save this reads back the values just written; after Close it returns dragged objects
  // to their last stored places.
  ApplyStored(false);
  gameObject().SetActive(false);
}

void MainCustomizing::SaveData(bool isDefaultSetting) {
  auto objects = Objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (!*objects[i]) continue;
    pf::Transform& t = (*objects[i])->transform();
    // The prefix keeps the default under a key of its own, so saving a layout never overwrites it.
    const std::string key = (isDefaultSetting ? std::string(kDefaultPrefix) : std::string()) + std::string(kKeys[i]);
    Crypto::SetString(key, ObjectTransformClass{t.anchoredPosition(), t.localScale}.ToJson());
  }
  // Saving also leaves the edit mode and hides the window.
  MakeMode(false);
}

// Moves the objects only. The mode stays on and the player's stored layout is untouched, so Close
// brings that layout back and Save replaces it with the default places.
void MainCustomizing::ResetData() { ApplyStored(true); }

void MainCustomizing::ApplyStored(bool defaultOnly) {
  auto objects = Objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    std::optional<ObjectTransformClass> layout;
    // Chosen per object: the player's layout first, then the default. An unreadable entry for one
    // object sends only that object to its default.
    if (!defaultOnly) layout = ObjectTransformClass::Parse(StoredText(kKeys[i]));
    if (!layout) layout = ObjectTransformClass::Parse(StoredText(std::string(kDefaultPrefix) + std::string(kKeys[i])));
    if (!layout || !*objects[i]) continue;  // nothing stored: the object stays where it is
    pf::Transform& t = (*objects[i])->transform();
    t.SetAnchoredPosition(layout->RectTransform);
    t.localScale = layout->Scale;
  }
}

void MainCustomizing::Drag(pf::GameObject& object, pf::Vec2 delta) {
  // The drag listeners stay attached after editing ends, so the mode is checked here as well.
  if (!editing_) return;
  pf::Transform& t = object.transform();
  t.SetAnchoredPosition(t.anchoredPosition() + delta);
}

// Does nothing without a root "Canvas", and uses the canvas itself when it has no "Home" child.
// The room has to be built first, because MainCustomizing takes its canvas and pictures from it.
void BuildRoom(pf::Scene& scene) {
  pf::GameObject* canvas = scene.FindRoot("Canvas");
  if (!canvas) return;
  pf::GameObject* home = canvas->Child("Home");
  BackgroundSensorScript& room = BackgroundSensorScript::Build(home ? *home : *canvas);
  room.transform().SetAsFirstSibling();  // under everything else of the home screen
  MainCustomizing::Build(*canvas, room);
}
