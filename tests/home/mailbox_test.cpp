// The mailbox: its list from the server, the time left of each mail in universal time, the
// contents of a cell, collecting one, and the dialog of an empty mailbox.
#include "home/Mail_.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "home/BtnManager.h"
#include "home/MailReceivedPopup.h"
#include "home/support/HomeSceneWorld.h"
#include "support/Replies.h"
#include "items/InventoryPopup.h"
#include "server/ServerAPIController.h"

namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

// Ends in a slash, so a cell's path is this plus "Slot0", "Slot1" and so on, numbered in the order
// of the mails. It is a plain C string, so a caller has to turn it into a std::string before
// adding to it with +.
constexpr const char* kList = "Canvas/Menu/Mail/Panel/List/Viewport/Content/";

using tavix::test::OkReply;

// Gives the server's form of a time, for example 2024-01-02T03:04:05Z. gmtime_r breaks the time
// down in universal time whatever zone the machine is in, which the Z at the end promises;
// localtime_r here would shift each end by the zone of the machine.
std::string Utc(std::chrono::system_clock::time_point t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // The text takes 20 characters and its terminator, so 32 is enough for four-digit years.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Enters a home scene whose server is a fake: a test opens the mailbox with OpenWith, hands it the
// mails built by Mail, then reads labels by their path with Text.
class Mailbox : public ::testing::Test {
 protected:
  Mailbox() {
    ServerAPIController::SetBaseUrl("https://game.test");
    // The first element names its pair type, and the list takes its element type from it; the bare
    // braces after it could not be deduced alone. All texts are in place before the scene is
    // entered, so whatever it reads on entering finds them.
    for (auto [id, text] : {std::pair{"65372", "{0} days"},
                            {"65371", "{0}h {1}m"},
                            {"30145", "Receive"},
                            {"30103", "Mailbox"},
                            {"65365", "No mail"},
                            {"167", "Notice"},
                            {"30114", "OK"},
                            {"65238", "Received"},
                            {"65351", "{0} gold"},
                            {"65353", "{0} points"},
                            {"65352", "{0} rubies"},
                            {"ITEM_201", "Bread"}})
      dm->LocalizingDictionary[id] = text;
    // The item's name is a key into the texts, not the text itself: item 201 is named ITEM_201,
    // which reads "Bread". Items 202 to 204 have no text here, so the tests look at their counts
    // and not at their names.
    for (int id : {201, 202, 203, 204}) {
      auto item = std::make_shared<ServerBaseItemClass>();
      item->Id = id;
      item->name = "ITEM_" + std::to_string(id);
      dm->serverBaseItemClasses.Add(id, item);
    }
    home.Enter();
  }

  // Half a minute further from now than `left`, so the frames that pass change no minute.
  json Mail(std::string id, std::chrono::seconds left, int gold = 0, int point = 0, int ruby = 0,
            json items = json::array()) {
    // The half minute has to point away from now on both sides. With 5h 30m left the end is 5h 30m
    // 30s ahead and still reads 5h 30m some frames later. With -2h it is 2h 0m 30s ago and is cut
    // to -2h 0m; adding 30 seconds instead would leave -1h 59m 30s and change the hour shown.
    return {{"ID", id},          {"Title", "Title " + id},
            {"Context", "Text"}, {"Gold", gold},
            {"Point", point},    {"Ruby", ruby},
            {"Items", items},    {"endTime", Utc(world.clock().now + left + (left < 0s ? -30s : 30s))}};
  }
  // Opens the mailbox as the menu does and answers its request with these mails.
  Mail_* OpenWith(json mails) {
    // The mailbox is opened and given a frame before its reply is queued and delivered. The two
    // frames after that let the list be filled before a caller looks at the cells.
    Mail_* mail = Mail_::Open(*BtnManager::instance()->Menu);
    world.Frames(1);
    world.http().QueueResponse(OkReply({{"playerMailData", std::move(mails)}}));
    world.http().Deliver();
    world.Frames(2);
    return mail;
  }
  // An absent object or one without a Text gives a marker with the path in it, so a failed
  // comparison prints which path was wrong instead of crashing on a null pointer.
  std::string Text(const std::string& path) {
    pf::GameObject* o = world.Find(path);
    auto* text = o ? o->GetComponent<pf::Text>() : nullptr;
    return text ? text->text() : "<missing " + path + ">";
  }

  // Stays first: world and dm are taken from home, and members are initialised in the order they
  // are declared, all before the constructor's body runs.
  tavix::test::HomeSceneWorld home;
  tavix::test::GameWorld& world = home.world;
  DataManager* dm = home.dm;
};

TEST(MailTimeLeft, DaysOrRedHoursAndMinutesCutTowardsZero) {
  struct Case {
    std::chrono::seconds left;
    long long days, hours, minutes;
  };
  // The sign carries into each part: 51 hours ago is -2 days and -3 hours. Rounding down would
  // give -3 days and 21 hours, and a mail two days past would then read a day too old.
  const Case cases[] = {
      {3 * 24h + 5h, 3, 5, 0}, {5h + 30min, 0, 5, 30},       {-2h, 0, -2, 0},
      {-2 * 24h, -2, 0, 0},    {-(2 * 24h + 3h), -2, -3, 0},
  };
  for (const Case& c : cases) {
    const auto left = Cell_Mail::Split(c.left);
    EXPECT_EQ(left.days, c.days) << c.left.count();
    EXPECT_EQ(left.hours, c.hours) << c.left.count();
    EXPECT_EQ(left.minutes, c.minutes) << c.left.count();
  }
}

TEST_F(Mailbox, EachMailShowsItsTimeLeftByUniversalTime) {
  // The device is nine hours ahead of universal time; the ends come in universal time.
  world.clock().offset = 540min;
  // Were an end compared with the device's local time, mail b would be nine hours short: 5h 30m
  // 30s less 9h is -3h 29m 30s.
  OpenWith(json::array({Mail("a", 3 * 24h + 5h), Mail("b", 5h + 30min), Mail("c", -2h), Mail("d", -2 * 24h)}));
  // The days decide the form. If they are not 0, the label shows them alone, uncoloured, even when
  // negative, and drops the 5 hours of the first mail. If they are 0, it shows hours and minutes
  // in red.
  const std::string kinds[] = {"3 days", "<color=#FF0000FF>5h 30m</color>", "<color=#FF0000FF>-2h 0m</color>",
                               "-2 days"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(kList + std::string("Slot") + std::to_string(i) + "/Time"), kinds[i]) << i;

  // Only the hours-and-minutes count-down follows the clock, once a minute.
  world.Advance(61);
  EXPECT_EQ(Text(std::string(kList) + "Slot1/Time"), "<color=#FF0000FF>5h 29m</color>");
  EXPECT_EQ(Text(std::string(kList) + "Slot0/Time"), "3 days");
}

// The 24 hours given to Mail do not matter, since the end is erased again before the list is sent.
// The cell falls back to a fixed end far in the past, shown in the day form.
TEST_F(Mailbox, AMailWithoutAnEndReadsAsLongAgo) {
  json mail = Mail("a", 24h);
  mail.erase("endTime");
  OpenWith(json::array({mail}));
  EXPECT_EQ(Text(std::string(kList) + "Slot0/Time"), "-36525 days");
}

TEST_F(Mailbox, ACellShowsTheMoneyFirstThenAsManyItemsAsItsSlotsHold) {
  const json items =
      json::array({{{"Id", 201}, {"Count", 2}}, {{"Id", 202}, {"Count", 1}}, {{"Id", 203}, {"Count", 7}}});
  // Gold and rubies take slots 0 and 1, since points of 0 take none. Items 201 and 202 fill slots
  // 2 and 3, and item 203 with its count of 7 finds no slot left. 1500 gold is shortened to 1.5K.
  OpenWith(json::array({Mail("a", 30 * 24h, 1500, 0, 20, items)}));
  const std::string cell = std::string(kList) + "Slot0/";
  const std::string shown[] = {"1.5K", "20", "2", "1"};
  // kSlotCount also indexes the array shown, so a change to the number of slots needs the same
  // change to its texts.
  for (int i = 0; i < Cell_Mail::kSlotCount; ++i) {
    EXPECT_TRUE(world.Find(cell + "Item" + std::to_string(i))->activeSelf()) << i;
    EXPECT_EQ(Text(cell + "Item" + std::to_string(i) + "/Text"), shown[i]) << i;
  }
  EXPECT_EQ(Text(cell + "Receive/Text"), "Receive");
  EXPECT_EQ(Text("Canvas/Menu/Mail/Panel/NameBar"), "Mailbox");

  // A money slot takes no press; an item slot shows its item with a lone OK.
  ASSERT_TRUE(world.Click(cell + "Item0"));
  EXPECT_TRUE(pf::FindAll<InventoryPopup>().empty());
  ASSERT_TRUE(world.Click(cell + "Item2"));
  auto dialogs = pf::FindAll<InventoryPopup>();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->title->text(), "Bread");
  EXPECT_FALSE(dialogs[0]->closeGameObject->activeSelf());
  ASSERT_TRUE(world.Click(*dialogs[0]->okGameObject));
  world.Frames(1);
  EXPECT_TRUE(pf::FindAll<InventoryPopup>().empty());
}

TEST_F(Mailbox, CollectingAMailRemovesItsCellAndShowsWhatItHeld) {
  const json items = json::array({{{"Id", 201}, {"Count", 2}}});
  OpenWith(json::array({Mail("WELCOME", 30 * 24h, 500, 10, 0, items)}));
  ASSERT_TRUE(world.Click(std::string(kList) + "Slot0/Receive")) << world.Dump(true);
  world.Frames(1);
  ASSERT_EQ(world.http().requests.back().url, "https://game.test/v1/mail/GET_MAIL_ITEM");
  // The gold in this reply differs from the mail's on purpose: the popup has to read 500 gold, the
  // amount in the mail, and not the reply's 1500. The mail's 0 rubies get no box, so the bread
  // follows the points directly and Box3 stays hidden.
  world.http().QueueResponse(OkReply({{"Gold", 1500}, {"Point", 10}, {"Cash", 0}, {"Inventory", json::array()}}));
  world.http().Deliver();
  world.Frames(2);
  EXPECT_EQ(world.Find(std::string(kList) + "Slot0"), nullptr);
  const std::string popup = "Canvas/MailReceivedSuccessPopup/Panel/";
  EXPECT_EQ(Text(popup + "Title"), "Received");
  EXPECT_EQ(Text(popup + "Box0/Text"), "500 gold");
  EXPECT_EQ(Text(popup + "Box1/Text"), "10 points");
  EXPECT_EQ(Text(popup + "Box2/Text"), "BreadX2");
  EXPECT_FALSE(world.Find(popup + "Box3")->activeSelf());
  ASSERT_TRUE(world.Click(popup + "OK"));
  world.Frames(1);
  EXPECT_EQ(world.Find("Canvas/MailReceivedSuccessPopup"), nullptr);
}

TEST_F(Mailbox, AnEmptyMailboxSaysSoAndItsOkClosesTheMailbox) {
  OpenWith(json::array());
  EXPECT_EQ(Text("Canvas/AndroidCommonPopup/Panel/Message"), "No mail") << world.Dump(true);
  EXPECT_EQ(world.Find(std::string(kList) + "Slot0"), nullptr);
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  world.Frames(1);
  EXPECT_EQ(world.Find("Canvas/Menu/Mail"), nullptr) << "the mailbox is closed";
}

TEST_F(Mailbox, TheCloseButtonWaitsForTheListAndThenClosesTheMailbox) {
  Mail_::Open(*BtnManager::instance()->Menu);
  world.Frames(1);
  EXPECT_FALSE(world.Click("Canvas/Menu/Mail/Panel/Close")) << "no list yet";
  // A failed request never fills the list: the close button stays off.
  world.http().QueueResponse(OkReply(nullptr));
  world.http().Deliver();
  world.Frames(2);
  EXPECT_FALSE(world.Click("Canvas/Menu/Mail/Panel/Close"));
  // The close button is still off, so the dialog and the mailbox are removed by hand. The frame
  // lets that finish before a second mailbox is opened under the same path.
  world.Find("Canvas/AndroidCommonPopup")->Destroy();
  world.Find("Canvas/Menu/Mail")->Destroy();
  world.Frames(1);

  OpenWith(json::array({Mail("a", 24h * 3)}));
  ASSERT_TRUE(world.Click("Canvas/Menu/Mail/Panel/Close"));
  world.Frames(1);
  EXPECT_EQ(world.Find("Canvas/Menu/Mail"), nullptr);
}

}  // namespace
