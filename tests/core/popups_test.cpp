/*
 * Follows popups from opening to destruction: placement, back-key registration, buttons, the
 * opening punch and toasts that close themselves. PopupManagerScript::ShowPopup creates a window
 * under the canvas and registers it with the DataManager; SetPopup then fills it, and clicks find
 * buttons by their path in the tree. Toasts open through AutoHidePopUp::ShowPopup and are not
 * registered. Windows are watched through pf::Ref, which turns false once its object is destroyed,
 * so a test can ask about a closed window without touching it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AutoHideItemPopUp.h"
#include "core/AutoHidePopUp.h"
#include "core/CommonPopupScript.h"
#include "core/CorePopups.h"
#include "core/DataManager.h"
#include "core/PopupManagerScript.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "platform/Log.h"
#include "support/GameWorld.h"

namespace {

using tavix::test::GameWorld;

// The game's world with its windows and managers, with or without the game state.
template <bool withGameState>
struct PopupSceneOf : ::testing::Test {
  GameWorld w{{.frameMicros = 10'000, .gameState = withGameState}};
  // Copied from the world, which therefore has to be declared first.
  pf::GameObject* canvas = w.canvas;
  DataManager* dm = w.dm;

  // Names the clips played since the world began, in order. Stop events are left out, or a clip
  // that ended would look like one played again.
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const auto& e : w.audio().events)
      if (e.kind != "stop") out.push_back(e.clip);
    return out;
  }
  // The path must name a prefab with a CommonPopupScript on its root, because the result is
  // dereferenced.
  CommonPopupScript& Dialog(std::string_view path = CorePopupPaths::AndroidCommonPopup) {
    pf::GameObject* popup = PopupManagerScript::ShowPopup(path, true, false);
    EXPECT_NE(popup, nullptr);
    return *popup->GetComponent<CommonPopupScript>();
  }
};
using PopupScene = PopupSceneOf<true>;

// A stretched window with its own offsets, position and scale, to see what the flags change.
void AddTestWindow(pf::Resources& resources) {
  resources.AddPrefab("Prefabs/TestWindow", [](pf::GameObject& parent) -> pf::GameObject& {
    pf::GameObject& root = parent.CreateChild("TestWindow");
    root.transform().anchorMin = {0, 0};
    root.transform().anchorMax = {1, 1};
    // The size relative to the parent is (-30 - 10, -40 - 20) = (-40, -60), and the centre moves
    // by ((10 - 30) / 2, (20 - 40) / 2) = (-10, -10).
    root.transform().SetOffsets({10, 20}, {-30, -40});
    // x and y repeat what the offsets give; the z of 7 shows whether depth is zeroed too.
    root.transform().localPosition = {-10, -10, 7};
    root.transform().localScale = {2, 2, 2};
    return root;
  });
}

TEST_F(PopupScene, PlacementFlagsZeroThePositionAndStretchIndependently) {
  AddTestWindow(w.resources());
  // With an older child in place, being last among the siblings means something even for the first
  // window.
  canvas->CreateChild("Earlier");
  struct Case {
    bool zero, full;
  };
  for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "zero " << c.zero << " full " << c.full);
    pf::GameObject* popup = PopupManagerScript::ShowPopup("Prefabs/TestWindow", c.zero, c.full);
    ASSERT_NE(popup, nullptr);
    pf::Transform& t = popup->transform();
    EXPECT_EQ(t.parent(), &canvas->transform());
    EXPECT_EQ(t.GetSiblingIndex(), canvas->transform().childCount() - 1) << "drawn over what came before";
    // The template's scale of 2 is reset whatever the flags say.
    EXPECT_EQ(t.localScale, (pf::Vec3{1, 1, 1}));
    if (c.full) {
      // Stretching replaces the template's margins, so both full cases end on the canvas's own
      // rectangle.
      EXPECT_EQ(t.WorldRect(), canvas->transform().WorldRect());
    } else {
      EXPECT_EQ(t.sizeDelta, (pf::Vec2{-40, -60})) << "the template's offsets stay";
      EXPECT_EQ(t.localPosition, (c.zero ? pf::Vec3{} : pf::Vec3{-10, -10, 7}));
    }
  }
}

TEST_F(PopupScene, AWindowIsRegisteredForTheBackKeyWithItsDestruction) {
  pf::GameObject* first = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, true, false);
  pf::GameObject* second = PopupManagerScript::ShowPopup(CorePopupPaths::PMCallbackPopUp, false, true);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(dm->_loadSetActiveObject.size(), 2u);
  EXPECT_EQ(dm->_loadSetActiveObject[0].first.Get(), first);
  EXPECT_EQ(dm->_loadSetActiveObject[1].first.Get(), second) << "in the order they opened";

  pf::Ref<pf::GameObject> ref(second);
  // Runs the function stored beside the second window, which destroys that window alone. The Ref
  // is read a frame later, so the destruction may wait for the frame to end.
  dm->_loadSetActiveObject[1].second();
  w.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(dm->_loadSetActiveObject[0].first);
}

using PopupSceneWithoutGameState = PopupSceneOf<false>;

// ShowPopup has to test the instance for null before registering; a scene without the manager
// still gets its window.
TEST_F(PopupSceneWithoutGameState, TheWindowIsStillMadeButNotRegistered) {
  EXPECT_EQ(DataManager::instance(), nullptr);
  EXPECT_NE(PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, true, true), nullptr);
}

TEST_F(PopupScene, AnUnknownResourceOrAMissingCanvasIsALoggedErrorAndNoWindow) {
  std::vector<std::string> errors;
  auto previous = pf::debuglog::SetSink([&](pf::LogLevel level, std::string_view m) {
    if (level == pf::LogLevel::Error) errors.emplace_back(m);
  });
  EXPECT_EQ(PopupManagerScript::ShowPopup("Prefabs/NoSuchPopup", true, true), nullptr);
  EXPECT_EQ(AutoHidePopUp::ShowPopup("Prefabs/NoSuchToast"), nullptr);
  // The canvas is found by its tag, so changing the tag hides it from ShowPopup though the object
  // is still there.
  canvas->tag = "Untagged";
  EXPECT_EQ(PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, true, true), nullptr);
  // The sink refers to a local vector, and a failed ASSERT returns early, so it is taken out
  // before the first one.
  pf::debuglog::SetSink(previous);

  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("Prefabs/NoSuchPopup"), std::string::npos);
  EXPECT_TRUE(dm->_loadSetActiveObject.empty());
}

TEST_F(PopupScene, TheCancelButtonAndTheCentringFollowTheCancelActionAndTheFlag) {
  struct Case {
    bool withCancel, alignAutoCenter;
    bool cancelShown;
    float titleX, okX;
  };
  // With a cancel action nothing moves and the flag has no effect. Without one the title goes from
  // x = 35 to 0, but OK leaves 190 for the centre only when the flag is set as well.
  const Case cases[] = {
      {true, false, true, 35, 190},
      {true, true, true, 35, 190},
      {false, false, false, 0, 190},
      {false, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cancel " << c.withCancel << " align " << c.alignAutoCenter);
    CommonPopupScript& dialog = Dialog();
    // An off-centre start makes a move visible. Centring keeps y but writes z as 0, so the 5
    // survives only when there is a cancel action.
    dialog.title->transform().localPosition = {35, 185, 5};
    // The okX column relies on the prefab placing OK at 190, so this is settled before SetPopup
    // runs.
    ASSERT_EQ(dialog.okGameObject->transform().localPosition.x, 190);
    // An empty function counts as no cancel action, even though a label is passed. The label is
    // still written to the hidden button.
    std::function<void()> cancel = c.withCancel ? std::function<void()>([] {}) : nullptr;
    dialog.SetPopup("Title", std::nullopt, "OK", nullptr, "Cancel", cancel, true, c.alignAutoCenter);

    EXPECT_EQ(dialog.closeGameObject->activeSelf(), c.cancelShown);
    const pf::Vec3 title = dialog.title->transform().localPosition;
    EXPECT_EQ(title.x, c.titleX);
    EXPECT_EQ(title.y, 185) << "only x moves";
    EXPECT_EQ(title.z, c.withCancel ? 5 : 0);
    EXPECT_EQ(dialog.okGameObject->transform().localPosition.x, c.okX);
    EXPECT_EQ(dialog.title->text(), "Title");
    EXPECT_EQ(dialog.message->text(), "") << "a missing text shows empty";
    EXPECT_EQ(dialog.okButtonText->text(), "OK");
    EXPECT_EQ(dialog.CancelButtonText->text(), "Cancel");
  }
}

TEST_F(PopupScene, OkPlaysTheSoundThenRunsTheActionWhileTheDialogStillExistsThenCloses) {
  CommonPopupScript& dialog = Dialog();
  pf::Ref<pf::GameObject> first(&dialog.gameObject());
  // Filled inside the action, which fixes what had been played by that moment: the click sound has
  // to be there already.
  std::vector<std::string> soundsAtAction;
  bool firstAliveInAction = false;
  pf::Ref<pf::GameObject> opened;
  dialog.SetPopup(
      "t", "m", "ok",
      [&] {
        soundsAtAction = Sounds();
        firstAliveInAction = static_cast<bool>(first) && first->activeInHierarchy();
        // Opens a second window of the same kind, so the close that follows must aim at the
        // clicked dialog and not at the newest or the one found by name.
        opened = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, true, false);
      },
      std::nullopt, nullptr, true, false);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"sfx_popup"})) << "the opening sound";

  ASSERT_TRUE(w.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  EXPECT_EQ(soundsAtAction, (std::vector<std::string>{"sfx_popup", "sfx_popup_button"}));
  EXPECT_TRUE(firstAliveInAction);
  EXPECT_FALSE(first) << "destroyed after its action";
  ASSERT_TRUE(opened) << "the window the action opened stays";
  // An empty title proves this is the new window, since the first one was given "t".
  EXPECT_EQ(opened->GetComponent<CommonPopupScript>()->title->text(), "");
}

TEST_F(PopupScene, ButtonsWorkWithoutActionsAndStayWithoutAutoDestroy) {
  CommonPopupScript& kept = Dialog(CorePopupPaths::PMCallbackPopUp);
  int cancelled = 0;
  // The first false turns auto-destroy off, so both buttons can be clicked one after the other on
  // the same dialog.
  kept.SetPopup(
      "t", "m", "ok", nullptr, "no", [&] { ++cancelled; }, false, false);
  pf::Ref<pf::GameObject> keptRef(&kept.gameObject());
  ASSERT_TRUE(w.Click("Canvas/PMCallbackPopUp/Panel/Cancel"));
  ASSERT_TRUE(w.Click("Canvas/PMCallbackPopUp/Panel/OK"));
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(keptRef) << "its owner closes it";

  CommonPopupScript& plain = Dialog();
  pf::Ref<pf::GameObject> plainRef(&plain.gameObject());
  // No action on either button: OK still closes the dialog, and the cancel button is hidden.
  plain.SetPopup("t", "m", "ok", nullptr, std::nullopt, nullptr, true, false);
  EXPECT_FALSE(w.Click("Canvas/AndroidCommonPopup/Panel/Cancel")) << "hidden";
  ASSERT_TRUE(w.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  EXPECT_FALSE(plainRef);
  const auto sounds = Sounds();
  // Three clicks landed: Cancel and OK on the kept dialog, OK on the plain one. The click on the
  // hidden button makes no sound.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_popup_button"), 3);
}

TEST_F(PopupScene, TheOpeningPunchesThePanelAndSettlesBack) {
  CommonPopupScript& dialog = Dialog();
  dialog.SetPopup("t", "m", "ok", nullptr, std::nullopt, nullptr, true, false);
  float peak = 1;
  // 50 frames of 10 ms cover half a second. Taking the highest scale avoids depending on the frame
  // in which the punch peaks, which must lie between 2% and 5% above normal.
  for (int i = 0; i < 50; ++i) {
    w.Frames(1);
    peak = std::max(peak, dialog.popupObject->transform().localScale.x);
    EXPECT_EQ(dialog.gameObject().transform().localScale.x, 1) << "only the panel";
  }
  EXPECT_GT(peak, 1.02f);
  EXPECT_LE(peak, 1.05f);
  // The scale is compared exactly, so the punch has to end on 1 and not merely near it.
  w.Frames(2);
  EXPECT_EQ(dialog.popupObject->transform().localScale, (pf::Vec3{1, 1, 1}));

  CommonPopupScript& quit = Dialog();
  // Takes the same arguments as SetPopup but scales the whole window, so the root is checked here,
  // three frames into the punch.
  quit.SettigPopup("t", "m", "ok", nullptr, std::nullopt, nullptr, true, false);
  w.Advance(0.03);
  EXPECT_NE(quit.gameObject().transform().localScale.x, 1) << "the quit dialog punches its root";
}

TEST_F(PopupScene, AToastStaysTwoSecondsThenFadesOutAndIsGone) {
  pf::GameObject* toast = AutoHidePopUp::ShowPopup(CorePopupPaths::AndroidAutoHidePopup);
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->transform().localPosition, pf::Vec3{});
  EXPECT_TRUE(dm->_loadSetActiveObject.empty()) << "the back key never closes a toast";
  // The last argument is the fade time: 2 s of waiting and 0.5 s of fading end at 2.5 s. The
  // checks fall at 1.99, 2.25, 2.45 and 2.52 s.
  toast->GetComponent<AutoHidePopUp>()->SetPopup("Attention", "saved", 0.5f);
  EXPECT_EQ(toast->GetComponent<AutoHidePopUp>()->context->text(), "saved");
  pf::Ref<pf::GameObject> ref(toast);
  // Reads through the raw pointer, so it may be called only while the toast exists; after that,
  // ask the Ref.
  const auto alpha = [&] { return pf::CanvasGroup::AlphaOf(*toast); };

  w.Advance(1.99);
  EXPECT_EQ(alpha(), 1);
  w.Advance(0.26);
  ASSERT_TRUE(ref);
  // Half the fade has passed at 2.25 s. The wide bounds ask only for a fade under way, not for an
  // exact curve.
  EXPECT_GT(alpha(), 0.2f);
  EXPECT_LT(alpha(), 0.8f);
  w.Advance(0.2);
  EXPECT_TRUE(ref) << "still fading at 2.45 s";
  w.Advance(0.07);
  EXPECT_FALSE(ref) << "gone at 2 s + hide time";
}

TEST_F(PopupScene, AnItemToastWaitsAsideThenRisesAndFades) {
  // The icon is found in steps: item id 7 leads to the item's IconID, and that name to the sprite
  // in the atlas. All three have to agree for the first case to show a picture.
  auto atlas = std::make_shared<pf::SpriteAtlas>("Icon_Atlas");
  atlas->Add({"icon_potion", 64, 64});
  w.resources().AddAtlas("Icon_Atlas", atlas);
  SpriteManager::Create(w.scenes().GetActiveScene());
  auto potion = std::make_shared<ServerBaseItemClass>();
  potion->Id = 7;
  potion->IconID = "icon_potion";
  dm->serverBaseItemClasses.Add(7, potion);
  w.Frames(1);

  struct Case {
    int itemId;
    bool hasIcon;
  };
  // Id 999 has no item, so the image stays without a sprite, while the toast must still run its
  // full course.
  for (Case c : {Case{7, true}, Case{999, false}}) {
    SCOPED_TRACE(c.itemId);
    pf::GameObject* toast = AutoHidePopUp::ShowPopup(CorePopupPaths::AndroidAutoHideItemPopup);
    ASSERT_NE(toast, nullptr);
    auto* item = toast->GetComponent<AutoHideItemPopUp>();
    pf::Ref<pf::GameObject> ref(toast);
    pf::Transform& t = toast->transform();
    // With a fade time of 0.7 s, a delay of 1 s and a rise of 100, the rise lasts from 1.0 to 2.2
    // s and the fade until 2.9 s. The steps below stop at 0.99, 1.01, 1.61, 2.23, 2.58 and 2.98 s.
    item->SetPopup("EVENT!", "Potion x2", 0.7f, c.itemId, 1.0f, 100);
    EXPECT_EQ(item->titleText->text(), "EVENT!");
    EXPECT_EQ(item->ItemImage->sprite != nullptr, c.hasIcon);
    if (c.hasIcon) {
      EXPECT_EQ(item->ItemImage->sprite->name, "icon_potion");
    }

    EXPECT_EQ(t.localPosition.x, -9999);
    w.Advance(0.99);
    EXPECT_EQ(t.localPosition.x, -9999) << "out of view during its delay";
    w.Advance(0.02);
    EXPECT_EQ(t.localPosition.x, 0);
    // The rise has only just begun, so the toast has to appear near its starting height and not at
    // the end of its path.
    EXPECT_LT(t.localPosition.y, 10);
    w.Advance(0.6);
    EXPECT_GT(t.localPosition.y, 10);
    EXPECT_LT(t.localPosition.y, 100);
    EXPECT_EQ(pf::CanvasGroup::AlphaOf(*toast), 1) << "no fade while rising";
    w.Advance(0.62);
    // At 2.23 s the rise is over, and the fade that has begun must leave the height alone.
    EXPECT_FLOAT_EQ(t.localPosition.y, 100);
    w.Advance(0.35);
    ASSERT_TRUE(ref);
    EXPECT_LT(pf::CanvasGroup::AlphaOf(*toast), 0.8f);
    w.Advance(0.4);
    EXPECT_FALSE(ref) << "gone after delay + 1.2 s + hide time";
  }
}

}  // namespace
