#pragma once
// The quest minimap of the field: the zones' map with a blinking marker where the sister is, one
// slot per adventure field event (by zone) with its zone group's picture and a "COMPLETE" mark
// once done, and the hint box of a quest: its speaker, the quests before and after it, what it
// asks for (kills, statistics, gold, an item) with gauges, and what it gives.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

class Cell_BattleMinimapQuestSlot : public pf::Component {
 public:
  static constexpr std::string_view kPath = "Prefabs/Cell_BattleMinimapQuestSlot";
  static pf::GameObject& Build(pf::GameObject& parent);
  void Awake() override;
  void SetEventComplete();

  int eventId = 0;
  pf::Ref<pf::Image> mapImage;
  pf::Ref<pf::Text> QuestName, ZoneName;
  pf::Ref<pf::Button> btn;
  pf::Ref<pf::GameObject> CompleteGameObject;
  pf::Ref<pf::Text> CompleteText;
  bool isPossibleShowing = false;
};

class BattleMinimapManager : public Singleton<BattleMinimapManager> {
 public:
  using Singleton<BattleMinimapManager>::instance;
  static constexpr int kZoneButtons = 30;
  static constexpr int kQuestSlots = 40;
  static constexpr int kRequireRows = 6;
  static constexpr int kRewardSlots = 3;

  struct minimapInformationClass {
    pf::Ref<pf::GameObject> InformGameObject;
    pf::Ref<pf::Text> titleText;
    pf::Ref<pf::Button> eventCorrelationBtn;
    pf::Ref<pf::Text> eventCorrelationText;
    pf::Ref<pf::Button> afterEventCorrelationBtn;
    pf::Ref<pf::Text> afterEventCorrelationText;
    pf::Ref<pf::Text> requireItemText, rewardItemText;
    struct miniMapRequireStatClass {
      pf::Ref<pf::GameObject> slotObject;
      pf::Ref<pf::Image> slotGuage;
      pf::Ref<pf::Text> requireContext;
    };
    struct miniMapDisplayItemClass {
      pf::Ref<pf::GameObject> slotGameobject;
      pf::Ref<pf::Image> slotItemImageIcon;
      pf::Ref<pf::Button> slotItemImageButton;
      pf::Ref<pf::Text> itemNameText, itemCountText;
    };
    std::vector<miniMapRequireStatClass> _RequireEtc;
    miniMapDisplayItemClass _requireItemList;
    std::vector<miniMapDisplayItemClass> _rewardItemList;
    pf::Ref<pf::Image> npcImage;
    pf::Ref<pf::Text> npcName, possibleEventCount, okBtnText;
    pf::Ref<pf::Button> backBtn, okBtn;
  };
  using miniMapRequireStatClass = minimapInformationClass::miniMapRequireStatClass;
  using miniMapDisplayItemClass = minimapInformationClass::miniMapDisplayItemClass;

  // The minimap under the field's canvas, off screen.
  static BattleMinimapManager& Build(pf::GameObject& canvas);

  // The zone group ("사막지역" ...) a zone belongs to, with its picture; empty for none.
  static std::pair<std::string_view, std::string_view> GroupOf(int zone);

  void Start() override;
  void SetActiveGameObject(bool active);
  void SetActiveMiniMap();
  void showingTargetMap(int mapNumber);
  void MapHint(int eventNumber);
  // The finished field event's slot shows its mark.
  void MarkComplete(int eventId);

  pf::Ref<pf::GameObject> minimapGameObject;
  std::vector<pf::Ref<pf::Button>> btnQuestObject;
  pf::Ref<pf::Image> playerPosObject;
  minimapInformationClass _MinimapInformationClass;
  std::vector<pf::Ref<Cell_BattleMinimapQuestSlot>> _CellBattleMinimap;
  std::vector<int> protectedQuestNo;
  // The information messages sent to the error-reporting service (also written to the log).
  std::vector<std::string> reportedInfo;

 private:
  int requireStatCheck(const EventClass& targetEvent, int _specialRequireIdx);
  void Row(int index, const std::string& text, float fill);
  void ShowItemSlot(miniMapDisplayItemClass& slot, const ServerBaseItemClass& item, const std::string& count);
  void Toast(std::string_view messageId);
  bool Done(int eventId) const;
  void SetLink(pf::Text& text, bool done, const std::string& base);
  const EventClass* Quest(int id) const;
  void ReportInfo(std::string message);

  std::map<std::string, std::vector<int>> finished_;
  struct Links {
    std::function<void()> before, after;
    std::function<void()> requireItem;
    std::vector<std::function<void()>> rewards;
  } links_;
};
