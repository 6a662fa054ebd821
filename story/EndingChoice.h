#pragma once
// The ending choices as plain functions of the tables, the sister's state and the one random
// source, so the fortune-teller, the ending scene and the tests share them. None of them changes
// the tables, except that the marriage choice writes each row's score into it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "platform/Services.h"

namespace ending_choice {

using EndingClass = EndingRecordTypes::EndingClass;
using MarriageEndingClass = EndingRecordTypes::MarriageEndingClass;
using SkeletonAndTextIdClass = EndingRecordTypes::SkeletonAndTextIdClass;
using PlayerStatClass = StatRecordTypes::PlayerStatClass;

inline constexpr const char* kRunawayEnding = "41";
inline constexpr const char* kIllnessEnding = "42";
inline constexpr const char* kFallbackEnding = "43";

struct WorkEndingResult {
  // A copy of the chosen row; empty when nothing qualifies and the table has no "43".
  std::shared_ptr<EndingClass> workEnding;
  // Set only when owned items decided: every row whose items are all owned.
  std::optional<std::vector<std::shared_ptr<EndingClass>>> possibleAll;
};

// The work ending the sister's state earns now, `stat` standing in for her statistics.
WorkEndingResult ChooseWorkEnding(const DataManager& dm, const PlayerStatClass& stat, pf::Random& random);

struct MarriageResult {
  std::shared_ptr<MarriageEndingClass> marriage;  // the table's row itself; empty for none
  bool waits = false;                             // the choice ran to its end (its 0.1 s pause)
};

// The suitor the sister marries after `work`; writes every scored row's totalMarriageScore.
MarriageResult ChooseMarriageEnding(const DataManager& dm, const EndingClass& work, pf::Random& random);

struct ScheduleResult {
  std::shared_ptr<TableRecordTypes::balanceScheduleData> schedule;  // the drawn schedule's row
  std::shared_ptr<SkeletonAndTextIdClass> textRow;                  // its lines; empty for none
  int draws = 0;                                                    // schedules drawn
};

// The schedule the sister did most often (ties drawn at random) that has lines for the total
// result. A drawn schedule without lines is logged and another tied one drawn, until every tied
// schedule has been tried.
ScheduleResult ChooseTotalResultSchedule(const DataManager& dm, pf::Random& random);

// The reward popup's message for the new life's reply data; `endingName` is the ending's
// display name.
std::string RewardMessage(const nlohmann::json& data, const std::string& endingName);

// The marriage ending's last part as it plays: L[0], three lines drawn from those of L not of
// the system, the sister or the narration (all of them when fewer), L[10] and L[11]. A row under
// twelve lines gives what it has and is logged.
EndingRecordTypes::Lines RebuildMarriageLast(const EndingRecordTypes::Lines& last, pf::Random& random);

// Four animation names for the growing sister, in the order drawn: different names without
// "start" or "last" while enough remain, repeating only when fewer remain; none when the
// skeleton has none.
std::vector<std::string> DrawGrowthAnimations(const std::vector<std::string>& all, pf::Random& random);

// This life's number: 1 plus every ending reached before.
int LifeNumber(const DataManager& dm);

}  // namespace ending_choice
