#pragma once
// The home layer as the screens below it call it: these folders may not include home/, so the
// home's menu hub and run-long controller implement the interfaces below and the screens find
// them among the loaded scenes' objects. None found: no home there (a test's world, another
// scene), and the call is skipped.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

// The menu hub (BtnManager).
class MenuLink {
 public:
  virtual ~MenuLink() = default;
  // The menu is usable again after the screen of that name (blank: a screen kept by its owner).
  virtual void Setable(std::string_view name) = 0;
  // The menu is not usable until the next Setable (a talk over the home screen).
  virtual void Setdisable() = 0;
  // Opens main menu entry 0 to 10.
  virtual void Menubtn(int j) = 0;
  // The home menu's press-down and press-up effect on a button.
  virtual void ObjectAddPointUpDown(pf::Button& button) = 0;

  static MenuLink* Find() { return pf::FindFirst<MenuLink>(); }
};

// The run-long controller that plays the month (MainManager).
class MonthLink {
 public:
  // The home scene, loaded again after an adventure.
  static constexpr std::string_view kHomeScene = "mainScene";

  virtual ~MonthLink() = default;
  // The period in play: 0, 1 or 2.
  virtual int PlayingPeriod() const = 0;
  virtual bool IsSick() const = 0;
  // How many months the runaway talk sends the sister away (0: the discontent talk).
  virtual int RunAwayMonths() const = 0;

  virtual void RegisterScheduleEndAction() = 0;
  // Plays period `index`; past the last period the month end runs.
  virtual void PlayAnim(int index) = 0;
  // Leaves for the adventure of the current period.
  virtual void Battle() = 0;
  // Back from an adventure: the next period still planned, or the month end.
  virtual void ReturnAnimationCheck() = 0;
  virtual void checkmalady() = 0;
  virtual void checkrunaway() = 0;
  virtual void CheckPedding() = 0;
  virtual void useSpeedBuffx2() = 0;

  static MonthLink* Find() { return pf::FindFirst<MonthLink>(); }
};

// The home scene's sister and quick slots (GameManger).
class SisterLink {
 public:
  virtual ~SisterLink() = default;
  // The sister at that age in skin `cloth` (DataManager::ClothNum of a costume).
  virtual void CharSelect(int age, int cloth) = 0;
  virtual void Select_Emotions() = 0;
  // The home screen's quick slot: 0 armour, 1 weapon.
  virtual void SetQuickSlot(int index, pf::SpriteRef picture) = 0;

  static SisterLink* Find() { return pf::FindFirst<SisterLink>(true); }
};

// The outing panel's street shops (Out_), once the menu has shown the panel.
class StreetShopLink {
 public:
  virtual ~StreetShopLink() = default;
  virtual void GoOut(std::string_view shop) = 0;
  virtual void Buy(std::string_view shop) = 0;

  static StreetShopLink* Find() { return pf::FindFirst<StreetShopLink>(); }
};

// The cash shop's real-money packages as the inventory offers them (the home fills it, as the
// cash shop lies above the items).
class PackageShopLink {
 public:
  virtual ~PackageShopLink() = default;
  // The store's price text of the package's product; none when the store does not sell it.
  virtual std::optional<std::string> PackagePrice(std::string_view packageName, bool stripFakeTitle) = 0;
  // Shows the cash shop at its packages and the package's purchase popup, whose OK hands the
  // package to the store; false (nothing shown) without the package's row or configuration.
  virtual bool BuyPackage(std::string_view packageName, std::string priceText) = 0;

  static PackageShopLink* Find() { return pf::FindFirst<PackageShopLink>(true); }
};

// The sister's room (BackgroundSensorScript): draws the piece of furniture of a kind.
class RoomLink {
 public:
  virtual ~RoomLink() = default;
  virtual void FurnitureSetting(const std::string& kind, const std::string& resource) = 0;

  static RoomLink* Find() { return pf::FindFirst<RoomLink>(true); }
};

// The cash shop's pages, for the screens below it that send the player there (CashShop.Tab).
class ShopPageLink {
 public:
  virtual ~ShopPageLink() = default;
  // 0 rubies and free rubies, 1 packages, 2 relic chests and ruby-priced items.
  virtual void Tab(int page) = 0;

  static ShopPageLink* Find() { return pf::FindFirst<ShopPageLink>(true); }
};

// A row that plays a short text letter by letter, each popping from a larger size (the battle's
// damage numbers); the relic screen's reinforcement show plays its caption on one.
class LetterTextLink {
 public:
  virtual ~LetterTextLink() = default;
  virtual void StartDamageAnimation(std::string text) = 0;
};
