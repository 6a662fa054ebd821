#pragma once
// The manager of the home scene ("mainScene"), on its object "GameManager"; it lives and dies
// with each load of the scene and runs its start sequence on every load: header and money, the
// sister's model for her age and costume, the worn equipment and furniture applied again, her
// mood, the buff icons, the day's popups and the free-chest timer. It holds the home widgets
// other screens use, and plays the month relic event at the month end.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "items/HomeLinks.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Skeleton.h"
#include "platform/Ui.h"
#include "schedule/HomeSceneLink.h"
#include "server/ItemListeners.h"
#include "server/ScreenListeners.h"

class CashDailyRewardManager;
class DailyRewardManager;
class ServerManager;

class GameManger : public Singleton<GameManger>, public HomeSceneListener, public TutorialListener,
                   public HomeSceneLink, public SisterLink {
 public:
  using Singleton<GameManger>::instance;
  static constexpr std::string_view kSceneName = MonthLink::kHomeScene;
  static constexpr std::string_view kObjectName = "GameManager";

  // The scene's attendance popups, free then paid; skipped where the scene has none.
  static void ShowDailyReward(std::function<void()> completeAction);
  static void ShowCashDailyReward();

  // ---- widgets, wired by the builder ----
  bool _isActiveConversation = false;
  // Header: 0 the sister's name, 1 year, 2 month name, 3 weekday name, 4 day, 5 "Age " and age.
  std::array<pf::Ref<pf::Text>, 6> CharInfo;
  // 0 gold, 1 points, 2 rubies.
  std::array<pf::Ref<pf::Text>, 3> num;
  // 0 armour icon, 1 weapon icon, 2 speed-buff icon, 3 point-buff icon.
  std::array<pf::Ref<pf::Image>, 4> QuickSlot;
  pf::Ref<pf::GameObject> CashShop;
  pf::Ref<pf::GameObject> LWork;
  pf::Ref<pf::SkeletonAnimation> cha;
  pf::Ref<pf::GameObject> Gold_Add;
  std::array<pf::Ref<pf::GameObject>, 2> Add_Btn;
  pf::Ref<pf::Text> Gold_Add_Name, Gold_Add_Conversation, Gold_Add_Reward, Add_Ok, Add_NO;
  pf::Ref<pf::GameObject> WBG;
  pf::Ref<pf::GameObject> Event, Event_BG;
  pf::Ref<pf::Image> ItemIcon, Event_Char;
  pf::Ref<pf::Button> BtnBg;
  pf::Ref<pf::Text> Event_Text;
  pf::Ref<pf::Image> Effect;
  pf::Ref<pf::Image> MainFestival_Possible_Notice_Image;
  pf::Ref<pf::Image> PlayerMailReceive_Possible_Notice_Image;
  pf::Ref<pf::GameObject> Premium_popup, Today_popup;
  pf::Ref<pf::GameObject> PlayerBuffStatusObject;
  pf::Ref<pf::GameObject> GameNoticeEventGameObject;
  pf::Ref<pf::GameObject> tutorialObject;
  pf::Ref<DailyRewardManager> dailyRewardPopup;
  pf::Ref<CashDailyRewardManager> CashDailyRewardPopup;
  pf::Ref<pf::Button> Dev_EndingBtn;
  std::string LastModelAgeString;
  pf::Ref<pf::Text> FreeBoxTimeText;
  pf::Ref<pf::Text> playerNameText;

  // The scene: camera, canvas, and the manager with its screen.
  static void BuildScene(pf::Scene& scene);
  void Start() override;
  void OnDestroy() override;

  // ---- header, model and mood ----
  void UpdataDay() override;
  // The model's age key: "11" below 13, "13" below 15, "18" above 17, otherwise "15".
  static std::string ModelAgeKey(int age);
  static std::string ModelDataPath(const std::string& ageKey);
  void CharSelect(int age, int cloth) override;
  void SetQuickSlot(int index, pf::SpriteRef picture) override;
  void ChangeCha();
  void Select_Emotions() override;

  // ---- equipment and buffs ----
  void ReEquipmentDataSetting();
  void PlayerEquipmentDataSetting();
  void BUFF();
  void BuffStart();

  // ---- the day's popups, markers and the free chest ----
  void start_Notice_popup();
  void start_today_popup();
  // The offer shows for a draw (1 to 100) of at most 10.
  void start_today_popup(int draw);
  void start_Premium_popup();
  void Schedule_FestivalStatusCheck();
  void ScheduleSizeChange(bool isSizeUp);
  void setPossiblePlayerMailReceivedStatus(bool isPossible) override;
  void RefreshFreeBoxTime() override;
  void ShowTutorialObject() override;

  // ---- the offer of gold for a rewarded ad ----
  void Add_Event();
  void GoAdd();
  void NoAdd();

  // ---- the month relic event ----
  void checkMonthStatData() override;
  pf::SkeletonAnimation* SisterModel() override { return cha.Get(); }
  void SetSisterSortingOrder(int order) override;
  void ShowTalkCover(bool shown) override {
    if (WBG) WBG->SetActive(shown);
  }
  void EventText(const ServerSpecialItem& monthClass, int conversationIndex);
  void Release_Equipment(const ServerSpecialItem& targetObjectItemData, bool equip);
  static int stat(const ItemStatClass& targetObjectItemData);
  pf::Routine textChange(pf::Ref<pf::Text> targetText, std::string context);

 private:
  pf::Routine FreeBoxTimer();
  void ShowDayPopup(pf::GameObject& popup);
  void SetIcon(pf::Image& image, const std::string& spriteName);
  pf::RoutineHandle freeBoxRoutine_;
  pf::Ref<ServerManager> server_;
};

