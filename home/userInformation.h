#pragma once
// The player-information screen: the sister's statistics as rows of name, value and bar on two
// tabs (the main statistics, the others), and the player's lifetime totals. The statistics are
// read again at every showing; the totals keep the values of the first.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

// One statistic row.
class If_Cell : public pf::Component {
 public:
  pf::Ref<pf::Text> Name, Num;
  pf::Ref<pf::Image> Bar;
  void Setting(const std::string& name, int abilityValue);
};

class userInformation : public Singleton<userInformation> {
 public:
  using Singleton<userInformation>::instance;
  static constexpr std::string_view kPath = "Prefabs/Information";
  static pf::GameObject& Build(pf::GameObject& parent);

  struct InformationClass {
    std::string tabKoreanName;
    pf::Ref<pf::Button> tabButton;
    pf::Ref<pf::Text> tabtText;
    std::string tabLocalizingText;
    pf::Ref<pf::GameObject> tabObject;
    pf::Ref<pf::GameObject> tabContextView;
  };
  struct AbilityClass {
    std::string Type;  // "NORMAL" or "ETC"
    std::string AbilityName;
    int AbilityValue = 0;
  };

  std::vector<pf::Ref<If_Cell>> cellSlotList;
  std::vector<InformationClass> _Information;
  pf::Ref<pf::Text> NameBarText;
  pf::Ref<pf::Button> BackBtn;
  pf::Ref<pf::GameObject> BG;
  std::array<pf::Ref<pf::Text>, 5> Player_Info_Title;
  std::array<pf::Ref<pf::Text>, 5> Player_I_Text;
  std::vector<AbilityClass> _ablityClasses;
  std::vector<std::string> abilityList;

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  void Back();
  void Information_menu(int menuIdx);
  void informationSetting();
};
