#pragma once
// The festival panel of the home scene: the contests the sister may enter, her own wish and her
// plea when the player picks another, and the martial arts meet, which runs its story events
// and the tournament. Only the martial arts meet has an entry; the other contests have no rules.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Skeleton.h"
#include "platform/Ui.h"
#include "town/Festival_Fight.h"

class Cell_Festival;

class Festival_ : public Singleton<Festival_> {
 public:
  using Singleton<Festival_>::instance;
  static constexpr std::string_view kSkeletonPath = "Festival/festival_SkeletonData";
  static constexpr int kPleaEvent = 145;
  static constexpr int kFightOpeningEvent = 142;
  static constexpr double kPleaTypingSeconds = 3;

  enum class FestivalSelectedEnum { None = 0, FightFestival = 1, 왕국예술제 = 2, 댄스대회 = 3, 요리대회 = 4 };

  // A contest's name in the plea ("" for None and any unknown value), and its animation on the
  // selection popup ("" for none).
  static std::string DisplayName(FestivalSelectedEnum kind);
  static std::string_view AnimationName(FestivalSelectedEnum kind);

  struct FestivalEvent {
    FestivalSelectedEnum _TargetFestival = FestivalSelectedEnum::None;
    std::string _TargetSelectedInfoText;
    // The prize. No step pays it: the texts of the contest speak of other sums.
    int _VictoryGold = 0;
    std::map<int, int> _VictoryRewardItemList;
    std::map<std::string, int> VictoryStatList;
    std::function<void()> VictoryCustomAction;
    int _RoseGold = 0;
    std::map<int, int> _RoseItemList;
    std::map<std::string, int> _RoseStatList;
    std::function<void()> RoseCustomAction;
    pf::Ref<Cell_Festival> FestivalCell;
  };

  struct FestivalSelectClass {
    pf::Ref<pf::GameObject> popupObject;
    pf::Ref<pf::Text> FestivalTitleText, FestivalSelectedContext;
    pf::Ref<pf::GameObject> CloseGameObject;
    pf::Ref<pf::Text> CloseTitleText, CloseBtnTitleText;
    pf::Ref<pf::SkeletonAnimation> skeletonAnimation;
    pf::Ref<pf::GameObject> ReadyGameObject;
    pf::Ref<pf::Text> ReadyTitleText;
  };

  struct selectedInvaildSisterClass {
    pf::Ref<pf::GameObject> InvalidGameObject;
    pf::Ref<pf::SkeletonAnimation> skeletonAnimation;
    pf::Ref<pf::Image> SisterStandImage;
    pf::Ref<pf::Text> SisterConversationText, ReadyTitleText, StartText, CancelText;
  };

  struct FestivalStartClass {
    pf::Ref<pf::GameObject> FestivalGameObject;
    pf::Ref<Festival_Fight> FightObject;
  };

  std::vector<FestivalEvent> _FestivalEvents;
  std::vector<pf::Ref<Cell_Festival>> festivalCellList;
  FestivalSelectedEnum _sisterWantedFestivalName = FestivalSelectedEnum::None;
  FestivalSelectedEnum _NowSelectedFestivalSelectedEnum = FestivalSelectedEnum::None;
  FestivalSelectClass _FestivalSelect;
  selectedInvaildSisterClass _selectedInvaildSisterClass;
  FestivalStartClass _FestivalStartClass;

  // Null: the engine's random source draws the wish.
  Festival_Fight::Dice* dice = nullptr;

  // "Festival" under `parent`, hidden.
  static Festival_& Build(pf::GameObject& parent);
  static void RegisterSkeletons(pf::Engine& engine);

  void Awake() override;
  void OnEnable() override;

  void FestivalSelect(FestivalSelectedEnum kind);
  void FestivalReady();
  void FestivalReadyCancel();
  void FestivalIgnoreStart();
  void FestivalStart();
  void CloseFestivalGameObject();

 private:
  void BuildEntries();
  // Plays a copy of the event row with that id, `then` after its last line.
  void RunEvent(int id, std::function<void()> then);
};

// A contest cell of the selection popup.
class Cell_Festival : public pf::Component {
 public:
  pf::Ref<pf::Image> Icon;
  pf::Ref<pf::Text> Name, Class, Gold;
  pf::Ref<pf::GameObject> Textbox;
  pf::Ref<pf::Text> SubText;
  pf::Ref<pf::Text> Age;
  Festival_::FestivalSelectedEnum _Selected = Festival_::FestivalSelectedEnum::None;
  pf::Ref<Festival_> festival;

  static Cell_Festival& Build(pf::GameObject& parent, std::string name, Festival_::FestivalSelectedEnum kind);
  void Setting(Festival_::FestivalSelectedEnum kind);
  void ConfirmSetting();
};
