#pragma once
// Records shared by the item catalogue, the inventory, the shops, the relics, the adventure and
// the story events. Plain data; start values are zeros, false and empty texts, and every list
// and nested block exists from creation so a row that lacks it still has one.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Reflect.h"

// One bound of an item's statistic: equipping and eating add MAX_VALUE.
struct StatData {
  using Self = StatData;
  int MAX_VALUE = 0;
  int MIN_VALUE = 0;
  TAVIX_FIELDS(TAVIX_FIELD(MAX_VALUE), TAVIX_FIELD(MIN_VALUE))
};

#define TAVIX_ITEM_STAT_FIELDS(X)                                                                                     \
  X(Health)                                                                                                           \
  X(Strength)                                                                                                         \
  X(Int) X(Elegance) X(Allure) X(Morality) X(Faith) X(Artistic) X(Sensibility) X(Sociability) X(Talk) X(Technology)   \
      X(Ambition) X(Stress) X(Karma) X(Cooking) X(HouseKeeping) X(Character) X(Power) X(Armor) X(Luck) X(MagicAttack) \
          X(MagicDefense) X(Warrior_E) X(Magical_E) X(Social_E) X(Artistic_E) X(Household_E) X(Educational_E)         \
              X(TestType_1) X(Malady) X(Health_B) X(Mana_B) X(Physical_Damage_B) X(Magical_Damage_B)

// An item's stat block: 35 bounds, the sister's 31 statistics (in their own order) and four
// adventure effects that no statistic bears.
struct ItemStatClass {
  using Self = ItemStatClass;
#define TAVIX_X(name) StatData name;
  TAVIX_ITEM_STAT_FIELDS(TAVIX_X)
#undef TAVIX_X
#define TAVIX_X(name) TAVIX_FIELD(name),
  static constexpr auto Fields() { return std::tuple{TAVIX_ITEM_STAT_FIELDS(TAVIX_X)}; }
#undef TAVIX_X
};

// The basic part of an item.
struct ServerBasicItem {
  using Self = ServerBasicItem;
  int Id = 0;
  std::string shortCode;
  std::string Resource;
  std::shared_ptr<ItemStatClass> StatClass = std::make_shared<ItemStatClass>();
  TAVIX_FIELDS(TAVIX_FIELD(Id), TAVIX_FIELD(shortCode), TAVIX_FIELD(Resource), TAVIX_FIELD(StatClass))

  // Same id, code and picture; the stat block is shared, not copied.
  std::shared_ptr<ServerBasicItem> Clone() const;
};

// The special part of a relic or a piece of furniture.
struct ServerSpecialItem {
  using Self = ServerSpecialItem;
  std::string shortCode;
  int Id = 0;
  int nowUpgradeLevel = 0;
  std::string Resource;
  std::string ScheduleEnglishName;
  int ScheduleAbilityCount = 0;
  std::vector<std::string> scheduleName;
  int Gold = 0;
  int scheduleTriggerPercent = 0;
  int Month = 0;
  std::string SystemContext;
  std::string BeforeContext;
  std::string MiddleContext;
  std::string AfterContext;
  std::string Type;
  int Probability = 0;
  int Ability = 0;
  int Group = 0;
  int SetEffect = 0;
  std::shared_ptr<ItemStatClass> StatClass = std::make_shared<ItemStatClass>();
  TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(Id), TAVIX_FIELD(nowUpgradeLevel), TAVIX_FIELD(Resource),
               TAVIX_FIELD(ScheduleEnglishName), TAVIX_FIELD(ScheduleAbilityCount), TAVIX_FIELD(scheduleName),
               TAVIX_FIELD(Gold), TAVIX_FIELD(scheduleTriggerPercent), TAVIX_FIELD(Month), TAVIX_FIELD(SystemContext),
               TAVIX_FIELD(BeforeContext), TAVIX_FIELD(MiddleContext), TAVIX_FIELD(AfterContext), TAVIX_FIELD(Type),
               TAVIX_FIELD(Probability), TAVIX_FIELD(Ability), TAVIX_FIELD(Group), TAVIX_FIELD(SetEffect),
               TAVIX_FIELD(StatClass))

  // Same id, code, picture, set and set effect and the same (shared) stat block; every other
  // field keeps its start value.
  std::shared_ptr<ServerSpecialItem> Clone() const;
};

// One reinforcement level of a special item.
struct ServerSpecialItemUpgrade {
  using Self = ServerSpecialItemUpgrade;
  std::string shortCode;
  int Id = 0;
  int itemLevel = 0;
  int itemUpgradeQuantity = 0;
  std::optional<int> buyPoint;
  std::optional<int> buyCash;
  std::string Resource;
  std::string ScheduleEnglishName;
  int ScheduleAbilityCount = 0;
  std::shared_ptr<std::vector<std::string>> scheduleName = std::make_shared<std::vector<std::string>>();
  int Gold = 0;
  int scheduleTriggerPercent = 0;
  int Month = 0;
  std::string SystemContext;
  std::string BeforeContext;
  std::string MiddleContext;
  std::string AfterContext;
  int Probability = 0;
  std::string Type;
  std::optional<int> AbilityCountNum;
  std::optional<int> AbilityPercentNum;
  std::shared_ptr<ItemStatClass> StatClass = std::make_shared<ItemStatClass>();
  std::string summaryId;
  TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(Id), TAVIX_FIELD(itemLevel), TAVIX_FIELD(itemUpgradeQuantity),
               TAVIX_FIELD(buyPoint), TAVIX_FIELD(buyCash), TAVIX_FIELD(Resource), TAVIX_FIELD(ScheduleEnglishName),
               TAVIX_FIELD(ScheduleAbilityCount), TAVIX_FIELD(scheduleName), TAVIX_FIELD(Gold),
               TAVIX_FIELD(scheduleTriggerPercent), TAVIX_FIELD(Month), TAVIX_FIELD(SystemContext),
               TAVIX_FIELD(BeforeContext), TAVIX_FIELD(MiddleContext), TAVIX_FIELD(AfterContext),
               TAVIX_FIELD(Probability), TAVIX_FIELD(Type), TAVIX_FIELD(AbilityCountNum),
               TAVIX_FIELD(AbilityPercentNum), TAVIX_FIELD(StatClass), TAVIX_FIELD(summaryId))

  // Every field copied; the schedule list and the stat block are shared.
  std::shared_ptr<ServerSpecialItemUpgrade> Clone() const;
};

// One item of the catalogue, or one owned item of the inventory (a separate record per item).
struct ServerBaseItemClass {
  using Self = ServerBaseItemClass;
  std::string shortCode;
  int Id = 0;
  std::string ItemType;
  std::string name;
  std::string context;
  std::string IconID;
  std::chrono::system_clock::time_point limitDate{};  // universal time; not a table column
  int Gold = 0;
  int Point = 0;
  int Cash = 0;
  int ReturnGold = 0;
  int ReturnPoint = 0;
  int ReturnCash = 0;
  bool Reincarnation = false;
  bool CollectionHiding = false;
  bool CollectionHideNewMark = false;
  bool Dealings = false;
  int AgeLimit = 0;
  int itemCount = 0;
  bool _isEquip = false;
  std::shared_ptr<ServerBasicItem> serverBasicItem;      // none until a load sets it
  std::shared_ptr<ServerSpecialItem> serverSpecialItem;  // none for items that are no relic or furniture
  TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(Id), TAVIX_FIELD(ItemType), TAVIX_FIELD(name), TAVIX_FIELD(context),
               TAVIX_FIELD(IconID), TAVIX_FIELD(Gold), TAVIX_FIELD(Point), TAVIX_FIELD(Cash), TAVIX_FIELD(ReturnGold),
               TAVIX_FIELD(ReturnPoint), TAVIX_FIELD(ReturnCash), TAVIX_FIELD(Reincarnation),
               TAVIX_FIELD(CollectionHiding), TAVIX_FIELD(CollectionHideNewMark), TAVIX_FIELD(Dealings),
               TAVIX_FIELD(AgeLimit), TAVIX_FIELD(itemCount), TAVIX_FIELD(_isEquip), TAVIX_FIELD(serverBasicItem),
               TAVIX_FIELD(serverSpecialItem))
};

// One buff item.
struct BuffItemClass {
  using Self = BuffItemClass;
  std::string shortCode;
  int ItemId = 0;
  std::string NameID;
  std::string SummaryID;
  std::string IconId;
  int Type = 0;
  int Time = 0;
  int Ability = 0;
  TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(ItemId), TAVIX_FIELD(NameID), TAVIX_FIELD(SummaryID),
               TAVIX_FIELD(IconId), TAVIX_FIELD(Type), TAVIX_FIELD(Time), TAVIX_FIELD(Ability))
};

// One item obtained from a chest.
struct GetGACHAClass {
  using Self = GetGACHAClass;
  int Id = 0;
  std::string name;
  std::string IconID;
  TAVIX_FIELDS(TAVIX_FIELD(Id), TAVIX_FIELD(name), TAVIX_FIELD(IconID))
};

// A statistic's condition or reward in an event: 0 or no value means unset.
struct EventStatClass {
  using Self = EventStatClass;
  std::optional<int> PERCENT_VALUE = 0;
  std::optional<int> UPPER_VALUE = 0;
  std::optional<int> LOWER_VALUE = 0;
  TAVIX_FIELDS(TAVIX_FIELD(PERCENT_VALUE), TAVIX_FIELD(UPPER_VALUE), TAVIX_FIELD(LOWER_VALUE))
};

// The event stat block: one bound record per name of the item stat block, all created.
struct PlayerStatClass {
  using Self = PlayerStatClass;
#define TAVIX_X(name) EventStatClass name;
  TAVIX_ITEM_STAT_FIELDS(TAVIX_X)
#undef TAVIX_X
#define TAVIX_X(name) TAVIX_FIELD(name),
  static constexpr auto Fields() { return std::tuple{TAVIX_ITEM_STAT_FIELDS(TAVIX_X)}; }
#undef TAVIX_X
};

struct itemClass {
  using Self = itemClass;
  std::optional<int> itemId;
  std::optional<int> itemCount;
  TAVIX_FIELDS(TAVIX_FIELD(itemId), TAVIX_FIELD(itemCount))
};

// One line of an event: "시스템" narration, "동생" the sister, anything else the event's NPC.
struct eventConversation {
  using Self = eventConversation;
  std::string contextType;
  std::string context;
  TAVIX_FIELDS(TAVIX_FIELD(contextType), TAVIX_FIELD(context))
};

// An action a feature attaches to one line (0 = first line) of an event.
struct customEventClass {
  std::optional<int> eventId;
  std::function<void()> eventAction;
};

// One story or adventure event row.
struct EventClass {
  using Self = EventClass;
  std::string shortCode;
  int Id = 0;
  std::optional<int> eventCorrelation;
  std::string npcName;
  std::string npcImage;
  std::string MainBGImage;
  int spawnZone = 0;
  std::string showSceneName;
  std::string scheduleName;
  std::optional<int> scheduleCount;
  std::optional<int> spawnCampNightType;
  int eventPossibleCount = 0;
  std::optional<int> choiceTextIndex;
  std::optional<int> giveItemTextIndex;
  std::optional<int> takeItemTextIndex;
  PlayerStatClass eventPossibleStat;
  std::vector<itemClass> takeItem;
  int PossessionGold = 0;
  int Gold = 0;
  std::vector<itemClass> existCheckItem;
  std::vector<itemClass> giveItem;
  PlayerStatClass eventGiveStat;
  std::optional<int> MonsterkillCount;
  std::optional<int> conversationYESEventIndex;
  std::optional<int> BattleDefeatedEventIndex;
  std::optional<int> conversationNoEventIndex;
  int EventPriority = 0;
  int EventLowerLimitYear = 0;
  int EventLowerLimitMonth = 0;
  std::vector<eventConversation> EventConversations;
  // Attached by the features at run time; never read from a table.
  std::function<void()> beforeEventAction;
  std::function<void()> afterEventAction;
  // False for a run started outside the month end (the festivals): its end gives nothing back to it.
  bool handBackToMonthEnd = true;
  std::vector<customEventClass> addCustomEventAction;
  std::vector<customEventClass> middleEventAction;
  TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(Id), TAVIX_FIELD(eventCorrelation), TAVIX_FIELD(npcName),
               TAVIX_FIELD(npcImage), TAVIX_FIELD(MainBGImage), TAVIX_FIELD(spawnZone), TAVIX_FIELD(showSceneName),
               TAVIX_FIELD(scheduleName), TAVIX_FIELD(scheduleCount), TAVIX_FIELD(spawnCampNightType),
               TAVIX_FIELD(eventPossibleCount), TAVIX_FIELD(choiceTextIndex), TAVIX_FIELD(giveItemTextIndex),
               TAVIX_FIELD(takeItemTextIndex), TAVIX_FIELD(eventPossibleStat), TAVIX_FIELD(takeItem),
               TAVIX_FIELD(PossessionGold), TAVIX_FIELD(Gold), TAVIX_FIELD(existCheckItem), TAVIX_FIELD(giveItem),
               TAVIX_FIELD(eventGiveStat), TAVIX_FIELD(MonsterkillCount), TAVIX_FIELD(conversationYESEventIndex),
               TAVIX_FIELD(BattleDefeatedEventIndex), TAVIX_FIELD(conversationNoEventIndex), TAVIX_FIELD(EventPriority),
               TAVIX_FIELD(EventLowerLimitYear), TAVIX_FIELD(EventLowerLimitMonth), TAVIX_FIELD(EventConversations))
};
