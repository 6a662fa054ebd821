// The three ending parts as they play: the work ending's portraits, picture and speaker kinds,
// the marriage ending's rebuilt last part and the sister's narration panel, and the total
// result's pictures, schedule figure, growing sister and player part.
#include "story/EndingManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "story/EndingChoice.h"
#include "support/GameWorld.h"

namespace {

using Lines = EndingRecordTypes::Lines;
using Kind = EndingRecordTypes::LastConversationType;

// Each pair is a line's type followed by its text id. The type decides who speaks: in these tests
// "1" is a system line, "2" the sister, and "5" and "6" are ids of NPCs.
Lines Say(std::initializer_list<std::pair<const char*, const char*>> lines) {
  Lines out;
  for (auto [type, id] : lines) out.push_back({type, id});
  return out;
}

// ---- the marriage ending's last part, as plain data ----

Lines Numbered(const std::vector<const char*>& kinds) {
  // The text id carries the line's index, so after the rebuild a test can tell where each line
  // came from.
  Lines out;
  for (std::size_t i = 0; i < kinds.size(); ++i) out.push_back({kinds[i], "L" + std::to_string(i)});
  return out;
}

std::vector<std::string> Ids(const Lines& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.conversationTextId);
  return out;
}

// Lines of type 1, 2 and 9999 cannot be drawn. From twelve lines on, the size is the first line,
// up to three drawn ones and the two closing ones: 1 + 3 + 2 = 6, with two candidates 5, with none
// 3. A shorter part has no closing lines, so four lines give 1 + 3 = 4.
TEST(MarriageLastPart, IsItsFirstLineThreeDrawnLinesAndLinesTenAndEleven) {
  struct Case {
    const char* what;
    std::vector<const char*> kinds;
    std::size_t size;
  };
  const Case cases[] = {
      {"twelve lines, many candidates", {"1", "0", "3", "0", "3", "2", "9999", "0", "2", "1", "2", "1"}, 6},
      {"two candidates", {"1", "0", "2", "3", "9999", "1", "2", "1", "2", "1", "2", "1"}, 5},
      {"no candidate", {"1", "2", "2", "9999", "1", "2", "1", "2", "1", "2", "2", "1"}, 3},
      {"under twelve lines", {"1", "0", "3", "0"}, 4},
  };
  for (const Case& c : cases) {
    const Lines last = Numbered(c.kinds);
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      pf::Random random(seed);
      const Lines rebuilt = ending_choice::RebuildMarriageLast(last, random);
      ASSERT_EQ(rebuilt.size(), c.size) << c.what;
      EXPECT_EQ(rebuilt.front().conversationTextId, "L0") << c.what;
      // Index 11 exists only from twelve lines on, so the closing lines are checked only then.
      if (last.size() >= 12) {
        EXPECT_EQ(rebuilt[rebuilt.size() - 2].conversationTextId, "L10") << c.what;
        EXPECT_EQ(rebuilt.back().conversationTextId, "L11") << c.what;
      }
      // Takes off the lines that are not drawn: the first and the two closing ones, or just the
      // first in a short part.
      const std::size_t drawn = last.size() >= 12 ? rebuilt.size() - 3 : rebuilt.size() - 1;
      for (std::size_t i = 1; i <= drawn; ++i) {
        const std::string& kind = rebuilt[i].typeId;
        EXPECT_TRUE(kind != "1" && kind != "2" && kind != "9999") << c.what << " drew " << kind;
      }
    }
  }
}

TEST(MarriageLastPart, DrawsDifferentLinesAcrossSeedsAndMayRepeatItsEnds) {
  // L[0] and L[11] are candidates themselves: a draw can show them twice.
  const Lines last = Numbered({"0", "3", "0", "3", "0", "3", "2", "2", "2", "2", "2", "3"});
  std::set<std::vector<std::string>> seen;
  bool repeated = false;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    pf::Random random(seed);
    const auto ids = Ids(ending_choice::RebuildMarriageLast(last, random));
    // Whole id sequences are collected, so a different order of the same lines also counts as a
    // different play.
    seen.insert(ids);
    repeated = repeated || std::count(ids.begin(), ids.end(), "L0") == 2 || std::count(ids.begin(), ids.end(), "L11") == 2;
  }
  EXPECT_GT(seen.size(), 1u) << "two plays can differ";
  EXPECT_TRUE(repeated);
}

TEST(GrowthDraw, TakesFourDifferentNamesWithoutStartOrLastWhileEnoughRemain) {
  pf::Random random(7);
  // Dropping the names with _start and _last leaves exactly b, d, e and f, so a draw of four
  // without repeats has to use all of them in some order.
  const std::vector<std::string> all = {"a_start", "b", "c_last", "d", "e", "f", "g_start"};
  for (int round = 0; round < 10; ++round) {
    const auto drawn = ending_choice::DrawGrowthAnimations(all, random);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 4u);
    for (const auto& name : drawn) EXPECT_TRUE(name == "b" || name == "d" || name == "e" || name == "f") << name;
  }
  // One usable name is left after the filter, and it fills all four places. With no names at all
  // the result is empty, so a caller cannot rely on getting four.
  const auto few = ending_choice::DrawGrowthAnimations({"idle", "wave_start"}, random);
  EXPECT_EQ(few, (std::vector<std::string>{"idle", "idle", "idle", "idle"})) << "repeats only when fewer remain";
  EXPECT_TRUE(ending_choice::DrawGrowthAnimations({}, random).empty());
}

// ---- the scene ----

class EndingParts : public ::testing::Test {
 protected:
  tavix::test::GameWorld world;
  DataManager& dm = *world.dm;
  // Stays null until the constructor has loaded the ending scene and looked the manager up there.
  EndingManager* ending = nullptr;

  // The order matters: texts, tables and atlases are filled first, then the managers are kept
  // across the scene change, and only then is the scene loaded and its EndingManager found.
  EndingParts() {
    for (auto [id, text] : {std::pair{"t", "Hi"}, {"s", "Sys"}, {"npc_name", "Priest"}})
      dm.LocalizingDictionary[id] = text;
    dm.SisterName = "Mia";
    dm.PlayerName = "Leo";
    auto npc = [](const char* id, const char* image) {
      auto n = std::make_shared<TableRecordTypes::NPCClass>();
      n->Id = id;
      n->Name = "npc_name";
      n->Image = image;
      return n;
    };
    // Both NPCs share one name text and differ in their picture: "5" has a sprite in the atlas,
    // while "6" has the word NULL in place of one.
    dm.NpcClasses = {npc("5", "npc_priest"), npc("6", "NULL")};
    auto ill = std::make_shared<TableRecordTypes::EndingIll>();
    // Has to equal the endingNum that Work gives its rows, because the ending picture is found by
    // this number.
    ill->Num = "44";
    ill->C_Img = "ill_c_44";
    dm.EndingIllDatas = {ill};
    // The atlases, with the pictures these tests look for.
    auto& resources = world.resources();
    // Registers an atlas holding sprites of the given names; a picture that a test expects by name
    // has to be listed in one of the calls below.
    auto atlas = [&](const char* name, std::vector<std::string> sprites) {
      auto a = std::make_shared<pf::SpriteAtlas>(name);
      for (auto& s : sprites) a->Add({s, 100, 100});
      resources.AddAtlas(name, a);
    };
    atlas("Ending_Atlas", {"ill_c_44", "Goddess"});
    atlas("NPC_Atlas", {"npc_priest", "sister"});
    atlas("Bg_Atlas", {"bg", "Rest_BG"});
    std::vector<std::string> vacations, rests;
    // Gives 4 ages * 3 = 12 holiday pictures and 4 * 2 = 8 rest pictures, named by age and number.
    for (const char* age : {"11", "13", "15", "17"}) {
      for (int i = 1; i <= 3; ++i) vacations.push_back("Vacation_" + std::string(age) + "_" + std::to_string(i));
      for (int i = 1; i <= 2; ++i) rests.push_back("Rest_" + std::string(age) + "_" + std::to_string(i));
    }
    atlas("Vacation_Atlas", vacations);
    atlas("Rest_Atlas", rests);
    pf::GameObject& sprites = SpriteManager::Create(world.scenes().GetActiveScene()).gameObject();
    // Loading a scene destroys the objects of the old one. The sprite manager, the data manager
    // and the sound manager must outlive that, and dm is a reference that would otherwise dangle.
    world.scenes().DontDestroyOnLoad(sprites);
    world.scenes().DontDestroyOnLoad(dm.gameObject());
    if (world.sound) world.scenes().DontDestroyOnLoad(world.sound->gameObject());
    world.scenes().LoadScene(std::string(EndingManager::kSceneName));
    // Lets a frame pass after the load before the manager is looked for in the new scene.
    world.Frames(1);
    ending = pf::FindFirst<EndingManager>();
    ending->FirstSkeletonSetting();
  }
  std::shared_ptr<EndingRecordTypes::EndingClass> Work(const char* name, Lines middle, Lines last) {
    auto row = std::make_shared<EndingRecordTypes::EndingClass>();
    row->endingName = name;
    row->endingNum = "44";
    row->sisterImage = "sister";
    *row->EndingStartConversationClasses = Say({{"1", "t"}});
    *row->EndingMiddleConversationClasses = std::move(middle);
    *row->EndingLastConversationClasses = std::move(last);
    // The row is also stored as the ending last shown, which the total result tests depend on; the
    // returned pointer is what the work ending is started with.
    ending->_showLastEndingClass.WorkEnding = row;
    return row;
  }
  // Asks for the state in the hierarchy, so a picture under a hidden panel counts as not shown,
  // and so does a null component.
  bool Shown(const pf::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  // Lets the line type, then taps whatever tap target of the part is shown.
  bool Next(const std::string& part, double wait = 0.3) {
    // The default wait gives a short line time to finish typing. Passing 0 taps at once, for lines
    // that appear whole or to test a quick tap.
    world.Advance(wait);
    for (const char* target :
         {"SisterNarration/NEXT_SISTER_NARRATION_AREA", "Narration/NEXT_NARRATION_AREA", "Conversation/NEXT_MIDDLE_SYSTEM",
          "Conversation/NEXT_MAIN_SYSTEM", "Conversation/NEXT_FINISH_SYSTEM", "Conversation/Middle/NEXT_CONVERSATION_AREA",
          "Conversation/Last/NEXT_CONVERSATION_AREA", "Conversation/Main/NEXT_CONVERSATION_AREA",
          "Conversation/Finish/NEXT_CONVERSATION_AREA"}) {
      const std::string path = "Canvas/Ending/" + part + "/" + target;
      pf::GameObject* o = world.Find(path);
      // Only the first shown target is tapped, so one call makes at most one tap. The result is
      // false when no target is shown, which is why callers assert it.
      if (o && o->activeInHierarchy()) return world.Click(path);
    }
    return false;
  }
};

TEST_F(EndingParts, TheRunawayEndingHidesTheSisterAndAPartWithoutNpcShowsNoNpc) {
  for (const char* name : {"41", "44"}) {
    // The same manager plays both endings one after the other, so the counters of the first run
    // have to be set back before the second.
    ending->workConversationIdx = 0;
    ending->workConversationClass.narrationClass.narrationConversationIdx = 0;
    ending->WorkEndingStart(Work(name, Say({{"2", "t"}}), Say({{"0", "t"}})));
    ASSERT_TRUE(Next("Work"));
    // Leaves time for the change from the narration to the middle part before its pictures are
    // checked.
    world.Advance(0.6);
    auto& m = ending->workConversationClass.ENDING_CONVERSATION_MIDDLE_DATA;
    EXPECT_EQ(Shown(m.PLAYER_IMAGE.Get()), std::string(name) != "41") << name;
    EXPECT_FALSE(Shown(m.NPC_IMAGE.Get())) << name;
    EXPECT_EQ(m.TITLE_TEXT->text(), "Mia") << "her name still shows in " << name;
    // The sprite is set in both endings; for "41" the image is merely hidden, so the sprite alone
    // does not say whether she is seen.
    EXPECT_EQ(m.PLAYER_IMAGE->sprite ? m.PLAYER_IMAGE->sprite->name : "", "sister");
  }
}

TEST_F(EndingParts, TheLastPartFadesInTheEndingPictureAndKeepsTheTitleForAnNpcLine) {
  // The last part runs through a sister line, an NPC line, a system line and a closing line, so
  // each change of speaker kind is seen once in a single play.
  ending->WorkEndingStart(Work("44", Say({{"5", "t"}}), Say({{"2", "t"}, {"5", "t"}, {"1", "s"}, {"0", "t"}})));
  ASSERT_TRUE(Next("Work"));
  auto& m = ending->workConversationClass.ENDING_CONVERSATION_MIDDLE_DATA;
  world.Advance(0.1);
  EXPECT_TRUE(Shown(m.NPC_IMAGE.Get()));
  EXPECT_EQ(m.NPC_IMAGE->sprite->name, "npc_priest");
  EXPECT_EQ(m.TITLE_TEXT->text(), "Priest");
  ASSERT_TRUE(Next("Work"));
  auto& l = ending->workConversationClass.ENDING_CONVERSATION_LAST_DATA;
  ASSERT_TRUE(Shown(l.ENDING_IMAGE.Get()));
  EXPECT_EQ(l.ENDING_IMAGE->sprite ? l.ENDING_IMAGE->sprite->name : "", "ill_c_44") << "the picture whose Num is endingNum";
  // Read right after the change, when the fade has barely begun. The advance of 1.05 s below then
  // passes its full second.
  EXPECT_LT(l.ENDING_IMAGE->color.a, 0.2f);
  EXPECT_LT(l.PHOTOZONE_IMAGE->color.a, 0.2f);
  world.Advance(1.05);
  EXPECT_FLOAT_EQ(l.ENDING_IMAGE->color.a, 1) << "faded in over 1 s";
  EXPECT_FLOAT_EQ(l.PHOTOZONE_IMAGE->color.a, 1);
  EXPECT_FLOAT_EQ(l.BG_IMAGE->color.a, 1);
  EXPECT_EQ(l.TITLE_TEXT->text(), "Mia");
  EXPECT_TRUE(Shown(l.PLAYER_IMAGE.Get())) << "the sister is seen while she speaks";

  ASSERT_TRUE(Next("Work"));  // the NPC's line
  world.Advance(0.3);
  EXPECT_EQ(l.TITLE_TEXT->text(), "Mia") << "an NPC line keeps the title";
  EXPECT_EQ(ending->workLastConversationType, Kind::Sister) << "and the kind";
  EXPECT_FLOAT_EQ(l.PLAYER_IMAGE->color.a, 0) << "the sister is gone when she does not speak";

  ASSERT_TRUE(Next("Work"));  // the system line
  EXPECT_EQ(l.TITLE_TEXT->text(), "") << "a system line clears the title";
  EXPECT_EQ(l.CONTEXT_TEXT->text(), "Sys") << "at once";
  EXPECT_EQ(ending->workLastConversationType, Kind::System);
  // No wait is needed before this tap because a system line stands there whole and is not typed.
  ASSERT_TRUE(Next("Work", 0));
  world.Advance(0.3);
  EXPECT_EQ(l.CONTEXT_TEXT->text(), "Hi");
}

TEST_F(EndingParts, AMiddleSystemLineStandsInItsBoxUntilTappedAndAnNpcWithoutPictureShowsNone) {
  auto marriage = std::make_shared<EndingRecordTypes::MarriageEndingClass>();
  marriage->sisterImage = "sister";
  *marriage->EndingStartConversationClasses = Say({{"1", "t"}});
  *marriage->EndingMiddleConversationClasses = Say({{"6", "t"}, {"1", "s"}, {"2", "t"}});
  *marriage->EndingLastConversationClasses = Say({{"1", "s"}});
  ending->MarriageEndingStart(marriage);
  ASSERT_TRUE(Next("Marriage"));
  auto& m = ending->marriageConversationClass.ENDING_CONVERSATION_MIDDLE_DATA;
  world.Advance(0.3);
  EXPECT_FALSE(Shown(m.NPC_IMAGE.Get())) << "\"NULL\" hides the portrait";
  EXPECT_EQ(m.TITLE_TEXT->text(), "Priest") << "with its name";
  ASSERT_TRUE(Next("Marriage"));
  EXPECT_TRUE(Shown(m.SYSTEM_TEXT.Get()));
  EXPECT_EQ(m.SYSTEM_TEXT->text(), "Sys");
  // The index is still that of the system line, so the box does not move on by itself; the tap
  // below takes it to 2.
  EXPECT_EQ(ending->marriageConversationIdx, 1) << "waits for a tap on the box";
  ASSERT_TRUE(Next("Marriage", 0));
  EXPECT_FALSE(Shown(m.SYSTEM_TEXT.Get())) << "the box goes with the next line";
  EXPECT_EQ(ending->marriageConversationIdx, 2);
  // The last part's system line hides the last panel and stands in the middle box.
  ASSERT_TRUE(Next("Marriage"));
  EXPECT_FALSE(Shown(ending->marriageConversationClass.ENDING_CONVERSATION_LAST_DATA.TITLE_TEXT.Get()));
  // The box belongs to the middle part but also serves the last part's system line, so hiding the
  // middle panel as a whole would hide this text too.
  EXPECT_TRUE(Shown(m.SYSTEM_TEXT.Get()));
}

TEST_F(EndingParts, AfterASisterNarrationLineTheNextTapWaitsForHerPictureToGo) {
  auto marriage = std::make_shared<EndingRecordTypes::MarriageEndingClass>();
  *marriage->EndingStartConversationClasses = Say({{"2", "t"}, {"2", "t"}});
  *marriage->EndingMiddleConversationClasses = Say({{"0", "t"}});
  ending->MarriageEndingStart(marriage);
  auto& n = ending->marriageConversationClass.narrationClass;
  // Tapped directly and not through Next, because the moment of each tap is what is being tested.
  const char* target = "Canvas/Ending/Marriage/SisterNarration/NEXT_SISTER_NARRATION_AREA";
  world.Advance(0.1);  // typed
  ASSERT_TRUE(Shown(n.NARRATION_ENDING_PLAYER_IMAGE.Get()));
  EXPECT_FALSE(Shown(n.NarrationText.Get()));
  EXPECT_EQ(n.NARRATION_ENDING_PLAYER_TITLE_TEXT->text(), "Mia");
  // With the 0.1 s above this makes about 4.0 s, just short of the 4.1 s after which a tap counts.
  world.Advance(3.9);
  // The click reaches its target and returns true even when the narration ignores it, so the index
  // has to be checked as well.
  ASSERT_TRUE(world.Click(target));
  world.Frames(1);
  EXPECT_EQ(n.narrationConversationIdx, 1) << "no tap before her picture has faded out";
  // Brings the time to about 4.3 s, past the wait, and by then her picture has faded out
  // completely.
  world.Advance(0.3);
  EXPECT_FLOAT_EQ(n.NARRATION_ENDING_PLAYER_IMAGE->color.a, 0);
  ASSERT_TRUE(world.Click(target));
  world.Advance(0.1);
  EXPECT_EQ(n.narrationConversationIdx, 2) << "4.1 s after the typing";
  // Comes only 0.1 s after the second line began; the long wait applies between two lines and not
  // after the last one.
  ASSERT_TRUE(world.Click(target));
  world.Frames(2);
  EXPECT_TRUE(Shown(ending->marriageConversationClass.ENDING_CONVERSATION_MIDDLE_DATA.CONTEXT_TEXT.Get()))
      << "after the last line the tap is taken at once";
}

class TotalResult : public EndingParts {
 protected:
  std::shared_ptr<EndingRecordTypes::TotalResultEndingClass> row = std::make_shared<EndingRecordTypes::TotalResultEndingClass>();
  TotalResult() {
    row->Id = 7;
    row->finishBg = "bg";
    *row->TotalResultStartConversationClasses = Say({{"1", "t"}});
    *row->TotalResultMiddleConversationClasses = Say({{"0", "t"}});
    *row->TotalResultLastConversationClasses = Say({{"1", "s"}, {"0", "t"}});
    *row->TotalResultSisterConversationClasses = Say({{"2", "t"}});
    *row->TotalResultPlayerConversationClasses = Say({{"0", "t"}, {"0", "t"}, {"0", "t"}, {"0", "t"}, {"5", "t"}, {"0", "t"}});
    dm.TotalResultEndingClasses = {row};
    // Must come before the next line, which reaches through the WorkEnding pointer that this call
    // sets.
    Work("44", {}, {});
    // Links the work ending to the row above by its Id; both hold 7, the number the tests also
    // pass to TotalResultEndingStart.
    ending->_showLastEndingClass.WorkEnding->totalResultId = 7;
    dm.ClothId = 302;
  }
  // Returns a reference to the manager's own data, so each check reads the current state and not a
  // copy.
  auto& Last() { return ending->totalResultConversationClass.ENDING_CONVERSATION_LAST_DATA; }
  std::string BgSprite() { return Last().BG_IMAGE->sprite ? Last().BG_IMAGE->sprite->name : ""; }
};

// The taps run through the last part's lines quickly, and the rest of the test then watches the
// pictures by time alone.
TEST_F(TotalResult, HolidayAndRestPicturesKeepTheirTimeHoweverFastThePlayerTaps) {
  ending->TotalResultEndingStart(7);
  ASSERT_TRUE(Next("Total"));  // narration to the middle
  ASSERT_TRUE(Next("Total"));  // the middle's line: its fade, then the last part (no schedule lines)
  world.Advance(2.1);
  ASSERT_TRUE(Shown(Last().BG_IMAGE.Get()));
  // The last part's lines, tapped through at once: the pictures go on by their own clock.
  ASSERT_TRUE(Next("Total", 0));
  ASSERT_TRUE(Next("Total", 0.1));
  std::vector<std::string> holidays;
  for (int k = 0; k < 4; ++k) {
    holidays.push_back(BgSprite());
    // Slightly more than the time one holiday picture stays, so each sample falls on the next
    // picture.
    world.Advance(3.1);
  }
  // The age grows by two years per picture: 11, 13, 15, 17. Only the start of the name is
  // compared, so any of the three pictures of an age will do.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(holidays[k].rfind("Vacation_" + std::to_string(11 + 2 * k) + "_", 0), 0u) << k;
  world.Advance(0.5);
  auto& rest = *Last().REST_IMAGE;
  EXPECT_TRUE(rest.gameObject().activeSelf());
  EXPECT_EQ(BgSprite(), "Rest_BG");
  std::vector<std::string> rests;
  for (int k = 0; k < 8; ++k) {
    rests.push_back(rest.sprite ? rest.sprite->name : "");
    const pf::Vec3 at = rest.gameObject().transform().localPosition;
    const float scale = rest.gameObject().transform().localScale.x;
    bool atAPlace = false;
    // The comparison is exact, so position and scale have to be taken unchanged, and together,
    // from one entry of kRestPlaces.
    for (const auto& place : EndingManager::kRestPlaces)
      atAPlace = atAPlace || (at.x == place[0] && at.y == place[1] && scale == place[2]);
    EXPECT_TRUE(atAPlace) << k;
    // Steps from one rest picture to the next. Eight samples cover two pictures for each of the
    // four ages, in fixed order.
    world.Advance(1.1);
  }
  EXPECT_EQ(rests, (std::vector<std::string>{"Rest_11_1", "Rest_11_2", "Rest_13_1", "Rest_13_2", "Rest_15_1",
                                             "Rest_15_2", "Rest_17_1", "Rest_17_2"}));
  EXPECT_FLOAT_EQ(Last().BG_IMAGE->color.a, 1);
}

TEST_F(TotalResult, TheSisterGrowsOnTheFourSkeletonsInHerClothes) {
  ending->TotalResultEndingStart(7);
  ASSERT_TRUE(Next("Total"));
  ASSERT_TRUE(Next("Total"));
  world.Advance(2.1);
  ASSERT_TRUE(Next("Total", 0));  // the last part's system line
  ASSERT_TRUE(Next("Total"));     // its last line: the sister part
  world.Advance(0.2);
  auto& sister = *ending->totalResultConversationClass.skeletonCharacterAnimationData;
  std::vector<std::string> skeletons;
  // The guard ends the loop after 200 * 0.25 = 50 s of play, so a figure that stops changing fails
  // the comparison below instead of hanging the test.
  for (int guard = 0; guard < 200 && skeletons.size() < 4; ++guard) {
    const std::string name = sister.skeleton() ? sister.skeleton()->name : "";
    // A skeleton is recorded only when its name changes, and the clothes are checked at that
    // moment, so they must already be on when the new skeleton appears.
    if (skeletons.empty() || skeletons.back() != name) {
      skeletons.push_back(name);
      ASSERT_TRUE(sister.skin());
      EXPECT_EQ(sister.skin()->name, "Equips");
      EXPECT_EQ(sister.skin()->attachments, (std::vector<std::string>{"legs_8", "top_8"})) << "ClothId 302";
    }
    world.Advance(0.25);
  }
  EXPECT_EQ(skeletons, (std::vector<std::string>{"Character/11Y/11y_SkeletonData", "Character/13Y/13y_SkeletonData",
                                                 "Character/15Y/15y_SkeletonData", "Character/18Y/18y_SkeletonData"}));
  // One animation is noted for each of the four skeletons.
  EXPECT_EQ(ending->alreadyAnimationList.size(), 4u);
}

TEST_F(TotalResult, ThePlayerPartShowsItsNpcFromTheFifthLineAndTheGoddessAfterEnding52) {
  auto reached = std::make_shared<PlayerRecordTypes::PlayerEndingData>();
  // This past ending is what makes the player part show the Goddess picture from the ending atlas.
  reached->EndingName = "52";
  dm.PlayerEnding->PlayerEndingDatas.push_back(reached);
  ending->TotalResultEndingStart(7);
  auto& f = ending->totalResultConversationClass.ENDING_CONVERSATION_FINISH_DATA;
  ASSERT_TRUE(Next("Total"));
  ASSERT_TRUE(Next("Total"));
  world.Advance(2.1);
  ASSERT_TRUE(Next("Total", 0));
  ASSERT_TRUE(Next("Total"));
  ASSERT_TRUE(Next("Total"));  // the sister's line: the player part
  for (int line = 1; line <= 6; ++line) {
    world.Advance(0.1);
    // The fifth line has the NPC's type and the sixth has not, yet picture and background stay, so
    // they are not hidden again by a later line.
    EXPECT_EQ(Shown(f.NPC_IMAGE.Get()), line >= 5) << "line " << line;
    EXPECT_EQ(Shown(f.BG_IMAGE.Get()), line >= 5) << "line " << line;
    // The sixth line is the last one and is not tapped, because the checks after the loop need the
    // part still open.
    if (line < 6) {
      ASSERT_TRUE(Next("Total"));
    }
  }
  EXPECT_EQ(f.NPC_IMAGE->sprite ? f.NPC_IMAGE->sprite->name : "", "Goddess");
  EXPECT_EQ(f.TITLE_TEXT->text(), "Leo");
  EXPECT_EQ(f.BG_IMAGE->sprite ? f.BG_IMAGE->sprite->name : "", "bg");
}

TEST_F(TotalResult, TheScheduleFigurePlaysFastAndShrinks) {
  auto lines = std::make_shared<EndingRecordTypes::SkeletonAndTextIdClass>();
  lines->TextID1 = "t";
  lines->TextID2 = "s";
  // Set before the start: with these lines present the middle part goes on to the schedule figure,
  // while the other total result tests go straight to the last part.
  ending->totalResultConversationClass.SkeletonSDTextIdClass = lines;
  auto& figure = *ending->totalResultConversationClass.sdSkeletonAnimation;
  figure.skeletonDataAsset = ending->totalResultConversationClass.schedule[0];
  figure.Initialize(true);
  // The track starts with a time scale of 0, so the 2 found later can only have been set by the
  // part itself.
  figure.SetAnimation(0, "work_success", true)->timeScale = 0;
  ending->TotalResultEndingStart(7);
  ASSERT_TRUE(Next("Total"));
  ASSERT_TRUE(Next("Total"));
  world.Advance(2.05);
  ASSERT_TRUE(figure.gameObject().activeInHierarchy());
  EXPECT_EQ(figure.GetCurrent(0)->timeScale, 2);
  EXPECT_TRUE(figure.GetCurrent(0)->loop);
  // The tolerance is needed because the figure has already begun to shrink from 150 when it is
  // measured; ten seconds later it stands at exactly 100.
  EXPECT_NEAR(figure.gameObject().transform().localScale.x, 150, 2);
  world.Advance(10);
  EXPECT_FLOAT_EQ(figure.gameObject().transform().localScale.x, 100);
  auto& m = ending->totalResultConversationClass.ENDING_CONVERSATION_MIDDLE_DATA;
  EXPECT_EQ(m.CONTEXT_TEXT->text(), "Hi");
  // The first tap replaces TextID1 by TextID2; the second one hides the figure and opens the last
  // part.
  ASSERT_TRUE(Next("Total"));
  world.Advance(0.2);
  EXPECT_EQ(m.CONTEXT_TEXT->text(), "Sys");
  ASSERT_TRUE(Next("Total"));
  EXPECT_FALSE(figure.gameObject().activeInHierarchy());
  EXPECT_TRUE(Shown(Last().BG_IMAGE.Get()));
}

}  // namespace
