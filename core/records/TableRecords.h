#pragma once
// Rows of the game-data tables and the small records of the server's configuration. These are
// nested types of DataManager (DataManager::RelicClass ...); they live in this holder so that the
// table parsers and the features can use them without the whole game state. Start values are
// zeros, false and empty texts; every list and nested record exists from creation.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Reflect.h"
#include "core/records/SharedRecords.h"

// Records by id, enumerated in table order (the item catalogue, the special items).
template <class T>
struct IdTable {
  std::vector<std::shared_ptr<T>> ordered;
  std::unordered_map<int, std::shared_ptr<T>> byId;

  // False, and nothing added, when the id is taken.
  bool Add(int id, std::shared_ptr<T> record) {
    if (!byId.emplace(id, record).second) return false;
    ordered.push_back(std::move(record));
    return true;
  }
  std::shared_ptr<T> Find(int id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
  }
  bool Contains(int id) const { return byId.count(id) != 0; }
  std::size_t size() const { return ordered.size(); }
  bool empty() const { return ordered.empty(); }
  void clear() {
    ordered.clear();
    byId.clear();
  }
};

struct TableRecordTypes {
  // ---- texts ---------------------------------------------------------------------------------

  // Text id to text in the current language; an id may hold no text.
  using LocalizingDictionaryType = std::unordered_map<std::string, std::optional<std::string>>;

  struct LocalizingLanguage {
    using Self = LocalizingLanguage;
    std::optional<std::string> kr;
    std::optional<std::string> us;
    std::optional<std::string> jp;
    std::optional<std::string> ch;
    TAVIX_FIELDS(TAVIX_FIELD(kr), TAVIX_FIELD(us), TAVIX_FIELD(jp), TAVIX_FIELD(ch))
  };

  // One "LOCALIZING_DATA" row.
  struct LocalizingTextClass {
    using Self = LocalizingTextClass;
    std::string shortCode;
    std::optional<std::string> Id;  // a row without one cannot enter the dictionary
    LocalizingLanguage LocalizingLanguages;
    TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(Id), TAVIX_FIELD(LocalizingLanguages))
  };

  // ---- monsters ------------------------------------------------------------------------------

  struct MonsterRewardItemClass {
    using Self = MonsterRewardItemClass;
    int itemId = 0;
    int Count = 0;
    int Probability = 0;
    TAVIX_FIELDS(TAVIX_FIELD(itemId), TAVIX_FIELD(Count), TAVIX_FIELD(Probability))
  };

  // One monster of the adventure ("CREATRE_DATA").
  struct MonsterRewardClass {
    using Self = MonsterRewardClass;
    std::string shortCode;
    int Id = 0;
    std::string NameID;  // the name itself once the table is loaded
    std::string MonsterType;
    std::string NpcImage;
    int HP = 0;
    int MP = 0;
    int Atk = 0;
    int MagicAtk = 0;
    int Armor = 0;
    int MagicArmor = 0;
    int Spirit = 0;
    int DropGold = 0;
    // Shared by the battle's working copies.
    std::shared_ptr<std::vector<MonsterRewardItemClass>> RewardItems =
        std::make_shared<std::vector<MonsterRewardItemClass>>();
    TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(Id), TAVIX_FIELD(NameID), TAVIX_FIELD(MonsterType),
                 TAVIX_FIELD(NpcImage), TAVIX_FIELD(HP), TAVIX_FIELD(MP), TAVIX_FIELD(Atk), TAVIX_FIELD(MagicAtk),
                 TAVIX_FIELD(Armor), TAVIX_FIELD(MagicArmor), TAVIX_FIELD(Spirit), TAVIX_FIELD(DropGold),
                 TAVIX_FIELD(RewardItems))

    // Everything but shortCode; the drop list is shared.
    std::shared_ptr<MonsterRewardClass> Clone() const;
  };

  // One monster in one zone, flattened from a "CREATURE_INDUN" row.
  struct CreatureClass {
    using Self = CreatureClass;
    int CreatureID = 0;
    std::string zoneName;
    bool _isShowing = false;
    int Probability = 0;
    int StartProbability = 0;  // the monster's slot in the zone's roll of 1 to 100; 0 when none
    int EndProbability = 0;
    TAVIX_FIELDS(TAVIX_FIELD(CreatureID), TAVIX_FIELD(zoneName), TAVIX_FIELD(_isShowing), TAVIX_FIELD(Probability),
                 TAVIX_FIELD(StartProbability), TAVIX_FIELD(EndProbability))
  };

  // ---- collection book ----------------------------------------------------------------------

  struct EndingIll {
    using Self = EndingIll;
    std::string shortCode;
    std::string ID;
    std::string EndingName;  // the name itself once the table is loaded
    std::string Num;
    std::string BG;
    std::string B_Img;
    std::string C_Img;
    TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(ID), TAVIX_FIELD(EndingName), TAVIX_FIELD(Num), TAVIX_FIELD(BG),
                 TAVIX_FIELD(B_Img), TAVIX_FIELD(C_Img))
  };

  // Built by the travel parser: the row's "EndingName" becomes Name.
  struct TravelIll {
    using Self = TravelIll;
    std::string Name;
    std::string Num;
    std::string BG;
    std::string B_Img;
    std::string C_Img;
    TAVIX_FIELDS(TAVIX_FIELD(Name), TAVIX_FIELD(Num), TAVIX_FIELD(BG), TAVIX_FIELD(B_Img), TAVIX_FIELD(C_Img))
  };

  // ---- offers and shops ----------------------------------------------------------------------

  struct VornalItem {
    using Self = VornalItem;
    int ItemId = 0;
    int Count = 0;
    int Point = 0;
    int Cash = 0;
    TAVIX_FIELDS(TAVIX_FIELD(ItemId), TAVIX_FIELD(Count), TAVIX_FIELD(Point), TAVIX_FIELD(Cash))
  };

  // One day's offer of the rebirth shop.
  struct VornalData {
    using Self = VornalData;
    int Today = 0;
    std::vector<VornalItem> ItemClasses;
    TAVIX_FIELDS(TAVIX_FIELD(Today), TAVIX_FIELD(ItemClasses))
  };

  // Declared tables whose rows the load drops.
  struct FurnitureData {
    using Self = FurnitureData;
    static constexpr auto Fields() { return std::tuple<>{}; }
  };
  struct TodayItemData {
    using Self = TodayItemData;
    static constexpr auto Fields() { return std::tuple<>{}; }
  };

  struct NPCClass {
    using Self = NPCClass;
    std::string shortCode;
    std::string Id;
    std::string Name;   // text id
    std::string Image;  // "NULL" for none
    TAVIX_FIELDS(TAVIX_FIELD(shortCode), TAVIX_FIELD(Id), TAVIX_FIELD(Name), TAVIX_FIELD(Image))
  };

  struct Product {
    using Self = Product;
    int Id = 0;
    int ItemCount = 0;
    int Gold = 0;
    TAVIX_FIELDS(TAVIX_FIELD(Id), TAVIX_FIELD(ItemCount), TAVIX_FIELD(Gold))
  };

  // One visit of the peddler.
  struct PeddlingData {
    using Self = PeddlingData;
    int Year = 0;
    int Month = 0;
    std::vector<Product> Goodses;
    TAVIX_FIELDS(TAVIX_FIELD(Year), TAVIX_FIELD(Month), TAVIX_FIELD(Goodses))
  };

  struct RelicItemClass {
    using Self = RelicItemClass;
    int ItemId = 0;
    int Probability_Max = 0;
    int Probability_Min = 0;
    int Count = 0;
    TAVIX_FIELDS(TAVIX_FIELD(ItemId), TAVIX_FIELD(Probability_Max), TAVIX_FIELD(Probability_Min), TAVIX_FIELD(Count))
  };

  // One relic chest of the cash shop.
  struct RelicClass {
    using Self = RelicClass;
    int PackageID = 0;
    std::string BuyType;
    std::string LocalizingId;       // the name itself once the table is loaded
    std::string LocalizingContext;  // the description, with Count filled in
    int Point = 0;
    int Cash = 0;
    int Count = 0;
    std::shared_ptr<std::vector<RelicItemClass>> ItemData = std::make_shared<std::vector<RelicItemClass>>();
    std::map<std::string, int> PercentValue;  // the chest dialog's own; not a column
    // The regular count and prices, set at load for the chests 1 to 5; not columns.
    int OriginalCount = 0;
    int OriginalPoint = 0;
    int OriginalCash = 0;
    TAVIX_FIELDS(TAVIX_FIELD(PackageID), TAVIX_FIELD(BuyType), TAVIX_FIELD(LocalizingId),
                 TAVIX_FIELD(LocalizingContext), TAVIX_FIELD(Point), TAVIX_FIELD(Cash), TAVIX_FIELD(Count),
                 TAVIX_FIELD(ItemData))

    // The item list is shared; PercentValue starts empty.
    std::shared_ptr<RelicClass> Clone() const;
  };

  // Goods of a street shop.
  struct ShopData {
    using Self = ShopData;
    std::string ShopType;
    int ItemId = 0;
    std::string NPCName;
    std::string NPCimg;
    std::string Conversation;
    std::string BG;
    int Count = 0;
    TAVIX_FIELDS(TAVIX_FIELD(ShopType), TAVIX_FIELD(ItemId), TAVIX_FIELD(NPCName), TAVIX_FIELD(NPCimg),
                 TAVIX_FIELD(Conversation), TAVIX_FIELD(BG), TAVIX_FIELD(Count))
  };

  // One entry of the cash shop's catalogue.
  struct CashShopData {
    using Self = CashShopData;
    int ID = 0;
    std::string Type;
    std::string Name;         // the text itself once the table is loaded
    std::string Explanation;  // likewise
    std::string Icon;
    int Ruby = 0;
    std::optional<double> IapPrice;  // the store's price, written by the shop
    std::string PackageName;
    std::string Count;
    bool Event = false;
    std::optional<std::string> EventText;  // resolved when present, else stays absent
    std::string ItemType;
    int ItemId = 0;
    std::string ItemLabel = "";
    TAVIX_FIELDS(TAVIX_FIELD(ID), TAVIX_FIELD(Type), TAVIX_FIELD(Name), TAVIX_FIELD(Explanation), TAVIX_FIELD(Icon),
                 TAVIX_FIELD(Ruby), TAVIX_FIELD(IapPrice), TAVIX_FIELD(PackageName), TAVIX_FIELD(Count),
                 TAVIX_FIELD(Event), TAVIX_FIELD(EventText), TAVIX_FIELD(ItemType), TAVIX_FIELD(ItemId),
                 TAVIX_FIELD(ItemLabel))
  };

  struct IAPItemData {
    using Self = IAPItemData;
    int Id = 0;
    int Count = 0;
    TAVIX_FIELDS(TAVIX_FIELD(Id), TAVIX_FIELD(Count))
  };

  // Contents of a real-money package ("IAP_CONFIG_DATA" of the player data; its "Items" fill ItemData).
  struct IAPConfigData {
    using Self = IAPConfigData;
    std::string PACKAGE_NAME;
    int Gold = 0;
    int Point = 0;
    int Ruby = 0;
    int BONUS_PERCENT = 0;
    int POSSIBLE_BUY_COUNT = 0;  // -1 is unlimited
    std::vector<IAPItemData> ItemData;
    TAVIX_FIELDS(TAVIX_FIELD(PACKAGE_NAME), TAVIX_FIELD(Gold), TAVIX_FIELD(Point), TAVIX_FIELD(Ruby),
                 TAVIX_FIELD(BONUS_PERCENT), TAVIX_FIELD(POSSIBLE_BUY_COUNT), TAVIX_FIELD(ItemData))
  };

  // An inventory banner of the player data; the picture arrives later by download.
  struct InventoryBannerClass {
    using Self = InventoryBannerClass;
    std::vector<std::string> LANGUAGE;
    std::vector<std::string> PLATFORM;
    std::string TYPE;
    int SHOWING_PERCENT = 0;
    std::string CALLBACK_URL;
    std::string IMAGE_URL;
    std::shared_ptr<void> IMAGE_URL_TEXTURE;  // the engine's sprite; none until downloaded
    TAVIX_FIELDS(TAVIX_FIELD(LANGUAGE), TAVIX_FIELD(PLATFORM), TAVIX_FIELD(TYPE), TAVIX_FIELD(SHOWING_PERCENT),
                 TAVIX_FIELD(CALLBACK_URL), TAVIX_FIELD(IMAGE_URL))
  };

  // An item the server lets schedules and battles drop ("GAME_SCHEDULE_DROP").
  struct GameDropItemClass {
    using Self = GameDropItemClass;
    int itemId = 0;
    int itemDropPercent = 0;
    int itemCount = 0;
    TAVIX_FIELDS(TAVIX_FIELD(itemId), TAVIX_FIELD(itemDropPercent), TAVIX_FIELD(itemCount))
  };

  // ---- laboratory ----------------------------------------------------------------------------

  struct ItemClass {
    using Self = ItemClass;
    int itemId = 0;
    int itemCount = 0;
    TAVIX_FIELDS(TAVIX_FIELD(itemId), TAVIX_FIELD(itemCount))
  };

  // One recipe; built by the parser from the row's "RequireItems".
  struct COMBINE_METADATA {
    using Self = COMBINE_METADATA;
    std::string LABORATORY_PRIMARY_ID;
    bool POSSIBLE_MAKING_STATUS = false;
    int COMBINE_GOLD = 0;
    int RESULT_ITEM_ID = 0;
    int RESULT_ITEM_COUNT = 0;
    int SUCCESS_PERCENT = 0;
    std::vector<ItemClass> ItemClasses;
    TAVIX_FIELDS(TAVIX_FIELD(LABORATORY_PRIMARY_ID), TAVIX_FIELD(POSSIBLE_MAKING_STATUS), TAVIX_FIELD(COMBINE_GOLD),
                 TAVIX_FIELD(RESULT_ITEM_ID), TAVIX_FIELD(RESULT_ITEM_COUNT), TAVIX_FIELD(SUCCESS_PERCENT),
                 TAVIX_FIELD(ItemClasses))
  };

  // ---- schedules (built by the schedule parser; the row keys differ in places) -----------------

  // One statistic's range of change.
  struct ScheduleCoreData {
    using Self = ScheduleCoreData;
    std::string STAT_NAME;
    int MAX_VALUE = 0;
    int MIN_VALUE = 0;
    TAVIX_FIELDS(TAVIX_FIELD(STAT_NAME), TAVIX_FIELD(MAX_VALUE), TAVIX_FIELD(MIN_VALUE))
    std::shared_ptr<ScheduleCoreData> Clone() const { return std::make_shared<ScheduleCoreData>(*this); }
  };

  struct ScheduleClassData {
    using Self = ScheduleClassData;
    std::string Class_NAME;
    int Num = 0;
    TAVIX_FIELDS(TAVIX_FIELD(Class_NAME), TAVIX_FIELD(Num))
  };

  // One level of a schedule.
  struct ScheduleManageData {
    using Self = ScheduleManageData;
    std::string DATA_LEVEL;  // the text itself once the table is loaded
    std::optional<int> REQUIRE_COUNT;
    std::optional<int> LEARNING_MONEY;  // a price is negative, a wage positive
    std::vector<std::shared_ptr<ScheduleCoreData>> SchedulePlayerStat;
    std::vector<std::shared_ptr<ScheduleClassData>> scheduleClasse;
    TAVIX_FIELDS(TAVIX_FIELD(DATA_LEVEL), TAVIX_FIELD(REQUIRE_COUNT), TAVIX_FIELD(LEARNING_MONEY),
                 TAVIX_FIELD(SchedulePlayerStat), TAVIX_FIELD(scheduleClasse))
  };

  // One schedule of the month planner.
  struct balanceScheduleData {
    using Self = balanceScheduleData;
    std::string ScheduleType;
    int ScheduleAge = 0;
    std::string ScheduleEnglishName;
    std::string ScheduleName;
    std::string NpcName;  // text ids until the player data is loaded
    std::string NpcImg;
    std::string IconImg;
    std::string BGImg;
    std::string ScheduleSuccessAnimationName;
    std::string ScheduleFailAnimationName;
    std::string StartContext;
    std::string SuccessContext;
    std::string FailContext;
    std::string SuccessAfterContext;
    std::string FailAfterContext;
    std::string NotGoldContext;
    std::string ScheduleSkeletonData;
    int MixResult = 0;
    int MixItemid = 0;
    int MixItemCount = 0;
    int MixPercentage = 0;
    // The member bears the name of its element type, so the type is named qualified.
    std::vector<std::shared_ptr<TableRecordTypes::ScheduleManageData>> ScheduleManageData;
    std::vector<std::shared_ptr<TableRecordTypes::ScheduleClassData>> scheduleClassData;
    TAVIX_FIELDS(TAVIX_FIELD(ScheduleType), TAVIX_FIELD(ScheduleAge), TAVIX_FIELD(ScheduleEnglishName),
                 TAVIX_FIELD(ScheduleName), TAVIX_FIELD(NpcName), TAVIX_FIELD(NpcImg), TAVIX_FIELD(IconImg),
                 TAVIX_FIELD(BGImg), TAVIX_FIELD(ScheduleSuccessAnimationName), TAVIX_FIELD(ScheduleFailAnimationName),
                 TAVIX_FIELD(StartContext), TAVIX_FIELD(SuccessContext), TAVIX_FIELD(FailContext),
                 TAVIX_FIELD(SuccessAfterContext), TAVIX_FIELD(FailAfterContext), TAVIX_FIELD(NotGoldContext),
                 TAVIX_FIELD(ScheduleSkeletonData), TAVIX_FIELD(MixResult), TAVIX_FIELD(MixItemid),
                 TAVIX_FIELD(MixItemCount), TAVIX_FIELD(MixPercentage), TAVIX_FIELD(ScheduleManageData),
                 TAVIX_FIELD(scheduleClassData))
  };

  // ---- social visits and talks (built by their parsers) --------------------------------------

  struct Conversation {
    using Self = Conversation;
    std::string BeforeContext;  // text ids until the player data is loaded
    std::string MiddleContext;
    std::string AfterContext;
    TAVIX_FIELDS(TAVIX_FIELD(BeforeContext), TAVIX_FIELD(MiddleContext), TAVIX_FIELD(AfterContext))
  };

  struct SocialStatData {
    using Self = SocialStatData;
    std::string STAT_NAME;
    int MAX_VALUE = 0;
    int MIN_VALUE = 0;
    TAVIX_FIELDS(TAVIX_FIELD(STAT_NAME), TAVIX_FIELD(MAX_VALUE), TAVIX_FIELD(MIN_VALUE))
  };

  struct NPCData {
    using Self = NPCData;
    std::string NPCName;
    std::string NPCIMG;
    std::string PlayNPC;  // the row's "Npc": the visit counter's name
    std::vector<std::shared_ptr<Conversation>> conversations;
    std::vector<std::shared_ptr<SocialStatData>> SocialStat;  // the row's "playerStatClass"
    TAVIX_FIELDS(TAVIX_FIELD(NPCName), TAVIX_FIELD(NPCIMG), TAVIX_FIELD(PlayNPC), TAVIX_FIELD(conversations),
                 TAVIX_FIELD(SocialStat))
  };

  // The social visit of one month.
  struct MonthlyNPCData {
    using Self = MonthlyNPCData;
    int Year = 0;
    int Month = 0;
    std::vector<std::shared_ptr<NPCData>> NpcData;
    TAVIX_FIELDS(TAVIX_FIELD(Year), TAVIX_FIELD(Month), TAVIX_FIELD(NpcData))
  };

  struct TalkStatData {
    using Self = TalkStatData;
    std::string STAT_NAME;
    int MAX_VALUE = 0;
    int MIN_VALUE = 0;
    TAVIX_FIELDS(TAVIX_FIELD(STAT_NAME), TAVIX_FIELD(MAX_VALUE), TAVIX_FIELD(MIN_VALUE))
  };

  // One talk with the sister.
  struct TalkData {
    using Self = TalkData;
    std::string Choice;
    std::string BeforeContext;
    std::string MiddleContext;
    std::string AfterContext;
    std::vector<TalkStatData> statDatas;  // the row's "playerStatClass"
    TAVIX_FIELDS(TAVIX_FIELD(Choice), TAVIX_FIELD(BeforeContext), TAVIX_FIELD(MiddleContext), TAVIX_FIELD(AfterContext),
                 TAVIX_FIELD(statDatas))
  };
};
