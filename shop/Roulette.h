#pragma once
// The town's reward wheel. The server decides what sits on the wheel, whether a spin is allowed
// and which slot wins, and grants the prize; the wheel only shows it. Three kinds of spin: the
// normal one of each server period, bonus spins while the server counts some, and one more
// earned by a rewarded video. The wheel turns until the winning slot passes under the arrow at
// the top, and a countdown runs to the next normal spin.
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "server/ScreenListeners.h"

// What the wheel needs of the town scene that holds it: the header refresh after a prize and
// the pictures of its atlases.
class RouletteTown {
 public:
  virtual ~RouletteTown() = default;
  virtual void SettingInformation() = 0;
  // A currency picture ("Icon_Gold") of the information atlas, or an item's of the icon atlas.
  virtual pf::SpriteRef InformationSprite(std::string_view name) const = 0;
  virtual pf::SpriteRef IconSprite(std::string_view name) const = 0;
};

class RouletteClass {
 public:
  std::optional<int> idx;  // the server's "Idx" of the slot
  pf::Ref<pf::Image> content;
  pf::Ref<pf::Text> rewardText;
  std::string rewardType;  // the words of the result popup
};

class RouletteResultClass {
 public:
  pf::Ref<pf::GameObject> rouletteResultObject;
  pf::Ref<pf::Image> iconImage;
  pf::Ref<pf::Text> context;
  pf::Ref<pf::Button> bonusAdsBtn;
  pf::Ref<pf::Text> bonusAdsBtnText, getRouletteTitleText, ConfirmText;
};

class Roulette : public Singleton<Roulette>, public RouletteListener {
 public:
  static constexpr std::string_view kPath = "Prefabs/Roulette";
  static constexpr int kSlotCount = 8;
  static constexpr float kStepDegrees = -3;
  static constexpr double kStepSeconds = 0.0125;
  // A spin never turns more than two whole turns, whatever the server named.
  static constexpr int kMaxSteps = 720 / 3;
  static pf::GameObject& Build(pf::GameObject& parent);

  pf::Ref<pf::GameObject> wheel;
  pf::Ref<pf::Image> rouletteSdSpriteImage;
  pf::Ref<pf::Text> rouletteNamebarText;
  std::vector<RouletteClass> contents;
  std::array<pf::SpriteRef, 2> loadingSdImage;
  pf::Ref<pf::Image> arrowImage;
  pf::Ref<pf::Button> rollingButton, backButton;
  std::optional<int> _gacahaIdx;
  bool _isUseRoulette = false;
  bool _possibleAdsBonus = false;
  std::optional<int> getBonusCount;
  pf::Ref<pf::GameObject> nextPossibleBGImage;
  pf::Ref<pf::Text> nextPossibleTime;
  RouletteResultClass _rouletteResultClass;
  // The town scene, put in by it; empty outside the town.
  ListenerSlot<RouletteTown> town;

  void Start() override;
  void OnEnable() override;

  void DevRoll();
  void FREE_BOX_RECEIVED(std::string kind);
  void Ads();
  void AdsBonusSetting() override;
  void ResultClose();
  void Close();

  // The marker of slot k of n, in degrees from the wheel's up, turning as the wheel turns.
  static double MarkerAngle(int n, int k);
  // The slot whose marker is nearest the top with the wheel turned by `wheelDegrees`; the lower
  // position wins a tie.
  static int NearestSlot(int n, double wheelDegrees);
  // The countdown is over once the whole remaining time, days included, has run out.
  static bool CountdownDone(std::chrono::seconds remaining);
  static std::string CountdownText(std::chrono::seconds remaining);

  // How many slots the last set-up filled.
  int FilledSlots() const { return filled_; }

 private:
  void SetUp();
  void ApplyRouletteData(const nlohmann::json& data);
  void FillSlot(RouletteClass& slot, const nlohmann::json& entry);
  void ApplySpin(const nlohmann::json& data);
  void GiveBackSpin(const std::string& kind);
  void ShowResult();
  void PlaceSlots();
  void SetInteractable(const pf::Ref<pf::Button>& button, bool on);
  pf::Routine AnimateCharacter();
  pf::Routine ContinuousRotation();
  pf::Routine checkNextPossibleTime(std::string possibleTime);
  pf::Tween arrowShake_;
  pf::RoutineHandle spin_, countdown_;
  int filled_ = 0;
};
