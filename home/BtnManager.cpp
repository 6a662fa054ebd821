/*
 * Builds the home menu, opens the screens behind its buttons and gives the menu back when they
 * close. BuildMenu creates the nodes and Wire finds them again by name, so both must agree on
 * names; Wire has to run before Start, which works on the entries it collected. A press goes to
 * Menubtn or SubMenuBtn, which disable the menu, find or make the screen and hand ShowScreen a
 * closing action. Setable is the way back: it enables the buttons, applies the monthly limits and
 * hides the backdrop. Closing actions hold refs, since they can run long after the press.
 */
#include "home/BtnManager.h"

#include <algorithm>
#include <string>

#include "core/CommonPopupScript.h"
#include "core/CompositeFormat.h"
#include "core/CorePopups.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/UtcCountdown.h"
#include "home/GameManger.h"
#include "home/Mail_.h"
#include "home/MainManager.h"
#include "home/Option_.h"
#include "home/Recommend.h"
#include "home/userInformation.h"
#include "items/Inventory_.h"
#include "items/Illustrated_.h"
#include "items/ItemCollection.h"
#include "adventure/BattleFontCurveTextAnimation.h"
#include "items/Relics_.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "schedule/Schedule_.h"
#include "schedule/Social_.h"
#include "schedule/Talk_.h"
#include "server/GoogleServiceManager.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/IAPManager.h"
#include "shop/OfferWallManager.h"
#include "shop/ShopPopup.h"
#include "town/Out_.h"
#include "town/Pedding_.h"

namespace {

constexpr pf::Color kDim{0, 0, 0, 0.5f};
constexpr pf::Color kMenuButton{0.30f, 0.42f, 0.62f, 1};
constexpr pf::Color kPeddler{0.55f, 0.35f, 0.20f, 1};
constexpr pf::Color kSubButton{0.36f, 0.36f, 0.46f, 1};
constexpr pf::Color kPanel{0.95f, 0.92f, 0.86f, 1};
constexpr pf::Color kCell{0.86f, 0.82f, 0.74f, 1};
constexpr pf::Color kBuy{0.25f, 0.55f, 0.35f, 1};
constexpr pf::Color kScreen{0.90f, 0.90f, 0.94f, 1};
using window_look::kLight;
constexpr pf::Color kInk{0.15f, 0.12f, 0.10f, 1};

constexpr float kPressedScale = 0.85f;
constexpr double kPressSeconds = 0.1;
// Equal to the sub-menu's width, so one slide uncovers it exactly: its centre goes from 606 to 474
// and its right edge from 672 to 540.
constexpr float kSubMenuSlide = 132;
constexpr double kSubMenuSeconds = 0.25;

// Main menu entries in index order: their identifying label, their label's text, and whether
// the bar has a button for it. The buff screen (9) comes only before a planned adventure
// period, opened by the month's period runner; a button for it would start an adventure
// outside any plan.
struct EntryLook {
  // Also the name of the button's node, by which Wire finds it and Start picks out the social,
  // talk and peddler buttons. Changing one here means changing those comparisons too.
  const char* editorName;
  const char* textId;
  bool onBar = true;
};
// The position in this table is the number Menubtn switches on, so the order is fixed: the shop
// must stay at 8, which the Cash button also uses.
constexpr std::array<EntryLook, 11> kEntries = {{{"사교", "Visit"},
                                                 {"마을", "Town"},
                                                 {"대화", "Talk"},
                                                 {"가방", "Bag"},
                                                 {"유물", "Relics"},
                                                 {"일정", "Plan"},
                                                 {"행상", "Peddler"},
                                                 {"무료", "Free"},
                                                 {"상점", "Shop"},
                                                 {"버프", "Buff", false},
                                                 {"초대", "Invite"}}};
// Node names; the position is the number SubMenuBtn switches on, and kSubLabels must keep the same
// order.
constexpr std::array<const char*, 7> kSubEntries = {"Community", "Info", "Book", "Mail", "Option", "Award", "Album"};
// Their labels, short enough for the narrow sub-menu.
constexpr std::array<const char*, 7> kSubLabels = {"Forum", "Info", "Book", "Mail", "Option", "Award", "Album"};

void SetText(const pf::Ref<pf::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// An empty string counts as blank, because all_of holds for an empty range. Besides the space,
// codes 9 to 13 (tab to carriage return) are blank.
bool IsBlank(std::string_view s) {
  return std::ranges::all_of(s, [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace

// ---- the scene -------------------------------------------------------------------------------

namespace {

struct FreeRubyCellParts {
  BtnManager::FreeRubyCell cell;
};

// Wire looks the row up by `name` and its children by "PackageName" and "Buy", so those strings
// are shared with its cellOf.
FreeRubyCellParts BuildCell(pf::GameObject& panel, const char* name, float y) {
  pf::GameObject& row = ui::Image(panel, name, ui::At({0, y}, {760, 180}), kCell).gameObject();
  FreeRubyCellParts parts;
  parts.cell.PackageNameText = &ui::Label(row, "PackageName", ui::At({-130, 0}, {460, 160}), {34, kInk, true});
  ui::ButtonNode buy = ui::Button(row, "Buy", ui::At({240, 0}, {240, 120}), kBuy, {30, kLight, true});
  parts.cell.BuyButton = &buy.button;
  parts.cell.PriceText = &buy.label;
  return parts;
}

}  // namespace

pf::GameObject& BtnManager::BuildMenu(pf::GameObject& canvas) {
  pf::GameObject& menu = ui::Node(canvas, "Menu", ui::Fill());

  pf::GameObject& bar = ui::Node(menu, "MenuBar", ui::At({0, -830}, {1080, 240}));
  // Counts only the entries that get a button, so an entry kept off the bar leaves no gap: entry
  // 10 takes slot 9, since entry 9 is skipped.
  std::size_t slot = 0;
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    if (!kEntries[i].onBar) continue;
    // Six buttons to a row, 180 apart from -450 to 450. Slot 6 starts the second row at (-450,
    // -60); slot 9 lands at (90, -60).
    const float x = -450.0f + 180.0f * static_cast<float>(slot % 6);
    const float y = slot < 6 ? 60.0f : -60.0f;
    ++slot;
    const pf::Color color = std::string_view(kEntries[i].editorName) == "행상" ? kPeddler : kMenuButton;
    ui::ButtonNode b = ui::Button(bar, kEntries[i].editorName, ui::At({x, y}, {170, 110}), color, {28, kLight, true},
                                  kEntries[i].textId);
    // The peddler's button starts hidden but keeps its slot, so the others do not move when it is
    // shown.
    if (std::string_view(kEntries[i].editorName) == "행상") b.gameObject().SetActive(false);
  }

  ui::ButtonNode cash = ui::Button(menu, "Cash", ui::At({440, 760}, {160, 90}), kBuy, {30, kLight, true}, "Ruby+");
  (void)cash;

  // The sub-menu waits just off the right edge; the arrow slides it in.
  pf::GameObject& sub = ui::Image(menu, "SubM", ui::At({540 + 66, 100}, {132, 860}), kSubButton).gameObject();
  for (std::size_t i = 0; i < kSubEntries.size(); ++i)
    ui::Button(sub, kSubEntries[i], ui::At({0, 360.0f - 120.0f * static_cast<float>(i)}, {120, 100}), kMenuButton,
               {28, kLight, true}, kSubLabels[i]);
  ui::Button(menu, "SubARROW", ui::At({490, -560}, {90, 90}), kSubButton, {40, kLight, true}, "<");

  // Made after the bar and the sub-menu, so it is drawn over them; screens added under the menu
  // later come over it in turn.
  pf::GameObject& dim = ui::Image(menu, "BBG", ui::Fill(), kDim).gameObject();
  dim.SetActive(false);

  pf::GameObject& freeRuby = ui::Node(menu, "FreeRuby", ui::Fill());
  ui::AddImage(freeRuby, kDim);
  pf::GameObject& panel = ui::Image(freeRuby, "Panel", ui::At({0, 0}, {860, 900}), kPanel).gameObject();
  ui::Label(panel, "NameBar", ui::At({0, 380}, {760, 90}), {44, kInk, true});
  // The rows are 180 high and 200 apart, which leaves 20 between them.
  BuildCell(panel, "OfferWall", 190);
  BuildCell(panel, "AdsRuby", -10);
  BuildCell(panel, "Recommend", -210);
  ui::Button(panel, "Back", ui::At({0, -370}, {300, 100}), kMenuButton, {32, kLight, true}, "Back");
  // A child of the free-ruby node and not of its panel, which is where Wire looks for it.
  pf::GameObject& recommendPopup =
      ui::Image(freeRuby, "RecommendPopup", ui::At({0, 0}, {700, 400}), kCell).gameObject();
  ui::Label(recommendPopup, "Text", ui::At({0, 0}, {640, 300}), {34, kInk});
  recommendPopup.SetActive(false);
  freeRuby.SetActive(false);
  return menu;
}

// Refills the refs from the node names. A node that is not found leaves its ref empty, and the
// methods below test their refs before use, so a menu with fewer parts still works.
void BtnManager::Wire(pf::GameObject& menu) {
  Menu = &menu;
  BBG = menu.Find("BBG");
  SubM = menu.Find("SubM");
  Arrow = menu.Find("SubARROW");
  if (pf::GameObject* cash = menu.Find("Cash")) Cash = cash->GetComponent<pf::Button>();

  _menuBtnClasses.clear();
  if (pf::GameObject* bar = menu.Find("MenuBar")) {
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
      pf::GameObject* b = bar->Find(kEntries[i].editorName);
      if (!b) continue;
      menuBtnClass entry;
      entry.EditorMenuString = kEntries[i].editorName;
      entry.MenuBtn = b->GetComponent<pf::Button>();
      if (pf::GameObject* label = b->Find("Text")) entry.MenuText = label->GetComponent<pf::Text>();
      // Captures the table index, not the place in _menuBtnClasses. The two differ once an entry
      // has no button: the invite entry sits at place 9 in the list but must call Menubtn(10).
      if (entry.MenuBtn) ui::OnClick(*entry.MenuBtn, this, [this, i] { Menubtn(static_cast<int>(i)); });
      _menuBtnClasses.push_back(entry);
    }
  }
  if (SubM) {
    for (std::size_t i = 0; i < kSubEntries.size(); ++i)
      if (pf::GameObject* b = SubM->Find(kSubEntries[i]))
        if (auto* button = b->GetComponent<pf::Button>())
          ui::OnClick(*button, this, [this, i] { SubMenuBtn(static_cast<int>(i)); });
  }
  if (Arrow)
    if (auto* button = Arrow->GetComponent<pf::Button>()) ui::OnClick(*button, this, &BtnManager::SubMenu);
  // Opens the same shop as entry 8 of the bar, with the same network check and closing action.
  if (Cash) ui::OnClick(*Cash, this, [this] { Menubtn(8); });

  if (pf::GameObject* panel = menu.Find("FreeRuby")) {
    _FreeRuby.freeRubyObject = panel;
    _FreeRuby._RecommendPopup = panel->Find("RecommendPopup");
    if (pf::GameObject* inner = panel->Find("Panel")) {
      if (pf::GameObject* bar = inner->Find("NameBar")) _FreeRuby.NameBarText = bar->GetComponent<pf::Text>();
      if (pf::GameObject* back = inner->Find("Back")) _FreeRuby.BackBtn = back->GetComponent<pf::Button>();
      // A missing row or child gives a cell with empty refs instead of failing; Start and the
      // count-down check each ref.
      auto cellOf = [inner](const char* name) {
        FreeRubyCell cell;
        if (pf::GameObject* row = inner->Find(name)) {
          if (pf::GameObject* n = row->Find("PackageName")) cell.PackageNameText = n->GetComponent<pf::Text>();
          if (pf::GameObject* buy = row->Find("Buy")) {
            cell.BuyButton = buy->GetComponent<pf::Button>();
            if (pf::GameObject* t = buy->Find("Text")) cell.PriceText = t->GetComponent<pf::Text>();
          }
        }
        return cell;
      };
      _FreeRuby._freeOfferwallCell = cellOf("OfferWall");
      _FreeRuby._freeAdsRubyCell = cellOf("AdsRuby");
      _FreeRuby._freeRecommendCell = cellOf("Recommend");
    }
  }
}

// ---- set-up ----------------------------------------------------------------------------------

void BtnManager::Awake() {
  // No second-instance check: a test world may set a scene's own hub aside for its own.
  ServerManager::Instance()->screens.menuHub.Set(static_cast<MenuHubListener*>(this), Life());
}

void BtnManager::Start() {
  AllObjectAddPointUpDown();
  // An entry without a localizing id keeps the label it was built with.
  for (menuBtnClass& entry : _menuBtnClasses)
    if (!entry.MenuLocalizingText.empty() && entry.MenuText)
      entry.MenuText->SetText(Localized(entry.MenuLocalizingText));
  // "Pedding" is the name Menubtn gives the peddler's screen; the bar's button has a different
  // node name and is not touched here.
  if (Menu)
    if (pf::GameObject* peddler = Menu->Find("Pedding")) peddler->SetActive(false);

  // Has to come before the Refresh_MonthlyData call at the end, which works through SocialBtn and
  // TalkBtn and skips them while they are empty.
  for (menuBtnClass& entry : _menuBtnClasses) {
    if (!entry.MenuBtn) continue;
    pf::GameObject* button = &entry.MenuBtn->gameObject();
    if (entry.EditorMenuString == "사교") SocialBtn = button;
    if (entry.EditorMenuString == "대화") TalkBtn = button;
    if (entry.EditorMenuString == "행상") PeddingBtn = button;
  }

  FreeRuby& panel = _FreeRuby;
  SetText(panel._freeOfferwallCell.PackageNameText, Localized("65403"));
  SetText(panel._freeOfferwallCell.PriceText, Localized("65628"));
  if (panel._freeOfferwallCell.BuyButton) {
    // Drops what was attached before, so one tap makes one request.
    panel._freeOfferwallCell.BuyButton->onClick.RemoveAllListeners();
    ui::OnClick(*panel._freeOfferwallCell.BuyButton, this, [] {
      if (OfferWallManager* offerWall = OfferWallManager::instance()) offerWall->RequestOfferWall();
    });
  }
  if (panel.BackBtn) {
    ui::OnClick(*panel.BackBtn, this, [this] {
      if (_FreeRuby.freeRubyObject) _FreeRuby.freeRubyObject->SetActive(false);
      // The blank name gives the menu back without destroying a screen; the panel is part of the
      // menu and is reused.
      Setable("");
    });
  }
  SetText(panel.NameBarText, Localized("65403"));
  SetText(panel._freeAdsRubyCell.PriceText, Localized("65628"));
  SetText(panel._freeAdsRubyCell.PackageNameText, Localized("65406"));
  if (panel._freeAdsRubyCell.BuyButton) {
    panel._freeAdsRubyCell.BuyButton->onClick.RemoveAllListeners();
    ui::OnClick(*panel._freeAdsRubyCell.BuyButton, this, &BtnManager::StartAdsFreeRuby);
  }
  SetText(panel._freeRecommendCell.PackageNameText, Localized("65629"));
  SetText(panel._freeRecommendCell.PriceText, Localized("65630"));
  if (panel._freeRecommendCell.BuyButton) {
    ui::OnClick(*panel._freeRecommendCell.BuyButton, this, [this] {
      if (!_FreeRuby._RecommendPopup) return;
      // The closing action holds a ref and tests it, as the popup may be gone by the time it runs.
      ExtensionMethods::setBackGameObject(*_FreeRuby._RecommendPopup, true, [popup = _FreeRuby._RecommendPopup] {
        if (popup) popup->SetActive(false);
      });
    });
  }
  BtnManager::Refresh_MonthlyData();
}

void BtnManager::StartAdsFreeRuby() {
  ServerManager* server = ServerManager::Instance();
  // The routine is started on the ServerManager, so it belongs to that object and not to the menu.
  server->StartCoroutine(server->AdsFreeRubyTime("VIEW"));
}

// ---- press effect ------------------------------------------------------------------------------

void BtnManager::ObjectAddPointUpDown(pf::Button& button) {
  pf::GameObject& target = button.gameObject();
  // Reuses the button's PointerEvents if it has one, so that listeners added elsewhere stay on the
  // same component.
  auto* events = target.GetComponent<pf::PointerEvents>();
  if (!events) events = &target.AddComponent<pf::PointerEvents>();
  pf::Ref<pf::GameObject> ref(&target);
  ui::Listen(events->onPointerDown, &target, [ref](const pf::PointerEventData&) {
    if (ref) ClickDownEvent(*ref);
  });
  ui::Listen(events->onPointerUp, &target, [ref](const pf::PointerEventData&) {
    if (ref) ClickUpEvent(*ref);
  });
}

void BtnManager::AllObjectAddPointUpDown() {
  // Covers the buttons found at this moment; one created later, such as those of a screen opened
  // from the menu, needs its own ObjectAddPointUpDown call.
  for (pf::Button* button : pf::FindAll<pf::Button>(false)) {
    const std::string& name = button->gameObject().name;
    // A case-sensitive match anywhere in the name: "SubARROW" is left out, a name with "Arrow"
    // would not be.
    if (name.find("ARROW") != std::string::npos || name.find("Top") != std::string::npos) continue;
    ObjectAddPointUpDown(*button);
  }
}

void BtnManager::ClickDownEvent(pf::GameObject& target) {
  pf::tween::Scale(target.transform(), pf::Vec3{kPressedScale, kPressedScale, kPressedScale}, kPressSeconds);
}

void BtnManager::ClickUpEvent(pf::GameObject& target) {
  // Goes back to 1, not to the scale before the press, so a button with this effect must rest at
  // scale 1.
  pf::tween::Scale(target.transform(), pf::Vec3{1, 1, 1}, kPressSeconds);
}

// ---- enabling and disabling --------------------------------------------------------------------

bool BtnManager::DestroysOnClose(std::string_view name) {
  // A blank name means that no screen was named, so there is nothing to destroy.
  if (IsBlank(name)) return false;
  // The list names the exceptions: a screen not in it is destroyed on closing and has to be made
  // anew next time.
  return std::ranges::find(kKeptScreens, name) == kKeptScreens.end();
}

// Covers the bar and the Cash button; the sub-menu's buttons and the arrow are not switched here.
void BtnManager::SetMenuInteractable(bool on) {
  for (menuBtnClass& entry : _menuBtnClasses)
    if (entry.MenuBtn) entry.MenuBtn->SetInteractable(on);
  if (Cash) Cash->SetInteractable(on);
}

void BtnManager::Setdisable() { SetMenuInteractable(false); }

void BtnManager::Setable(std::string_view name) {
  if (auto* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
  // Turns on every bar button, so Refresh_MonthlyData must follow to switch off the social and
  // talk buttons again. In the other order a used-up visit could be opened a second time.
  SetMenuInteractable(true);
  Refresh_MonthlyData();
  if (DestroysOnClose(name) && Menu) {
    // The name is the one the screen's node got under Menu. A name that is not found does nothing.
    if (pf::GameObject* screen = Menu->Find(name)) screen->Destroy();
  }
  if (BBG) BBG->SetActive(false);
}

// The same steps Menubtn begins with, for a screen opened some other way. Each call needs a later
// Setable, or the bar stays disabled behind the backdrop.
void BtnManager::BBGSet() {
  if (BBG) BBG->SetActive(true);
  Setdisable();
  if (auto* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
}

void BtnManager::Refresh_MonthlyData() {
  // Without game data both buttons stay as they are.
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto set = [](const pf::Ref<pf::GameObject>& button, bool on) {
    if (!button) return;
    // Sets both ways, so a button comes back once its flag is cleared. For the same reason a call
    // while a screen is open can wake these two buttons behind it.
    if (auto* b = button->GetComponent<pf::Button>()) b->SetInteractable(on);
  };
  set(SocialBtn, !dm->Play_Social);
  set(TalkBtn, !dm->Play_Talk);
}

// ---- opening screens ---------------------------------------------------------------------------

void BtnManager::ShowScreen(pf::GameObject& screen, std::function<void()> close) {
  // Nothing here enables the menu again: `close` has to lead to Setable, directly or through the
  // screen's own closing method.
  ExtensionMethods::setBackGameObject(screen, true, std::move(close));
}

template <class Screen>
Screen* BtnManager::SceneScreen(std::string_view name) {
  if (Screen* found = pf::FindFirst<Screen>(true)) return found;
  if (!Menu) return nullptr;
  pf::GameObject& node = ui::Node(*Menu, std::string(name), ui::Fill());
  ui::AddImage(node, kScreen);
  ui::Label(node, "Title", ui::At({0, 700}, {900, 100}), {48, kInk, true}, std::string(name));
  node.SetActive(false);
  return &node.AddComponent<Screen>();
}

// Finds the screen if it exists and makes it from its template only otherwise, so its state lasts
// from one opening to the next; the town's index and the relics' No_First rely on that. A new one
// is returned inactive, for ShowScreen to show. Gives null without a menu or when the template
// yields no screen.
template <class Screen>
Screen* BtnManager::KeptScreen(std::string_view name) {
  if (Screen* found = pf::FindFirst<Screen>(true)) return found;
  if (!Menu) return nullptr;
  Screen* screen = pf::Engine::Current().resources().Instantiate<Screen>(Screen::kPath, *Menu, name);
  if (screen) screen->gameObject().SetActive(false);
  return screen;
}

// Makes a new copy on each call, unlike KeptScreen. The name matters on closing: the bag passes
// the same "Inventory" to Setable, which looks the node up by it.
pf::GameObject* BtnManager::InstantiateScreen(std::string_view path, std::string_view name) {
  if (!Menu) return nullptr;
  pf::Resources& resources = pf::Engine::Current().resources();
  // Checked first, so a missing template ends in a log line and a null that the callers answer by
  // giving the menu back.
  if (!resources.HasPrefab(path)) {
    pf::debuglog::Write(pf::LogLevel::Error, "BtnManager: no template " + std::string(path));
    return nullptr;
  }
  return resources.Instantiate(path, *Menu, name);
}

// `retry` is run by the dialog; when the dialog cannot be shown it is dropped and the press has no
// effect.
void BtnManager::ShowNoNetwork(std::function<void()> retry) {
  auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
  if (dialog)
    dialog->SetPopup(Localized("167"), Localized("65313"), Localized("30114"), std::move(retry), std::nullopt, nullptr,
                     true, false);
}

namespace {
bool Offline() { return pf::Engine::Current().app().InternetReachability() == pf::NetworkReachability::NotReachable; }
}  // namespace

void BtnManager::Menubtn(int j) {
  // Tested before anything is disabled, so the menu needs no restoring if the player dismisses the
  // dialog. A retry runs the whole method again, this test included.
  if (Offline()) {
    ShowNoNetwork([self = pf::Ref<BtnManager>(this), j] {
      if (self) self->Menubtn(j);
    });
    return;
  }
  if (BBG) BBG->SetActive(true);
  Setdisable();
  if (auto* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
  // The closing actions outlive this call, so they capture this ref and test it instead of using
  // `this`.
  const pf::Ref<BtnManager> self(this);
  // Set by the entries that go without the dimmed backdrop. The town, bag, peddler and buff
  // screens leave it up until Setable.
  bool hideBackdrop = false;
  // An entry whose screen is missing gives the menu back at once.
  bool opened = false;

  switch (j) {
    case 0:
      // The visit screen is only looked up, not created; the same holds for the talk, planner and
      // invite screens.
      if (Social_* visit = pf::FindFirst<Social_>(true)) {
        opened = true;
        ShowScreen(visit->gameObject(), [visit = pf::Ref<Social_>(visit)] {
          if (visit) visit->Back();
        });
      }
      hideBackdrop = true;
      break;
    case 1:
      if (Out_* town = KeptScreen<Out_>("Town")) {
        opened = true;
        ShowScreen(town->gameObject(), [self, town = pf::Ref<Out_>(town)] {
          // Read once, before the loop. If Backnum lowers the index, comparing with the live value
          // would stop early: from index 2 it would take one step and not two. The index passed on
          // is the current one, and `town` is tested each time in case a step removes it.
          if (!town) return;
          // Each step goes one level back up the town menu, from where the player stood.
          const int steps = town->index;
          for (int i = 0; i < steps && town; ++i) town->Backnum(town->index);
          if (town) town->gameObject().SetActive(false);
          if (self) self->Setable("");
        });
      }
      break;
    case 2:
      if (Talk_* talk = pf::FindFirst<Talk_>(true)) {
        opened = true;
        ShowScreen(talk->gameObject(), [talk = pf::Ref<Talk_>(talk)] {
          if (talk) talk->Back();
        });
      }
      hideBackdrop = true;
      break;
    case 3:
      if (pf::GameObject* bag = InstantiateScreen(kInventoryPath, "Inventory")) {
        opened = true;
        ShowScreen(*bag, [self] {
          if (self) self->Setable("Inventory");
          if (MainManager* main = MainManager::instance()) main->checkmalady();
        });
        ExtensionMethods::setOpenEvent(*bag);
      }
      break;
    case 4:
      if (Relics_* relics = KeptScreen<Relics_>("Relics")) {
        opened = true;
        // The battle's letter row plays the reinforcement show's caption.
        if (relics->upgradeEffectText && !relics->upgradeEffectText->GetComponentInChildren<LetterTextLink>(true))
          BattleFontCurveTextAnimation::Build(*relics->upgradeEffectText, "Letters", {0, 0});
        // Read before the screen is shown, so a change that showing makes to No_First does not
        // count: R_Setting runs only if the flag was already set at the press.
        const bool again = relics->No_First;
        ShowScreen(relics->gameObject(), [self, relics = pf::Ref<Relics_>(relics)] {
          if (relics) relics->Back();
        });
        if (again) relics->R_Setting();
      }
      hideBackdrop = true;
      break;
    case 5: {
      DataManager* dm = DataManager::instance();
      // From the last month on there is nothing to plan and the ending is shown instead. The
      // return skips the Setable below, so the menu stays disabled.
      if (dm && (dm->Year > kLastYear || (dm->Year == kLastYear && dm->Month == kLastMonth))) {
        if (MainManager* main = MainManager::instance()) main->ShowEnding(std::nullopt);
        return;
      }
      if (adminMenu) {
        auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
        if (dialog) {
          // The dialog counts as opened, so the end of this method leaves the menu disabled. From
          // then on each choice must give it back if its screen is missing: the first does so
          // here, the second inside OpenFestival.
          opened = true;
          dialog->SetPopup("", "관리자 모드", "일반 스케줄",
                           [self] {
                             if (self && !self->OpenPlanner()) self->Setable("");
                           },
                           "축제 스케쥴",
                           [self] {
                             if (self) self->OpenFestival();
                           },
                           true, false);
        } else {
          // With no dialog to ask, the ordinary planner opens.
          opened = OpenPlanner();
        }
      } else {
        opened = OpenPlanner();
      }
      hideBackdrop = true;
      break;
    }
    case 6:
      if (Pedding_* peddler = KeptScreen<Pedding_>("Pedding")) {
        opened = true;
        ShowScreen(peddler->gameObject(), [self, peddler = pf::Ref<Pedding_>(peddler)] {
          if (!peddler) return;
          peddler->Back();
          peddler->gameObject().SetActive(false);
          if (self) self->Setable("");
        });
      }
      break;
    case 7:
      // Restarts the count-down before the panel appears, so that the video button follows the
      // current next time and not that of the last visit.
      RefreshFreeAdsRubyTime();
      if (_FreeRuby.freeRubyObject) {
        opened = true;
        ShowScreen(*_FreeRuby.freeRubyObject, [self] {
          if (!self) return;
          if (self->_FreeRuby.freeRubyObject) self->_FreeRuby.freeRubyObject->SetActive(false);
          self->Setable("");
        });
      }
      hideBackdrop = true;
      break;
    case 8: {
      // Switched off first, so that the relics screen does not stay up together with the shop.
      if (Relics_* relics = pf::FindFirst<Relics_>(true)) relics->gameObject().SetActive(false);
      GameManger* home = GameManger::instance();
      pf::GameObject* shop = home && home->CashShop ? home->CashShop.Get() : nullptr;
      if (shop) {
        opened = true;
        ShowScreen(*shop, [self, shop = pf::Ref<pf::GameObject>(shop)] {
          // With a CashShop component closing is left to its Back; a bare object is hidden here
          // and the menu is given back directly.
          if (CashShop* cash = shop ? shop->GetComponent<CashShop>() : nullptr) {
            cash->Back();
          } else {
            if (shop) shop->SetActive(false);
            if (self) self->Setable("");
          }
        });
      }
      hideBackdrop = true;
      break;
    }
    case 9:
      if (pf::GameObject* buff = InstantiateScreen(kBuffScreenPath, "Buff")) {
        opened = true;
        // No closing action is registered for this screen; it is kept in buffInstance so that it
        // can be reached later.
        buffInstance = buff;
      }
      break;
    case 10:
      if (Recommend* invite = pf::FindFirst<Recommend>(true)) {
        opened = true;
        ShowScreen(invite->gameObject(), [invite = pf::Ref<Recommend>(invite)] {
          if (invite) invite->Back();
        });
      }
      hideBackdrop = true;
      break;
    default:
      pf::debuglog::Write(pf::LogLevel::Warning, "BtnManager: no menu entry " + std::to_string(j));
      break;
  }
  if (hideBackdrop && BBG) BBG->SetActive(false);
  // Undoes the Setdisable above when no screen came up; without it a missing screen would leave
  // the bar dead.
  if (!opened) Setable("");
}

// Returns false without touching the menu when there is no planner; the caller then has to call
// Setable.
bool BtnManager::OpenPlanner() {
  Schedule_* planner = pf::FindFirst<Schedule_>(true);
  if (!planner) return false;
  ShowScreen(planner->gameObject(), [self = pf::Ref<BtnManager>(this), planner = pf::Ref<Schedule_>(planner)] {
    if (planner) planner->gameObject().SetActive(false);
    if (self) self->Setable("");
    // Closed too, or it would still be up the next time the planner is shown.
    if (planner && planner->scheduleInfoPopup) planner->scheduleInfoPopup->SetActive(false);
  });
  return true;
}

void BtnManager::OpenFestival() {
  Festival_* festival = festivalPanel.Get();
  // Unlike OpenPlanner this restores the menu itself, because the dialog choice that calls it gets
  // no result.
  if (!festival) {
    Setable("");
    return;
  }
  ShowScreen(festival->gameObject(), [festival = pf::Ref<Festival_>(festival)] {
    if (festival) festival->CloseFestivalGameObject();
  });
}

void BtnManager::SubMenuBtn(int j) {
  // Only mail and achievements are stopped when offline; the community page is opened without a
  // check.
  if ((j == 3 || j == 5) && Offline()) {
    ShowNoNetwork([self = pf::Ref<BtnManager>(this), j] {
      if (self) self->SubMenuBtn(j);
    });
    return;
  }
  // No backdrop here, unlike Menubtn. There is also no common check at the end, so each branch
  // must call Setable itself when it opens no screen.
  Setdisable();
  if (auto* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
  switch (j) {
    case 0:
      // The page opens outside the menu and no closing action follows, so the menu is given back
      // first.
      Setable("");
      pf::Engine::Current().app().OpenURL(Option_::kCommunityUrl);
      break;
    case 1: {
      // One that already exists is reused; a new one is made only when none is found.
      userInformation* info = pf::FindFirst<userInformation>(true);
      if (!info && Menu)
        info = pf::Engine::Current().resources().Instantiate<userInformation>(userInformation::kPath, *Menu);
      if (info) {
        ShowScreen(info->gameObject(), [info = pf::Ref<userInformation>(info)] {
          if (info) info->Back();
        });
      } else {
        Setable("");
      }
      break;
    }
    case 3:
      // Without its screen the menu is given back at once.
      if (!Menu || !Mail_::Open(*Menu)) Setable("");
      break;
    case 4:
      if (pf::GameObject* settings = InstantiateScreen(Option_::kPath, "Option")) {
        // Zero offsets on both corners put the edges on the anchors, whatever margins the template
        // had.
        settings->transform().SetOffsets({0, 0}, {0, 0});
        auto* option = settings->GetComponent<Option_>();
        ShowScreen(*settings, [option = pf::Ref<Option_>(option)] {
          if (option) option->BackBtn();
        });
      } else {
        Setable("");
      }
      break;
    case 5:
      // As with the community page, nothing in the menu is opened that could give it back later.
      Setable("");
      GoogleServiceManager::ShowAchievementsUI();
      break;
    case 2:
      if (Illustrated_* book = KeptScreen<Illustrated_>("Illustrated")) {
        ShowScreen(book->gameObject(), [book = pf::Ref<Illustrated_>(book)] {
          if (book) book->Back();
        });
      } else {
        Setable("");
      }
      break;
    case 6:
      if (ItemCollection* album = KeptScreen<ItemCollection>("ItemCollection")) {
        ShowScreen(album->gameObject(), [album = pf::Ref<ItemCollection>(album)] {
          if (album) album->BackBtn();
        });
      } else {
        Setable("");
      }
      break;
    default:
      pf::debuglog::Write(pf::LogLevel::Warning, "BtnManager: no sub-menu screen " + std::to_string(j));
      Setable("");
      break;
  }
}

void BtnManager::SubMenu() {
  if (auto* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
  if (!SubM) return;
  pf::Transform& panel = SubM->transform();
  // SubClick is true while the panel is out. Each call flips it and slides the panel by the same
  // distance the other way, so 606 to 474 is followed by 474 to 606.
  if (SubClick) {
    SubClick = false;
    if (Arrow) Arrow->transform().localEulerAngles = {0, 0, 180};
    pf::tween::MoveLocalX(panel, panel.localPosition.x + kSubMenuSlide, kSubMenuSeconds);
  } else {
    SubClick = true;
    if (Arrow) Arrow->transform().localEulerAngles = {0, 0, 0};
    pf::tween::MoveLocalX(panel, panel.localPosition.x - kSubMenuSlide, kSubMenuSeconds);
    ExtensionMethods::setBackGameObject(*SubM, true, [self = pf::Ref<BtnManager>(this)] {
      if (!self || !self->SubM) return;
      // The panel has to be active to be seen sliding out, and must stay so for the next opening.
      self->SubM->SetActive(true);
      // Only if it is still out: after the arrow has closed it, another SubMenu call would slide
      // it in again.
      if (self->SubClick) self->SubMenu();
    });
  }
}

// ---- the free-ruby video count-down ------------------------------------------------------------

std::optional<std::string> BtnManager::FreeRubyWaitText(std::chrono::seconds left) {
  // No text means that the wait is over; that is what ends the loop in checkNextPossibleTime.
  return UtcCountdown::FreeRubyWaitText(left);
}

void BtnManager::RefreshFreeAdsRubyTime() {
  // Stopped first, so that two count-downs never write to the same label. While this object is
  // inactive none is started.
  countdown_.Stop();
  if (gameObject().activeInHierarchy()) countdown_ = StartCoroutine(checkNextPossibleTime());
}

pf::Routine BtnManager::checkNextPossibleTime() {
  // A reference to the member and not a copy, so refs that Wire sets during the wait are used.
  FreeRubyCell& cell = _FreeRuby._freeAdsRubyCell;
  for (;;) {
    // Looked up again on each pass, so a new time from the server takes effect within a second.
    // Without game data or a next time, 0 seconds are left.
    DataManager* dm = DataManager::instance();
    // The next possible time is the server's, in universal time, so the device's clock is read
    // in universal time too.
    const auto left = dm && dm->NEXT_ADS_FREE_RUBY_TIME ? UtcCountdown::Remaining(*dm->NEXT_ADS_FREE_RUBY_TIME)
                                                        : std::chrono::seconds(0);
    std::optional<std::string> wait = FreeRubyWaitText(left);
    if (!wait) break;
    if (cell.BuyButton) cell.BuyButton->SetInteractable(false);
    SetText(cell.PriceText, *wait);
    // Real time, so a paused or slowed game clock does not hold up the count.
    co_await pf::WaitForSecondsRealtime(1);
  }
  SetText(cell.PackageNameText, Localized("65403"));
  SetText(cell.PriceText, Localized("65628"));
  if (cell.BuyButton) {
    cell.BuyButton->SetInteractable(true);
    // This point is reached after every count-down; without the removal listeners would pile up
    // and one tap would start several requests.
    cell.BuyButton->onClick.RemoveAllListeners();
    ui::OnClick(*cell.BuyButton, this, &BtnManager::StartAdsFreeRuby);
  }
}

// ---- the inventory's package offers ------------------------------------------------------------

std::optional<std::string> BtnManager::PackagePrice(std::string_view packageName, bool stripFakeTitle) {
  const IAPManager::iapInfoList* product = IAPManager::Instance()->Find(packageName, stripFakeTitle);
  // No product means no price, which the caller can tell apart from an empty text.
  if (!product) return std::nullopt;
  return IAPManager::PriceText(product);
}

// Opens the shop on its tab 1 with the purchase popup over it. The package needs a shop row and a
// store configuration of the same name; `priceText` is shown as given.
bool BtnManager::BuyPackage(std::string_view packageName, std::string priceText) {
  DataManager* dm = DataManager::instance();
  if (!dm) return false;
  std::shared_ptr<TableRecordTypes::CashShopData> row;
  // The loop does not stop at a match, so with duplicate names the last row counts; the
  // configuration below is chosen the same way. Empty pointers in the lists are skipped.
  for (const auto& r : dm->CashShopList)
    if (r && r->PackageName == packageName) row = r;
  std::shared_ptr<TableRecordTypes::IAPConfigData> config;
  for (const auto& c : dm->IapConfigList)
    if (c && c->PACKAGE_NAME == packageName) config = c;
  GameManger* home = GameManger::instance();
  pf::GameObject* shopObject = home && home->CashShop ? home->CashShop.Get() : nullptr;
  // All three are checked before anything changes, so a refusal here leaves the menu enabled and
  // the shop as it was.
  if (!row || !config || !shopObject) {
    pf::debuglog::Write(pf::LogLevel::Warning, "BtnManager: package " + std::string(packageName) + " cannot be offered");
    return false;
  }
  Setdisable();
  ShowScreen(*shopObject, [shop = pf::Ref<pf::GameObject>(shopObject)] {
    if (CashShop* cash = shop ? shop->GetComponent<CashShop>() : nullptr) cash->Back();
  });
  if (CashShop* cash = shopObject->GetComponent<CashShop>()) cash->Tab(1);
  ShopPopup* popup = ShopPopup::Show();
  // By now the shop is open and the bar disabled, so this false does not mean that nothing
  // happened.
  if (!popup) return false;
  // The purchase action keeps its own copy of the name: packageName is only a view, and its text
  // may be gone when the player presses buy.
  popup->SetIAP(*row, *config, std::move(priceText), row->Explanation, "",
                [product = std::string(packageName)] { IAPManager::Instance()->BuyProductID(product); },
                Localized("30115"), [] {}, true, true);
  return true;
}
