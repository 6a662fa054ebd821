#pragma once
// Rows of the four ending tables and the working records of the ending choices. These are nested
// types of EndingManager (EndingManager::EndingClass ...); they live in this holder so that the
// table parsers can build them without the ending scene.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Reflect.h"

#define TAVIX_ENDING_STAT_FIELDS(X)                                                                                   \
  X(Health)                                                                                                           \
  X(Strength)                                                                                                         \
  X(Int)                                                                                                              \
  X(Elegance) X(Allure) X(Morality) X(Faith) X(Artistic) X(Sensibility) X(Sociability) X(Talk) X(Technology)          \
      X(Ambition) X(Stress) X(Karma) X(Cooking) X(HouseKeeping) X(Character) X(Power) X(Armor) X(Luck) X(MagicAttack) \
          X(MagicDefense) X(Warrior_E) X(Magical_E) X(Social_E) X(Artistic_E) X(Household_E) X(Educational_E)         \
              X(Malady) X(TestType_1)

struct EndingRecordTypes {
  // One line of an ending scene.
  struct EndingConversationClass {
    using Self = EndingConversationClass;
    std::string typeId;
    std::string conversationTextId;
    TAVIX_FIELDS(TAVIX_FIELD(typeId), TAVIX_FIELD(conversationTextId))
  };

  // A requirement: at least UPPER_VALUE, at most LOWER_VALUE; no value, no bound.
  struct EndingScheduleStatData {
    using Self = EndingScheduleStatData;
    std::optional<int> UPPER_VALUE;
    std::optional<int> LOWER_VALUE;
    TAVIX_FIELDS(TAVIX_FIELD(UPPER_VALUE), TAVIX_FIELD(LOWER_VALUE))
  };

  // One bound pair per statistic, matched by name. A statistic the row leaves out has a pair
  // without bounds, so it requires nothing.
  struct EndingStatClass {
    using Self = EndingStatClass;
#define TAVIX_X(name) EndingScheduleStatData name;
    TAVIX_ENDING_STAT_FIELDS(TAVIX_X)
#undef TAVIX_X
#define TAVIX_X(name) TAVIX_FIELD(name),
    static constexpr auto Fields() { return std::tuple{TAVIX_ENDING_STAT_FIELDS(TAVIX_X)}; }
#undef TAVIX_X

    // The pair of that exact statistic name, or nullptr.
    const EndingScheduleStatData* Find(std::string_view statName) const {
      auto member = reflect::MemberByName<EndingStatClass, EndingScheduleStatData>(statName);
      return member ? &(this->*member) : nullptr;
    }
  };

  // Bounds on how often a schedule was done.
  struct RequireEndingClass {
    using Self = RequireEndingClass;
    std::string SCHEDULE_NAME;
    EndingScheduleStatData REQUIRE_SCHEDULE_COUNT;
    TAVIX_FIELDS(TAVIX_FIELD(SCHEDULE_NAME), TAVIX_FIELD(REQUIRE_SCHEDULE_COUNT))
  };

  // An item that must be owned.
  struct ItemClass {
    using Self = ItemClass;
    int itemId = 0;
    int itemCount = 0;
    TAVIX_FIELDS(TAVIX_FIELD(itemId), TAVIX_FIELD(itemCount))
  };

  using Lines = std::vector<EndingConversationClass>;

  // A work ending ("WORK_ENDING_DATA"). Lists and the stat block are held shared, because the
  // choices work on copies that share them with the row.
  struct EndingClass {
    using Self = EndingClass;
    std::string shortCode;
    std::string endingName;
    std::string endingKoreanName;
    std::string sisterImage;
    std::string endingNum;
    std::string sceneChangeConversationIndex;
    std::string localizingEndingName;
    std::string endingType;
    std::string endingSound;
    bool possiableMarriageCheck = false;
    int requireGold = 0;
    int totalResultId = 0;
    std::shared_ptr<std::vector<int>> requireClearEventId = std::make_shared<std::vector<int>>();
    std::shared_ptr<EndingStatClass> requireStatClass = std::make_shared<EndingStatClass>();
    std::shared_ptr<std::vector<RequireEndingClass>> RequireEndingClasses =
        std::make_shared<std::vector<RequireEndingClass>>();
    std::shared_ptr<std::vector<ItemClass>> RequireEndingItemListClasses = std::make_shared<std::vector<ItemClass>>();
    std::string endingStartConversationBg;
    std::shared_ptr<Lines> EndingStartConversationClasses = std::make_shared<Lines>();
    std::string endingMiddleConversationBg;
    std::shared_ptr<Lines> EndingMiddleConversationClasses = std::make_shared<Lines>();
    std::string endingLastConversationBg;
    std::shared_ptr<Lines> EndingLastConversationClasses = std::make_shared<Lines>();
    // Working fields of the work-ending choice; not columns.
    int Require_ConditionCount = 0;
    int Player_ConditionCount = 0;
    float ConditionPercent = 0;
    TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(endingName), TAVIX_FIELD(endingKoreanName),
                 TAVIX_FIELD(sisterImage), TAVIX_FIELD(endingNum), TAVIX_FIELD(sceneChangeConversationIndex),
                 TAVIX_FIELD(localizingEndingName), TAVIX_FIELD(endingType), TAVIX_FIELD(endingSound),
                 TAVIX_FIELD(possiableMarriageCheck), TAVIX_FIELD(requireGold), TAVIX_FIELD(totalResultId),
                 TAVIX_FIELD(requireClearEventId), TAVIX_FIELD(requireStatClass), TAVIX_FIELD(RequireEndingClasses),
                 TAVIX_FIELD(RequireEndingItemListClasses), TAVIX_FIELD(endingStartConversationBg),
                 TAVIX_FIELD(EndingStartConversationClasses), TAVIX_FIELD(endingMiddleConversationBg),
                 TAVIX_FIELD(EndingMiddleConversationClasses), TAVIX_FIELD(endingLastConversationBg),
                 TAVIX_FIELD(EndingLastConversationClasses))

    // Values copied; lists and the stat block shared with this row.
    std::shared_ptr<EndingClass> Clone() const { return std::make_shared<EndingClass>(*this); }
  };

  // A marriage ending ("MARRIAGE_ENDING_DATA").
  struct MarriageEndingClass {
    using Self = MarriageEndingClass;
    std::string shortCode;
    int Id = 0;
    std::string npcEnglishName;
    std::string sisterImage;
    std::string npcName;
    std::string npcImage;
    std::string eventScheduleName;
    std::shared_ptr<std::vector<int>> eventNum = std::make_shared<std::vector<int>>();
    int totalMarriageScore = 0;  // written by the marriage choice; not a column
    std::string startBg;
    std::string middleBg;
    std::string lastBg;
    std::shared_ptr<Lines> EndingStartConversationClasses = std::make_shared<Lines>();
    std::shared_ptr<Lines> EndingMiddleConversationClasses = std::make_shared<Lines>();
    std::shared_ptr<Lines> EndingLastConversationClasses = std::make_shared<Lines>();
    std::string localizingEndingName;
    TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(Id), TAVIX_FIELD(npcEnglishName), TAVIX_FIELD(sisterImage),
                 TAVIX_FIELD(npcName), TAVIX_FIELD(npcImage), TAVIX_FIELD(eventScheduleName), TAVIX_FIELD(eventNum),
                 TAVIX_FIELD(startBg), TAVIX_FIELD(middleBg), TAVIX_FIELD(lastBg),
                 TAVIX_FIELD(EndingStartConversationClasses), TAVIX_FIELD(EndingMiddleConversationClasses),
                 TAVIX_FIELD(EndingLastConversationClasses), TAVIX_FIELD(localizingEndingName))

    std::shared_ptr<MarriageEndingClass> Clone() const { return std::make_shared<MarriageEndingClass>(*this); }
  };

  // The ending that closes a life ("TOTAL_RESULT_ENDING").
  struct TotalResultEndingClass {
    using Self = TotalResultEndingClass;
    std::string shortCode;
    int Id = 0;
    std::shared_ptr<Lines> TotalResultStartConversationClasses = std::make_shared<Lines>();
    std::string startBg;
    std::shared_ptr<Lines> TotalResultMiddleConversationClasses = std::make_shared<Lines>();
    std::string middleBg;
    int SkeletonId = 0;
    std::shared_ptr<Lines> TotalResultLastConversationClasses = std::make_shared<Lines>();
    std::string lastBg;
    std::shared_ptr<Lines> TotalResultSisterConversationClasses = std::make_shared<Lines>();
    std::string mainBg;
    std::shared_ptr<Lines> TotalResultPlayerConversationClasses = std::make_shared<Lines>();
    std::string finishBg;
    TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(Id), TAVIX_FIELD(TotalResultStartConversationClasses),
                 TAVIX_FIELD(startBg), TAVIX_FIELD(TotalResultMiddleConversationClasses), TAVIX_FIELD(middleBg),
                 TAVIX_FIELD(SkeletonId), TAVIX_FIELD(TotalResultLastConversationClasses), TAVIX_FIELD(lastBg),
                 TAVIX_FIELD(TotalResultSisterConversationClasses), TAVIX_FIELD(mainBg),
                 TAVIX_FIELD(TotalResultPlayerConversationClasses), TAVIX_FIELD(finishBg))

    std::shared_ptr<TotalResultEndingClass> Clone() const { return std::make_shared<TotalResultEndingClass>(*this); }
  };

  // Ties a schedule to an animation and two lines of the total-result scene (the table
  // "SPINE_TEXT_ID" of the archive).
  struct SkeletonAndTextIdClass {
    using Self = SkeletonAndTextIdClass;
    std::string shortCode;
    int SkeletonId = 0;
    std::string scheduleName;
    std::string AnimationName;
    std::string TextID1;
    std::string TextID2;
    std::string scheduleData;
    TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(SkeletonId), TAVIX_FIELD(scheduleName), TAVIX_FIELD(AnimationName),
                 TAVIX_FIELD(TextID1), TAVIX_FIELD(TextID2), TAVIX_FIELD(scheduleData))
  };

  // ---- working records of the choices --------------------------------------------------------

  struct EndingCalcList {
    std::string endingName;
    int statCalcNum = 0;
  };

  struct playerScheduleStartCount {
    std::string scheduleName;
    int schedulePlayerCount = 0;
  };

  enum class LastConversationType { Default = 0, System = 1, Brother = 2, Sister = 3, NPC = 4 };

  // The endings chosen for this scene.
  struct ShowLastEndingClass {
    std::vector<std::shared_ptr<EndingClass>> PossibleAllWorkEnding;
    std::shared_ptr<EndingClass> WorkEnding;
    std::shared_ptr<EndingClass> SpecialEnding;
    std::shared_ptr<MarriageEndingClass> MarriageEnding;
    std::shared_ptr<EndingRecordTypes::TotalResultEndingClass> TotalResultEndingClass;
  };
};
