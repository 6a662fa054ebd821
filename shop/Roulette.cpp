/*
 * Runs a prize wheel whose winner the server picks; the turning only brings that slot to the top.
 * Activation runs SetUp, which locks the buttons and fetches the data, and ApplyRouletteData then
 * fills the slots and opens the spins that are left. A tap goes through DevRoll, which picks the
 * kind of spin, to FREE_BOX_RECEIVED, which sends it; ApplySpin, ContinuousRotation and ShowResult
 * follow, or GiveBackSpin when the request fails. The spin button depends on three shared values:
 * getBonusCount, _isUseRoulette and _possibleAdsBonus.
 */
#include "shop/Roulette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/UtcCountdown.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Placeholder.h"
#include "server/ServerAPIController.h"
#include "server/ServerDate.h"
#include "server/ServerManager.h"
#include "shop/ShopScreenSlot.h"

using EM = ExtensionMethods;

namespace {

using namespace window_look;
constexpr pf::Color kWheel{0.93f, 0.80f, 0.45f, 1};
constexpr pf::Color kSlot{0.99f, 0.95f, 0.85f, 1};
constexpr pf::Color kArrow{0.85f, 0.2f, 0.2f, 1};
// Measured from the wheel's centre to a slot's centre. With a slot 190 wide the outer edge is at
// 290 + 95 = 385, just inside the wheel's half width of 390.
constexpr float kSlotRadius = 290;

// Neither request sets the busy flag or locks the scene's buttons: the wheel handles its own.
const OperationFrame kDataFrame{"GET_ROULETTE_DATA", &ServerAPIController::GET_ROULETTE_DATA, FrameStyle::Callback,
                                /*busy=*/false, /*lock=*/false, std::nullopt, std::nullopt};
const OperationFrame kSpinFrame{"ROULETTE_TIME", &ServerAPIController::ROULETTE_TIME, FrameStyle::Callback,
                                /*busy=*/false, /*lock=*/false, std::nullopt, std::nullopt};

// An angle folded into [0, 180]: how far a direction is from the top.
double FromTop(double degrees) {
  // The result of fmod keeps the sign, hence the added turn: -30 becomes 330 and then 30. An angle
  // of 350 gives 10, so both sides of the top count alike.
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  return a > 180.0 ? 360.0 - a : a;
}

}  // namespace

// ---- rules ----

double Roulette::MarkerAngle(int n, int k) {
  // Avoids the division by zero below when there are no slots.
  if (n <= 0) return 0;
  // A slot's marker lies a quarter of a slot past its start. For n = 8 and k = 2 that is 45 * 0.25
  // + 90 = 101.25 degrees. Both divisions are between integers: n = 7 and k = 1 give 12.75 + 51 =
  // 63.75. PlaceSlots and NearestSlot share this method, so what is drawn and what wins stay in
  // step.
  return (360 / n) * 0.25 + (360 * k) / n;
}

// Finds the slot whose marker is closest to the top for a given turn of the wheel. With 8 slots
// and the wheel at 270 degrees, slot 2 is at 101.25 + 270 = 371.25, which is 11.25 from the top,
// and slot 1 is 33.75 away, so 2 is returned. With no slots the result is 0.
int Roulette::NearestSlot(int n, double wheelDegrees) {
  int nearest = 0;
  double best = 1e9;
  for (int k = 0; k < n; ++k) {
    const double angle = FromTop(MarkerAngle(n, k) + wheelDegrees);
    if (angle < best) {  // strictly nearer: a tie stays with the lower position
      best = angle;
      nearest = k;
    }
  }
  return nearest;
}

// Exactly zero is already done, so the countdown never shows "00s".
bool Roulette::CountdownDone(std::chrono::seconds remaining) { return remaining.count() <= 0; }

// From one minute up only hours and minutes are shown: 3725 seconds give "01" and "02", and the 5
// seconds are dropped. Below that it is seconds alone, as in "45s". Hours are not folded into
// days.
std::string Roulette::CountdownText(std::chrono::seconds remaining) {
  const long long total = remaining.count();
  const long long hours = total / 3600, minutes = total / 60 % 60, seconds = total % 60;
  if (hours > 0 || minutes > 0)
    return CompositeFormat::Format(Localized("65325"), CompositeFormat::Format("{0:00}", hours),
                                   CompositeFormat::Format("{0:00}", minutes));
  return CompositeFormat::Format("{0:00}s", seconds);
}

// ---- the screen ----

pf::GameObject& Roulette::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "RoulettePopup", ui::Fill());
  ui::AddImage(root, kDim);
  auto& roulette = root.AddComponent<Roulette>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1500}), kPanel).gameObject();
  ui::Image(panel, "NameBar", ui::At({0, 680}, {1000, 130}), kBar);
  roulette.rouletteNamebarText = &ui::Label(panel, "NameBarText", ui::At({0, 680}, {760, 100}), {50, kLight, true});
  ui::ButtonNode back = ui::Button(panel, "BackBtn", ui::At({420, 680}, {120, 110}), kButton, {44, kLight, true}, "X");
  roulette.backButton = &back.button;
  ui::OnClick(back.button, &roulette, &Roulette::Close);

  pf::GameObject& wheel = ui::Image(panel, "Wheel", ui::At({0, 120}, {780, 780}), kWheel).gameObject();
  roulette.wheel = &wheel;
  // A slot's place in contents is its position on the wheel, which MarkerAngle turns into an
  // angle. All slots start at the centre and get their place from PlaceSlots.
  for (int k = 0; k < kSlotCount; ++k) {
    // Picture and label share one node, so moving that node moves both and leaves them upright.
    pf::GameObject& slot = ui::Node(wheel, "Slot" + std::to_string(k), ui::At({0, 0}, {190, 190}));
    RouletteClass content;
    content.content = &ui::Image(slot, "Content", ui::At({0, 30}, {90, 90}), ui::ImageLook{kSlot, nullptr, false});
    content.rewardText = &ui::Label(slot, "RewardText", ui::At({0, -50}, {190, 90}), {24, kInk, true});
    roulette.contents.push_back(content);
  }
  roulette.arrowImage = &ui::Image(panel, "Arrow", ui::At({0, 540}, {70, 90}), kArrow);
  // Its two poses are the screen's own pictures.
  roulette.rouletteSdSpriteImage = &ui::StandsFor(
      ui::Image(panel, "Character", ui::At({-380, -420}, {180, 220}), ui::ImageLook{kLight, nullptr, false}), "RouletteSD");
  pf::GameObject& next = ui::Image(panel, "NextPossible", ui::At({0, -380}, {520, 80}), kBar).gameObject();
  roulette.nextPossibleBGImage = &next;
  roulette.nextPossibleTime = &ui::Label(next, "Text", ui::Fill(), {34, kLight, true});
  ui::ButtonNode spin = ui::Button(panel, "RollingBtn", ui::At({0, -560}, {420, 140}), kOrangeButton, {48, kLight, true}, "SPIN");
  roulette.rollingButton = &spin.button;
  ui::OnClick(spin.button, &roulette, &Roulette::DevRoll);

  RouletteResultClass& result = roulette._rouletteResultClass;
  pf::GameObject& popup = ui::Node(root, "Result", ui::Fill());
  ui::AddImage(popup, kDim);
  result.rouletteResultObject = &popup;
  pf::GameObject& box = ui::Image(popup, "Panel", ui::At({0, 0}, {820, 760}), kPanel).gameObject();
  result.getRouletteTitleText = &ui::Label(box, "Title", ui::At({0, 300}, {740, 90}), {46, kInk, true});
  result.iconImage = &ui::Image(box, "Icon", ui::At({0, 120}, {200, 200}), ui::ImageLook{kLight, nullptr, false});
  result.context = &ui::Label(box, "Context", ui::At({0, -70}, {740, 150}), {38, kInk, true});
  ui::ButtonNode ads = ui::Button(box, "BonusAdsBtn", ui::At({-190, -270}, {340, 120}), kOrangeButton, {34, kLight, true});
  result.bonusAdsBtn = &ads.button;
  result.bonusAdsBtnText = &ads.label;
  ui::OnClick(ads.button, &roulette, &Roulette::Ads);
  ui::ButtonNode confirm = ui::Button(box, "ConfirmBtn", ui::At({190, -270}, {340, 120}), kButton, {40, kLight, true});
  result.ConfirmText = &confirm.label;
  ui::OnClick(confirm.button, &roulette, &Roulette::ResultClose);
  popup.SetActive(false);
  // Needs the wheel and all the slots to be in place, so it comes after both.
  roulette.PlaceSlots();
  root.SetActive(false);
  return root;
}

void Roulette::SetInteractable(const pf::Ref<pf::Button>& button, bool on) {
  if (button) button->SetInteractable(on);
}

// The bonus spin of a watched video reaches the wheel through its slot.
void Roulette::Start() { PutIntoSlot(&ScreenListeners::roulette, *this); }

// Every showing starts over with fresh data, since the free spin may have come due in the
// meantime.
void Roulette::OnEnable() { SetUp(); }

void Roulette::SetUp() {
  RouletteResultClass& result = _rouletteResultClass;
  if (result.getRouletteTitleText) result.getRouletteTitleText->SetText(Localized("65222"));
  if (result.bonusAdsBtnText) result.bonusAdsBtnText->SetText(Localized("65223"));
  if (result.ConfirmText) result.ConfirmText->SetText(Localized("30114"));
  if (rouletteNamebarText) rouletteNamebarText->SetText(Localized("65187"));
  StartCoroutine(AnimateCharacter());
  // Empties the wheel first, so prizes of an earlier showing are not visible while the request
  // runs.
  for (RouletteClass& slot : contents) {
    if (slot.content) slot.content->gameObject().SetActive(false);
    if (slot.rewardText) slot.rewardText->SetText("");
  }
  // No slot counts as filled until the reply has been applied; ApplySpin checks the winner against
  // this number.
  filled_ = 0;
  // Both buttons stay off until ApplyRouletteData knows which spins are left.
  SetInteractable(backButton, false);
  SetInteractable(rollingButton, false);
  if (arrowImage) arrowImage->transform().localEulerAngles = {};
  ServerManager* server = ServerManager::Instance();
  pf::HttpRequest request = ServerManager::EmptyRequest(ServerAPIController::GET_ROULETTE_DATA());
  request.timeoutSeconds = 30;
  StartCoroutine(server->RunFramed(kDataFrame, std::move(request),
                                   [this](const ServerManager::FramedReply& reply) { ApplyRouletteData(*reply.rsp.data); }));
}

pf::Routine Roulette::AnimateCharacter() {
  // The pose alternates between 0 and 1, the two entries of loadingSdImage. The loop has no end of
  // its own.
  for (int pose = 0;; pose = 1 - pose) {
    if (rouletteSdSpriteImage) rouletteSdSpriteImage->sprite = loadingSdImage[pose];
    co_await pf::WaitForSecondsRealtime(0.5);
  }
}

void Roulette::ApplyRouletteData(const nlohmann::json& data) {
  SetInteractable(backButton, true);
  const bool possible = EM::GetBoolean(data, "POSSIBLE_CHECK");
  // The flag means that the free spin is used up, so it is the opposite of what the server sends.
  _isUseRoulette = !possible;
  SetInteractable(rollingButton, possible);
  SetInteractable(_rouletteResultClass.bonusAdsBtn, EM::GetBoolean(data, "POSSIBLE_ADS_CHECK"));
  const int bonus = EM::GetInt(data, "BONUS_ROULETTE_COUNT");
  // Stopped before either branch, or a countdown from an earlier reply would go on writing over
  // the bonus text.
  countdown_.Stop();
  // Bonus spins open the button even when the free one is used: POSSIBLE_CHECK false with a count
  // of 2 still allows a spin. The bar then shows the count in place of the countdown.
  if (bonus > 0) {
    getBonusCount = bonus;
    SetInteractable(rollingButton, true);
    if (nextPossibleBGImage) nextPossibleBGImage->SetActive(true);
    if (nextPossibleTime) nextPossibleTime->SetText(CompositeFormat::Format(Localized("65326"), bonus));
  } else {
    getBonusCount.reset();
    countdown_ = StartCoroutine(checkNextPossibleTime(EM::GetString(data, "POSSIBLE_TIME").value_or("")));
  }

  std::vector<nlohmann::json> entries;
  for (const auto& entry : EM::GetGSDataList(data, "roulette_data"))
    if (entry.is_object()) entries.push_back(entry);
  // After sorting, position i holds the i-th smallest Idx. The turning compares a position with
  // the winning Idx, so the two agree when the Idx values run 0, 1, 2 and so on without gaps.
  std::ranges::stable_sort(entries, {}, [](const nlohmann::json& e) { return EM::GetInt(e, "Idx"); });
  if (entries.size() > contents.size())
    pf::debuglog::Write(pf::LogLevel::Warning, "Roulette: " + std::to_string(entries.size()) + " prizes for " +
                                                   std::to_string(contents.size()) + " slots; the rest are left out");
  // Whichever is smaller limits the filling: surplus prizes are dropped and surplus slots stay
  // hidden.
  filled_ = static_cast<int>(std::min(entries.size(), contents.size()));
  for (int i = 0; i < filled_; ++i) FillSlot(contents[i], entries[i]);
}

// A slot shows one reward only. Gold is looked at first, then points, rubies and finally the
// items, and the first that is there wins.
void Roulette::FillSlot(RouletteClass& slot, const nlohmann::json& entry) {
  if (slot.content) slot.content->gameObject().SetActive(true);
  slot.idx = EM::GetInt(entry, "Idx");
  // ShowResult displays this text, so one from an earlier filling must not survive when the new
  // entry has no reward.
  slot.rewardType.clear();
  // The pictures come from the town screen. Without it the slots have no sprite, but their texts
  // are still written.
  RouletteTown* host = town.Get();
  auto currency = [&](std::string_view icon, std::string_view textId, int amount) {
    if (slot.content) slot.content->sprite = host ? host->InformationSprite(icon) : pf::SpriteRef{};
    slot.rewardType = CompositeFormat::Format(Localized(textId), amount);
    if (slot.rewardText) slot.rewardText->SetText(slot.rewardType);
  };
  if (const int gold = EM::GetInt(entry, "Gold"); gold != 0) return currency("Icon_Gold", "65351", gold);
  if (const int point = EM::GetInt(entry, "Point"); point != 0) return currency("Icon_Point", "65353", point);
  if (const int ruby = EM::GetInt(entry, "Ruby"); ruby != 0) return currency("Icon_Cash", "65352", ruby);
  const nlohmann::json items = EM::GetGSDataList(entry, "Items");
  // An entry without a usable reward keeps its Idx and its place on the wheel, with an empty
  // label.
  if (items.empty() || !items[0].is_object()) {
    if (slot.rewardText) slot.rewardText->SetText("");
    return;
  }
  // Only the first item of the list is shown, however many the entry holds.
  const int id = EM::GetInt(items[0], "Id");
  const int count = EM::GetInt(items[0], "Count");
  DataManager* dm = DataManager::instance();
  const auto item = dm ? dm->serverBaseItemClasses.Find(id) : nullptr;
  if (!item) pf::debuglog::Write(pf::LogLevel::Warning, "Roulette: no item " + std::to_string(id) + " in the catalogue");
  const std::string name = item ? Localized(item->name) : std::string();
  if (slot.content) slot.content->sprite = host && item ? host->IconSprite(item->IconID) : pf::SpriteRef{};
  const std::string countText = CompositeFormat::Format(Localized("65380"), count);
  // The result window gets a sentence on one line, the narrow slot gets name and count on two.
  slot.rewardType = CompositeFormat::Format(Localized("65379"), name + " " + countText);
  if (slot.rewardText) slot.rewardText->SetText(name + "\r\n" + countText);
}

// Spends bonus spins first, then the free one, then the one earned by a video. With one bonus spin
// and the free spin both open, "BONUS" is sent and the free spin stays. The two flags are changed
// at once, whereas the bonus count waits for the server's reply.
void Roulette::DevRoll() {
  std::string kind;
  if (getBonusCount && *getBonusCount > 0) {
    kind = "BONUS";
  } else if (!_isUseRoulette) {
    _isUseRoulette = true;
    kind = "NORMAL";
  } else if (_possibleAdsBonus) {
    _possibleAdsBonus = false;
    kind = "ADSBonus";
  } else {
    // No spin is left, so nothing is sent and nothing is locked.
    return;
  }
  FREE_BOX_RECEIVED(std::move(kind));
}

void Roulette::FREE_BOX_RECEIVED(std::string kind) {
  // Stays set for the whole spin. ShowResult clears it at the end, GiveBackSpin when the request
  // fails.
  EM::isAction = true;
  SetInteractable(rollingButton, false);
  SetInteractable(backButton, false);
  ServerManager* server = ServerManager::Instance();
  pf::HttpRequest request = ServerManager::FormRequest(ServerAPIController::ROULETTE_TIME(), {{"rouletteType", kind}});
  request.timeoutSeconds = 30;
  StartCoroutine(server->RunFramed(
      kSpinFrame, std::move(request), [this](const ServerManager::FramedReply& reply) { ApplySpin(*reply.rsp.data); },
      [this, kind](ServerManager::FramedOutcome) { GiveBackSpin(kind); }));
}

// A spin that did not happen: the back key and button work again and the spin is there again.
void Roulette::GiveBackSpin(const std::string& kind) {
  EM::isAction = false;
  // "BONUS" needs no branch, because DevRoll did not lower its count.
  if (kind == "NORMAL") _isUseRoulette = false;
  if (kind == "ADSBonus") _possibleAdsBonus = true;
  SetInteractable(backButton, true);
  // The same three sources that DevRoll looks at: the button is on exactly when a tap would find a
  // spin.
  SetInteractable(rollingButton, (getBonusCount && *getBonusCount > 0) || !_isUseRoulette || _possibleAdsBonus);
}

void Roulette::ApplySpin(const nlohmann::json& data) {
  const nlohmann::json* result = EM::GetGSData(data, "ResultData");
  _gacahaIdx = result ? EM::GetInt(*result, "Idx") : 0;
  SetInteractable(_rouletteResultClass.bonusAdsBtn, EM::GetBoolean(data, "POSSIBLE_ADS_CHECK"));
  if (const int bonus = EM::GetInt(data, "BONUS_ROULETTE_COUNT"); bonus > 0) {
    getBonusCount = bonus;
    if (nextPossibleTime) nextPossibleTime->SetText(CompositeFormat::Format(Localized("65326"), bonus));
  } else {
    // With the last bonus spin gone the bar has no count to show, so it is hidden.
    getBonusCount.reset();
    if (nextPossibleBGImage) nextPossibleBGImage->SetActive(false);
  }
  // The reply also carries the player's new data. It is taken over before the wheel starts, so it
  // does not depend on the animation reaching its end.
  if (ServerManager* server = ServerManager::Instance()) {
    server->CommonDataRefresh(data);
    const nlohmann::json* equipment = EM::GetGSData(data, "PLAYER_EQUIPMENT_ITEM_DATA");
    server->setPlayerEquipmentInventoryData(equipment ? EM::GetGSDataList(*equipment, "PlayerEquipmentServerDatas")
                                                      : nlohmann::json());
  }
  // Ends what is left of an earlier spin, so that two movements do not work on the same wheel or
  // arrow.
  if (arrowImage) pf::tween::KillAll(arrowImage->transform());
  if (wheel) pf::tween::KillAll(wheel->transform());
  spin_.Stop();
  // A winner that is no filled slot would never come under the arrow: the result at once.
  if (*_gacahaIdx < 0 || *_gacahaIdx >= filled_ || !wheel) {
    pf::debuglog::Write(pf::LogLevel::Warning, "Roulette: the winning slot " + std::to_string(*_gacahaIdx) +
                                                   " is not on the wheel");
    ShowResult();
    SetInteractable(backButton, true);
    return;
  }
  // Loops without end, so the handle is kept for ContinuousRotation to stop it.
  if (arrowImage)
    arrowShake_ = pf::tween::RotateLocal(arrowImage->transform(), {10, 0, 10}, 0.2)
                      .SetEase(pf::Ease::InSine)
                      .SetLoops(-1, pf::LoopType::Restart);
  // Back to the nearest whole turn, the shortest way, then the steps.
  pf::Transform& turning = wheel->transform();
  // The remainder lies between -180 and 180, so the wheel goes back by at most half a turn: 350
  // has the remainder -10 and goes on to 360, 30 goes back to 0 and 725 to 720. The steps then
  // start from the same pose each time.
  const float z = turning.localEulerAngles.z;
  const float target = z - static_cast<float>(std::remainder(z, 360.0));
  pf::tween::RotateLocal(turning, {0, 0, target}, 0.2)
      .SetEase(pf::Ease::Linear)
      .OnComplete([this] { spin_ = StartCoroutine(ContinuousRotation()); });
}

// Turns the wheel step by step until the winning slot is the nearest to the top, then shows the
// result and frees the back button.
pf::Routine Roulette::ContinuousRotation() {
  // Counts every slot, hidden ones too, because the angles divide the wheel among all of them.
  const int n = static_cast<int>(contents.size());
  for (int step = 1;; ++step) {
    if (!wheel) co_return;
    // The angle keeps growing past 360 here; FromTop folds it when the nearest slot is sought.
    wheel->transform().localEulerAngles.z += kStepDegrees;
    PlaceSlots();
    co_await pf::WaitForSecondsRealtime(kStepSeconds);
    // Tested after the move and the wait, so the wheel turns by at least one step even when the
    // winner is already at the top. The step limit makes sure that the result appears in any case.
    if (NearestSlot(n, wheel->transform().localEulerAngles.z) == _gacahaIdx || step >= kMaxSteps) break;
  }
  ShowResult();
  // The shaking is stopped before the arrow is straightened, otherwise it would tilt it again.
  arrowShake_.Kill();
  if (arrowImage) arrowImage->transform().localEulerAngles = {};
  SetInteractable(backButton, true);
}

// The slots sit on the wheel's rim at their markers; the picture turns them with the wheel.
void Roulette::PlaceSlots() {
  if (!wheel) return;
  const double z = wheel->transform().localEulerAngles.z;
  const int n = static_cast<int>(contents.size());
  for (int k = 0; k < n; ++k) {
    if (!contents[k].content) continue;
    // Moves the node that holds picture and label, so the label goes along. A picture without a
    // parent is moved by itself.
    pf::Transform& slot = contents[k].content->transform().parent() ? *contents[k].content->transform().parent()
                                                                     : contents[k].content->transform();
    // Angles start at the top and grow counter-clockwise, hence the minus before the sine: 0
    // degrees is (0, 290) and 90 degrees is (-290, 0).
    const double radians = (MarkerAngle(n, k) + z) * std::numbers::pi / 180.0;
    slot.localPosition = {static_cast<float>(-std::sin(radians) * kSlotRadius),
                          static_cast<float>(std::cos(radians) * kSlotRadius), 0};
  }
}

// Ends a spin, whether the wheel has turned or ApplySpin skipped the turning.
void Roulette::ShowResult() {
  EM::isAction = false;
  RouletteResultClass& result = _rouletteResultClass;
  if (result.rouletteResultObject) result.rouletteResultObject->SetActive(true);
  for (const RouletteClass& slot : contents)
    if (slot.idx && slot.idx == _gacahaIdx) {
      if (result.context) result.context->SetText(slot.rewardType);
      if (result.iconImage) result.iconImage->sprite = slot.content ? slot.content->sprite : pf::SpriteRef{};
      break;
    }
  // Only bonus spins open the button again here. A spin earned by a video is opened by
  // AdsBonusSetting.
  if (getBonusCount && *getBonusCount > 0) SetInteractable(rollingButton, true);
  if (RouletteTown* host = town.Get()) host->SettingInformation();
}

pf::Routine Roulette::checkNextPossibleTime(std::string possibleTime) {
  if (nextPossibleBGImage) nextPossibleBGImage->SetActive(true);
  // The device's offset from UTC goes in with the text, so the time is read as local time.
  const auto target =
      ServerDate::Parse(possibleTime, std::chrono::duration_cast<std::chrono::minutes>(pf::Engine::Current().clock().LocalOffset()));
  while (true) {
    // Worked out anew from the target on every round, so late wake-ups do not add up. A time that
    // cannot be read counts as due.
    const auto remaining = target ? UtcCountdown::Remaining(*target) : std::chrono::seconds(0);
    if (CountdownDone(remaining)) {
      // Opens the free spin on the spot, without another request, and ends the countdown.
      _isUseRoulette = false;
      SetInteractable(rollingButton, true);
      if (nextPossibleBGImage) nextPossibleBGImage->SetActive(false);
      co_return;
    }
    if (nextPossibleTime) nextPossibleTime->SetText(CountdownText(remaining));
    co_await pf::WaitForSecondsRealtime(1);
  }
}

void Roulette::Ads() {
  // No callback is passed, because this reward is granted by its name and comes back through
  // AdsBonusSetting. Without a listener in the slot the tap does nothing.
  if (RewardedAdListener* ads = ServerManager::Instance()->screens.rewardedAd.Get())
    ads->ShowRewardedVideo("BonusRoulette", nullptr);
}

// Opens one extra spin, which DevRoll sends as "ADSBonus" once no bonus or free spin is left. The
// video button stays off until a reply allows it again, and the result window closes to make the
// wheel reachable.
void Roulette::AdsBonusSetting() {
  SetInteractable(_rouletteResultClass.bonusAdsBtn, false);
  _possibleAdsBonus = true;
  SetInteractable(rollingButton, true);
  if (_rouletteResultClass.rouletteResultObject) _rouletteResultClass.rouletteResultObject->SetActive(false);
}

// Nothing is granted on confirming, as ApplySpin has already taken over the new data.
void Roulette::ResultClose() {
  if (_rouletteResultClass.rouletteResultObject) _rouletteResultClass.rouletteResultObject->SetActive(false);
}

void Roulette::Close() {
  // The result window is closed as well, or it would still cover the wheel at the next showing.
  ResultClose();
  gameObject().SetActive(false);
}
