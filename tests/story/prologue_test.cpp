// The prologue: the name weights, the text and particles of every step, typing and taps, the
// name entries, and the hand-over of names and gender to the server client once.
#include "story/Prologue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Scene.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "shop/OfferWallManager.h"
#include "server/support/Replies.h"
#include "support/GameWorld.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A Hangul syllable weighs 2 and any other character 1, and up to 10 is accepted. Four syllables
// and three Latin letters give 4 × 2 + 3 = 11, one too many. Blank names and those with a control
// character are refused although their weight is low.
TEST(PrologueNames, WeighHangulSyllablesDoubleAndRefuseBlankOrControlCharacters) {
  struct Case {
    const char* name;
    int weight;
    bool accepted;
  };
  const Case cases[] = {
      {"가나다라마", 10, true},    // 5 syllables
      {"가나다라마바", 12, false},  // 6
      {"가나다라abc", 11, false},   // 4 syllables and 3 Latin letters
      {"abcdefghij", 10, true},
      {"abcdefghijk", 11, false},
      {"   ", 3, false},
      {"ㄱ", 1, true},  // a lone consonant is outside the syllable block
      {"Mi\tna", 5, false},
      {"Mi\x7Fna", 5, false},
      {"", 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Prologue::NameWeight(c.name), c.weight) << c.name;
    EXPECT_EQ(Prologue::IsAcceptableName(c.name), c.accepted) << c.name;
  }
}

// SetUp stops at the gender question. Nothing is typed until Answer has been called, so the tests
// that play the story begin with it.
class PrologueScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    server = ServerManager::Instance();
    ServerAPIController::SetBaseUrl("https://game.test");
    // Made before the prologue loads and kept through the load, so that the prologue can find it
    // and its permission call can be counted.
    pf::GameObject& ads = world.engine().scenes().GetActiveScene().Create("Ads");
    offerWall = &ads.AddComponent<OfferWallManager>();
    world.scenes().DontDestroyOnLoad(ads);
    world.scenes().DontDestroyOnLoad(world.dm->gameObject());
    // Every step gets both name placeholders with both particle pairs, so a step that replaces or
    // fixes too much is noticed as well as one that does too little.
    for (int i = 0; i < 55; ++i) Say(43000 + i, "T" + std::to_string(i) + " 43237이(가) 43236을(를)");
    // Comes after the loop, because 43006 replaces the text that the loop gave to step 6.
    for (auto [id, text] : {std::pair{"65794", "Who?"}, {"65328", "Name"}, {"65234", "Too long"}, {"43006", "Your name"}})
      world.dm->LocalizingDictionary[id] = text;
    world.scenes().LoadScene(Prologue::kSceneName);
    world.Frames(2);
    prologue = pf::FindFirst<Prologue>();
  }
  void TearDown() override { ServerAPIController::serverUrl.clear(); }
  void Say(int id, std::string text) { world.dm->LocalizingDictionary[std::to_string(id)] = std::move(text); }
  void Tap() {
    world.Tap({0, 0});
    world.Frames(1);
  }
  bool Shown(const char* path) {
    pf::GameObject* o = world.Find(path);
    return o && o->activeInHierarchy();
  }
  // Answers the gender question: OK for "MAN", cancel for "WOMAN".
  bool Answer(bool man) {
    const bool clicked = world.Click(man ? "Canvas/AndroidCommonPopup/Panel/OK" : "Canvas/AndroidCommonPopup/Panel/Cancel");
    world.Frames(2);
    return clicked;
  }
  // Taps on until step `step` is on the screen (typed or waiting for a name).
  void TapTo(int step) {
    // num counts the finished steps. A line takes two taps, one to start it and one to complete
    // it, so 55 steps stay well below 400; the bound ends the loop when the story is stuck. Name
    // entries ignore taps and have to be filled in on the way.
    for (int guard = 0; guard < 400 && prologue->num < step; ++guard) {
      if (Shown("Canvas/Prologue/Narration/PlayerName")) Name("Canvas/Prologue/Narration/PlayerName", "하나");
      else if (Shown("Canvas/Prologue/Dialogue/SisterName")) Name("Canvas/Prologue/Dialogue/SisterName", "서연");
      else Tap();
    }
  }
  // Returns void because ASSERT_ needs it. A failure leaves only this function, and the caller
  // goes on.
  void Name(const std::string& entry, const std::string& name) {
    ASSERT_TRUE(world.Type(entry + "/InputField", name));
    ASSERT_TRUE(world.Click(entry + "/OK"));
    world.Frames(1);
  }

  tavix::test::GameWorld world{{.scene = "TitleScene"}};
  ServerManager* server = nullptr;
  OfferWallManager* offerWall = nullptr;
  Prologue* prologue = nullptr;
};

TEST_F(PrologueScreen, StepTextsTakeTheirIdsNamesAndParticleFixes) {
  ASSERT_TRUE(prologue);
  prologue->Name = {"하나", "서연"};
  // The steps whose texts take the player's name for 43237; the next set does the same with the
  // sister's name for 43236.
  const std::set<int> player = {7, 10, 11, 12, 21, 35, 38, 46, 47, 48, 53, 54};
  const std::set<int> sister = {43, 52, 53};
  for (int i = 0; i < 55; ++i) {
    if (i == 6 || i == 42) continue;  // the name entries type nothing
    const bool p = player.count(i) != 0, s = sister.count(i) != 0;
    // Step 47 puts the name in but leaves the particle pairs as written. Step 7 gives T7 하나가
    // 43236를: 하나 ends in a vowel and takes 가, and the digit takes 를. Step 43 gives T43 43237가 서연을,
    // as 서연 ends in a consonant.
    const bool fixed = (p || s) && i != 47;
    // Fixed, a particle follows the sound of the character before it (a digit takes the second form).
    const std::string expected = "T" + std::to_string(i) + " " + (p ? "하나" : "43237") + (fixed ? "가" : "이(가)") +
                                 " " + (s ? "서연" : "43236") + (fixed ? (s ? "을" : "를") : "을(를)");
    EXPECT_EQ(prologue->StepText(i), expected) << "step " << i;
  }
}

TEST_F(PrologueScreen, NamesGoIntoTextsWithoutMarkup) {
  prologue->Name = {"<b>Jo</b>", "{0}"};
  Say(43053, "43237 & 43236");
  // The bytes are the full-width less-than sign, which cannot open a tag. The literal is split
  // because the b that follows is a hex digit and would be read as part of the escape. The {0}
  // stays as typed and is not filled in.
  EXPECT_EQ(prologue->StepText(53), "\xEF\xBC\x9C" "b>Jo\xEF\xBC\x9C/b> & {0}");
}

TEST_F(PrologueScreen, TheGenderQuestionStartsTheTypingAndATapCompletesTheLine) {
  ASSERT_TRUE(prologue);
  EXPECT_TRUE(ExtensionMethods::_isAction) << "busy from the start";
  EXPECT_EQ(offerWall->pushPermissionCalls, 1);
  ASSERT_TRUE(Answer(false));
  EXPECT_EQ(prologue->PlayerGender, "WOMAN");
  pf::Text* narration = prologue->text[0].Get();
  EXPECT_TRUE(prologue->isActiveConversation) << "[" << narration->text() << "] " << prologue->StepText(0);
  // The press on the dialog must not reach the story as well, or the first line would be completed
  // before the player has seen it.
  EXPECT_EQ(prologue->num, 0) << "the answering press is no tap on the story";
  EXPECT_LT(narration->text().size(), 4u);
  Tap();
  EXPECT_EQ(narration->text(), prologue->StepText(0)) << "a tap completes the line";
  EXPECT_FALSE(prologue->isActiveConversation);
  EXPECT_EQ(prologue->num, 1);
  Tap();
  // Still 1, because step 1 has only begun; the number goes up when its line is complete.
  EXPECT_EQ(prologue->num, 1);
  EXPECT_TRUE(prologue->isActiveConversation) << "the next tap starts the next step " << prologue->num << " [" << prologue->text[1]->text() << "]";
  EXPECT_TRUE(Shown("Canvas/Prologue/Narration/Caption"));
  world.Advance(2);
  EXPECT_EQ(prologue->text[1]->text(), prologue->StepText(1)) << "typed at 0.02 s a character";
  EXPECT_EQ(prologue->num, 2);
}

TEST_F(PrologueScreen, NameStepsWaitForAValidNameWhateverIsTapped) {
  ASSERT_TRUE(Answer(true));
  TapTo(6);
  ASSERT_EQ(prologue->num, 6);
  // At 6 the line of step 5 is done but the entry is not open yet. The first of these taps opens
  // it, and the other two must leave it alone.
  for (int tap = 0; tap < 3; ++tap) Tap();
  EXPECT_EQ(prologue->num, 6);
  EXPECT_TRUE(Shown("Canvas/Prologue/Narration/PlayerName"));
  EXPECT_EQ(prologue->text[2]->text(), "Your name");
  EXPECT_EQ(world.engine().pointer().focused(), prologue->inputField[0].Get()) << "its field takes the typing";

  // Six syllables weigh 12, over the limit of 10, so the dialog appears and the step does not move
  // on.
  Name("Canvas/Prologue/Narration/PlayerName", "가나다라마바");
  auto* dialog = pf::FindFirst<CommonPopupScript>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->title->text(), "Name");
  EXPECT_EQ(dialog->message->text(), "Too long");
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  world.Frames(2);
  EXPECT_EQ(prologue->num, 6);
  EXPECT_TRUE(Shown("Canvas/Prologue/Narration/PlayerName")) << "the entry stays open";

  Name("Canvas/Prologue/Narration/PlayerName", "하나");
  // The accepted name finishes step 6 and starts step 7 at once, without a tap in between.
  EXPECT_EQ(prologue->num, 7);
  EXPECT_FALSE(Shown("Canvas/Prologue/Narration/PlayerName"));
  EXPECT_TRUE(prologue->isActiveConversation) << "the press on OK does not complete step 7";
}

TEST_F(PrologueScreen, TheLastStepSendsNamesAndGenderOnceAfterAPause) {
  ASSERT_TRUE(Answer(false));
  TapTo(55);
  ASSERT_EQ(prologue->num, 55);
  // All 55 lines are complete by now, and one more tap ends the prologue. The request follows
  // after a short pause, so there is none at first and one by 0.35 s.
  Tap();
  EXPECT_TRUE(prologue->isFinishAllPrologueConversation);
  EXPECT_FALSE(ExtensionMethods::_isAction);
  EXPECT_TRUE(Shown("Canvas/Prologue/Title"));
  EXPECT_TRUE(world.http().requests.empty());
  world.Advance(0.35);
  ASSERT_EQ(world.http().requests.size(), 1u);
  // Only the gender goes out at this point; the names wait for its reply.
  EXPECT_EQ(world.http().requests[0].form, (Fields{{"gender", "WOMAN"}}));
  for (int tap = 0; tap < 3; ++tap) Tap();
  world.Advance(1);
  EXPECT_EQ(world.http().requests.size(), 1u) << "taps after the end do nothing";
  EXPECT_EQ(prologue->num, 55);
}

TEST_F(PrologueScreen, NamesTheServerRefusesAreTypedAgainAndSentOnceMore) {
  ASSERT_TRUE(Answer(true));
  TapTo(55);
  Tap();
  world.Advance(0.35);
  ASSERT_EQ(world.http().requests.size(), 1u);
  auto reply = [](int code) {
    return Reply(R"({"code":)" + std::to_string(code) + R"(,"message":"That name is taken","data":{}})");
  };
  // Replies are given in the order of sending: the gender is accepted first, and only then do the
  // names go out and get refused.
  world.http().QueueResponse(reply(200));  // the gender
  world.http().Deliver();
  world.Frames(2);
  world.http().QueueResponse(reply(400));  // the names
  world.http().Deliver();
  world.Frames(3);
  auto* dialog = pf::FindFirst<CommonPopupScript>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->message->text(), "That name is taken");
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  world.Frames(2);
  EXPECT_TRUE(ExtensionMethods::_isAction) << "busy again while the names are typed";
  for (int tap = 0; tap < 3; ++tap) Tap();
  EXPECT_EQ(world.http().requests.size(), 2u) << "taps send nothing";
  // The two entries follow each other directly, with no story lines to tap through between them.
  Name("Canvas/Prologue/Narration/PlayerName", "Jun");
  Name("Canvas/Prologue/Dialogue/SisterName", "Mina");
  world.Advance(0.35);
  ASSERT_EQ(world.http().requests.size(), 3u);
  world.http().QueueResponse(reply(200));
  world.http().Deliver();
  world.Frames(2);
  ASSERT_EQ(world.http().requests.size(), 4u);
  // The second hand-over takes two requests again. The third request is answered first, and the
  // fourth, at index 3, carries the newly typed names.
  EXPECT_EQ(world.http().requests[3].form, (Fields{{"playerName", "Jun"}, {"sisterName", "Mina"}}));
}

TEST_F(PrologueScreen, ThePicturesSlideAndTheNpcDimsAndLights) {
  ASSERT_TRUE(Answer(true));
  TapTo(13);
  // Reaching 13 means that step 12 is complete; this tap starts step 13, and the 3 s let the fade
  // and the dimming finish.
  Tap();
  world.Advance(3);
  pf::Image* npc = prologue->Npc.Get();
  EXPECT_FLOAT_EQ(npc->color.r, 0.372549f) << "step 13 dims the NPC";
  EXPECT_FLOAT_EQ(npc->color.a, 1) << "faded in at step 12";
  EXPECT_EQ(prologue->text[5]->text(), "하나");
  TapTo(15);
  EXPECT_FLOAT_EQ(npc->color.r, 1) << "step 14 lights it";
  TapTo(17);
  Tap();
  pf::Transform& picture = prologue->BG[1]->gameObject().transform();
  // The slide has already begun by the time of this check, so the start is given a tolerance of 5.
  EXPECT_NEAR(picture.localPosition.x, 355, 5) << "placed at 355";
  world.Advance(7);
  EXPECT_GT(picture.localPosition.x, -35);
  // Together with the 7 s above this makes 15.1 s, just past the end of the slide, so the picture
  // must rest exactly at -35.
  world.Advance(8.1);
  EXPECT_FLOAT_EQ(picture.localPosition.x, -35) << "the world map slides to -35 over 15 s";
  EXPECT_FLOAT_EQ(picture.localPosition.y, 150);
}

}  // namespace
