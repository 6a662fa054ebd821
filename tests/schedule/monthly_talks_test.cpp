/*
 * Plays the two conversations a player can have once a month, the visit to a neighbour and the
 * talk about one of four topics, by tapping through their panels on a test canvas. Both fixtures
 * share a base that sets the date to May 1230 and resets the static action flag before and after
 * each test. Activating a panel starts its conversation, and the panel then reads the date, the
 * counters and the statistics. A finished one leaves a changed statistic, a played flag, the date
 * "1230-5" and a save request, and reopening in that month closes at once. The rule for
 * advertisements after a talk is called directly, without a panel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ExtensionMethods.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "schedule/ScheduleResult_Cell.h"
#include "schedule/Social_.h"
#include "schedule/TalkCommon.h"
#include "schedule/Talk_.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using tavix::test::LogCapture;

class MonthlyTalks : public ::testing::Test {
 protected:
  void SetUp() override {
    dm = world.dm;
    dm->Year = 1230;
    dm->Month = 5;
    dm->MaxAbilityCount = 2000;
    // A purchase suppresses the advertisement after a talk, so the panel tests do not depend on
    // that draw.
    dm->IAPCheck = true;
    // The flag is static and would carry over from one test to the next.
    ExtensionMethods::_isAction = false;
    world.ads().interstitialsShown = 0;
  }
  void TearDown() override { ExtensionMethods::_isAction = false; }
  // Taps `path` once its button shows (typing done).
  bool TapWhenShown(const std::string& path) {
    // Checks the whole chain of parents, since a button can be active itself inside a box that is
    // still hidden. Returns false if the button does not show in time.
    if (!world.RunUntil(
            [&] {
              auto* o = world.Find(path);
              return o && o->activeInHierarchy();
            },
            30))
      return false;
    world.Frames(1);
    return world.Click(path);
  }

  tavix::test::GameWorld world;
  DataManager* dm = nullptr;
};

// ---- visit ----

class Visit : public MonthlyTalks {
 protected:
  // The base must run first, because it sets `dm`.
  void SetUp() override {
    MonthlyTalks::SetUp();
    social = &Social_::Build(*world.canvas);
    auto month = std::make_shared<DataManager::MonthlyNPCData>();
    month->Year = 1230;
    month->Month = 5;
    npc = std::make_shared<DataManager::NPCData>();
    npc->NPCName = "97000";
    // Names the counter in PlayerSocial that picks the conversation and rises by one with each
    // visit.
    npc->PlayNPC = "Tianya";
    // The texts carry their part and index, so "before2" can only be the opening of the third
    // conversation.
    for (int i = 0; i < 3; ++i)
      npc->conversations.push_back(std::make_shared<DataManager::Conversation>(DataManager::Conversation{
          "before" + std::to_string(i), "middle" + std::to_string(i), "after" + std::to_string(i)}));
    // The first row has equal bounds, which fixes its draw at -5. The second can only draw 0 and
    // must not appear, and the third names a statistic that does not exist and must only be
    // logged.
    npc->SocialStat = {std::make_shared<DataManager::SocialStatData>(DataManager::SocialStatData{"Stress", -5, -5}),
                       std::make_shared<DataManager::SocialStatData>(DataManager::SocialStatData{"Int", 0, 0}),
                       std::make_shared<DataManager::SocialStatData>(DataManager::SocialStatData{"Nope", 2, 1})};
    month->NpcData = {npc};
    dm->SocialDataClasses = {month};
  }
  void Open() {
    social->gameObject().SetActive(true);
    world.Frames(1);
  }
  // A whole visit through the neighbour's slot.
  void PlayVisit() {
    Open();
    ASSERT_TRUE(world.Click("Canvas/Social/NpcSelect/Npc0"));
    ASSERT_TRUE(TapWhenShown("Canvas/Social/Conversation/Speech/OK"));
    // The middle part plays between the two OK buttons and needs this time before the closing
    // speech can be confirmed.
    world.Advance(2.5);
    ASSERT_TRUE(TapWhenShown("Canvas/Social/Conversation/Speech/OK"));
    world.Frames(3);
  }
  Social_* social = nullptr;
  std::shared_ptr<DataManager::NPCData> npc;
};

TEST_F(Visit, OnceAMonthWithTheDrawnChangeAndTheSave) {
  LogCapture log;
  // 3 - 5 would be -2, which brings the lower limit into play while the result row still shows -5.
  dm->PlayerStat->Stress = 3;
  PlayVisit();
  EXPECT_EQ(dm->PlayerStat->Stress, 0) << "clamped at 0";
  EXPECT_EQ(dm->PlayerSocial->Tianya, 1);
  EXPECT_TRUE(dm->Play_Social);
  EXPECT_EQ(dm->Last_PlaySocialDate, "1230-5");
  EXPECT_FALSE(ExtensionMethods::_isAction);
  EXPECT_FALSE(social->gameObject().activeSelf());
  EXPECT_TRUE(log.Has("서버에 잘못된 값이 저장되어 있습니다. 서버에 Nope이라는 스텟이 있는지 확인하세요."));
  ASSERT_EQ(social->createEffectPrefab.size(), 1u) << "rows of 0..0 are not drawn nor shown";
  auto* row = social->createEffectPrefab[0]->GetComponent<ScheduleResult_Cell>();
  EXPECT_EQ(row->UPGRADE_STAT_VALUE->text(), "-5") << "the row shows the draw, not the clamped difference";
  bool saved = false;
  for (const auto& r : world.http().requests) saved |= r.url.find("SAVE_PLAYER_SOCIAL") != std::string::npos;
  EXPECT_TRUE(saved);

  // The same month again: closes at once.
  dm->Play_Social = false;
  // The flag was cleared by hand, so it is the stored date that closes the panel and sets the flag
  // again.
  Open();
  EXPECT_FALSE(social->gameObject().activeSelf());
  EXPECT_TRUE(dm->Play_Social);
  // The next month opens again.
  dm->Month = 6;
  // The neighbours have to move along with the date; a month without any would close the panel
  // too.
  dm->SocialDataClasses[0]->Month = 6;
  Open();
  EXPECT_TRUE(social->gameObject().activeSelf());
}

TEST_F(Visit, ACounterBeyondTheTalksReplaysTheLast) {
  // There are conversations 0 to 2 only, so 5 falls back to index 2. The counter itself is not
  // limited and goes on to 6.
  dm->PlayerSocial->Tianya = 5;
  Open();
  ASSERT_TRUE(world.Click("Canvas/Social/NpcSelect/Npc0"));
  world.Advance(1);
  EXPECT_EQ(social->ConversationInfo.NpcContextText->text(), "before2");
  ASSERT_TRUE(TapWhenShown("Canvas/Social/Conversation/Speech/OK"));
  world.Advance(2.5);
  ASSERT_TRUE(TapWhenShown("Canvas/Social/Conversation/Speech/OK"));
  EXPECT_EQ(dm->PlayerSocial->Tianya, 6);
}

TEST_F(Visit, NoNeighboursThisMonthCountsAsVisited) {
  dm->SocialDataClasses.clear();
  Open();
  EXPECT_FALSE(social->gameObject().activeSelf());
  EXPECT_TRUE(dm->Play_Social);
}

// Last month's second neighbour is not offered in a month with one.
TEST_F(Visit, OnlyThisMonthsNeighboursAreOffered) {
  // A copy of the May entry with the same neighbour listed twice, enough to fill a second slot in
  // April.
  auto earlier = std::make_shared<DataManager::MonthlyNPCData>(*dm->SocialDataClasses[0]);
  earlier->Month = 4;
  earlier->NpcData = {npc, npc};
  dm->SocialDataClasses.push_back(earlier);
  dm->Month = 4;
  Open();
  ASSERT_NE(world.Find("Canvas/Social/NpcSelect/Npc1"), nullptr);
  EXPECT_TRUE(world.Find("Canvas/Social/NpcSelect/Npc1")->activeInHierarchy());
  social->gameObject().SetActive(false);
  dm->Month = 5;
  dm->Play_Social = false;
  Open();
  EXPECT_TRUE(world.Find("Canvas/Social/NpcSelect/Npc0")->activeInHierarchy());
  // The slot made for April still exists in the scene in May, so it must be hidden and must refuse
  // the click.
  EXPECT_FALSE(world.Click("Canvas/Social/NpcSelect/Npc1"));
  EXPECT_FALSE(world.Find("Canvas/Social/NpcSelect/Npc1")->activeInHierarchy());
}

TEST_F(Visit, AdRuleAtBothEndsOfTheDraw) {
  // r is drawn from 0 to 99; an ad shows when r <= the percentage.
  struct Case {
    int percent;
    bool iap;
    int wantShown;
  };
  // At 99 even the highest draw passes, and at -1 even a draw of 0 fails. The last case shows that
  // a purchase outweighs any percentage.
  const Case cases[] = {{100, false, 1}, {99, false, 1}, {-1, false, 0}, {100, true, 0}};
  for (const Case& c : cases) {
    world.ads().interstitialsShown = 0;
    dm->IAPCheck = c.iap;
    dm->adMobShowingPercent = c.percent;
    MaybeShowInterstitialAfterTalk();
    EXPECT_EQ(world.ads().interstitialsShown, c.wantShown) << c.percent;
  }
  // At 0 only a draw of 0 shows one: about one in a hundred.
  dm->IAPCheck = false;
  dm->adMobShowingPercent = 0;
  world.ads().interstitialsShown = 0;
  // A fixed seed makes the count repeatable. About 20 of 2000 are expected, and the bounds of 5
  // and 45 leave wide room around that.
  world.engine().random().Seed(11);
  for (int i = 0; i < 2000; ++i) MaybeShowInterstitialAfterTalk();
  EXPECT_GT(world.ads().interstitialsShown, 5);
  EXPECT_LT(world.ads().interstitialsShown, 45);
}

// ---- talk ----

class TalkTest : public MonthlyTalks {
 protected:
  void SetUp() override {
    MonthlyTalks::SetUp();
    talk = &Talk_::Build(*world.canvas);
    // One letter for each topic and seven rows under it, 28 in all. Row "A1" opens with the text
    // key "A1b", which reads "before A1".
    for (const char* prefix : {"A", "B", "C", "D"})
      for (int n = 1; n <= 7; ++n) {
        auto row = std::make_shared<DataManager::TalkData>();
        row->Choice = prefix + std::to_string(n);
        row->BeforeContext = row->Choice + "b";
        row->AfterContext = row->Choice + "a";
        dm->LocalizingDictionary[row->BeforeContext] = "before " + row->Choice;
        // The bounds run from -2 to -10, the larger number first, so the draw has to cope with
        // that order.
        row->statDatas = {{"Stress", -2, -10}};
        dm->talkDatas.push_back(row);
      }
  }
  void Open() {
    talk->gameObject().SetActive(true);
    world.Frames(1);
  }
  Talk_* talk = nullptr;
};

TEST_F(TalkTest, FourthTopicNeedsStressForty) {
  for (auto [stress, tappable] : {std::pair{39, false}, {40, true}}) {
    dm->PlayerStat->Stress = stress;
    // Closing first makes Open() a fresh activation, so the topics are judged by the new Stress
    // value.
    talk->gameObject().SetActive(false);
    Open();
    EXPECT_TRUE(world.Find("Canvas/Talk/Box0/Sermon")->activeInHierarchy());
    EXPECT_EQ(talk->_BtnClasses[3].MenuBtn->interactable(), tappable) << stress;
    EXPECT_EQ(world.Click("Canvas/Talk/Box0/Sermon"), tappable) << stress;
  }
}

TEST_F(TalkTest, ATalkOnceAMonthWithItsDrawnRowAndSave) {
  dm->PlayerStat->Stress = 5;
  Open();
  // Set after opening, because opening draws this number itself. With "Future" standing for the
  // letter C, the row becomes C7.
  talk->randomSelectedConversationValue = 7;
  ASSERT_TRUE(world.Click("Canvas/Talk/Box0/Future"));
  world.Advance(1);
  EXPECT_EQ(talk->text[0]->text(), "before C7");
  ASSERT_TRUE(TapWhenShown("Canvas/Talk/Box1/OK"));
  world.Advance(1.5);
  ASSERT_TRUE(TapWhenShown("Canvas/Talk/Box2/OK"));
  ASSERT_TRUE(TapWhenShown("Canvas/Talk/Box3/OK"));
  world.Frames(3);
  // From 5, the smallest change of -2 leaves 3 and the largest, -10, stops at the limit of 0.
  EXPECT_LE(dm->PlayerStat->Stress, 3);
  EXPECT_GE(dm->PlayerStat->Stress, 0);
  EXPECT_TRUE(dm->Play_Talk);
  EXPECT_EQ(dm->Last_PlayTalkDate, "1230-5");
  EXPECT_FALSE(ExtensionMethods::_isAction);
  EXPECT_FALSE(talk->gameObject().activeSelf());
  bool saved = false;
  for (const auto& r : world.http().requests) saved |= r.url.find("SAVE_PLAYER_TALK") != std::string::npos;
  EXPECT_TRUE(saved);
  Open();
  EXPECT_FALSE(talk->gameObject().activeSelf()) << "this month's talk is done";
}

TEST_F(TalkTest, TheTypewriterTypesOneUnitEveryFiftiethOfASecond) {
  // Each syllable takes three bytes in UTF-8, so typing by bytes would show broken text here.
  dm->LocalizingDictionary["A1b"] = "가나다라";
  Open();
  talk->randomSelectedConversationValue = 1;
  ASSERT_TRUE(world.Click("Canvas/Talk/Box0/Daily"));
  // The first syllable appears with the click itself; the others follow every 0.02 seconds.
  EXPECT_EQ(talk->text[0]->text(), "가");
  EXPECT_FALSE(talk->Btns[0]->gameObject().activeSelf());
  // Just past one step, so exactly one more syllable is due.
  world.Advance(0.021);
  EXPECT_EQ(talk->text[0]->text(), "가나");
  world.Advance(0.2);
  EXPECT_EQ(talk->text[0]->text(), "가나다라");
  EXPECT_TRUE(talk->Btns[0]->gameObject().activeSelf());
}

TEST_F(TalkTest, BackAndReopenDrawsAgainAndShowsTheTopics) {
  Open();
  ASSERT_TRUE(world.Click("Canvas/Talk/Back"));
  EXPECT_FALSE(talk->gameObject().activeSelf());
  Open();
  EXPECT_TRUE(talk->box[0]->activeSelf());
  EXPECT_TRUE(talk->NameBarObject->activeSelf());
  EXPECT_GE(talk->randomSelectedConversationValue, 1);
  EXPECT_LE(talk->randomSelectedConversationValue, 7);
  EXPECT_EQ(Talk_::Prefix("Sermon"), "D");
  // An unknown topic has an empty prefix and is not mapped to one of the four letters.
  EXPECT_EQ(Talk_::Prefix("other"), "");
}

}  // namespace
