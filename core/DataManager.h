#pragma once
// The one in-memory game state: calendar, currencies and their texts, names, month flags, the
// server's game configuration, the player records and every balance table. It reads and
// writes no file and sends nothing itself; features change its fields in place.
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/records/EndingRecords.h"
#include "core/records/PlayerRecords.h"
#include "core/records/SharedRecords.h"
#include "core/records/StatRecords.h"
#include "core/records/TableRecords.h"

class DataManager : public Singleton<DataManager>,
                    public StatRecordTypes,
                    public TableRecordTypes,
                    public PlayerRecordTypes,
                    public EndingRecordTypes {
 public:
  using Singleton<DataManager>::instance;
  using PlayerStatClass = StatRecordTypes::PlayerStatClass;
  using ItemClass = TableRecordTypes::ItemClass;
  using TimePoint = std::chrono::system_clock::time_point;

  // The month's planned period: its schedule row and an optional action run when it starts.
  struct StartActionClass {
    std::shared_ptr<balanceScheduleData> BalanceScheduleData;
    std::function<void()> scheduleAction;
  };

  // ---- calendar ----
  int Year = 0;
  int Age = 0;
  int Month = 0;
  int Day = 0;
  int Lastday = 0;
  int S_Month = 0;
  int week = 0;
  std::string D_name;
  std::string M_name;
  std::array<std::string, 7> Dw_name{};
  std::array<std::string, 12> Md_name{};
  std::array<int, 3> Last{};
  int AdventureDay = 0;

  // ---- money, slots and costume ----
  int Gold = 0;
  int Point = 0;
  int Cash = 0;
  std::string Gold_s, Point_s, Ruby_s;
  int Slot = 0;
  int ClothId = 0;

  // ---- timed effects ----
  long long AD_Ani = 0;
  long long Cash_Ani = 0;
  long long Point_up = 0;
  int Monthly_Package = 0;
  bool _isUseSpeedBuffx2 = false, _isUseSpeedBuffx3 = false;
  bool _isUsePointUpBuff20 = false, _isUsePointUpBuff30 = false, _isUsePointUpBuff50 = false;
  bool _developUseBuff = false;

  // ---- identity and names ----
  std::string PlayerId;
  std::string PlayerName;
  std::string SisterName;
  std::string PlayerGender;
  std::string environmentPlayerLanguage;
  static inline std::string InviteUserId;
  static inline std::string RecommendUserId;

  // ---- month and scene flags ----
  bool Play_Social = false, Play_Talk = false;
  std::string Last_PlaySocialDate, Last_PlayTalkDate;
  bool isRunWay = false;
  bool FirstPedding = true;
  bool FirstStart = true;
  int today = 0;
  bool POSSIBLE_FREEBOX = false;
  std::optional<TimePoint> NEXT_FREEBOX_TIME;
  std::optional<TimePoint> NEXT_ADS_FREE_RUBY_TIME;
  std::string supportEmailUrl;

  // ---- server game configuration ----
  float normalSpeedTime = 999, boostX2SpeedTime = 999, boostX3SpeedTime = 999;
  int adMobShowingPercent = 100;
  std::map<int, float> _adventureScreenResolution;
  int SubtractMainGoldBonusLearningPercent = 0;
  int AddMainGoldBonusWorkPercent = 0;
  int AddAdventureGoldBonusPercent = 0;
  int SCHEDULE_SUCCESS_BONUS_PERCENT = 0, SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT = 0;
  std::vector<std::shared_ptr<GameDropItemClass>> _scheduleDropItemClasses;

  // ---- purchases, adventure bonuses and relic sets ----
  bool IAPCheck = false;
  bool PlayerBuyReversePackage = false, PlayerBuyMaintainPackage = false, BuyMonthly = false, BuyWeekly = false;
  int _BonusSpeedPercent = 0, _BonusAtkPercent = 0, _BonusMagicAtkPercent = 0, _BonusMaxHPPercent = 0,
      _BonusMaxMPPercent = 0, _BonusHiddingPercent = 0, _BonusEscapePercent = 0, _BonusDropGoldPercent = 0,
      _BonusDropItemPercent = 0;
  int Group1 = 0, Group2 = 0;
  bool Furniture1 = false, Furniture2 = false;
  bool Half_Precentage = false, Full_Precentage = false;
  int MaxAbilityCount = 0;

  // ---- player records and lists ----
  std::shared_ptr<PlayerStatClass> PlayerStat = std::make_shared<PlayerStatClass>();
  std::shared_ptr<PlayerPlayClass> PlayerPlay = std::make_shared<PlayerPlayClass>();
  std::shared_ptr<PlayerClassNum> PlayerClass = std::make_shared<PlayerClassNum>();
  std::shared_ptr<PlayerSocialNum> PlayerSocial = std::make_shared<PlayerSocialNum>();
  std::shared_ptr<PlayerEndingIll> PlayerEnding = std::make_shared<PlayerEndingIll>();
  std::shared_ptr<PlayerTravelIll> PlayerTravel = std::make_shared<PlayerTravelIll>();
  std::shared_ptr<PlayerPurchaseItemList> playerPurchaseItem = std::make_shared<PlayerPurchaseItemList>();
  std::shared_ptr<PlayerPurchaseItemList> playerBattleGetItem = std::make_shared<PlayerPurchaseItemList>();
  std::shared_ptr<battleListMapData> battleMapData = std::make_shared<battleListMapData>();
  std::shared_ptr<EventClassListData> eventData = std::make_shared<EventClassListData>();
  std::vector<std::shared_ptr<ServerBaseItemClass>> PlayerInventoryItemClass;
  std::vector<std::shared_ptr<EquipmentListClass>> PlayerEquipment;
  std::shared_ptr<ListPlayerEquipmentServerDataClass> ListPlayerEquipmentServerData =
      std::make_shared<ListPlayerEquipmentServerDataClass>();
  std::vector<std::shared_ptr<GetGACHAClass>> getGachaClasses;
  std::vector<std::shared_ptr<MailClass>> MailClasses;
  std::vector<std::shared_ptr<PlayerPurchaseIapDataClass>> _PlayerPurchaseIapData;
  std::vector<std::shared_ptr<InventoryBannerClass>> _InventoryBannerClasses;
  std::vector<std::shared_ptr<NoticeEventClass>> NoticeEventClasses;
  std::vector<std::shared_ptr<IAPConfigData>> IapConfigList;
  std::array<StartActionClass, 3> WorkScheduleScheduleList{};
  std::array<StartActionClass, 3> WorkScheduleSaveLastScheduleList{};

  // ---- catalogues and balance tables ----
  // Item catalogue by id, enumerated in table order.
  IdTable<ServerBaseItemClass> serverBaseItemClasses;
  IdTable<ServerSpecialItem> serverSpecialItems;
  std::vector<std::shared_ptr<ServerSpecialItemUpgrade>> ServerSpecialItemUpgrades;
  std::map<std::string, int> serverSpecialScheduleMonthAffectedStat;
  std::vector<std::shared_ptr<BuffItemClass>> ServerBuffAllItemClasses;
  std::vector<std::shared_ptr<EventClass>> EventClasses;
  std::vector<std::shared_ptr<NPCClass>> NpcClasses;
  std::vector<std::shared_ptr<MonsterRewardClass>> monsterClass;
  std::vector<std::shared_ptr<CreatureClass>> monsterIndun;
  std::vector<std::shared_ptr<EndingClass>> WorkEndingClasses;
  std::vector<std::shared_ptr<MarriageEndingClass>> MarriageEndingClasses;
  std::vector<std::shared_ptr<TotalResultEndingClass>> TotalResultEndingClasses;
  std::vector<std::shared_ptr<SkeletonAndTextIdClass>> SkeletonAndTextIDClasses;
  std::vector<std::shared_ptr<COMBINE_METADATA>> CombineMetadatas;
  std::vector<std::shared_ptr<MonthlyNPCData>> SocialDataClasses;
  std::vector<std::shared_ptr<balanceScheduleData>> BalanceScheduleDatas;
  std::vector<std::shared_ptr<TalkData>> talkDatas;
  std::vector<std::shared_ptr<PeddlingData>> Peddlings;
  std::vector<std::shared_ptr<ShopData>> NormalShop;
  std::vector<std::shared_ptr<VornalData>> VornalList;
  std::vector<std::shared_ptr<CashShopData>> CashShopList;
  std::vector<std::shared_ptr<EndingIll>> EndingIllDatas;
  std::vector<std::shared_ptr<TravelIll>> TravelIllDatas;
  std::vector<std::shared_ptr<RelicClass>> relicDatas;
  std::vector<std::shared_ptr<FurnitureData>> FurnitureList;
  std::vector<std::shared_ptr<TodayItemData>> TodayItemList;
  LocalizingDictionaryType LocalizingDictionary;  // an id may be present with no text
  // The back-key registry: open panels with their close actions, in the order they opened.
  // Weak handles, so a destroyed panel's entry reads empty instead of dangling.
  std::vector<std::pair<pf::Ref<pf::GameObject>, std::function<void()>>> _loadSetActiveObject;

  // Started by the equip operations when asked to save; the server client sets it.
  std::function<void()> StartEquipmentSave;

  // ---- operations ----
  void Start() override;
  void DayUpdate();
  void UpdateDay(int addMonth);
  void Loadingdata();
  static std::string ChangeGold(double gold);
  void AddGold(int newGold);
  void EndSchedule();
  static int ClothNum(int id);
  void Release_Equipment(int itemId, bool equip, bool serverSave);
  void Release_Furniture(int itemId, bool equip, bool serverSave);

  static int MonthLength(int month);

 private:
  int DateDay = 0;  // weekday shift of the last month skip
  void Release(int itemId, bool equip, bool serverSave, bool special);
  void SetMonthName();
  void YearChanged();
};
