#pragma once
// The phone platform's game services: the sign-in at the start of the title scene, which then
// logs in with the kind remembered from an earlier run or offers the login buttons, and the
// achievements (one per story event, four tiers for each of four play counters). Created with
// the title scene and kept across scene loads, so the home and the adventure reach it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/records/PlayerRecords.h"
#include "platform/Task.h"
#include "platform/services/GameServices.h"

class GoogleServiceManager : public Singleton<GoogleServiceManager> {
 public:
  // Story-event id to the platform's achievement id.
  std::map<int, std::string> achievementDataDictionary;
  // Set by the title scene before the component wakes.
  pf::GameServices* gameServices = nullptr;

  // One tiered group: its counter in DataManager::PlayerPlay and its thresholds, lowest first.
  struct TierGroup {
    std::string_view name;
    int PlayerRecordTypes::PlayerPlayClass::*counter;
    int thresholds[4];
  };
  static const std::vector<TierGroup>& TierGroups();
  // The 24 story events with an achievement.
  static const std::vector<int>& AchievementEvents();

  // The platform set-up: no duplicate check, the manager has its own creation step.
  void Awake() override;
  void Start() override;

  // Authenticates, then logs in with the stored kind or offers the login buttons.
  pf::Task<> SignIn();
  void GoogleAchievementClear(int eventID);
  // Unlocks every reached tier of the named groups, highest first; unknown names are ignored.
  static void AccumulateAchievementClear(const std::vector<std::string>& achievementNames);
  static void UnlockAchievement(std::string_view achievementID);
  // The platform's achievements screen.
  static void ShowAchievementsUI();
  bool Authenticated() const;
  std::optional<pf::GameServicesUser> GetUserData() const;

  // The achievement ids of the build's settings: events by id, tiers by group name.
  struct AchievementIds {
    std::map<int, std::string> events;
    std::map<std::string, std::vector<std::string>, std::less<>> tiers;
  };
  // Parsed from settings text; entries that are missing or malformed are left out (and logged).
  static AchievementIds ParseAchievementIds(std::string_view settingsText);
  static const AchievementIds& BuiltInAchievementIds();
};
