/*
 * Exercises the ExtensionMethods helpers that act on the screen: localized texts, showing and
 * hiding panels with a back-key action, the opening animation and the no-network dialog. The
 * helpers take no state argument; they look texts up in DataManager's LocalizingDictionary and
 * record panels in its _loadSetActiveObject list. The fixture therefore offers a world with a
 * DataManager and a canvas, and one test builds a world without game state to check the fallbacks.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CommonPopupScript.h"
#include "core/CorePopups.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "support/GameWorld.h"

namespace {

using EM = ExtensionMethods;
using tavix::test::GameWorld;

struct ScreenHelpers : ::testing::Test {
  // Must stay the first member, because dm and canvas are initialised from it.
  GameWorld w;
  DataManager* dm = w.dm;
  pf::GameObject* canvas = w.canvas;
};

TEST_F(ScreenHelpers, LocalizedTextsGetASpaceAfterEachFullWidthMark) {
  const std::pair<const char*, const char*> texts[] = {
      {"1", "안녕，세상。"},  // a letter right after the comma; a final full stop
      {"2", "이미， 띄움"},   // an existing space doubles
      {"3", "왜？정말！끝"}, {"4", "，，"}, {"5", "plain, ascii. marks? stay!"}, {"6", ""},
  };
  for (auto [id, text] : texts) dm->LocalizingDictionary[id] = text;
  // Key 7 exists but has no text, while 30114 was not stored at all; both must read as nullopt.
  dm->LocalizingDictionary["7"] = std::nullopt;

  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"1", "안녕， 세상。 "},
      {"2", "이미，  띄움"},
      {"3", "왜？ 정말！ 끝"},
      {"4", "， ， "},
      {"5", "plain, ascii. marks? stay!"},
      {"6", ""},
      {"7", std::nullopt},      // present without text
      {"30114", std::nullopt},  // missing: none, not the id
  };
  for (const auto& [id, want] : cases) EXPECT_EQ(EM::GetLocalizingText(id), want) << id;
  // The spaces go into the returned copy. If they were stored back, each lookup would add another
  // one after every mark.
  EXPECT_EQ(dm->LocalizingDictionary["1"], "안녕，세상。") << "the dictionary itself is left alone";
}

TEST(ScreenHelpersWithoutGameState, TextsReadAsNoneAndRegistrationIsSkipped) {
  GameWorld w{{.gameState = false}};
  pf::GameObject& panel = w.canvas->CreateChild("Panel");
  EXPECT_EQ(EM::GetLocalizingText("167"), std::nullopt);
  // Hidden first, so that the final check proves the panel is still shown when there is no list to
  // register it in.
  panel.SetActive(false);
  EM::setBackGameObject(panel, true, [] {});
  EXPECT_TRUE(panel.activeSelf());
}

// Entries are matched by panel, so a repeated registration adds no entry and does not replace the
// action. Three calls for one panel and one for another leave two entries, and running the first
// yields "first".
TEST_F(ScreenHelpers, ABackKeyRegistrationKeepsTheFirstActionAndSurvivesHiding) {
  pf::GameObject& panel = canvas->CreateChild("Panel");
  pf::GameObject& other = canvas->CreateChild("Other");
  panel.SetActive(false);
  std::vector<std::string> ran;
  EM::setBackGameObject(panel, true, [&] { ran.push_back("first"); });
  EXPECT_TRUE(panel.activeSelf());
  EM::setBackGameObject(panel, true, [&] { ran.push_back("second"); });
  EM::setBackGameObject(other, true, nullptr);
  EM::setBackGameObject(panel, false, [&] { ran.push_back("third"); });
  EXPECT_FALSE(panel.activeSelf());

  auto& registry = dm->_loadSetActiveObject;
  ASSERT_EQ(registry.size(), 2u) << "hiding does not unregister";
  EXPECT_EQ(registry[0].first.Get(), &panel);
  EXPECT_EQ(registry[1].first.Get(), &other);
  // Code that runs a registered action has to allow for an entry without one.
  EXPECT_FALSE(registry[1].second) << "no action is a valid entry";
  registry[0].second();
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}

TEST_F(ScreenHelpers, ADestroyedPanelsEntryReadsEmpty) {
  pf::GameObject& panel = canvas->CreateChild("Panel");
  EM::setBackGameObject(panel, true, [] {});
  panel.Destroy();
  w.Frames(1);
  // The entry of a destroyed panel stays in the list and merely loses its target, so readers must
  // test the reference before using it.
  ASSERT_EQ(dm->_loadSetActiveObject.size(), 1u);
  EXPECT_FALSE(dm->_loadSetActiveObject[0].first);
  // A new panel is no match for the dead entry, even where it reuses the memory.
  pf::GameObject& next = canvas->CreateChild("Next");
  EM::setBackGameObject(next, true, [] {});
  ASSERT_EQ(dm->_loadSetActiveObject.size(), 2u);
  EXPECT_EQ(dm->_loadSetActiveObject[1].first.Get(), &next);
}

TEST_F(ScreenHelpers, TheOpenEventStopsRunningTweensWhereTheyAreAndPunches) {
  pf::GameObject& menu = canvas->CreateChild("Menu");
  pf::tween::MoveLocalY(menu.transform(), 100, 1).SetEase(pf::Ease::Linear);
  w.Advance(0.5);
  // The position is read back instead of assumed to be 50, so the test does not depend on how
  // Advance divides the time into frames.
  const float stoppedAt = menu.transform().localPosition.y;
  EM::setOpenEvent(menu);
  w.Advance(0.1);
  EXPECT_EQ(menu.transform().localPosition.y, stoppedAt);
  // At 0.1 seconds the punch is under way: the scale differs from 1 but is at most 1.1. By 0.35
  // seconds it must be back at exactly 1.
  EXPECT_NE(menu.transform().localScale.x, 1);
  EXPECT_LE(menu.transform().localScale.x, 1.1f);
  w.Advance(0.25);
  EXPECT_EQ(menu.transform().localScale, (pf::Vec3{1, 1, 1}));
  EXPECT_EQ(menu.transform().localPosition.y, stoppedAt);
}

TEST_F(ScreenHelpers, NoNetworkShowsTheCommonNoticeDialog) {
  // These three ids supply the title, the message and the button text that the dialog is checked
  // for.
  dm->LocalizingDictionary["167"] = "Attention";
  dm->LocalizingDictionary["65313"] = "Please try again after checking your internet connection.";
  dm->LocalizingDictionary["30114"] = "Confirm";

  // While the network is reachable the call only answers false and builds no dialog.
  EXPECT_FALSE(EM::boolInternetNotReachable());
  EXPECT_EQ(w.Find("Canvas/AndroidCommonPopup"), nullptr);

  w.app().reachability = pf::NetworkReachability::NotReachable;
  EXPECT_TRUE(EM::boolInternetNotReachable());
  pf::GameObject* popup = w.Find("Canvas/AndroidCommonPopup");
  ASSERT_NE(popup, nullptr);
  auto* dialog = popup->GetComponent<CommonPopupScript>();
  EXPECT_EQ(dialog->title->text(), "Attention");
  EXPECT_EQ(dialog->message->text(), "Please try again after checking your internet connection.");
  EXPECT_EQ(dialog->okButtonText->text(), "Confirm");
  // The notice offers the OK button alone, so the close button is hidden.
  EXPECT_FALSE(dialog->closeGameObject->activeSelf());
  EXPECT_NE(dialog->okGameObject->transform().localPosition.x, 0) << "buttons not centred";
  EXPECT_EQ(popup->transform().WorldRect(), canvas->transform().WorldRect());
  // The dialog also registers itself for the back key.
  EXPECT_EQ(dm->_loadSetActiveObject.size(), 1u);

  // Taken before the click, because the raw popup pointer must not be used once the dialog is
  // destroyed.
  pf::Ref<pf::GameObject> ref(popup);
  ASSERT_TRUE(w.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  EXPECT_FALSE(ref) << "destroyed on close";
}

}  // namespace
