#pragma once
// The opening of a bought relic chest: the chest pops up and deals a closed card; each touch
// turns it and shows the next item won (DataManager::getGachaClasses, stored by the server
// client before the opening starts); a last touch makes the card vanish. A chest the tutorial
// bought hands back to the tutorial at its end. Every wait is in real time.
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Skeleton.h"
#include "platform/Ui.h"
#include "server/ScreenListeners.h"

class Chest : public Singleton<Chest>, public ChestListener {
 public:
  // The chest and card animations, K + "_1pop_up" to K + "_8chsest_idle" for the kinds "1" to "5".
  static constexpr std::string_view kSkeletonPath = "Gacha/gacha_SkeletonData";
  static constexpr double kTurnSeconds = 0.275;
  static constexpr double kNextTouchSeconds = 0.5;
  static constexpr double kVanishSeconds = 0.65;

  static Chest& Build(pf::GameObject& parent);
  // The skeleton of the chests, registered with the shop's resources.
  static void RegisterSkeleton(pf::Engine& engine);

  pf::Ref<pf::SkeletonAnimation> play;
  pf::Ref<pf::Image> Icon;
  pf::Ref<pf::Button> btn;
  pf::Ref<pf::GameObject> BG;
  // The next result to show; 0 between openings.
  int num = 0;
  // Empty, or the tutorial's purchase type ("TUTORIAL_SPECIAL_ITEM", "TUTORIAL_SPECIAL_FURNITURE").
  std::string isTutorialTitle;

  void Awake() override;
  void Start() override;
  // An opening cut off by hiding the shop (its waits stop with it) ends when the shop shows again.
  void OnEnable() override;
  bool Opening() const { return !opening_.empty(); }
  void OpenBox(const std::string& gachaValue) override;
  void SetTutorialTitle(const std::string& purchaseType) override { isTutorialTitle = purchaseType; }
  void TouchIcon(const std::string& kind);
  void OpenGachaBox(const std::string& kind);
  void EndEvent(const std::string& kind);

 private:
  void Listen(void (Chest::*step)(const std::string&), const std::string& kind);
  pf::Routine After(double seconds, void (Chest::*step)(const std::string&), std::string kind);
  pf::Routine EnableAfter(double seconds, std::string kind);
  pf::Routine Vanish(std::string kind);
  void Finish(const std::string& kind);
  pf::SkeletonAnimation::Entry Play(const std::string& kind, std::string_view name, bool loop, bool queued,
                                    float timeScale = 1);
  std::string opening_;  // the kind being opened; empty between openings
};
