/*
 * Opens popups through the typed Show, which creates a window from a prefab path and returns the
 * component of the requested class from its root. The fixture registers the prefabs, adds a
 * DataManager that records the open windows, and creates the canvas they hang on. It also collects
 * error lines, so a test can tell a quiet success from a logged refusal.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/AutoHideItemPopUp.h"
#include "core/AutoHidePopUp.h"
#include "core/CommonPopupScript.h"
#include "core/CoreResources.h"
#include "core/DataManager.h"
#include "core/LoadingScript.h"
#include "core/PopupManagerScript.h"
#include "platform/Log.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

struct TypedPopups : ::testing::Test {
  HeadlessWorld w;
  pf::GameObject* canvas = nullptr;
  DataManager* dm = nullptr;
  std::vector<std::string> errors;
  pf::debuglog::Sink previous;
  void SetUp() override {
    w.NewScene("Test");
    // Has to come before any Show, which looks its prefab up by path.
    RegisterCoreResources(w.engine());
    dm = &w.scenes().GetActiveScene().Create("DataManager").AddComponent<DataManager>();
    canvas = &w.CreateCanvas();
    // The sink captures the fixture, so TearDown must put the former one back before the fixture
    // is destroyed.
    previous = pf::debuglog::SetSink([this](pf::LogLevel level, std::string_view m) {
      if (level == pf::LogLevel::Error) errors.emplace_back(m);
    });
  }
  void TearDown() override { pf::debuglog::SetSink(previous); }
};

// The name of the root the typed opening found its T on; empty when it found none.
template <class T>
std::string Opened(std::string_view path) {
  T* window = PopupManagerScript::Show<T>(path, true, true);
  return window ? window->gameObject().name : std::string();
}

// Each window of core/ is registered with the folder, at its class's path, with that class on
// its root; the dialog's and the loading screen's two looks are two windows.
TEST_F(TypedPopups, TheFolderRegistersEveryWindowAtItsClassPath) {
  // The class is a template argument and cannot be stored as data, so each row holds a pointer to
  // its own Opened<T>.
  struct Case {
    std::string_view path;
    std::string (*open)(std::string_view);
    std::string root;
  };
  const Case cases[] = {
      {CommonPopupScript::kPath, &Opened<CommonPopupScript>, "AndroidCommonPopup"},
      {CommonPopupScript::kPMCallbackPath, &Opened<CommonPopupScript>, "PMCallbackPopUp"},
      {AutoHidePopUp::kPath, &Opened<AutoHidePopUp>, "AndroidAutoHidePopup"},
      {AutoHideItemPopUp::kPath, &Opened<AutoHideItemPopUp>, "AndroidAutoHideItemPopup"},
      {LoadingScript::kPath, &Opened<LoadingScript>, "AndroidLoading"},
      {LoadingScript::kMapPath, &Opened<LoadingScript>, "mapLoadingObject"},
  };
  // No window is closed in the loop, so all six are open on one canvas when the registrations are
  // counted.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path));
    EXPECT_EQ(c.open(c.path), c.root);
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(dm->_loadSetActiveObject.size(), std::size(cases)) << "typed windows are registered like the others";
}

TEST_F(TypedPopups, TheOwnPathOpensTheDialogWithItsFieldsWired) {
  // Without a path argument, Show takes the path from the class itself.
  CommonPopupScript* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->gameObject().parent(), canvas);
  EXPECT_TRUE(dialog->title && dialog->message && dialog->okButtonText && dialog->okGameObject &&
              dialog->closeGameObject);
}

TEST_F(TypedPopups, AWindowOfAnotherKindIsALoggedErrorAndGoesAgain) {
  // This prefab exists but its root carries another class, so a window is made and has to be
  // removed again. In the next call there is nothing to make.
  EXPECT_EQ(PopupManagerScript::Show<AutoHidePopUp>(CommonPopupScript::kPath, true, true), nullptr);
  EXPECT_EQ(PopupManagerScript::Show<CommonPopupScript>("Prefabs/NoSuchPopup", true, true), nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find(CommonPopupScript::kPath), std::string::npos);
  EXPECT_NE(errors[1].find("Prefabs/NoSuchPopup"), std::string::npos);
  // Gives the refused window a frame to go, as its destruction may wait for the end of the frame.
  w.Frames(1);
  EXPECT_EQ(w.Find("Canvas/AndroidCommonPopup"), nullptr);
}

}  // namespace
