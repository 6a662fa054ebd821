// The title scene's server client, step by step and without a server: the text helpers of the
// start-up, the language and logo choice, the cloud services' handlers, the availability poll,
// the platform sign-in and the achievements.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/services/CloudEvents.h"
#include "platform/services/GameServices.h"
#include "server/GoogleServiceManager.h"
#include "server/ProgramVersion.h"
#include "server/RetryDelay.h"
#include "server/ServerAPIController.h"
#include "server/ServerErrorField.h"
#include "server/ServerManager.h"
#include "server/TitleScreen.h"
#include "support/GameWorld.h"
#include "server/support/Replies.h"

namespace {

using tavix::test::GameWorld;

// ---- text helpers ------------------------------------------------------------------------------

TEST(StartupText, BytesToStringRoundsToOneDecimalHalfToEven) {
  // The quotient is rounded to one decimal with exact ties going to the even digit: 1280 / 1024 =
  // 1.25 gives 1.2, while 1792 / 1024 = 1.75 gives 1.8. A zero decimal is dropped, so 1024 is
  // "1KB". The two INT64 limits check the largest unit and a value whose negation does not fit in
  // 64 bits.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0B"},         {500, "500B"},       {1023, "1023B"},     {1024, "1KB"},
      {1280, "1.2KB"},   {1536, "1.5KB"},     {1792, "1.8KB"},     {1048576, "1MB"},
      {-1536, "-1.5KB"}, {1073741824, "1GB"}, {5368709120, "5GB"}, {1099511627776, "1TB"},
      {1126, "1.1KB"},   {1130, "1.1KB"},     {INT64_MAX, "8EB"},  {INT64_MIN, "-8EB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ServerManager::BytesToString(bytes), text) << bytes;
}

TEST(StartupText, DecodeQueryParametersSplitsGroupsAndDecodesNothing) {
  using Map = std::map<std::string, std::string>;
  // Both & and ; separate groups, empty groups vanish, and extra question marks at the front are
  // skipped. A repeated name joins its values with a comma. The run of equals signs after a name
  // counts as one separator, so "a==1" gives "1", but a later one stays in the value, as in "a=b".
  // A fragment after # is cut off, and %41 stays as written.
  const std::pair<const char*, Map> cases[] = {
      {"https://tavix.page.link/?invitedby=abc&x=1", {{"invitedby", "abc"}, {"x", "1"}}},
      {"https://l/?invitedby=a&invitedby=b", {{"invitedby", "a,b"}}},
      {"https://l/?invitedby", {{"invitedby", ""}}},
      {"https://l/?invitedby=a=b", {{"invitedby", "a=b"}}},
      {"https://l/?invitedby=%41", {{"invitedby", "%41"}}},
      {"https://l/??a=1;b=2&&c=", {{"a", "1"}, {"b", "2"}, {"c", ""}}},
      {"https://l/?a==1", {{"a", "1"}}},
      {"https://l/?a=1#invitedby=x", {{"a", "1"}}},
      {"https://l/?", {}},
      {"https://l/", {}},
  };
  for (const auto& [uri, expected] : cases) EXPECT_EQ(ServerManager::DecodeQueryParameters(uri), expected) << uri;
  // A missing URI throws, unlike a URI without a query, which gives an empty map. The exception's
  // text is just the parameter name.
  try {
    ServerManager::DecodeQueryParameters(std::nullopt);
    FAIL() << "no URI is an argument error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "uri");
  }
}

TEST(StartupText, ProgramVersionsCompareOnThreeNumericParts) {
  struct Case {
    const char* server;
    const char* app;
    bool newer;
  };
  const Case cases[] = {
      {"1.2.3.9", "1.2.3", false}, {"1.10.0", "1.9.9", true}, {"1.2.4", "1.2.3", true}, {"2.0.0", "1.99.99", true},
      {"1.2.3", "1.2.3", false},   {"0.0.1", "1.0.0", false}, {"1.3.0", "1.2.9", true}, {"1.2.2", "1.2.3", false},
  };
  for (const auto& c : cases) {
    auto server = ProgramVersion::Parse(c.server);
    auto app = ProgramVersion::Parse(c.app);
    // Parse returns an empty optional for unreadable text, so the test must stop here before
    // either value is dereferenced.
    ASSERT_TRUE(server && app) << c.server << " " << c.app;
    EXPECT_EQ(server->IsNewerThan(*app), c.newer) << c.server << " against " << c.app;
  }
  // Parsing is strict: three parts are required, and an empty part, a letter, a sign, a leading
  // space, a trailing dot or a number too large for the part makes the whole version unreadable
  // instead of falling back to zero.
  for (const char* unreadable : {"", "1.2", "1..3", "1.2.x", "-1.2.3", " 1.2.3", "1.2.3.", "99999999999.0.0"})
    EXPECT_FALSE(ProgramVersion::Parse(unreadable)) << '"' << unreadable << '"';
}

TEST(StartupText, RetryPausesDoubleFromOneSecondToThirty) {
  RetryDelay delay;
  std::vector<double> pauses;
  // Each call returns the current pause and moves on to the next. Doubling 16 would give 32, which
  // is capped at 30, and the pause then stays there until Reset starts again at 1.
  for (int i = 0; i < 8; ++i) pauses.push_back(delay.Next());
  EXPECT_EQ(pauses, (std::vector<double>{1, 2, 4, 8, 16, 30, 30, 30}));
  delay.Reset();
  EXPECT_EQ(delay.Next(), 1);
}

TEST(StartupText, AnErrorFieldOfUnicodeWhiteSpaceIsBlank) {
  // The last entry holds the first two of the three UTF-8 bytes of U+3000. An incomplete character
  // counts as content, so the field is reported as non-blank.
  const std::pair<const char*, bool> cases[] = {
      {"", true},   {" \t\r\n", true},  {"\u3000", true},    {"\u00A0", true}, {"\u2003\u3000", true},
      {"x", false}, {"\u3000x", false}, {"\xE3\x80", false},  // cut short: not blank
  };
  for (const auto& [text, blank] : cases) {
    const nlohmann::json data = {{"Error", text}};
    EXPECT_EQ(!ServerErrorField::NonBlank(data, "Error").has_value(), blank) << text;
  }
}

TEST(StartupText, OneConvertToIntForBothKindsOfJson) {
  // Text may start with white space and one sign, so "+-5" fails and gives 0. A floating-point 8.0
  // gives 0 too, even though its value is whole, and so does 4294967296 (2^32), which does not fit
  // in a 32-bit int.
  const std::pair<nlohmann::ordered_json, int> cases[] = {
      {" 8", 8}, {"+5", 5}, {"+-5", 0}, {"-7", -7}, {8, 8}, {8.0, 0}, {"x", 0}, {nullptr, 0}, {4294967296LL, 0},
  };
  for (const auto& [value, number] : cases) {
    EXPECT_EQ(ExtensionMethods::ConvertToInt(value), number) << value.dump();
    // The same value is converted to the JSON type with sorted keys, so both overloads or
    // instantiations must agree on it.
    EXPECT_EQ(ExtensionMethods::ConvertToInt(nlohmann::json(value)), number) << value.dump();
  }
}

// ---- the title scene's server client ----------------------------------------------------------

// A game world with the title screen built as the title scene builds it.
struct TitleWorld {
  explicit TitleWorld(const CloudServices& cloud = {}, std::string systemLanguage = "Korean",
                      std::optional<std::string> storedLanguage = std::nullopt)
      : cloud_(cloud) {
    // The system language and the stored choice must both be in place before the title screen is
    // built, because the client picks its language from them at start-up.
    world.app().systemLanguage = std::move(systemLanguage);
    if (storedLanguage) Crypto::SetString(ServerManager::LanguageKey, *storedLanguage);
    server = &TitleScreen::Build(world.scenes().GetActiveScene(), *world.canvas, cloud);
    world.Frames(1);
  }
  // Requests still waiting are answered "no response" and a sign-in still waiting is answered,
  // so every task ends before the world does.
  ~TitleWorld() {
    world.Frames(1);
    // The cast yields null when no game services were given, so worlds without them skip this
    // step.
    if (auto* games = dynamic_cast<pf::FakeGameServices*>(cloud_.gameServices)) games->Deliver();
    world.http().Deliver();
    world.Frames(3);
    // Answers handed out by the first delivery can lead tasks to send further requests during the
    // three frames; this second delivery ends those as well.
    world.http().Deliver();
    world.Frames(1);
    // The address is static and would otherwise carry over into the next test's world.
    ServerAPIController::serverUrl.clear();
  }
  std::vector<CommonPopupScript*> Dialogs() { return pf::FindAll<CommonPopupScript>(); }

  // Holds plain pointers to the services. The destructor still uses them, so a test must declare
  // its fakes before its TitleWorld.
  CloudServices cloud_;
  GameWorld world;
  ServerManager* server = nullptr;
};

TEST(TitleClient, LanguageLogoAndBuiltInTextsFollowTheStoredChoiceElseTheSystem) {
  struct Case {
    const char* system;
    std::optional<std::string> stored;
    const char* language;
    const char* ok;  // the built-in text "30114" of that language
  };
  // An empty or blank stored value counts as no choice, and then the system language decides, with
  // "us" for an unsupported one such as French. A real stored code wins: "jp" on a Korean system
  // stays "jp". Japanese and Chinese share the same OK text, so only the language code tells them
  // apart.
  const Case cases[] = {
      {"French", std::nullopt, "us", "Confirm"},
      {"French", "", "us", "Confirm"},
      {"Korean", "jp", "jp", "確認"},
      {"Chinese", " ", "ch", "確認"},
      {"Japanese", "\u3000", "jp", "確認"},
      {"Korean", std::nullopt, "kr", "확인"},
      {"ChineseTraditional", std::nullopt, "ch", "確認"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " / " + c.stored.value_or("(none)"));
    TitleWorld title({}, c.system, c.stored);
    ServerManager& server = *title.server;
    EXPECT_EQ(server.localizingLanguage, c.language);
    // The fallback "?" matches no language code, so a choice that was never written fails the
    // check.
    EXPECT_EQ(Crypto::GetString(ServerManager::LanguageKey, "?"), c.language) << "the choice is kept";
    EXPECT_EQ(title.world.dm->LocalizingDictionary.at("30114"), c.ok);
    EXPECT_EQ(title.world.dm->LocalizingDictionary.size(), 15u) << "only the built-in texts before the first load";
    title.world.Advance(2.5);
    const std::pair<pf::Ref<pf::Image>, const char*> logos[] = {
        {server._gameLogoKr, "kr"}, {server._gameLogoUs, "us"}, {server._gameLogoJp, "jp"}, {server._gameLogoCh, "ch"}};
    for (const auto& [logo, language] : logos) {
      ASSERT_TRUE(logo);
      // One side is made a std::string so that the characters are compared; two const char* values
      // would compare addresses.
      EXPECT_FLOAT_EQ(logo->color.a, std::string(language) == c.language ? 1.f : 0.f) << language;
    }
  }
}

TEST(TitleClient, TheSystemLanguageChangesNothingOnceAChoiceIsStored) {
  { TitleWorld first({}, "French"); }
  // Preferences belong to the world; the stored code stands for the one a first run left.
  TitleWorld later({}, "Korean", "us");
  // Were the stored code ignored, the Korean system would give "kr".
  EXPECT_EQ(later.server->localizingLanguage, "us");
}

TEST(TitleClient, PushTokensAndInvitationLinksAreStoredOnlyWhenTheyCarrySomething) {
  pf::PushMessaging push;
  pf::DynamicLinks links;
  // Raised before the client listens: held for it, as the phone's services do.
  push.TokenReceived.Raise({"token-1"});
  links.DynamicLinkReceived.Raise({"https://tavix.page.link/?invitedby=P123&x=1"});
  // The inviter is static and outlives a world, so it is cleared here and again at the end to keep
  // tests independent.
  DataManager::InviteUserId.clear();
  CloudServices cloud;
  cloud.push = &push;
  cloud.links = &links;
  TitleWorld title(cloud);
  EXPECT_EQ(Crypto::GetString(ServerManager::PushTokenKey, ""), "token-1");
  EXPECT_EQ(DataManager::InviteUserId, "P123");

  push.TokenReceived.Raise({" \u3000"});
  links.DynamicLinkReceived.Raise({"https://tavix.page.link/?from=x"});
  links.DynamicLinkReceived.Raise({"https://tavix.page.link/"});
  push.MessageReceived.Raise({"sender", {{"k", "v"}}});
  EXPECT_EQ(Crypto::GetString(ServerManager::PushTokenKey, ""), "token-1") << "a blank token changes nothing";
  EXPECT_EQ(DataManager::InviteUserId, "P123") << "a link without an inviter changes nothing";

  links.DynamicLinkReceived.Raise({"https://tavix.page.link/?invitedby=a&invitedby=b"});
  EXPECT_EQ(DataManager::InviteUserId, "a,b");
  // One listener after all these events shows that handling an event does not subscribe again.
  EXPECT_EQ(push.TokenReceived.ListenerCount(), 1u);
  DataManager::InviteUserId.clear();
}

pf::HttpResponse Envelope(const std::string& data) {
  // The data is pasted in as raw JSON, so the caller must pass a complete JSON value; a string
  // needs its own quotes.
  return Reply(R"({"code":200,"message":"OK","data":)" + data + "}");
}

// Counts every status request recorded so far, answered or not, so the result only grows during a
// test and callers compare running totals.
int StatusRequests(GameWorld& world) {
  int n = 0;
  for (const auto& request : world.http().requests) n += request.url.ends_with("/v1/server/GET_SERVER_STATUS");
  return n;
}

TEST(TitleClient, ThePollAsksEveryThirtySecondsAfterTheLastAnswer) {
  TitleWorld title;
  GameWorld& w = title.world;
  // 29.9 s is just short of the interval, and the next 0.2 s brings the clock to 30.1 s.
  w.Advance(29.9);
  EXPECT_EQ(StatusRequests(w), 0) << "the first request goes out 30 s after the start";
  w.Advance(0.2);
  ASSERT_EQ(StatusRequests(w), 1);
  w.Advance(40);
  EXPECT_EQ(StatusRequests(w), 1) << "the next waits for this answer";
  // The response must be queued before Deliver, which otherwise answers a waiting request with "no
  // response".
  w.http().QueueResponse(Envelope(R"({"SERVER_AVAILABLE_CHECK":"TRUE"})"));
  w.http().Deliver();
  // The 30 s count starts at the answer: 29.8 s later the total is still 1, and at 30.1 s it
  // becomes 2. The 40 s spent waiting do not count.
  w.Advance(29.8);
  EXPECT_EQ(StatusRequests(w), 1);
  w.Advance(0.3);
  EXPECT_EQ(StatusRequests(w), 2);
  EXPECT_TRUE(title.Dialogs().empty()) << "an open server shows nothing";
}

// While the server stays closed, the poll's maintenance dialog stands alone; once it is gone
// the next closed answer shows it again.
TEST(TitleClient, ThePollShowsAtMostOneServerClosedDialog) {
  TitleWorld title({}, "English");
  GameWorld& w = title.world;
  // One full round of the poll: pass the interval so a request goes out, answer it as closed, then
  // run two frames for the client to react. A round sends one request, hence the total of three
  // after three passes.
  auto closedAnswer = [&] {
    w.Advance(30.1);
    w.http().QueueResponse(Envelope(R"({"SERVER_AVAILABLE_CHECK":"FALSE"})"));
    w.http().Deliver();
    w.Frames(2);
  };
  for (int pass = 1; pass <= 3; ++pass) {
    closedAnswer();
    ASSERT_EQ(title.Dialogs().size(), 1u) << "pass " << pass;
  }
  EXPECT_EQ(StatusRequests(w), 3);
  CommonPopupScript* dialog = title.Dialogs()[0];
  EXPECT_EQ(dialog->message->text(), "Shutting down game for system maintenance.");
  EXPECT_TRUE(ExtensionMethods::_isAction);

  // The dialog pointer must not be used after this; the next check looks the dialogs up anew.
  dialog->gameObject().Destroy();
  w.Frames(1);
  closedAnswer();
  EXPECT_EQ(title.Dialogs().size(), 1u) << "shown again once the first is gone";

  // Confirming the maintenance dialog asks the application to quit.
  ASSERT_TRUE(w.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  w.Frames(1);
  EXPECT_TRUE(w.app().quitRequested);
}

// ---- platform sign-in and achievements ----------------------------------------------------------

CloudServices SignedOn(pf::FakeGameServices& games) {
  // Only the address is stored, so the fake must outlive the returned value and the world built
  // from it.
  CloudServices cloud;
  cloud.gameServices = &games;
  return cloud;
}

TEST(TitleClient, WithNoStoredKindTheSignInOffersTheButtons) {
  for (bool signedIn : {false, true}) {
    SCOPED_TRACE(signedIn ? "signed in" : "signed out");
    pf::FakeGameServices games;
    games.signInSucceeds = signedIn;
    TitleWorld title(SignedOn(games));
    ServerManager& server = *title.server;
    EXPECT_FALSE(server.googleLoginBtn->gameObject().activeSelf()) << "not before the platform answers";
    EXPECT_FALSE(server.googleLoginBtn->interactable());
    EXPECT_FALSE(server.gameCenterLoginBtn->interactable());
    title.world.Frames(1);
    EXPECT_FALSE(server.deviceLoginBtn->gameObject().activeSelf());
    // Building the world has started exactly one sign-in, which waits until it is answered here.
    // The checks before this line see the state while it is pending, those after it the result.
    ASSERT_EQ(games.Deliver(), 1);
    title.world.Frames(2);
    EXPECT_TRUE(server.googleLoginBtn->gameObject().activeSelf());
    EXPECT_TRUE(server.deviceLoginBtn->gameObject().activeSelf());
    EXPECT_FALSE(server.gameCenterLoginBtn->gameObject().activeSelf());
    // The Google button appears whether or not the sign-in succeeded, but can be pressed only
    // after a success.
    EXPECT_EQ(server.googleLoginBtn->interactable(), signedIn);
    ASSERT_EQ(games.configurations.size(), 1u);
    const auto& configuration = games.configurations[0];
    EXPECT_TRUE(configuration.requestIdToken && configuration.requestServerAuthCode && configuration.requestEmail);
    EXPECT_FALSE(configuration.forceRefreshToken);
    EXPECT_EQ(configuration.enableDebugLog, bool(ExtensionMethods::IsDev)) << "the platform's log sees tokens";
  }
}

TEST(TitleClient, AchievementsUnlockEveryReachedTierHighestFirst) {
  pf::FakeGameServices games;
  TitleWorld title(SignedOn(games));
  auto& play = *title.world.dm->PlayerPlay;
  struct Case {
    std::vector<std::string> names;
    int learning, work, relife, ending;
    std::vector<std::string> unlocked;
  };
  // Thresholds are inclusive: 499 reaches 100 and 50, and 500 adds the 500 tier. Results follow
  // the order of the names given, highest tier first within each. Only named counters are looked
  // at, so an empty list unlocks nothing even with high counts, and names are case-sensitive, so
  // "learning" matches nothing.
  const Case cases[] = {
      {{"Learning"}, 499, 0, 0, 0, {"achievement_learning_100", "achievement_learning_50"}},
      {{"Learning"}, 500, 0, 0, 0, {"achievement_learning_500", "achievement_learning_100", "achievement_learning_50"}},
      {{"Learning"}, 49, 0, 0, 0, {}},
      {{"Relife"}, 0, 0, 0, 0, {}},
      {{"Relife"}, 0, 0, 1, 0, {"achievement_relife_1"}},
      {{"Ending"}, 0, 0, 0, 4, {}},
      {{"Ending"}, 0, 0, 0, 5, {"achievement_ending_5"}},
      {{"Ending"},
       0,
       0,
       0,
       50,
       {"achievement_ending_50", "achievement_ending_30", "achievement_ending_10", "achievement_ending_5"}},
      {{"Work", "Relife"},
       0,
       100,
       10,
       0,
       {"achievement_work_100", "achievement_work_50", "achievement_relife_10", "achievement_relife_1"}},
      {{}, 1000, 1000, 50, 50, {}},
      {{"learning", "Gold"}, 1000, 0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.names) + " " + ::testing::PrintToString(c.unlocked));
    play.C_Learning = c.learning;
    play.C_Work = c.work;
    play.Past_life = c.relife;
    play.Ending = c.ending;
    // The fake collects unlocks across cases. Tiers reached in an earlier case are sent again in
    // the next, since the client does not filter out repeats.
    games.unlocked.clear();
    GoogleServiceManager::AccumulateAchievementClear(c.names);
    EXPECT_EQ(games.unlocked, c.unlocked);
  }

  GoogleServiceManager& google = *GoogleServiceManager::instance();
  EXPECT_EQ(google.achievementDataDictionary.size(), 24u);
  games.unlocked.clear();
  google.GoogleAchievementClear(5);
  EXPECT_TRUE(games.unlocked.empty()) << "event 5 has no achievement";
  google.GoogleAchievementClear(109);
  EXPECT_EQ(games.unlocked, std::vector<std::string>{"achievement_event_109"});
}

TEST(TitleClient, AchievementSettingsLeaveOutWhatIsMissingOrMalformed) {
  // Bad entries are dropped one by one without rejecting the rest: event 6 has an empty id and
  // event 10 a number instead of text. A tier list is kept or dropped as a whole, so Ending with a
  // single id disappears while Work with four stays.
  const auto ids = GoogleServiceManager::ParseAchievementIds(
      R"({"events":{"4":"a4","6":"","10":7,"5":"a5"},"tiers":{"Work":["w1","w2","w3","w4"],"Ending":["e1"]}})");
  EXPECT_EQ(ids.events, (std::map<int, std::string>{{4, "a4"}})) << "event 5 is none of the 24";
  ASSERT_EQ(ids.tiers.size(), 1u);
  EXPECT_EQ(ids.tiers.at("Work"), (std::vector<std::string>{"w1", "w2", "w3", "w4"}));
  // Text that is not JSON gives an empty result instead of an exception.
  EXPECT_TRUE(GoogleServiceManager::ParseAchievementIds("not json").events.empty());
  const auto& builtIn = GoogleServiceManager::BuiltInAchievementIds();
  EXPECT_EQ(builtIn.events.size(), 24u);
  EXPECT_EQ(builtIn.tiers.size(), 4u);
}

}  // namespace
