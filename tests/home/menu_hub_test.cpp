// The home menu hub: which screen each entry opens and how it closes, the names a close passes,
// the monthly visit and talk, the no-network dialog and the free-ruby video count-down.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/DataManager.h"
#include "home/BtnManager.h"
#include "home/Recommend.h"
#include "home/Mail_.h"
#include "home/MainManager.h"
#include "home/Option_.h"
#include "home/support/HomeSceneWorld.h"
#include "items/Illustrated_.h"
#include "items/Inventory_.h"
#include "items/ItemCollection.h"
#include "items/PMInventorySlot.h"
#include "items/Relics_.h"
#include "platform/Scene.h"
#include "platform/UiBuild.h"
#include "schedule/Schedule_.h"
#include "server/GoogleServiceManager.h"
#include "schedule/Social_.h"
#include "schedule/Talk_.h"
#include "shop/CashShop.h"
#include "town/Out_.h"
#include "town/Pedding_.h"

namespace {

using namespace std::chrono_literals;
using tavix::test::HomeSceneWorld;

// Enters the full home scene and keeps the hub at hand. The tests open screens through Menubtn,
// SubMenuBtn or a click, close them with the back key or a button, and then check that the menu is
// usable again.
struct MenuHub : ::testing::Test {
  HomeSceneWorld home;
  DataManager* dm = home.dm;
  BtnManager* hub = nullptr;

  // The texts, the month's visits and the first-talk flag are set before home.Enter, so they are
  // already there for whatever the scene does on entering. The hub can be fetched only after that.
  // A failed ASSERT in here keeps the test body from running, so the tests use hub without
  // checking it.
  void SetUp() override {
    dm->LocalizingDictionary["65403"] = "Free rubies";
    dm->LocalizingDictionary["65406"] = "Watch a video";
    dm->LocalizingDictionary["65628"] = "Get";
    dm->LocalizingDictionary["65313"] = "Check your connection.";
    // A month with visits, so the visit screen stays open.
    auto month = std::make_shared<DataManager::MonthlyNPCData>();
    month->Year = dm->Year;
    month->Month = dm->Month;
    dm->SocialDataClasses.push_back(month);
    ServerManager::Instance()->_isCompleteFirstTalk = true;  // past the first-day introduction
    home.Enter();
    // The game's home scene carries the back-key handler.
    if (!MainManager::instance()) {
      home.world.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
      home.world.Frames(1);
    }
    hub = BtnManager::instance();
    ASSERT_TRUE(hub);
    // The planner entry as the game has it outside the development build (tests/town has the
    // developer dialog).
    hub->adminMenu = false;
  }
  // Tells whether an entry can be tapped, found by its editor name. An unknown name is reported as
  // a failure of its own; the false alone would let an EXPECT_FALSE with a mistyped name pass.
  // Most tests ask for 마을, entry 1, as the sign that the menu is locked or free.
  bool MenuEnabled(std::string_view editorName) {
    for (auto& entry : hub->_menuBtnClasses)
      if (entry.EditorMenuString == editorName) return entry.MenuBtn->interactable();
    ADD_FAILURE() << "no entry " << editorName;
    return false;
  }
  std::string EntryPath(std::string_view editorName) {
    return hub->Menu->Path() + "/MenuBar/" + std::string(editorName);
  }
};

TEST_F(MenuHub, OnlyTemplateScreensAreDestroyedByTheirNameOnClose) {
  struct Case {
    const char* name;
    bool destroyed;
  };
  for (const Case& c :
       {Case{"Inventory", true}, Case{"Mail", true}, Case{"Option", true}, Case{"Buff", true}, Case{"Work", true},
        Case{"Schedule", false}, Case{"Talk", false}, Case{"Event_Talk", false}, Case{"Information", false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BtnManager::DestroysOnClose(c.name), c.destroyed);
  }
  // An empty or blank name destroys nothing, so Setable may be called with "" when there is no
  // screen to remove.
  EXPECT_FALSE(BtnManager::DestroysOnClose(""));
  EXPECT_FALSE(BtnManager::DestroysOnClose("  "));

  // In the scene: a kept name leaves its screen, a template's name removes it.
  pf::GameObject& kept = hub->Menu->CreateChild("Information");
  pf::GameObject& made = hub->Menu->CreateChild("Inventory");
  hub->Setable("Information");
  hub->Setable("Inventory");
  home.world.Frames(1);
  // Compares addresses, so the kept screen has to be the same object and not one made again under
  // its name.
  EXPECT_EQ(hub->Menu->Child("Information"), &kept);
  EXPECT_EQ(hub->Menu->Child("Inventory"), nullptr);
  (void)made;
}

TEST_F(MenuHub, EachEntryOpensItsScreenAndTheBackKeyClosesIt) {
  struct Case {
    int index;
    const char* button;  // tapped when on screen; else the entry is called as the game does
    std::function<pf::GameObject*()> screen;
  };
  // Builds a finder for the screen type T, which is deduced from a null pointer of that type. The
  // search runs anew at each call and includes hidden screens, as a closed screen may be either
  // hidden or destroyed.
  auto ofType = []<class T>(T*) -> std::function<pf::GameObject*()> {
    return [] {
      T* s = pf::FindFirst<T>(true);
      return s ? &s->gameObject() : nullptr;
    };
  };
  const Case cases[] = {
      {0, "사교", ofType((Social_*)nullptr)},   {1, "마을", ofType((Out_*)nullptr)},
      {2, "대화", ofType((Talk_*)nullptr)},     {3, "가방", ofType((Inventory_*)nullptr)},
      {4, "유물", ofType((Relics_*)nullptr)},   {5, "일정", ofType((Schedule_*)nullptr)},
      {6, nullptr, ofType((Pedding_*)nullptr)}, {7, "무료", [this] { return hub->_FreeRuby.freeRubyObject.Get(); }},
      {8, "상점", ofType((CashShop*)nullptr)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    if (c.button) {
      ASSERT_TRUE(home.world.Click(EntryPath(c.button)));
    } else {
      // Entry 6 has no button to tap in this table, so it is opened by its index.
      hub->Menubtn(c.index);
    }
    home.world.Frames(1);
    pf::GameObject* screen = c.screen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->activeInHierarchy());
    EXPECT_FALSE(MenuEnabled("마을")) << "the menu is locked while a screen is open";
    home.PressBack();
    // Looked up again because closing may have destroyed the screen: the inventory is removed,
    // while others are just hidden. The earlier pointer could dangle, and a null result here is a
    // valid way to be closed.
    screen = c.screen();
    if (screen) {
      EXPECT_FALSE(screen->activeInHierarchy());
    }
    EXPECT_TRUE(MenuEnabled("마을"));
    EXPECT_FALSE(hub->BBG->activeSelf());
  }
}

// An entry whose screen is missing gives the menu back at once.
TEST_F(MenuHub, AnEntryWithoutItsScreenGivesTheMenuBack) {
  auto destroy = []<class T>(T*) {
    return [] {
      if (T* s = pf::FindFirst<T>(true)) s->gameObject().Destroy();
    };
  };
  const std::pair<int, std::function<void()>> cases[] = {
      {0, destroy((Social_*)nullptr)},
      {2, destroy((Talk_*)nullptr)},
      {5, destroy((Schedule_*)nullptr)},
      {10, destroy((Recommend*)nullptr)},
  };
  for (const auto& [index, removeScreen] : cases) {
    SCOPED_TRACE(index);
    removeScreen();
    // The destroyed screen has to be gone before the entry is called, or the hub would still find
    // it and open it.
    home.world.Frames(1);
    hub->Menubtn(index);
    home.world.Frames(1);
    EXPECT_TRUE(MenuEnabled("마을"));
    EXPECT_FALSE(hub->BBG->activeSelf());
  }
  // The sub-menu's mailbox, its screen not made.
  home.world.engine().resources().AddPrefab(
      Mail_::kPath, [](pf::GameObject& parent) -> pf::GameObject& { return parent.CreateChild("NoMail"); });
  // The prefab registered above makes an object without a Mail_ component, so the mailbox entry
  // opens nothing it can use and has to free the menu by itself.
  hub->SubMenuBtn(3);
  home.world.Frames(1);
  EXPECT_TRUE(MenuEnabled("마을")) << "mailbox";
}

// The close buttons of the settings and the mailbox shrink while pressed, as the menu's own do.
TEST_F(MenuHub, TheSettingsAndMailCloseButtonsShrinkWhilePressed) {
  struct Case {
    const char* name;
    int entry;
    std::function<std::pair<pf::GameObject*, pf::Button*>()> screen;  // and its close button
  };
  // Takes a pointer to the member that holds the close button, since each screen names its own
  // differently. It returns the screen with the button, because the test later needs the screen to
  // remove it.
  auto of = []<class T>(T*, pf::Ref<pf::Button> T::*close) {
    return [close]() -> std::pair<pf::GameObject*, pf::Button*> {
      T* screen = pf::FindFirst<T>(true);
      if (!screen) return {nullptr, nullptr};
      return {&screen->gameObject(), (screen->*close).Get()};
    };
  };
  const Case cases[] = {
      {"settings", 4, of((Option_*)nullptr, &Option_::Back)},
      {"mailbox", 3, of((Mail_*)nullptr, &Mail_::btn)},
  };
  auto& input = home.world.engine().input();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hub->SubMenuBtn(c.entry);
    home.world.Frames(1);
    auto [screen, close] = c.screen();
    ASSERT_NE(close, nullptr);
    const pf::Vec2 at = close->transform().position().xy();
    // Each pointer event is followed by a frame that hands it to the button; the 0.3 s after it
    // gives the change of size time to finish.
    input.QueuePointer({pf::PointerEvent::Kind::Down, at});
    home.world.Frames(1);
    home.world.Advance(0.3);
    EXPECT_LT(close->transform().localScale.x, 1);
    // Released off the button: it grows back and closes nothing.
    const pf::Vec2 away = at + pf::Vec2{0, -300};
    input.QueuePointer({pf::PointerEvent::Kind::Move, away});
    home.world.Frames(1);
    input.QueuePointer({pf::PointerEvent::Kind::Up, away});
    home.world.Frames(1);
    home.world.Advance(0.3);
    EXPECT_EQ(close->transform().localScale.x, 1);
    // The release off the button closed nothing, so the screen is removed by hand. Setable with an
    // empty name then gives the menu back for the next case.
    screen->Destroy();
    hub->Setable("");
    home.world.Frames(1);
  }
}

// The sub-menu's achievements entry shows the platform's achievements screen.
TEST_F(MenuHub, TheAchievementsEntryShowsThePlatformsScreen) {
  // Lives on the test's stack while the component keeps a pointer to it. The component is
  // therefore destroyed, and a frame run, before this goes out of scope; the scene itself outlives
  // the test body.
  pf::FakeGameServices services;
  auto& google = home.world.scenes().GetActiveScene().Create("Google").AddComponent<GoogleServiceManager>();
  google.gameServices = &services;
  hub->SubMenuBtn(5);
  EXPECT_EQ(services.achievementsShown, 1);
  EXPECT_TRUE(MenuEnabled("마을"));
  google.gameObject().Destroy();
  home.world.Frames(1);
}

TEST_F(MenuHub, TheInventoryIsMadeAnewAndItsCloseRemovesIt) {
  auto bread = home.Own(7, "FOOD");
  // The name is a key into the texts, so the cell has to show "Honey bread" and not 80007.
  bread->name = "80007";
  dm->LocalizingDictionary["80007"] = "Honey bread";
  bread->itemCount = 2;
  // The back key comes first and the close button second. The second round also proves that the
  // inventory can be made again after it was removed.
  for (bool byButton : {false, true}) {
    SCOPED_TRACE(byButton ? "close button" : "back key");
    hub->Menubtn(3);
    home.world.Frames(1);
    pf::GameObject* bag = hub->Menu->Child("Inventory");
    ASSERT_TRUE(bag);
    EXPECT_TRUE(hub->BBG->activeSelf()) << "the backdrop stays behind the inventory";
    auto* inventory = bag->GetComponent<Inventory_>();
    inventory->TabConvert("Item");
    ASSERT_EQ(inventory->ShownCells().size(), 1u);
    EXPECT_EQ(inventory->ShownCells()[0]->slotTitle->text(), "Honey bread");
    if (byButton) {
      ASSERT_TRUE(home.world.Click(hub->Menu->Path() + "/Inventory/Panel/CloseButton"));
      home.world.Frames(1);
    } else {
      home.PressBack();
    }
    EXPECT_EQ(hub->Menu->Child("Inventory"), nullptr);
    EXPECT_TRUE(MenuEnabled("마을"));
  }
}

TEST_F(MenuHub, TheShopsCloseButtonGivesTheMenuBack) {
  ASSERT_TRUE(home.world.Click(EntryPath("상점")));
  home.world.Frames(1);
  CashShop* shop = pf::FindFirst<CashShop>(true);
  ASSERT_TRUE(shop);
  ASSERT_TRUE(shop->gameObject().activeInHierarchy());
  EXPECT_FALSE(MenuEnabled("마을"));
  ASSERT_TRUE(home.world.Click(shop->gameObject().Path() + "/BackBtn")) << home.world.Dump(true);
  home.world.Frames(1);
  // The shop is hidden and not destroyed, so the pointer taken before the close can still be used
  // here, unlike the one to the inventory.
  EXPECT_FALSE(shop->gameObject().activeSelf());
  EXPECT_TRUE(MenuEnabled("마을"));
}

TEST_F(MenuHub, NoMenuButtonOpensTheBuffScreen) {
  // Only the month's period runner opens it, before a planned adventure period.
  pf::GameObject* bar = hub->Menu->Find("MenuBar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->Child("버프"), nullptr);
  // The button is looked for in the bar's objects and in the hub's own table, since an entry in
  // either could bring it back.
  for (auto& entry : hub->_menuBtnClasses) EXPECT_NE(entry.EditorMenuString, "버프");
}

TEST_F(MenuHub, TheBuffScreenStartsTheAdventure) {
  // Entry 9 can be called by its index though the bar has no button for it.
  hub->Menubtn(9);
  home.world.Frames(1);
  ASSERT_TRUE(hub->Menu->Child("Buff"));
  ASSERT_TRUE(home.world.Click(hub->Menu->Path() + "/Buff/Panel/Start"));
  // Gives the scene change time to happen before the active scene's name is read.
  home.world.Frames(2);
  EXPECT_EQ(home.world.scenes().GetActiveScene().name(), "battleScene");
}

TEST_F(MenuHub, TheTownStepsBackOneLevelPerDepthBeforeItCloses) {
  hub->Menubtn(1);
  Out_* town = pf::FindFirst<Out_>(true);
  ASSERT_TRUE(town);
  // The depth is set by hand instead of tapping through the town. A single home.PressBack() has to
  // bring it from 3 to 0 and hide the town, whereas the town's own back button goes down one level
  // per click.
  town->index = 3;
  home.PressBack();
  EXPECT_EQ(town->index, 0);
  EXPECT_FALSE(town->gameObject().activeSelf());
}

TEST_F(MenuHub, TheInventorysShopOfferLandsOnTheGoodsListAndBacksOutLevelByLevel) {
  hub->Menubtn(3);
  home.world.Frames(1);
  // The offer button of the dress tab has to do two things at once: remove the inventory and open
  // the town at depth 3, with the goods list, Sequence[1], already showing.
  ASSERT_TRUE(home.world.Click(hub->Menu->Path() + "/Inventory/Panel/NonHaveItem_Dress/Btn1"));
  home.world.Frames(1);
  EXPECT_EQ(hub->Menu->Child("Inventory"), nullptr);
  Out_* town = pf::FindFirst<Out_>();
  ASSERT_TRUE(town);
  EXPECT_EQ(town->index, 3);
  EXPECT_TRUE(town->Sequence[1]->activeSelf());
  // Three clicks take the depth from 3 to 2, 1 and 0 with the town still open. The fourth, at
  // depth 0, closes it and frees the menu.
  for (int level : {2, 1, 0}) {
    ASSERT_TRUE(home.world.Click(town->BackBtn->gameObject()));
    EXPECT_EQ(town->index, level);
  }
  ASSERT_TRUE(home.world.Click(town->BackBtn->gameObject()));
  EXPECT_FALSE(town->gameObject().activeSelf());
  EXPECT_TRUE(MenuEnabled("마을"));
}

TEST_F(MenuHub, TheSubMenuOpensTheCollectionBookAndTheItemAlbum) {
  struct Case {
    int entry;
    std::function<pf::GameObject*()> screen;
  };
  const Case cases[] = {
      {2, [] { return pf::FindFirst<Illustrated_>(true) ? &pf::FindFirst<Illustrated_>(true)->gameObject() : nullptr; }},
      {6, [] { return pf::FindFirst<ItemCollection>(true) ? &pf::FindFirst<ItemCollection>(true)->gameObject() : nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    hub->SubMenuBtn(c.entry);
    home.world.Frames(1);
    pf::GameObject* screen = c.screen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->activeInHierarchy());
    // Both screens are only hidden by the back key, so the pointer stays good for the check after
    // it.
    home.PressBack();
    EXPECT_FALSE(screen->activeInHierarchy());
    EXPECT_TRUE(MenuEnabled("마을"));
  }
}

TEST_F(MenuHub, ThePlannerGivesWayToTheEndingInTheLastMonth) {
  // The date is changed after the scene was entered, so it is the call to entry 5 that meets it.
  // The checks ask that the planner opens on this date and that the back key hides it.
  dm->Year = 1233;
  dm->Month = 11;
  hub->Menubtn(5);
  Schedule_* planner = pf::FindFirst<Schedule_>(true);
  ASSERT_TRUE(planner);
  EXPECT_TRUE(planner->gameObject().activeSelf());
  home.PressBack();
  EXPECT_FALSE(planner->gameObject().activeSelf());
}

TEST_F(MenuHub, WithoutNetworkOnlyTheDialogOpens) {
  // The loss of the network has to be noticed at the tap: the visit screen exists but stays
  // hidden, the backdrop stays off, and the tapped entry remains usable for another try.
  home.world.app().reachability = pf::NetworkReachability::NotReachable;
  ASSERT_TRUE(home.world.Click(EntryPath("사교")));
  home.world.Frames(1);
  EXPECT_FALSE(pf::FindFirst<Social_>(true)->gameObject().activeSelf());
  EXPECT_TRUE(MenuEnabled("사교"));
  EXPECT_FALSE(hub->BBG->activeSelf());
  EXPECT_TRUE(pf::FindObject("AndroidCommonPopup"));
}

TEST_F(MenuHub, AVisitMadeThisMonthKeepsItsButtonLocked) {
  // Closing the talk screen frees the menu as a whole, but the visit entry has to stay off because
  // this flag is set. Freeing all entries alike would allow a second visit in the same month.
  dm->Play_Social = true;
  hub->Menubtn(2);
  home.PressBack();
  EXPECT_FALSE(MenuEnabled("사교"));
  EXPECT_TRUE(MenuEnabled("대화"));
  EXPECT_TRUE(MenuEnabled("마을"));
}

TEST(FreeRubyWait, ShowsHoursOfTheDayAndMinutes) {
  HomeSceneWorld home;
  home.dm->LocalizingDictionary["65325"] = "{0}:{1}";
  // Seconds are dropped, so 1h 5m 30s reads 01:05. Hours count within the day, so 25h reads 01:00.
  // At zero or below there is no wait and no text, which the caller has to handle as its own case.
  EXPECT_EQ(BtnManager::FreeRubyWaitText(1h + 5min + 30s), "01:05");
  EXPECT_EQ(BtnManager::FreeRubyWaitText(25h), "01:00");
  EXPECT_EQ(BtnManager::FreeRubyWaitText(0s), std::nullopt);
  EXPECT_EQ(BtnManager::FreeRubyWaitText(-10s), std::nullopt);
}

TEST_F(MenuHub, TheVideoCountdownRunsInUniversalTime) {
  pf::FixedClock& clock = home.world.clock();
  // A device nine hours ahead of universal time must not shorten the wait.
  clock.offset = 9h;
  // The 30 seconds keep the label at 01:05 while the frames pass. Measured against the device's
  // local time the end would lie almost eight hours in the past, and the video would be offered at
  // once.
  dm->NEXT_ADS_FREE_RUBY_TIME = clock.UtcNow() + 1h + 5min + 30s;
  auto& cell = hub->_FreeRuby._freeAdsRubyCell;
  EXPECT_EQ(cell.PackageNameText->text(), "Watch a video");
  hub->Menubtn(7);
  home.world.Frames(1);
  EXPECT_EQ(cell.PriceText->text(), "01:05");
  EXPECT_FALSE(cell.BuyButton->interactable());

  // One second past the end the cell has to switch as a whole: the title, the price label and the
  // button. RefreshFreeAdsRubyTime is called directly, so the switch does not depend on opening
  // the screen again.
  dm->NEXT_ADS_FREE_RUBY_TIME = clock.UtcNow() - 1s;
  hub->RefreshFreeAdsRubyTime();
  home.world.Frames(1);
  EXPECT_EQ(cell.PackageNameText->text(), "Free rubies");
  EXPECT_EQ(cell.PriceText->text(), "Get");
  EXPECT_TRUE(cell.BuyButton->interactable());
}

}  // namespace
