#pragma once
// The home menu hub. This build carries what the month cycle asks of it: the menu object that
// holds the period panels, its dim backdrop, the peddler button, switching the menu back after a
// screen (Setable), dimming it for a period (BBGSet), the monthly refresh and the adventure's
// buff screen (entry 9). The other entries come with the menu screens.
#include <string_view>

#include "core/Singleton.h"
#include "platform/GameObject.h"

class BtnManager : public Singleton<BtnManager> {
 public:
  using Singleton<BtnManager>::instance;
  // The pre-adventure buff screen's template, copied under the menu as "Buff".
  static constexpr std::string_view kBuffScreenPath = "Prefabs/Buff";

  pf::Ref<pf::GameObject> Menu;
  pf::Ref<pf::GameObject> BBG;
  pf::Ref<pf::GameObject> PeddingBtn;

  // The home menu with its backdrop and peddler button under `canvas`, with the hub on it.
  template <class Hub = BtnManager>
  static Hub& Build(pf::GameObject& canvas) {
    pf::GameObject& menu = BuildMenu(canvas);
    Hub& hub = menu.AddComponent<Hub>();
    hub.Wire(menu);
    return hub;
  }

  // The menu is usable again after a screen: the monthly data is refreshed, the menu's child of
  // that name is destroyed (not the planner, talks and information screens, which stay), and the
  // backdrop is hidden.
  virtual void Setable(std::string_view name);
  // Opens a main-menu entry; here only 9, the buff screen before an adventure.
  virtual void Menubtn(int j);
  // Dims the background behind a period panel and locks the menu.
  virtual void BBGSet();
  // The month's menu entries (visit and talk once a month).
  virtual void Refresh_MonthlyData();

 private:
  static pf::GameObject& BuildMenu(pf::GameObject& canvas);
  void Wire(pf::GameObject& menu);
};
