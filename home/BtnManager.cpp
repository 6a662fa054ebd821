#include "home/BtnManager.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/SoundManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UiBuild.h"

namespace ui = pf::ui;

namespace {

constexpr pf::Color kDim{0, 0, 0, 0.5f};
constexpr pf::Color kPeddler{0.55f, 0.35f, 0.20f, 1};
constexpr pf::Color kLight{1, 1, 1, 1};

// Screens that stay when the menu is switched back: they are hidden, not rebuilt.
constexpr std::array<std::string_view, 4> kKeptScreens = {"Event_Talk", "Information", "Schedule", "Talk"};

}  // namespace

pf::GameObject& BtnManager::BuildMenu(pf::GameObject& canvas) {
  pf::GameObject& menu = ui::Node(canvas, "Menu", ui::Fill());
  pf::GameObject& dim = ui::Image(menu, "BBG", ui::Fill(), kDim).gameObject();
  dim.SetActive(false);
  ui::ButtonNode peddler = ui::Button(menu, "행상", ui::At({-400, -700}, {200, 120}), kPeddler, {36, kLight, true});
  peddler.gameObject().SetActive(false);
  return menu;
}

void BtnManager::Wire(pf::GameObject& menu) {
  Menu = &menu;
  BBG = menu.Find("BBG");
  PeddingBtn = menu.Find("행상");
}

void BtnManager::Setable(std::string_view name) {
  if (auto* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
  Refresh_MonthlyData();
  const bool kept = name.empty() || std::ranges::find(kKeptScreens, name) != kKeptScreens.end();
  if (!kept && Menu) {
    if (pf::GameObject* screen = Menu->Find(name)) screen->Destroy();
  }
  if (BBG) BBG->SetActive(false);
}

void BtnManager::Menubtn(int j) {
  if (j != 9) {
    pf::debuglog::Write(pf::LogLevel::Warning, "BtnManager: menu entry " + std::to_string(j) + " is not built yet");
    return;
  }
  if (!Menu) return;
  pf::Resources& resources = pf::Engine::Current().resources();
  if (!resources.HasPrefab(kBuffScreenPath)) {
    pf::debuglog::Write(pf::LogLevel::Error, "BtnManager: no buff screen template");
    return;
  }
  if (pf::GameObject* screen = resources.Instantiate(kBuffScreenPath, *Menu)) {
    screen->name = "Buff";
    screen->transform().localScale = {1, 1};
    screen->transform().localPosition = {0, 0};
  }
}

void BtnManager::BBGSet() {
  if (BBG) BBG->SetActive(true);
}

void BtnManager::Refresh_MonthlyData() {}
