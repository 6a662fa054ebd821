// The settings screen, opened from the home menu and used by tapping through the hit test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/AutoHidePopUp.h"
#include "core/CommonPopupScript.h"
#include "core/Crypto.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "home/BtnManager.h"
#include "home/Option_.h"
#include "home/support/HomeSceneWorld.h"
#include "server/ServerManager.h"
#include "shop/OfferWallManager.h"

namespace {

using tavix::test::HomeSceneWorld;

struct Settings : ::testing::Test {
  HomeSceneWorld home;
  DataManager* dm = home.dm;
  pf::FakeAppServices& app = home.world.app();
  Option_* screen = nullptr;
  OfferWallManager* offerWall = nullptr;

  void SetUp() override {
    ServerManager::Instance()->_isCompleteFirstTalk = true;  // no first talk over the home screen
    home.Enter();
    auto atlas = std::make_shared<pf::SpriteAtlas>("Btn_Atlas");
    for (const char* name : {"Option_Btn_1", "Option_Btn_2", "Btn1", "Btn2"}) atlas->Add({name, 64, 64});
    SpriteManager::instance()->Btn_Atlas = atlas;
    for (const char* id :
         {"30104", "30114", "30115", "30155", "30156", "65328", "65230", "65689", "65690", "65234", "167", "65723"})
      dm->LocalizingDictionary[id] = std::string("t") + id;
    dm->PlayerId = "P-77";
    offerWall = &home.world.scenes().GetActiveScene().Create("Ads").AddComponent<OfferWallManager>();
    Open();
  }

  void Open() {
    screen = home.world.resources().Instantiate<Option_>(Option_::kPath, *BtnManager::instance()->Menu);
    ASSERT_TRUE(screen);
    screen->transform().SetAsLastSibling();  // the menu's newest screen, over the others
    home.world.Frames(1);
  }
  std::string Path(const std::string& control) { return screen->gameObject().Path() + "/" + control; }
  bool Tap(const std::string& control) { return home.world.Click(Path(control)); }
  CommonPopupScript* Dialog() {
    pf::GameObject* canvas = home.world.Find("Canvas");
    auto dialogs = canvas->GetComponentsInChildren<CommonPopupScript>();
    return dialogs.empty() ? nullptr : dialogs.back();
  }
  bool PressDialogOk() {
    CommonPopupScript* dialog = Dialog();
    if (!dialog) return false;
    const bool pressed = home.world.Click(dialog->gameObject().Path() + "/Panel/OK");
    home.world.Frames(1);
    return pressed;
  }
  // Answers the requests in flight (the menu is locked meanwhile) and closes their dialogs.
  void Answer() {
    home.world.http().Deliver();
    home.world.Frames(2);
    for (auto* dialog : home.world.Find("Canvas")->GetComponentsInChildren<CommonPopupScript>())
      dialog->gameObject().Destroy();
    home.world.Frames(1);
  }
  bool RequestSent(std::string_view path) {
    for (const auto& r : home.world.http().requests)
      if (r.url.find(path) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Settings, StartShowsTheCurrentState) {
  EXPECT_EQ(screen->tilte->text(), "t30104");
  EXPECT_EQ(screen->Info_txt->text(), "P-77");
  EXPECT_EQ(screen->Version_txt->text(), ServerManager::Instance()->gameVersion.ToString());
  EXPECT_EQ(screen->customizingBtnText->text(), "t65723");
  EXPECT_EQ(screen->Btn_txt[0]->text(), "t30155");
  EXPECT_TRUE(screen->customizingMode->gameObject().activeSelf());
  // The chosen language is lit and ticked, the others dimmed.
  for (const auto& entry : screen->_OptionLanguageClasses) {
    const bool chosen = entry.Type == ServerManager::Instance()->localizingLanguage;
    EXPECT_EQ(entry.CheckImg->gameObject().activeSelf(), chosen) << entry.Type;
    EXPECT_FLOAT_EQ(entry.LanguageIcon->color.a, chosen ? 1.0f : 80.0f / 255.0f) << entry.Type;
  }
}

TEST_F(Settings, SettingsThatEndTheApplicationDoSoOnlyAfterTheirDialog) {
  struct Case {
    const char* name;
    std::string control;
    std::string message;
  };
  const Case cases[] = {
      {"language", "Panel/Language_us", "t65689"},
      {"log-out", "Panel/gameResetBtn", "t65690"},
  };
  for (const Case& c : cases) {
    app.quitRequested = false;
    Crypto::SetString(ServerManager::LanguageKey, "kr");
    Crypto::SetString(ServerManager::AutoLoginKey, "GUEST");
    ASSERT_TRUE(Tap(c.control)) << c.name;
    home.world.Frames(1);
    ASSERT_TRUE(Dialog()) << c.name;
    EXPECT_EQ(Dialog()->message->text(), c.message) << c.name;
    EXPECT_FALSE(app.quitRequested) << c.name;
    ASSERT_TRUE(PressDialogOk()) << c.name;
    EXPECT_TRUE(app.quitRequested) << c.name;
  }
  EXPECT_EQ(Crypto::GetString(ServerManager::LanguageKey, ""), "kr");  // the log-out case stored it last
}

TEST_F(Settings, TheLogOutForgetsTheLoginKindBeforeItsDialog) {
  Crypto::SetString(ServerManager::AutoLoginKey, "GOOGLE");
  ASSERT_TRUE(Tap("Panel/gameResetBtn"));
  EXPECT_EQ(Crypto::GetString(ServerManager::AutoLoginKey, ""), "");
  EXPECT_FALSE(app.quitRequested);
}

TEST_F(Settings, ChoosingALanguageStoresItAndAsksToQuitUnlessItIsStoredAlready) {
  // Korean while nothing is stored (the system language was Korean): stored and asked.
  Crypto::SetString(ServerManager::LanguageKey, "");
  ASSERT_TRUE(Tap("Panel/Language_kr"));
  EXPECT_EQ(Crypto::GetString(ServerManager::LanguageKey, ""), "kr");
  ASSERT_TRUE(Dialog());
  Dialog()->gameObject().Destroy();
  home.world.Frames(1);

  ASSERT_TRUE(Tap("Panel/Language_jp"));
  EXPECT_EQ(ServerManager::Instance()->localizingLanguage, "jp");
  EXPECT_TRUE(screen->_OptionLanguageClasses[2].CheckImg->gameObject().activeSelf());
  EXPECT_FALSE(screen->_OptionLanguageClasses[0].CheckImg->gameObject().activeSelf());
  Dialog()->gameObject().Destroy();
  home.world.Frames(1);

  // The same again: nothing at all.
  ASSERT_TRUE(Tap("Panel/Language_jp"));
  home.world.Frames(1);
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(Settings, TheSupportMailEscapesItsSubjectAndItsBody) {
  dm->supportEmailUrl = "help@tavix.example";
  dm->LocalizingDictionary["65363"] = "Help me+now";
  dm->LocalizingDictionary["65364"] = "Model {0}\nId {1}&cc=x@y.z\nOS {2}";
  app.deviceModel = "Pixel 9";
  app.operatingSystem = "Android OS 14 / API-34";
  ASSERT_TRUE(Tap("Panel/Support_btn"));
  ASSERT_EQ(app.openedUrls.size(), 1u);
  EXPECT_EQ(app.openedUrls[0],
            "mailto:help@tavix.example?subject=Help%20me%2Bnow"
            "&body=Model%20Pixel%209%0AId%20P-77%26cc%3Dx%40y.z%0AOS%20Android%20OS%2014%20%2F%20API-34")
      << "the system's name and version";
}

TEST_F(Settings, TheProductsPagesOpenInTheBrowser) {
  dm->environmentPlayerLanguage = "kr";
  ASSERT_TRUE(Tap("Panel/TOS"));
  dm->environmentPlayerLanguage = "us";
  ASSERT_TRUE(Tap("Panel/TOS"));
  ASSERT_TRUE(Tap("Panel/Community"));
  ASSERT_EQ(app.openedUrls.size(), 3u);
  EXPECT_EQ(app.openedUrls[0], Option_::kTermsKoreanUrl);
  EXPECT_EQ(app.openedUrls[1], Option_::kTermsEnglishUrl);
  EXPECT_EQ(app.openedUrls[2], Option_::kCommunityUrl);
}

TEST_F(Settings, VolumesApplyAtOnceAndLastAcrossOpenings) {
  ASSERT_TRUE(home.world.Slide(Path("Panel/BGM_Bar"), 0));
  ASSERT_TRUE(home.world.Slide(Path("Panel/Effect_Bar"), 0.25f));
  SoundManager& sound = *SoundManager::instance();
  EXPECT_FLOAT_EQ(sound.backgroundAudioSource->volume(), 0);
  EXPECT_FLOAT_EQ(sound.effectAudioSource->volume(), 0.25f);
  EXPECT_FLOAT_EQ(Crypto::GetFloat("BGM_STATUS", 1), 0);
  EXPECT_FLOAT_EQ(Crypto::GetFloat("Effect_STATUS", 1), 0.25f);
  ASSERT_TRUE(Tap("Panel/Back"));
  home.world.Frames(1);
  Open();
  EXPECT_FLOAT_EQ(screen->BGM_Bar->value(), 0);
  EXPECT_FLOAT_EQ(screen->Effect_Bar->value(), 0.25f);
}

TEST_F(Settings, PushIsTurnedOffAfterAQuestionAndOnAtOnce) {
  ASSERT_TRUE(Tap("Panel/Push_btn"));
  ASSERT_TRUE(Dialog());
  EXPECT_FALSE(offerWall->pushDisabled);
  ASSERT_TRUE(PressDialogOk());
  EXPECT_TRUE(offerWall->pushDisabled);
  EXPECT_EQ(screen->Btn_txt[0]->text(), "t30156");
  ASSERT_TRUE(Tap("Panel/Push_btn"));
  home.world.Frames(1);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_FALSE(offerWall->pushDisabled);
  EXPECT_EQ(screen->Btn_txt[0]->text(), "t30155");
}

TEST_F(Settings, NamesAreCheckedByTheirWidth) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"가나다라마", true},            // five Hangul syllables: 10
      {"abcdefghij", true},            // ten Latin letters: 10
      {"가나다라마a", false},          // 11
      {"   ", false},                  // blank
      {"", false},                     //
      {"abcdefgh😀", true},             // outside the basic plane: two units, 10
      {"abcdefghi😀", false},           // 11
      {"ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊ", true},  // letters, not syllables: 1 each
  };
  for (const auto& c : cases) EXPECT_EQ(Option_::IsValidName(c.name), c.valid) << c.name;
}

TEST_F(Settings, AValidNameChangeIsSentAndAnInvalidOneIsRefused) {
  dm->PlayerName = "Jun";
  dm->SisterName = "Mina";
  ASSERT_TRUE(Tap("Panel/Change_btn"));
  const std::string window = Path("ChangeNickName/Panel/");
  EXPECT_EQ(screen->_changeNickNameClass.PlayerNameInputField->text(), "Jun");
  EXPECT_EQ(screen->_changeNickNameClass.SisterNameInputField->text(), "Mina");

  screen->_changeNickNameClass.SisterNameInputField->SetText("가나다라마a");
  ASSERT_TRUE(home.world.Click(window + "OK"));
  home.world.Frames(1);
  ASSERT_TRUE(Dialog());
  EXPECT_EQ(Dialog()->message->text(), "t65234");
  EXPECT_FALSE(RequestSent("SAVE_PLAYER_NAME"));
  Dialog()->gameObject().Destroy();
  home.world.Frames(1);

  screen->_changeNickNameClass.SisterNameInputField->SetText("Lia");
  ASSERT_TRUE(home.world.Click(window + "OK"));
  EXPECT_TRUE(RequestSent("SAVE_PLAYER_NAME"));
  EXPECT_TRUE(screen->_changeNickNameClass.ChangeNickNameObject->activeSelf());
  Answer();
  ASSERT_TRUE(home.world.Click(window + "Cancel"));
  EXPECT_FALSE(screen->_changeNickNameClass.ChangeNickNameObject->activeSelf());
}

TEST_F(Settings, TheGenderChangeShowsAtOnceAndIsSent) {
  dm->PlayerGender = "MAN";
  ASSERT_TRUE(Tap("Panel/Back"));
  home.world.Frames(1);
  Open();
  EXPECT_EQ(screen->GenderMan->GetComponent<pf::Image>()->sprite->name, "Option_Btn_1");
  home.world.http().Deliver();
  ASSERT_TRUE(Tap("Panel/GenderWoMan"));
  EXPECT_EQ(screen->GenderWoMan->GetComponent<pf::Image>()->sprite->name, "Option_Btn_1");
  EXPECT_EQ(screen->GenderMan->GetComponent<pf::Image>()->sprite->name, "Option_Btn_2");
  EXPECT_TRUE(RequestSent("SAVE_PLAYER_GENDER"));
  Answer();
  // The game state keeps the former gender until the player data loads again.
  ASSERT_TRUE(Tap("Panel/Back"));
  home.world.Frames(1);
  Open();
  EXPECT_EQ(screen->GenderMan->GetComponent<pf::Image>()->sprite->name, "Option_Btn_1");
}

TEST_F(Settings, EveryControlAnswersATap) {
  ASSERT_TRUE(home.world.Type(Path("Panel/CouponArea/Coupon_Input"), "ABC-123"));
  ASSERT_TRUE(Tap("Panel/CouponArea/Coupon_btn"));
  EXPECT_TRUE(RequestSent("USE_COUPON"));
  const auto& sent = home.world.http().requests.back();
  EXPECT_NE(sent.body.find("ABC-123"), std::string::npos);
  Answer();

  ASSERT_TRUE(Tap("Panel/Info_btn"));
  EXPECT_EQ(app.clipboard, "P-77");
  auto toasts = home.world.Find("Canvas")->GetComponentsInChildren<AutoHidePopUp>();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back()->context->text(), "Copied.");
  EXPECT_EQ(toasts.back()->titleText->text(), "t167");

  // The title bar is a tool of the phone's development builds: here it does nothing.
  EXPECT_TRUE(Tap("Panel/NameBar"));

  ASSERT_TRUE(Tap("Panel/Back"));
  home.world.Frames(1);
  EXPECT_EQ(BtnManager::instance()->Menu->Child("Option"), nullptr);
}

TEST_F(Settings, TheNameWindowIsRegisteredForTheBackKey) {
  ASSERT_TRUE(Tap("Panel/Change_btn"));
  ASSERT_FALSE(dm->_loadSetActiveObject.empty());
  auto& [window, close] = dm->_loadSetActiveObject.back();
  ASSERT_EQ(window.Get(), screen->_changeNickNameClass.ChangeNickNameObject.Get());
  ASSERT_TRUE(close);
  close();
  EXPECT_FALSE(screen->_changeNickNameClass.ChangeNickNameObject->activeSelf());
}

}  // namespace
