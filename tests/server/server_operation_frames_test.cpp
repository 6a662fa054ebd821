/*
 * Runs the operations of ServerOperationFrames through ServerManager's two runners and compares
 * what happens with a second, hand-written table, so a change in the product table has to be
 * repeated in kRows. RunRow starts a request, checks the busy flag and the button lock while it is
 * in flight, delivers a fake reply and records which step ran. One test feeds seven replies to
 * each row and works out the expected outcome and dialog from the row. The next sends the same
 * rows through the real popup to check the composed text, and the last checks the endpoints
 * against the full list of paths. The fixture's dialogs list and busy flag carry over from one run
 * to the next within a test, so RunRow ends with everything released.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/CommonPopupScript.h"
#include "core/CorePopups.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "server/ServerOperationFrames.h"
#include "server/support/Replies.h"
#include "support/GameWorld.h"

namespace {

using nlohmann::json;
using Outcome = ServerManager::FramedOutcome;

// The frames as the operations' descriptions give them, written out independently of the table.
enum class Fill { Text, Value, ValueOnNextLine };
// Title and message are text ids, not display texts; the popup test turns "167" into "T167"
// through the localizing dictionary.
struct Dialog {
  const char* title;
  const char* message;
  Fill fill = Fill::Text;
  bool okCentred = true;
};
// One operation's expected behaviour. The first five fields describe the request while it runs,
// the rest what a bad reply leads to.
struct Row {
  const char* operation;
  const char* path;
  FrameStyle style;
  bool busy;
  bool lock;
  // None means that no dialog opens, yet the failure step still runs with ExchangeFailed.
  std::optional<Dialog> failedExchange;
  const char* errorKey = nullptr;  // none: not tested
  // With true, a text of white space already counts as an error; with false it passes as if the
  // key were missing.
  bool emptyTest = false;
  std::optional<Dialog> errorDialog = std::nullopt;  // none with a key: the local effect is skipped
};

constexpr auto kCallback = FrameStyle::Callback;
constexpr auto kAwaited = FrameStyle::Awaited;

// The order matters, because the first test compares the operation names with
// ServerOperationFrames::All() as sequences. The operation is the key, not the path: BUY_ITEM and
// SALE_ITEM post to the same path with different styles and dialogs, and so do USE_FOOD and
// getItemCoroutine with different locks.
const Row kRows[] = {
    {"PurchaseCash", "/v1/shop/PurchaseEvent", kCallback, true, true, Dialog{"167", "65314"}, "Error", false,
     Dialog{"167", "65318", Fill::Value}},
    {"BuyGacha", "/v1/shop/GET_GACHA_EVENT", kAwaited, true, true, Dialog{"167", "65314", Fill::ValueOnNextLine},
     "Error", false, Dialog{"167", "65318", Fill::Value}},
    {"BUY_ITEM", "/v1/shop/SHOP_ITEM_PURCHASE_EVENT", kAwaited, true, true, Dialog{"167", "65318", Fill::Value, false},
     "Error", false, Dialog{"167", "65318", Fill::Value}},
    {"SALE_ITEM", "/v1/shop/SHOP_ITEM_PURCHASE_EVENT", kCallback, true, true,
     Dialog{"167", "65378", Fill::Value, false}, "Error", false, Dialog{"167", "65378", Fill::Value, false}},
    {"BuyBuff", "/v1/shop/BUFF", kCallback, true, true, Dialog{"167", "65314"}, "Error", false, Dialog{"167", "65779"}},
    {"AdsFreeRubyTime", "/v1/shop/FREE_RUBY_ADS", kCallback, true, true, std::nullopt},
    {"USE_FOOD", "/v1/inventory/USE_ITEM_EVENT", kCallback, true, true, std::nullopt, "result"},
    {"SpecialItemUpgrade", "/v1/inventory/SPECIAL_ITEM_REINFORCE", kCallback, true, true,
     Dialog{"167", "65333", Fill::Value}, "result", true, Dialog{"167", "65333", Fill::Value}},
    {"MAIL_RECEIVED", "/v1/mail/GET_MAIL_ITEM", kCallback, true, true, Dialog{"167", "65314"}},
    {"GetPlayerMailBox", "/v1/event/GET_TIME_EVENT", kCallback, true, true, Dialog{"167", "65311"}},
    {"USE_COUPON", "/v1/coupon/USE_COUPON", kAwaited, true, true, Dialog{"65328", "65231"}, "Error", false,
     Dialog{"65328", "65231"}},
    {"TutorialCompleteCheck", "/v1/player/TUTORIAL_COMPLETE_CHECK", kCallback, false, true, std::nullopt},
    {"setFirstTalkComplete", "/v1/player/SAVE_PLAYER_EVENT_COMPLETE", kCallback, false, true, std::nullopt},
    {"savePlayerName", "/v1/player/SAVE_PLAYER_NAME", kCallback, false, true, Dialog{"167", "65314"}},
    {"setGender", "/v1/player/SAVE_PLAYER_GENDER", kCallback, false, true, Dialog{"167", "65317", Fill::Text, false}},
    {"SavePlayerData", "/v1/player/SAVE_PLAYER_DATA", kCallback, false, false, std::nullopt},
    {"SavePlayerEquipmentData", "/v1/player/SAVE_PLAYER_EQUIPMENT_DATA", kCallback, false, false, std::nullopt},
    {"getItemCoroutine", "/v1/inventory/USE_ITEM_EVENT", kCallback, false, false, std::nullopt},
    {"SavePlayerSocial", "/v1/player/SAVE_PLAYER_SOCIAL", kCallback, false, false, std::nullopt},
    {"SavePlayerTalk", "/v1/player/SAVE_PLAYER_TALK", kCallback, false, false, std::nullopt},
    {"SERVER_ENDING_LOGGING", "/v1/ending/SERVER_ENDING_LOG_SEND", kCallback, false, false, std::nullopt},
    {"Recommender", "/v1/invite/GAME_INVITE", kCallback, false, false, std::nullopt, "error_result"},
    {"SetPlayerLanguage", "/v1/player/SET_PLAYER_LANGUAGE", kCallback, false, false, std::nullopt},
    {"GetServerInviteInfo", "/v1/invite/GET_USER_INVITE_INFO", kCallback, false, true, std::nullopt},
    {"ReceivedReward", "/v1/invite/GET_USER_INVITE_REWARD", kAwaited, false, true, Dialog{"167", "65343", Fill::Value},
     "error_result", false, Dialog{"167", "65343", Fill::Value}},
};

// These are the candidates for the foreign keys that each reply is filled with, so a runner that
// looks at the wrong key is noticed.
const std::string kErrorKeys[] = {"Error", "result", "error_result", "result_error"};

// Gives null for a name that is not in the table. The callers dereference the result at once and
// pass only names taken from kRows.
const OperationFrame* FrameOf(const std::string& operation) {
  for (const OperationFrame* frame : ServerOperationFrames::All())
    if (frame->operation == operation) return frame;
  return nullptr;
}

class ServerOperationFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = ServerManager::Instance();
    // The check sits inside the hook because the moment matters: the busy flag and the button must
    // be free when the dialog opens, not just after the run.
    server->showDialog = [this](const ServerDialog& d) {
      ExpectReleased("the dialog");
      dialogs.push_back(d);
    };
    ServerAPIController::SetBaseUrl("https://game.test");
  }
  // The URL is static and outlives the fixture, so it is cleared to keep later tests from starting
  // with this one's address.
  void TearDown() override { ServerAPIController::serverUrl.clear(); }

  pf::Button& AddButton(const std::string& name) {
    auto& b = canvas->CreateChild(name).AddComponent<pf::Button>();
    b.SetInteractable(true);
    return b;
  }

  // The frame is released before the reply is handled.
  void ExpectReleased(const char* when) {
    EXPECT_FALSE(ExtensionMethods::_isAction) << when;
    // The button is null until a test adds one, and then only the busy flag is checked.
    if (button) {
      EXPECT_TRUE(button->interactable()) << when;
    }
  }

  // What the runner did with one reply.
  struct Run {
    int successes = 0;
    bool skipLocalEffect = false;
    std::vector<Outcome> failures;
    std::optional<Outcome> outcome;  // the awaited style's result
  };

  // Runs the row with the reply, checking the frame while the request is in flight.
  Run RunRow(const Row& row, const OperationFrame& frame, const pf::HttpResponse& reply) {
    // Both steps write into this local through a reference, so the exchange has to finish before
    // RunRow returns; the two frames near the end see to that.
    Run run;
    auto onSuccess = [this, &run](const ServerManager::FramedReply& r) {
      ExpectReleased("the success step");
      EXPECT_EQ(r.rsp.code, 200);
      EXPECT_TRUE(r.rsp.data.has_value());
      ++run.successes;
      run.skipLocalEffect = r.skipLocalEffect;
    };
    auto onFailure = [this, &run](Outcome o) {
      // The order is release, failure step, dialog. The emptiness check relies on the caller
      // having cleared the list before the run.
      ExpectReleased("the failure step");
      EXPECT_TRUE(dialogs.empty()) << "before the dialog";
      run.failures.push_back(o);
    };
    // The URL comes from the row, whatever the request says.
    pf::HttpRequest request = ServerManager::EmptyRequest("https://elsewhere.test/x");
    // Holds the awaited task until its result is read; for the callback style it stays empty and
    // the manager's coroutine owns the work.
    std::optional<pf::Task<Outcome>> task;
    if (row.style == kAwaited) task = server->RunFramedAwaited(frame, request, onSuccess, onFailure);
    else server->StartCoroutine(server->RunFramed(frame, request, onSuccess, onFailure));

    // No frame has passed yet, so the flag and the lock must be set by the start call itself. For
    // savePlayerName that means no busy flag but a locked button.
    EXPECT_EQ(ExtensionMethods::_isAction, row.busy);
    EXPECT_EQ(button->interactable(), !row.lock);
    EXPECT_EQ(world.http().requests.back().url, std::string("https://game.test") + row.path);

    // The reply is queued only after the request was sent, which leaves the checks above a real
    // in-flight state to look at.
    world.http().QueueResponse(reply);
    world.http().Deliver();
    // The awaited style resumes inside Deliver, so its task is done here. The callback style
    // polls, so after Deliver neither step has run and the lock still holds.
    if (task) {
      EXPECT_TRUE(task->IsDone()) << "the awaited style ends with the response";
      if (task->IsDone()) run.outcome = task->Result();
    } else {
      EXPECT_EQ(button->interactable(), !row.lock) << "the callback style sees the reply in the next frame";
      EXPECT_EQ(run.successes, 0);
      EXPECT_TRUE(run.failures.empty());
    }
    // Gives the polling routine the frames it needs to see the reply and finish; an awaited run is
    // already over.
    world.Frames(2);

    // These hold for every row and reply, including rows that never locked anything.
    EXPECT_FALSE(ExtensionMethods::_isAction);
    EXPECT_TRUE(button->interactable());
    EXPECT_TRUE(server->alreadyControlList.empty());
    return run;
  }

  // Declared before canvas and dm, whose initialisers read from it.
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  pf::GameObject* canvas = world.canvas;
  pf::Button* button = nullptr;
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  std::vector<ServerDialog> dialogs;
};

// For each row, the seven replies cover both kinds of failed exchange and each form the error
// value can take.
TEST_F(ServerOperationFramesTest, EveryRowRunsItsFrameDialogsAndErrorRule) {
  std::vector<std::string> built;
  for (const OperationFrame* frame : ServerOperationFrames::All()) built.emplace_back(frame->operation);
  std::vector<std::string> described;
  for (const Row& row : kRows) described.emplace_back(row.operation);
  // A fatal check, since the loop below dereferences FrameOf for each row; a missing operation
  // must stop the test here.
  ASSERT_EQ(built, described);

  button = &AddButton("Menu");
  enum class Expect { Failed, ErrorText, Passes };
  struct Case {
    std::string name;
    pf::HttpResponse reply;
    Expect expect;
    std::string value;  // the failed exchange's message or the error text
  };

  for (const Row& row : kRows) {
    const OperationFrame& frame = *FrameOf(row.operation);
    EXPECT_EQ(frame.style, row.style) << row.operation << " picks the other runner";
    // An empty key stands for a row without an error test, for which all four known keys are then
    // filled and must still pass.
    const std::string key = row.errorKey ? row.errorKey : "";
    // Every other error key holds a text: only the row's own key counts.
    json others = json::object();
    for (const auto& k : kErrorKeys)
      if (k != key) others[k] = "text of " + k;
    // A null value leaves the row's own key out altogether, which is how the "missing" case is
    // built.
    auto withOwn = [&](const json& value) {
      json data = others;
      if (!key.empty() && !value.is_null()) data[key] = value;
      return Reply(json{{"code", 200}, {"data", data}}.dump());
    };
    const bool keyed = !key.empty();
    // The error text has blanks at both ends on purpose: the dialog must get it untrimmed. Only
    // SpecialItemUpgrade expects an error for white space, as its row alone sets emptyTest.
    const Case cases[] = {
        {"no response", pf::HttpResponse{}, Expect::Failed, "Server Connect Error"},
        {"failure code", Reply(R"({"code":401,"message":"Sold out","data":{}})"), Expect::Failed, "Sold out"},
        {"error text", withOwn(" out of stock "), keyed ? Expect::ErrorText : Expect::Passes, " out of stock "},
        {"missing", withOwn(json()), Expect::Passes, ""},
        {"empty", withOwn(""), Expect::Passes, ""},
        {"white space", withOwn(" \t\n"), row.emptyTest ? Expect::ErrorText : Expect::Passes, " \t\n"},
        {"not a text", withOwn(5), Expect::Passes, ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(row.operation) + ": " + c.name);
      dialogs.clear();
      const Run run = RunRow(row, frame, c.reply);

      std::optional<Dialog> shown;
      // USE_FOOD shows the third branch: its "result" text is an error but the row has no error
      // dialog, so the success step runs once with skipLocalEffect set, the failure step does not
      // run and no dialog opens.
      Outcome outcome = Outcome::Applied;
      if (c.expect == Expect::Failed) {
        shown = row.failedExchange;
        outcome = Outcome::ExchangeFailed;
      } else if (c.expect == Expect::ErrorText && row.errorDialog) {
        shown = row.errorDialog;
        outcome = Outcome::ErrorField;
      } else if (c.expect == Expect::ErrorText) {
        outcome = Outcome::LocalEffectSkipped;
      }
      const bool applied = outcome == Outcome::Applied || outcome == Outcome::LocalEffectSkipped;

      EXPECT_EQ(run.successes, applied ? 1 : 0);
      EXPECT_EQ(run.skipLocalEffect, outcome == Outcome::LocalEffectSkipped);
      EXPECT_EQ(run.failures, applied ? std::vector<Outcome>{} : std::vector<Outcome>{outcome});
      // Only the awaited style gives a result back; the callback style is judged by its steps
      // alone.
      if (run.outcome) {
        EXPECT_EQ(*run.outcome, outcome);
      }

      // Fatal, because the lines below index the first dialog.
      ASSERT_EQ(dialogs.size(), shown ? 1u : 0u);
      if (!shown) continue;
      EXPECT_EQ(dialogs[0].titleId, shown->title);
      EXPECT_EQ(dialogs[0].messageId, shown->message);
      EXPECT_EQ(dialogs[0].messageArgs,
                shown->fill == Fill::Text ? std::vector<std::string>{} : std::vector<std::string>{c.value});
      EXPECT_EQ(dialogs[0].okId, "30114");
      EXPECT_EQ(dialogs[0].okCentred, shown->okCentred);
      EXPECT_FALSE(dialogs[0].stretched);
      EXPECT_FALSE(dialogs[0].quitOnOk);
    }
  }
}

// The real common dialog: {0} takes the value, the gacha's failed exchange puts it on a line of
// its own under the text, and a text without a value keeps its placeholder untouched.
TEST_F(ServerOperationFramesTest, TheCommonDialogComposesTheMessageByTheRow) {
  // With no hook set, the manager opens the real popup on the canvas.
  server->showDialog = nullptr;
  RegisterCorePopups(world.resources());
  // Titles and the button get no placeholder, the messages do, so a value put into the wrong text
  // would show.
  for (const char* id : {"167", "65328", "30114"}) dm->LocalizingDictionary[id] = std::string("T") + id;
  for (const char* id : {"65231", "65311", "65314", "65317", "65318", "65333", "65343", "65378", "65779"})
    dm->LocalizingDictionary[id] = std::string("T") + id + " {0}";
  button = &AddButton("Menu");

  for (const Row& row : kRows) {
    struct Case {
      const char* name;
      std::optional<Dialog> dialog;
      pf::HttpResponse reply;
      std::string value;
    };
    // A row without a key gets "Error" just to make the JSON valid; its error case has no dialog
    // and is skipped below.
    json data{{row.errorKey ? row.errorKey : "Error", "Bad x"}};
    const Case cases[] = {
        {"failed exchange", row.failedExchange, Reply(R"({"code":500,"message":"Sold out","data":{}})"), "Sold out"},
        {"error field", row.errorDialog, Reply(json{{"code", 200}, {"data", data}}.dump()), "Bad x"},
    };
    for (const Case& c : cases) {
      if (!c.dialog) continue;
      SCOPED_TRACE(std::string(row.operation) + ": " + c.name);
      RunRow(row, *FrameOf(row.operation), c.reply);
      auto* popup = canvas->GetComponentInChildren<CommonPopupScript>();
      ASSERT_NE(popup, nullptr);
      const std::string text = std::string("T") + c.dialog->message;
      // With "Sold out", BUY_ITEM gives "T65318 Sold out", BuyGacha gives "T65314 {0}", a line
      // break and "Sold out", and PurchaseCash gives "T65314 {0}".
      const std::string expected = c.dialog->fill == Fill::Value             ? text + " " + c.value
                                   : c.dialog->fill == Fill::ValueOnNextLine ? text + " {0}\n" + c.value
                                                                             : text + " {0}";
      EXPECT_EQ(popup->title->text(), std::string("T") + c.dialog->title);
      EXPECT_EQ(popup->okButtonText->text(), "T30114");
      EXPECT_EQ(popup->message->text(), expected);
      EXPECT_EQ(popup->alignAutoCenter, c.dialog->okCentred);
      // The popup is removed and a frame run, so that the search in the next case finds that
      // case's own popup.
      popup->gameObject().Destroy();
      world.Frames(1);
    }
  }
}

// Endpoints are compared by calling both sides with the same empty base URL.
TEST(ServerOperationFramesEndpoints, EveryRowPostsToOneOfTheFortyPaths) {
  ServerAPIController::serverUrl.clear();
  std::set<std::string> paths;
// Expands to one insert per listed endpoint. The set drops duplicates, so a size of 40 also proves
// that the paths are distinct.
#define TAVIX_X(area, operation) paths.insert(ServerAPIController::operation());
  TAVIX_SERVER_ENDPOINTS(TAVIX_X)
#undef TAVIX_X
  ASSERT_EQ(paths.size(), 40u);
  // Membership is tested in one direction only: frames may share a path, and a path needs no
  // frame.
  for (const OperationFrame* frame : ServerOperationFrames::All()) {
    SCOPED_TRACE(std::string(frame->operation));
    ASSERT_NE(frame->endpoint, nullptr);
    EXPECT_TRUE(paths.contains(frame->endpoint())) << frame->endpoint();
  }
}

}  // namespace
