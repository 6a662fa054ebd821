/*
 * Leads a new player through a fixed chain of home-screen steps, driven by two tables: where each
 * mark lies, and its text and pulses. Build makes the hidden tree; the first enabling turns the
 * tables into TutorialClasses and starts step 0. After that Conversation is the one way to change
 * step: it hides the old marks, shows the new one and hooks the press that calls it with the next
 * index. Offer and Accept work as a pair over a kept popup, and a refused purchase comes back
 * through PurchaseFailed.
 */
#include "story/Tutorial.h"

#include <algorithm>
#include <array>

#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "items/HomeLinks.h"
#include "items/Relics_.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/DailyRewardManager.h"
#include "shop/ShopPopup.h"

namespace {

using namespace window_look;
constexpr pf::Color kHighlight{1, 0.3137255f, 0.3137255f, 1};
constexpr pf::Color kRed{1, 0, 0, 1};
constexpr pf::Color kBlock{0, 0, 0, 0.35f};

enum Effect { kNone = 0, kSize = 1, kColour = 2, kBoth = 3 };

// Where each step's highlight lies on the home screen (or the shop, or the relic screen).
struct StepLook {
  pf::Vec2 at, size;
};
// The index is the step number, as in kRows. A row too few would still compile and leave the last
// step with a mark of size zero, so a change of steps touches both tables, kSteps and the step
// numbers written out below.
constexpr std::array<StepLook, Tutorial::kSteps> kLooks = {{
    {{0, 0}, {600, 200}},       {{-250, 860}, {520, 100}}, {{0, 750}, {1000, 80}},   {{0, 560}, {1040, 90}},
    {{0, 420}, {1040, 150}},    {{0, -120}, {540, 840}},   {{0, -830}, {1080, 240}}, {{0, -830}, {1080, 240}},
    {{450, -770}, {180, 120}},  {{90, -770}, {180, 120}},  {{-270, -770}, {180, 120}}, {{-90, -770}, {180, 120}},
    {{-450, -770}, {180, 120}}, {{0, 420}, {1040, 150}},   {{0, 860}, {1040, 160}},  {{270, -770}, {180, 120}},
    {{270, -770}, {180, 120}},  {{0, -120}, {540, 840}},   {{0, -120}, {540, 840}},  {{-90, -890}, {180, 120}},
    {{-90, -890}, {180, 120}},  {{-90, -890}, {180, 120}}, {{320, 640}, {320, 110}}, {{0, 200}, {900, 500}},
    {{-250, 250}, {420, 420}},  {{190, -250}, {340, 130}}, {{0, 0}, {700, 700}},     {{0, 0}, {800, 300}},
    {{250, 250}, {420, 420}},   {{190, -250}, {340, 130}}, {{0, 0}, {700, 700}},     {{0, 0}, {800, 300}},
    {{460, 860}, {140, 120}},   {{270, -770}, {180, 120}}, {{0, -300}, {960, 1040}}, {{-370, 70}, {240, 320}},
    {{0, -130}, {440, 130}},    {{0, 460}, {980, 280}},    {{0, 0}, {800, 300}},     {{0, 0}, {800, 300}},
}};

// The help text's id and the pulses of each step.
struct StepRow {
  int text;
  int effects;
};
// Text ids run with the step from 65639, but steps 29 and 30 use those of steps 25 and 26 again.
// From step 31 on the id is therefore two behind: step 31 has 65668, not 65670.
constexpr std::array<StepRow, Tutorial::kSteps> kRows = {{
    {65639, kBoth}, {65640, kBoth}, {65641, kBoth}, {65642, kBoth}, {65643, kBoth}, {65644, kNone}, {65645, kBoth},
    {65646, kNone}, {65647, kBoth}, {65648, kBoth}, {65649, kBoth}, {65650, kNone}, {65651, kNone}, {65652, kNone},
    {65653, kNone}, {65654, kBoth}, {65655, kNone}, {65656, kNone}, {65657, kNone}, {65658, kBoth}, {65659, kBoth},
    {65660, kBoth}, {65661, kBoth}, {65662, kNone}, {65663, kBoth}, {65664, kNone}, {65665, kNone}, {65666, kNone},
    {65667, kSize}, {65664, kNone}, {65665, kNone}, {65668, kNone}, {65669, kNone}, {65670, kNone}, {65671, kNone},
    {65672, kNone}, {65673, kNone}, {65674, kNone}, {65675, kNone}, {65676, kNone},
}};

// Waits for a tutorial chest's purchase on the server client, which outlives the hidden tutorial.
pf::Routine WatchPurchase(pf::Ref<Tutorial> tutorial, std::shared_ptr<TableRecordTypes::RelicClass> row,
                          std::string purchaseType, int offerStep) {
  ServerManager* server = ServerManager::Instance();
  auto buying = server->BuyGacha(std::move(row), std::move(purchaseType));
  const bool given = co_await buying;
  // The tutorial may have been destroyed during the wait, so the reference is tested after it. A
  // purchase that was given needs nothing here, because the chest itself brings the tutorial back.
  if (!given && tutorial) tutorial->PurchaseFailed(offerStep);
}

}  // namespace

pf::GameObject& Tutorial::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Tutorial", ui::Fill());
  // Over the menu, the shop and the relic screen, whose controls it stands in for.
  auto& canvas = root.AddComponent<pf::Canvas>();
  canvas.overrideSorting = true;
  canvas.sortingOrder = 20;
  ui::AddImage(root, kBlock);
  auto& tutorial = root.AddComponent<Tutorial>();
  pf::GameObject& steps = ui::Node(root, "_ Tutorial", ui::Fill());
  for (int k = 0; k < kSteps; ++k) {
    const StepLook& look = kLooks[k];
    // BuildSteps finds this node again by its name, so the two spellings must agree.
    pf::Image& highlight = ui::Image(steps, "Tutorial_" + std::to_string(k), ui::At(look.at, look.size),
                                     pf::Color{1, 0.3137255f, 0.3137255f, 0.45f});
    // A frame, so the control it marks stays in sight under its colour pulse.
    highlight.type = pf::Image::Type::Sliced;
    highlight.fillCenter = false;
    highlight.gameObject().AddComponent<pf::Button>();
    highlight.gameObject().SetActive(false);
  }
  ui::ButtonNode box = ui::Button(root, "Conversation", ui::At({0, -560}, {1000, 300}), kPanel, {38, kInk});
  tutorial.tutorialConversationImage = &box.button;
  tutorial.tutorialText = &box.label;
  box.label.transform().sizeDelta = {920, 240};
  tutorial.tutorialNextText = &ui::Label(box.gameObject(), "Next", ui::At({440, -110}, {60, 60}), {40, kButton, true}, "▼");
  root.SetActive(false);
  return root;
}

void Tutorial::Awake() {
  Singleton<Tutorial>::Awake();
  // From its first showing on, the chest opening can hand back to it.
  ServerManager::Instance()->screens.tutorialConversation.Set(this, Life());
}

// Runs at every showing but starts the steps just once. When a chest or a failed purchase shows
// the tutorial again, the caller picks the step through Conversation, and a restart at 0 would
// lose the player's place.
void Tutorial::OnEnable() {
  if (built_) return;
  BuildSteps();
  Conversation(0, false);
}

void Tutorial::BuildSteps() {
  built_ = true;
  TutorialClasses.clear();
  DataManager* dm = DataManager::instance();
  pf::GameObject* steps = gameObject().Find("_ Tutorial");
  for (int k = 0; k < kSteps; ++k) {
    TutorialClass step;
    step.idx = k;
    if (pf::GameObject* overlay = steps ? steps->Find("Tutorial_" + std::to_string(k)) : nullptr) {
      step.tutorialObject = overlay;
      step.HighlightingImage = overlay->GetComponent<pf::Image>();
      step.tutorialBtnObject = overlay->GetComponent<pf::Button>();
      overlay->SetActive(false);
    }
    const StepRow& row = kRows[k];
    step.tutorialHelpText = Localized(std::to_string(row.text));
    if (k == 20) step.tutorialHelpText = CompositeFormat::Format(step.tutorialHelpText, dm ? dm->SisterName : "");
    step._isScaleEffect = (row.effects & kSize) != 0;
    step._isColorEffect = (row.effects & kColour) != 0;
    TutorialClasses.push_back(std::move(step));
  }
  const pf::Ref<Tutorial> self(this);
  // Needs the finished list, as it writes into TutorialClasses[k]. Having an action also changes
  // how step k is left: by a press on its mark and not on the speech box.
  auto act = [&](int k, std::function<void(Tutorial&)> action) {
    TutorialClasses[k].customAction = [self, action = std::move(action)] {
      if (self) action(*self);
    };
  };
  act(21, [](Tutorial&) {
    if (MenuLink* menu = MenuLink::Find()) menu->Menubtn(8);
  });
  act(22, [](Tutorial&) {
    if (CashShop* shop = pf::FindFirst<CashShop>(true)) shop->Tab(2);
  });
  // Steps 24 to 26 are one purchase: 24 shows the offer, 25 presses its OK, and 26 stands on
  // screen until the tutorial hides. Steps 28 to 30 repeat this for package 9999 with the other
  // popup reference.
  act(24, [](Tutorial& t) { t.Offer(999, "FREE", "TUTORIAL_SPECIAL_ITEM", t._shopPopup); });
  act(25, [](Tutorial& t) { t.Accept(t._shopPopup, 24); });
  // Even an empty action takes the speech box out of play, so a tap on the text can't move on
  // while the chest is on its way.
  act(26, [](Tutorial&) {});
  act(28, [](Tutorial& t) { t.Offer(9999, "1500", "TUTORIAL_SPECIAL_FURNITURE", t._funiturePopup); });
  act(29, [](Tutorial& t) { t.Accept(t._funiturePopup, 28); });
  act(30, [](Tutorial&) {});
  act(32, [](Tutorial&) {
    if (CashShop* shop = pf::FindFirst<CashShop>(true)) shop->Back();
  });
  act(33, [](Tutorial&) {
    if (MenuLink* menu = MenuLink::Find()) menu->Menubtn(4);
  });
  act(35, [](Tutorial& t) { t.ShowRelic(false); });
  act(36, [](Tutorial& t) { t.ShowRelic(true); });
}

// Shows one step and hooks the press that leads to the next. It may jump in either direction, as
// PurchaseFailed does from step 26 back to 24, so it hides all marks and not just the last one.
void Tutorial::Conversation(int index, bool ignoreRules) {
  // A chest that ends within the two seconds of its offer brings the tutorial back before the
  // offer's hide has run: that hide must not take it away again mid-way.
  if (ignoreRules) pf::tween::KillAll(gameObject());
  conversation = index;
  ruleIgnoreStart = ignoreRules;
  // The speech box loses its old listener whatever step comes. A step with an action thus leaves
  // it dead, and a plain step doesn't end up with two listeners that would skip a step.
  if (tutorialConversationImage) tutorialConversationImage->onClick.RemoveAllListeners();
  if (index >= kSteps) {
    gameObject().SetActive(false);
    if (DailyRewardManager* attendance = pf::FindFirst<DailyRewardManager>(true)) attendance->Setting(nullptr);
    return;
  }
  if (index < 0 || index >= static_cast<int>(TutorialClasses.size())) return;
  for (TutorialClass& step : TutorialClasses) {
    if (step.tutorialObject) step.tutorialObject->SetActive(false);
  }
  if (tutorialNextText) {
    pf::Transform& next = tutorialNextText->transform();
    pf::tween::KillAll(next);
    // The move below is relative, so the arrow must start from a fixed place: x = 436, from where
    // it swings to 440 and back. Without the reset, a tween cut off midway would shift the arrow
    // at each step.
    next.localPosition = {-4 + 440, next.localPosition.y, next.localPosition.z};
    pf::tween::MoveLocalX(next, 4, 0.3).SetRelative().SetLoops(pf::kLoopForever, pf::LoopType::Yoyo);
    tutorialNextText->gameObject().SetActive(index != kSteps - 1);
  }
  TutorialClass& step = TutorialClasses[index];
  if (tutorialText) {
    tutorialText->color.a = 0;
    tutorialText->SetText(step.tutorialHelpText);
    pf::tween::Fade(*tutorialText, 1, 1);
  }
  if (step.tutorialObject) step.tutorialObject->SetActive(true);
  if (pf::Image* highlight = step.HighlightingImage.Get()) {
    pf::tween::KillAll(highlight->transform());
    pf::tween::KillAll(highlight->gameObject());
    highlight->transform().localScale = {1, 1, 1};
    if (step._isScaleEffect) {
      const bool large = index == 19 || index == 20;
      pf::tween::Scale(highlight->transform(), large ? 1.2f : 1.05f, large ? 0.3 : 0.5)
          .SetLoops(pf::kLoopForever, pf::LoopType::Yoyo);
    }
    if (step._isColorEffect) {
      highlight->color = kHighlight;
      pf::tween::ColorTo(*highlight, kRed, 0.5).SetLoops(pf::kLoopForever, pf::LoopType::Yoyo);
    }
  }
  if (step.customAction) {
    if (!step.tutorialBtnObject) return;
    // A step can be shown twice, as step 24 is after a failed purchase; with the old listener
    // still there, one press would run the action twice.
    step.tutorialBtnObject->onClick.RemoveAllListeners();
    ui::OnClick(*step.tutorialBtnObject, this, [this, index] {
      // Read before the next step is shown, since Conversation overwrites the field. The flag
      // lasts through a run of action steps and drops when a plain one is left.
      const bool carry = ruleIgnoreStart;
      if (auto action = TutorialClasses[index].customAction) action();
      Conversation(index + 1, carry);
    });
  } else if (tutorialConversationImage) {
    ui::OnClick(*tutorialConversationImage, this, [this, index] { Conversation(index + 1, false); });
  }
}

void Tutorial::Offer(int packageId, std::string okText, std::string purchaseType, pf::Ref<ShopPopup>& kept) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto row = std::ranges::find_if(dm->relicDatas, [packageId](const auto& r) { return r && r->PackageID == packageId; });
  if (row == dm->relicDatas.end()) {
    pf::debuglog::Write(pf::LogLevel::Error, "Tutorial: no chest row " + std::to_string(packageId));
    return;
  }
  ShopPopup* popup = ShopPopup::Show();
  if (!popup) return;
  kept = popup;
  const pf::Ref<Tutorial> self(this);
  // The step to come back to if the server refuses; it has to match the step under which
  // BuildSteps calls Offer.
  const int offerStep = packageId == 999 ? 24 : 28;
  popup->SetPopup(**row, "POINT", std::move(okText),
                  [self, relic = *row, purchaseType, offerStep] {
                    ServerManager* server = ServerManager::Instance();
                    server->StartCoroutine(WatchPurchase(self, relic, purchaseType, offerStep));
                  },
                  Localized("30115"), nullptr);
}

void Tutorial::Accept(pf::Ref<ShopPopup>& kept, int offerStep) {
  // Cleared before the OK runs, so a refusal from an earlier try can't cancel this hide, while one
  // from this try can still set it.
  failedOffer_ = -1;
  if (ShopPopup* popup = kept.Get()) {
    if (auto ok = popup->okCallback) ok();
    popup->gameObject().SetActive(false);
  }
  const pf::Ref<Tutorial> self(this);
  // If the refusal of step 24 comes after half a second, failedOffer_ is 24 when the two seconds
  // end, and the tutorial stays. Conversation doesn't stop this delay then, as PurchaseFailed
  // calls it without ignoreRules.
  pf::tween::DelayedCall(gameObject(), kHideSeconds, [self, offerStep] {
    // A refused purchase brought the offer back meanwhile: the tutorial stays.
    if (self && self->failedOffer_ != offerStep) self->gameObject().SetActive(false);
  }).SetUpdate(true);
}

// Works on both sides of the hide: before it, failedOffer_ keeps the tutorial up; after it,
// SetActive brings it back.
void Tutorial::PurchaseFailed(int offerStep) {
  // No chest opens to hand back: the offer is shown again, so the relic and furniture still come.
  failedOffer_ = offerStep;
  pf::debuglog::Write(pf::LogLevel::Warning, "Tutorial: the chest of step " + std::to_string(offerStep) +
                                                 " was not given; offered again");
  gameObject().SetActive(true);
  Conversation(offerStep, false);
}

// Takes the first relic of the Item tab that the player owns, in the tab's order and matched by
// Id, and opens its details. With remount it is also taken off, put on again and its details
// closed.
void Tutorial::ShowRelic(bool remount) {
  DataManager* dm = DataManager::instance();
  Relics_* relics = pf::FindFirst<Relics_>(true);
  if (!dm || !relics) return;
  auto tab = std::ranges::find(relics->InventoryTabs, std::string("Item"), &Relics_::InventoryTab::tabNameKorean);
  if (tab == relics->InventoryTabs.end()) return;
  for (const auto& special : tab->tabItemList) {
    if (!special) continue;
    auto owned = std::ranges::find_if(dm->PlayerInventoryItemClass,
                                      [&](const auto& item) { return item && item->Id == special->Id; });
    if (owned == dm->PlayerInventoryItemClass.end()) continue;
    relics->SetPopup((*owned)->serverSpecialItem, *owned);
    if (remount) {
      relics->UnMountEquipItem(*owned);
      relics->MountEquipItem(*owned);
      relics->HideDetail();
    }
    return;
  }
  // The tutorial relic was not given: the steps go on without one.
  pf::debuglog::Write(pf::LogLevel::Warning, "Tutorial: no relic of the Item tab to show");
}
