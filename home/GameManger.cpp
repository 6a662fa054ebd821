#include "home/GameManger.h"

#include <string>

#include "core/CameraSafeArea.h"
#include "core/DataManager.h"
#include "platform/Camera.h"
#include "platform/Observe.h"
#include "platform/UiBuild.h"

namespace ui = pf::ui;

namespace {

constexpr pf::Color kBackground{0.93f, 0.88f, 0.80f, 1};
constexpr pf::Color kHeader{0.30f, 0.22f, 0.35f, 1};
constexpr pf::Color kInk{0.20f, 0.16f, 0.14f, 1};
constexpr pf::Color kLight{1, 1, 1, 1};

// Names are the player's own text: shown as typed, never read as markup.
pf::Text& NameLabel(pf::GameObject& parent, std::string name, const ui::Place& place, const ui::TextStyle& style) {
  pf::Text& label = ui::Label(parent, std::move(name), place, style);
  label.richText = false;
  return label;
}

}  // namespace

void GameManger::BuildScene(pf::Scene& scene) {
  auto& camera = scene.Create("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<pf::Camera>();
  camera.AddComponent<CameraSafeArea>();

  auto& canvas = scene.Create("Canvas");
  canvas.tag = "Canvas";
  canvas.AddComponent<pf::Canvas>();
  pf::GameObject& root = ui::Node(canvas, "Home", ui::Fill());
  ui::AddImage(root, kBackground);
  pf::GameObject& header = ui::Node(root, "Header", ui::At({0, 800}, {1040, 260}));
  ui::AddImage(header, kHeader);

  auto& manager = scene.Create(std::string(kObjectName)).AddComponent<GameManger>();
  manager.CharInfo[0] = &NameLabel(header, "SisterName", ui::At({-250, 60}, {500, 80}), {52, kLight, true});
  manager.CharInfo[5] = &ui::Label(header, "Age", ui::At({300, 60}, {300, 80}), {40, kLight});
  manager.CharInfo[1] = &ui::Label(header, "Year", ui::At({-360, -50}, {220, 70}), {36, kLight});
  manager.CharInfo[2] = &ui::Label(header, "Month", ui::At({-140, -50}, {220, 70}), {36, kLight});
  manager.CharInfo[3] = &ui::Label(header, "Weekday", ui::At({80, -50}, {220, 70}), {36, kLight});
  manager.CharInfo[4] = &ui::Label(header, "Day", ui::At({300, -50}, {220, 70}), {36, kLight});
  manager.playerNameText = &NameLabel(root, "PlayerName", ui::At({0, 560}, {1000, 80}), {40, kInk});
  pf::GameObject& money = ui::Node(root, "Money", ui::At({0, 440}, {1040, 90}));
  const char* const names[3] = {"Gold", "Point", "Ruby"};
  for (int i = 0; i < 3; ++i)
    manager.num[i] = &ui::Label(money, names[i], ui::At({-340.0f + 340.0f * i, 0}, {320, 80}), {40, kInk, true});
}

void GameManger::Start() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  dm->Loadingdata();
  // The money texts follow the game state's display strings from frame to frame.
  std::string DataManager::*const texts[3] = {&DataManager::Gold_s, &DataManager::Point_s, &DataManager::Ruby_s};
  for (int i = 0; i < 3; ++i) {
    pf::ObserveEveryValueChanged<std::string>(
        *this, [state = pf::Ref<DataManager>(dm), text = texts[i]] { return state ? state.Get()->*text : std::string(); },
        [label = num[i]](const std::string& value) {
          if (label) label->SetText(value);
        });
  }
  auto set = [](const pf::Ref<pf::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
  };
  set(CharInfo[0], dm->SisterName);
  set(CharInfo[1], std::to_string(dm->Year));
  set(CharInfo[2], dm->M_name);
  set(CharInfo[3], dm->D_name);
  set(CharInfo[4], std::to_string(dm->Day));
  set(CharInfo[5], "Age " + std::to_string(dm->Age));
  set(playerNameText, dm->PlayerName);
}
