/*
 * Builds and runs the window where buffs are chosen before an adventure. Build creates one row per
 * kSlots entry and keeps its widgets in BuffClasses; Start then fills in the texts and indexes the
 * slots by key. A tap goes through Buff, which only starts an ad, a server purchase or a store
 * purchase. The effect comes from PurchaseCompleteBuff, which greys the slot and adds the bonus to
 * DataManager, and which IAP_BUFF_REFRESH also calls for packages already owned.
 */
#include "shop/Buff_.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "items/HomeLinks.h"
#include "server/ServerManager.h"
#include "shop/IAPManager.h"
#include "shop/RewardedAdManager.h"
#include "shop/ShopScreenSlot.h"

namespace {

constexpr pf::Color kSlotOpen{0.93f, 0.88f, 0.78f, 1};
constexpr pf::Color kSlotTaken{0.70f, 0.70f, 0.70f, 1};
constexpr pf::Color kAd{0.30f, 0.50f, 0.75f, 1};
constexpr pf::Color kRuby{0.75f, 0.25f, 0.35f, 1};
constexpr ui::TextStyle kTitle{34, window_look::kInk, true, pf::TextAnchor::MiddleLeft};
constexpr ui::TextStyle kContext{24, window_look::kInk, false, pf::TextAnchor::MiddleLeft};
constexpr ui::TextStyle kButtonText{26, window_look::kLight, true};

// The slots: key, title and description text ids, the two pay kinds (a package has one).
struct SlotSpec {
  std::string_view key, titleId, contextId, adKind, rubyKind;
  bool package;
};
// The texts here are matched elsewhere by exact spelling: the key in PurchaseCompleteBuff and the
// pay kinds in Buff. A kind missing from Buff's tables leaves its button without effect. For a
// package the key and the pay kind are the same text, and the ad kind is empty.
constexpr SlotSpec kSlots[] = {
    {"HP_MP", "65813", "65814", "AdHP_MP", "BuyHP_MP", false},
    {"SpeedUp", "65815", "65816", "AdSpeed", "BuySpeed", false},
    {"Damage", "65817", "65818", "AdDamage", "BuyDamage", false},
    {"Hide", "65819", "65820", "AdHide", "BuyHide", false},
    {"Bomb", "65821", "65822", "AdBomb", "BuyBomb", false},
    {"Elixir", "65823", "65824", "AdElixir", "BuyElixir", false},
    {"adventure_explorer_package", "65825", "65826", "", "adventure_explorer_package", true},
    {"adventure_combat_package", "65827", "65828", "", "adventure_combat_package", true},
    {"adventure_rich_package", "65829", "65830", "", "adventure_rich_package", true},
};

std::string TextOr(std::string_view id, std::string_view fallback) {
  std::string text = Localized(id);
  return text.empty() ? std::string(fallback) : text;
}

// The coroutine is started on the server client, not on this window, so the server client is the
// one that runs it. It must exist by the time a button is tapped.
void StartBuyBuff(std::string type, std::string name) {
  ServerManager* server = ServerManager::Instance();
  server->StartCoroutine(server->BuyBuff(std::move(type), std::move(name)));
}

// Without a registered ad listener the tap does nothing.
void ShowVideo(const std::string& name) {
  if (RewardedAdListener* ads = ServerManager::Instance()->screens.rewardedAd.Get())
    ads->ShowRewardedVideo(name, nullptr);
}

}  // namespace

pf::GameObject& Buff_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Buff", ui::Fill());
  ui::AddImage(root, window_look::kDim);
  auto& buff = root.AddComponent<Buff_>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {980, 1640}), window_look::kPanel).gameObject();
  buff.NameBarText = &ui::Label(panel, "Title", ui::At({0, 760}, {900, 80}), {46, window_look::kInk, true});
  buff.Use = &ui::Label(panel, "Use", ui::At({0, 690}, {900, 50}), {30, window_look::kInk, true});
  buff.Use_Contents = &ui::Label(panel, "UseContents", ui::At({0, 640}, {900, 50}), {24, window_look::kInk});

  // Rows are 128 high and 140 apart, leaving a gap of 12. The nine rows run from 540 down to 540 -
  // 8 * 140 = -580; a tenth would land at -720, on top of the Start button at -740.
  float y = 540;
  for (const SlotSpec& spec : kSlots) {
    BuffClass slot;
    slot.buffOriginalString = std::string(spec.key);
    slot.buffTitleLocalizing = std::string(spec.titleId);
    slot.buffContextLocalizing = std::string(spec.contextId);
    slot.BuffPriceType = spec.package ? PriceType::IAP : PriceType::Normal;
    pf::GameObject& row = ui::Node(panel, std::string(spec.key), ui::At({0, y}, {920, 128}));
    slot.bgSprite = &ui::AddImage(row, kSlotOpen);
    slot.title = &ui::Label(row, "Title", ui::At({-180, 28}, {520, 50}), kTitle);
    slot.Context = &ui::Label(row, "Context", ui::At({-180, -28}, {520, 50}), kContext);
    // Copied into a string of its own so that the click handler owns its text.
    std::string rubyKind(spec.rubyKind);
    ui::ButtonNode ruby = ui::Button(row, spec.package ? "Buy" : "Ruby", ui::At({370, 0}, {160, 100}), kRuby, kButtonText,
                                     spec.package ? "" : "Ruby");
    ui::OnClick(ruby.button, &buff, [&buff, rubyKind] { buff.Buff(rubyKind); });
    // A package's buy button is stored here too, so PurchaseCompleteBuff and Taken handle both
    // sorts of slot alike.
    slot.RubyBuyBtn = &ruby.button;
    if (spec.package) {
      slot.IapBuffPriceText = &ruby.label;
    } else {
      std::string adKind(spec.adKind);
      ui::ButtonNode ad = ui::Button(row, "Ad", ui::At({200, 0}, {160, 100}), kAd, kButtonText, "AD");
      ui::OnClick(ad.button, &buff, [&buff, adKind] { buff.Buff(adKind); });
      slot.AdBuyBtn = &ad.button;
    }
    buff.BuffClasses.push_back(slot);
    y -= 140;
  }
  ui::ButtonNode start = ui::Button(panel, "Start", ui::At({0, -740}, {420, 120}), window_look::kGreenButton, {44, window_look::kLight, true});
  buff.BtnAdventureStartText = &start.label;
  ui::OnClick(start.button, &buff, &Buff_::BattleStart);
  return root;
}

void Buff_::Start() {
  PutIntoSlot(&ScreenListeners::buffScreen, *this);
  // Cleared before the refresh at the end, which relies on these flags to add each package's
  // bonuses once.
  ApplyRichPackage = ApplyExplorerPackage = ApplyCombatPackage = false;
  if (NameBarText) NameBarText->SetText(Localized("65242"));
  if (Use) Use->SetText(Localized("65239"));
  if (Use_Contents) Use_Contents->SetText(Localized("65240"));
  if (BtnAdventureStartText) BtnAdventureStartText->SetText(TextOr("65241", "Start"));
  buffDictionary.clear();
  const SpriteManager* sprites = SpriteManager::instance();
  for (BuffClass& slot : BuffClasses) {
    slot.title->SetText(TextOr(slot.buffTitleLocalizing, slot.buffOriginalString));
    slot.Context->SetText(Localized(slot.buffContextLocalizing));
    if (sprites && sprites->Activity_Atlas) slot.bgSprite->sprite = sprites->Activity_Atlas->GetSprite("adventure_buff_frame_a");
    if (slot.BuffPriceType == PriceType::IAP) {
      const auto* product = IAPManager::Instance()->Find(slot.buffOriginalString, true);
      // Without the store's product the slot shows no price.
      slot.IapBuffPriceText->SetText(IAPManager::PriceText(product));
    }
    // Points into BuffClasses, so that list must not grow or be reordered after this; adding a
    // slot later means rebuilding the dictionary.
    buffDictionary[slot.buffOriginalString] = &slot;
  }
  // Must come after the loop: it finds the slots through the dictionary, and its text for an owned
  // package replaces the price set above.
  IAP_BUFF_REFRESH();
}

// Checks by package rather than by purchase record, so duplicate records count once and null ones
// are passed over. It can be repeated: the Apply flags stop the bonuses from being added again.
void Buff_::IAP_BUFF_REFRESH() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  for (std::string_view key : {"adventure_explorer_package", "adventure_combat_package", "adventure_rich_package"}) {
    const bool owned = std::ranges::any_of(dm->_PlayerPurchaseIapData, [&](const auto& p) { return p && p->packageName == key; });
    if (owned) PurchaseCompleteBuff(std::string(key));
  }
}

// Tries the ad kinds, then the ruby kinds, then the packages; an unknown kind is ignored.
// "AdHP_MP" shows the video for "HP_MP", while "BuyBomb" asks the server for type "Bomb", name
// "Bomb". The last text of each table entry is the slot's key.
void Buff_::Buff(std::string_view kind) {
  static constexpr std::pair<std::string_view, std::string_view> kVideos[] = {
      {"AdSpeed", "SpeedUp"}, {"AdHP_MP", "HP_MP"}, {"AdDamage", "Damage"},
      {"AdHide", "Hide"},     {"AdBomb", "Bomb"},   {"AdElixir", "Elixir"}};
  static constexpr std::tuple<std::string_view, std::string_view, std::string_view> kRubies[] = {
      {"BuySpeed", "Cash", "SpeedUp"}, {"BuyHP_MP", "Cash", "HP_MP"}, {"BuyDamage", "Cash", "Damage"},
      {"BuyHide", "Cash", "Hide"},     {"BuyBomb", "Bomb", "Bomb"},   {"BuyElixir", "Elixir", "Elixir"}};
  for (auto [k, name] : kVideos)
    if (k == kind) return ShowVideo(std::string(name));
  for (auto [k, type, name] : kRubies)
    if (k == kind) return StartBuyBuff(std::string(type), std::string(name));
  for (std::string_view package : {"adventure_explorer_package", "adventure_combat_package", "adventure_rich_package"})
    if (package == kind) return IAPManager::Instance()->BuyProductID(std::string(kind));
}

// Call once per completed purchase: the plain buffs add their bonus on every call, and only the
// packages are guarded by a flag. A name without a slot still gets its bonus. Without a
// DataManager the slot is greyed but no flag is set, so a later refresh can still add a package's
// bonus.
void Buff_::PurchaseCompleteBuff(const std::string& name) {
  auto it = buffDictionary.find(name);
  BuffClass* slot = it == buffDictionary.end() ? nullptr : it->second;
  if (slot) {
    // Disabling this button is also the record that the slot is taken, which Taken reads back.
    if (slot->RubyBuyBtn) slot->RubyBuyBtn->SetInteractable(false);
    if (slot->AdBuyBtn) slot->AdBuyBtn->SetInteractable(false);
    slot->bgSprite->color = kSlotTaken;
    if (const SpriteManager* sprites = SpriteManager::instance(); sprites && sprites->Activity_Atlas)
      slot->bgSprite->sprite = sprites->Activity_Atlas->GetSprite("adventure_buff_frame_b");
  }
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto package = [&](bool& applied, auto add) {
    if (!applied) add();
    applied = true;
    if (slot && slot->IapBuffPriceText) slot->IapBuffPriceText->SetText(Localized("16"));
  };
  // "Bomb" and "Elixir" add nothing here: their items came with the reply's inventory.
  if (name == "HP_MP") {
    // Bonuses are percentage points that add up across buffs: this one with the explorer and
    // combat packages gives 50 + 20 + 20 = 90 for maximum HP.
    dm->_BonusMaxHPPercent += 50;
    dm->_BonusMaxMPPercent += 50;
  } else if (name == "SpeedUp") {
    dm->_BonusSpeedPercent += 100;
  } else if (name == "Damage") {
    dm->_BonusAtkPercent += 20;
    dm->_BonusMagicAtkPercent += 20;
  } else if (name == "Hide") {
    dm->_BonusHiddingPercent += 50;
  } else if (name == "adventure_explorer_package") {
    package(ApplyExplorerPackage, [dm] {
      dm->_BonusSpeedPercent += 50;
      dm->_BonusMaxHPPercent += 20;
      dm->_BonusMaxMPPercent += 20;
      dm->_BonusEscapePercent += 20;
    });
  } else if (name == "adventure_combat_package") {
    package(ApplyCombatPackage, [dm] {
      dm->_BonusAtkPercent += 20;
      dm->_BonusMagicAtkPercent += 20;
      dm->_BonusMaxHPPercent += 20;
      dm->_BonusMaxMPPercent += 20;
    });
  } else if (name == "adventure_rich_package") {
    package(ApplyRichPackage, [dm] {
      dm->_BonusDropGoldPercent += 20;
      dm->_BonusDropItemPercent += 20;
    });
  }
}

// Reads the state from the buy button instead of a separate flag. An unknown key, or a call before
// Start has filled the dictionary, gives false.
bool Buff_::Taken(std::string_view key) const {
  auto it = buffDictionary.find(key);
  return it != buffDictionary.end() && it->second->RubyBuyBtn && !it->second->RubyBuyBtn->interactable();
}

// Passes no buffs along, since their bonuses are already in DataManager; without a MonthLink the
// tap does nothing.
void Buff_::BattleStart() {
  if (MonthLink* main = MonthLink::Find()) main->Battle();
}
