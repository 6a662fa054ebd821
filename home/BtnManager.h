#pragma once
// The home menu hub: the main menu and the sliding sub-menu that open the month's screens, the
// free-ruby panel with its video count-down, and the press effect of the home scene's buttons.
// While a screen is open the menu is disabled; every screen's close ends in Setable.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExtensionMethods.h"
#include "core/Singleton.h"
#include "items/HomeLinks.h"
#include "items/Inventory_.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "server/ScreenListeners.h"
#include "shop/Buff_.h"
#include "town/Festival_.h"

class BtnManager : public Singleton<BtnManager>, public MenuHubListener, public MenuLink {
 public:
  using Singleton<BtnManager>::instance;
  // Templates the hub makes a new instance of at each opening.
  static constexpr std::string_view kBuffScreenPath = Buff_::kPath;
  static constexpr std::string_view kInventoryPath = Inventory_::kPath;
  // The last month of the game: the planner then starts the regular ending instead.
  static constexpr int kLastYear = 1233;
  static constexpr int kLastMonth = 12;
  // Screens that stay when the menu is switched back: they are hidden, not rebuilt.
  static constexpr std::array<std::string_view, 4> kKeptScreens = {"Event_Talk", "Information", "Schedule", "Talk"};

  // One main menu button.
  struct menuBtnClass {
    std::string EditorMenuString;    // "사교", "대화" and "행상" pick the visit, talk and peddler buttons
    std::string MenuLocalizingText;  // text id of the label; blank keeps the label
    pf::Ref<pf::Button> MenuBtn;
    pf::Ref<pf::Text> MenuText;
  };
  // One way of earning rubies on the free-ruby panel.
  struct FreeRubyCell {
    pf::Ref<pf::Text> PackageNameText, PriceText;
    pf::Ref<pf::Button> BuyButton;
  };
  struct FreeRuby {
    pf::Ref<pf::GameObject> _RecommendPopup, freeRubyObject;
    pf::Ref<pf::Text> NameBarText;
    pf::Ref<pf::Button> BackBtn;
    FreeRubyCell _freeOfferwallCell, _freeAdsRubyCell, _freeRecommendCell;
  };

  pf::Ref<pf::GameObject> Menu;
  pf::Ref<pf::GameObject> BBG;
  pf::Ref<pf::GameObject> Arrow;
  pf::Ref<pf::GameObject> SubM;
  pf::Ref<pf::Button> Cash;
  pf::Ref<pf::GameObject> SocialBtn, TalkBtn, PeddingBtn;
  std::vector<menuBtnClass> _menuBtnClasses;
  bool SubClick = false;
  FreeRuby _FreeRuby;
  // The buff screen made last (entry 9).
  pf::Ref<pf::GameObject> buffInstance;
  // The festival panel, reached only through the planner entry's developer dialog.
  pf::Ref<Festival_> festivalPanel;
  // The planner entry first offers the developer dialog: the development build only.
  bool adminMenu = ExtensionMethods::IsDev();

  // The home menu with its backdrop, sub-menu and free-ruby panel under `canvas`, with the hub on it.
  template <class Hub = BtnManager>
  static Hub& Build(pf::GameObject& canvas) {
    pf::GameObject& menu = BuildMenu(canvas);
    Hub& hub = menu.AddComponent<Hub>();
    hub.Wire(menu);
    return hub;
  }

  // Whether closing a screen of that name destroys the menu's child of that name.
  static bool DestroysOnClose(std::string_view name);
  // The video cell's wait text for `left`, or none once the video may be watched.
  static std::optional<std::string> FreeRubyWaitText(std::chrono::seconds left);

  void Awake() override;
  void Start() override;

  // The menu is usable again after a screen: the named instance under Menu is destroyed (unless
  // it is one of kKeptScreens) and the backdrop is hidden.
  void Setable(std::string_view name) override;
  void Setdisable() override;
  // Opens main menu entry 0 to 10.
  void Menubtn(int j) override;
  // Opens sub-menu entry 0 to 6.
  void SubMenuBtn(int j);
  // Dims the background behind a period panel and locks the menu.
  virtual void BBGSet();
  // The visit and talk buttons are usable unless used this month.
  virtual void Refresh_MonthlyData();
  // Opens or closes the sub-menu.
  void SubMenu();

  void ObjectAddPointUpDown(pf::Button& button);
  void AllObjectAddPointUpDown();
  static void ClickDownEvent(pf::GameObject& target);
  static void ClickUpEvent(pf::GameObject& target);

  void RefreshFreeAdsRubyTime() override;

 private:
  static pf::GameObject& BuildMenu(pf::GameObject& canvas);
  void Wire(pf::GameObject& menu);
  void SetMenuInteractable(bool on);
  // Shows a screen and registers its close for the back key.
  static void ShowScreen(pf::GameObject& screen, std::function<void()> close);
  // The stand-in screen of that name under Menu, made hidden on first use.
  template <class Screen>
  Screen* SceneScreen(std::string_view name);
  pf::GameObject* InstantiateScreen(std::string_view path, std::string_view name);
  // False when the planner is missing (the caller gives the menu back).
  bool OpenPlanner();
  void OpenFestival();
  void ShowNoNetwork(std::function<void()> retry);
  void StartAdsFreeRuby();
  pf::Routine checkNextPossibleTime();
  pf::RoutineHandle countdown_;
};
