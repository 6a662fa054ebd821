#pragma once
// The settings screen of the home scene: volumes, push notifications, the text language, the
// names and the gender, a coupon, the player id and version, the room's customizing mode, the
// log-out, the support mail and the product's web pages. The language, the log-out and a name
// change end the application, so that the next start picks them up.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ui.h"

class Option_ : public pf::Component {
 public:
  static constexpr std::string_view kPath = "Prefabs/Option";
  static pf::GameObject& Build(pf::GameObject& parent);

  // The product's web pages.
  static constexpr std::string_view kTermsKoreanUrl = "https://tavix.example/terms/ko";
  static constexpr std::string_view kTermsEnglishUrl = "https://tavix.example/terms/en";
  static constexpr std::string_view kCommunityUrl = "https://tavix.example/community";

  struct OptionLanguageClass {
    std::string Type;  // "kr", "us", "jp" or "ch"
    std::string LocalizingText;
    pf::Ref<pf::Button> SettingBtn;
    pf::Ref<pf::Image> LanguageIcon;
    pf::Ref<pf::Image> CheckImg;
    pf::Ref<pf::Text> LocalizingSettingText;
  };
  struct ChangeNickNameClass {
    pf::Ref<pf::GameObject> ChangeNickNameObject;
    pf::Ref<pf::InputField> PlayerNameInputField, SisterNameInputField;
    pf::Ref<pf::Text> titleText, subTitleText, PlayerNameTitleText, SisterNameTitleText, ChangeNickNameOKBtnText,
        ChangeNickNameCancelBtnText;
  };

  pf::Ref<pf::Button> NameBar;
  pf::Ref<pf::Text> tilte;
  pf::Ref<pf::Button> Back;
  std::array<pf::Ref<pf::Text>, 5> Name;
  std::array<pf::Ref<pf::Text>, 8> Btn_txt;
  pf::Ref<pf::Text> supportText, termsText;  // the support and terms pages' buttons
  pf::Ref<pf::Slider> BGM_Bar, Effect_Bar;
  pf::Ref<pf::Button> Push_btn;
  pf::Ref<pf::GameObject> CouponAreaObject;
  pf::Ref<pf::InputField> Coupon_Input;
  pf::Ref<pf::Button> Coupon_btn;
  pf::Ref<pf::Button> GenderMan, GenderWoMan;
  pf::Ref<pf::Button> customizingMode;
  pf::Ref<pf::Text> customizingBtnText;
  pf::Ref<pf::Button> gameResetBtn, Info_btn, Change_btn, Support_btn, Version_btn;
  pf::Ref<pf::Text> Info_txt, Version_txt;
  std::vector<OptionLanguageClass> _OptionLanguageClasses;
  ChangeNickNameClass _changeNickNameClass;

  void Start() override;

  void BackBtn();
  void CopyPlayerId();
  void openChangeNamePopup();
  void changeNickName();
  void cancelChangeNickName();
  void BGM();
  void Effect();
  void BGMon_off(float a);
  void Effecton_off(float a);
  void SetMan();
  void SetWoMan();
  void LogOut();
  void HelpEMail();
  void TOS();
  void CommunityOpen();
  void SetCustomizingMode();

  // A name's width: 2 for each Hangul syllable, 1 for every other UTF-16 unit.
  static int NameWidth(std::string_view utf8);
  // Not blank and at most 10 wide (five Hangul syllables or ten other characters).
  static bool IsValidName(std::string_view utf8);
  // Percent-encoding for a mail address's parts: everything but letters, digits and "-_.~",
  // space as "%20".
  static std::string EscapeUrl(std::string_view utf8);
  // The support mail's address.
  static std::string SupportMailAddress();

 private:
  void RefreshPushLabel();
  void PushToggle();
  void RefreshLanguageButtons();
  void ChooseLanguage(const std::string& type);
  void ShowGender(bool woman);
  void Coupon();
  void DeveloperShortcut();
};
