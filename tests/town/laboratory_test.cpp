// The alchemy laboratory: which recipes each list offers, what the recipe dialog tells of the
// materials and the gold, and what each kind of server answer shows and leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Engine.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "support/Replies.h"
#include "town/Out_Laboratory.h"

namespace {

using nlohmann::json;

using tavix::test::FormOf;
using Recipe = TableRecordTypes::COMBINE_METADATA;

// Fixture for the laboratory panel. Recipes and owned items go straight into the data manager's
// tables, the test then opens a list or a dialog on lab, and an answer is fed in by hand through
// Answer. Nothing is answered on its own, so a test can look at the panel while a request is still
// waiting.
class Laboratory : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server client's start puts in the built-in texts: the test's texts come after it.
    ServerAPIController::SetBaseUrl("https://game.test");
    ServerManager::Instance();
    world.Texts({{"65191", "Making"}, {"65192", "Exchange"}, {"65207", "Exchanged"}, {"65208", "Made"},
                 {"65209", "Failed"}, {"65362", "Cannot combine ({0})"}, {"51046", "x{0}"}, {"65355", "x{0}"},
                 {"Alchemy", "Alchemy"}, {"80201", "Bread"}, {"80202", "Milk"}, {"80123", "Ink"}});
    // An item's name is a text key, not a label: 80 followed by the id, so item 201 has the name
    // 80201 and appears as Bread. A new id in this loop needs its own entry in the texts above, or
    // the expected strings below cannot match.
    for (int id : {201, 202, 123}) {
      auto item = std::make_shared<ServerBaseItemClass>();
      item->Id = id;
      item->name = "80" + std::to_string(id);
      item->ItemType = "FOOD";
      item->serverBasicItem = std::make_shared<ServerBasicItem>();
      item->serverBasicItem->Id = id;
      world.dm->serverBaseItemClasses.Add(id, item);
    }
    // Enough for the default recipe price of 100, so gold blocks a combine just where a test
    // lowers it.
    world.dm->Gold = 1000;
    lab = world.resources().Instantiate<Out_Laboratory>(Out_Laboratory::kPath, *world.canvas, "LaboratoryPopup");
    ASSERT_NE(lab, nullptr);
    lab->gameObject().SetActive(true);
    world.Frames(1);
  }
  // Requests still waiting, such as a log line sent after an error, are delivered and given frames
  // to finish while the panel and the world still exist. The server address is a static and
  // outlives the fixture, so it is emptied here to keep it from reaching the next test.
  void TearDown() override {
    world.http().Deliver();
    world.Frames(2);
    ServerAPIController::serverUrl.clear();
  }

  // Puts one recipe into the table and returns the same shared object. By default it is offered,
  // costs 100 gold and turns three of item 201 into one of item 123. Rows pile up over calls, so a
  // test that loops over cases clears CombineMetadatas first.
  std::shared_ptr<Recipe> AddRecipe(std::string id, int percent, bool offered = true, int gold = 100,
                                    std::vector<TableRecordTypes::ItemClass> materials = {{201, 3}}) {
    auto recipe = std::make_shared<Recipe>();
    recipe->LABORATORY_PRIMARY_ID = std::move(id);
    recipe->SUCCESS_PERCENT = percent;
    recipe->POSSIBLE_MAKING_STATUS = offered;
    recipe->COMBINE_GOLD = gold;
    recipe->RESULT_ITEM_ID = 123;
    recipe->RESULT_ITEM_COUNT = 1;
    recipe->ItemClasses = std::move(materials);
    world.dm->CombineMetadatas.push_back(recipe);
    return recipe;
  }
  // Sets the owned count and does not add to it: Own(201, 3) after Own(201, 6) leaves 3. The first
  // call for an id copies the catalogue entry, so the count stays off the shared catalogue object.
  // The lookup is dereferenced without a check, so the id must be one that SetUp put in the
  // catalogue.
  void Own(int id, int count) {
    for (auto& item : world.dm->PlayerInventoryItemClass)
      if (item->Id == id) {
        item->itemCount = count;
        return;
      }
    auto item = std::make_shared<ServerBaseItemClass>(*world.dm->serverBaseItemClasses.Find(id));
    item->itemCount = count;
    world.dm->PlayerInventoryItemClass.push_back(item);
  }
  // Cells stay in CellLaboratories whether used or not, so a recipe counts as listed when its cell
  // is active. The size of the vector alone would say nothing about the list.
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const auto& cell : lab->CellLaboratories)
      if (cell->gameObject().activeSelf()) names.push_back(cell->itemCountText->text());
    return names;
  }
  int ListedCount() const { return static_cast<int>(Listed().size()); }
  bool CanCombine() const { return lab->LaboratoryPopup.btnCombine->interactable(); }
  std::string Material(int i) const { return lab->LaboratoryPopup.RequireItemClasses[i].requireItemContext->text(); }
  // Gives the message of the last dialog found, or an empty string when there is none. With
  // several dialogs alive the others are ignored, so a test that expects no dialog has to remove
  // earlier ones first.
  std::string Dialog() const {
    CommonPopupScript* top = nullptr;
    for (CommonPopupScript* dialog : pf::FindAll<CommonPopupScript>()) top = dialog;
    return top && top->message ? top->message->text() : "";
  }
  // Call it after the click that sends the request. The reply has to be queued before Deliver,
  // which hands it over, and the two frames let the panel act on it before the checks.
  void Answer(const pf::HttpResponse& reply) {
    world.http().QueueResponse(reply);
    world.http().Deliver();
    world.Frames(2);
  }

  tavix::test::GameWorld world;
  Out_Laboratory* lab = nullptr;
};

TEST_F(Laboratory, MakingListsTheChancyRecipesAndExchangeTheSureOnes) {
  struct Case {
    int percent;
    bool offered;
    int making, exchange;  // cells each list shows
  };
  // The edges matter here: 98 is still a making recipe and 100 is an exchange, while 99 and 101
  // fall in neither list. A recipe that is not offered stays out of both, whatever its percentage.
  const Case cases[] = {{98, true, 1, 0}, {50, true, 1, 0}, {99, true, 0, 0}, {100, true, 0, 1},
                        {101, true, 0, 0}, {98, false, 0, 0}, {100, false, 0, 0}};
  for (const Case& c : cases) {
    world.dm->CombineMetadatas.clear();
    AddRecipe("R", c.percent, c.offered);
    lab->SettingData("MAKING");
    EXPECT_EQ(ListedCount(), c.making) << c.percent << " " << c.offered;
    lab->SettingData("EXCHANGE");
    EXPECT_EQ(ListedCount(), c.exchange) << c.percent << " " << c.offered;
  }
  // The last case left a single recipe that is not offered, so this also shows that the title is
  // set when the list is empty.
  lab->SettingData("EXCHANGE");
  EXPECT_EQ(lab->nameBarText->text(), "Exchange");
}

TEST_F(Laboratory, RecipesBeyondTheCellsAreLeftOut) {
  // All of these recipes are offered at 98 percent and belong in the making list, so the number of
  // cells is what cuts it short. Two more than fit are added, and the list must stop at kCellCount
  // without failing.
  for (int i = 0; i < Out_Laboratory::kCellCount + 2; ++i) AddRecipe("R" + std::to_string(i), 98);
  lab->SettingData("MAKING");
  EXPECT_EQ(ListedCount(), Out_Laboratory::kCellCount);
}

TEST_F(Laboratory, TheDialogShowsEachMaterialAgainstWhatIsOwnedAndTheGold) {
  struct Case {
    int owned;  // -1: never owned
    int gold;
    std::string text;
    bool combine;
    bool goldRed;
  };
  // The first number is what is owned and may exceed the need, as in 5/3. With no inventory row at
  // all it reads 0/3. The last case has enough bread but 99 gold against a price of 100, so the
  // button is off because of the gold alone, and the gold text is the part that turns red.
  const Case cases[] = {
      {3, 1000, "Bread\r\n<color=#00FFFFFF>(3/3)</color>", true, false},
      {5, 1000, "Bread\r\n<color=#00FFFFFF>(5/3)</color>", true, false},
      {2, 1000, "Bread\r\n<color=red>(2/3)</color>", false, false},
      {-1, 1000, "Bread\r\n<color=red>(0/3)</color>", false, false},
      {3, 99, "Bread\r\n<color=#00FFFFFF>(3/3)</color>", false, true},
  };
  auto recipe = AddRecipe("R", 98, true, 100);
  for (const Case& c : cases) {
    // Own can set a count but cannot take a row away, so the inventory is emptied for the case
    // where the item was never owned.
    world.dm->PlayerInventoryItemClass.clear();
    if (c.owned >= 0) Own(201, c.owned);
    world.dm->Gold = c.gold;
    lab->OpenSettingPopup(recipe);
    EXPECT_EQ(Material(0), c.text) << c.owned;
    EXPECT_EQ(CanCombine(), c.combine) << c.owned << " " << c.gold;
    // Red is recognised by a green part of zero, so a new normal colour for this text must keep
    // some green in it.
    EXPECT_EQ(lab->LaboratoryPopup.requireCombineGoldText->color.g == 0, c.goldRed) << c.gold;
    EXPECT_EQ(Material(1), "");  // rows beyond the recipe stay empty
  }
  // While the recipe dialog is open the panel's own back button is off; the dialog has a separate
  // one.
  EXPECT_FALSE(lab->BackBtn->interactable());
  EXPECT_EQ(lab->LaboratoryPopup.itemSuccessPercentText->text(), "98%");
  EXPECT_EQ(lab->LaboratoryPopup.itemName->text(), "Ink \r\nx1");
}

TEST_F(Laboratory, EachAnswerShowsItsLineAndBringsTheButtonsBack) {
  struct Case {
    const char* name;
    int percent;
    pf::HttpResponse reply;
    std::string banner;  // empty: no success banner
    std::string dialog;  // empty: no error dialog
  };
  pf::HttpResponse broken = tavix::test::OkReply();
  // The reply keeps whatever else OkReply sets and swaps the body alone, so the failure is read
  // from the code in the JSON. Its message then fills the {0} of text 65362.
  broken.body = json{{"code", 500}, {"message", "Internal Server Error"}}.dump();
  // A success sends the inventory after it: still enough for another go.
  auto applied = [](json data) {
    data["Gold"] = 900;
    data["Inventory"] = json::array({{{"Id", 201}, {"ItemType", "FOOD"}, {"itemCount", 3}}});
    return tavix::test::OkReply(data);
  };
  // With a true result the recipe's percentage picks the line: 100 gives Exchanged, 98 gives Made.
  // A result that is missing, or is the string "true" in place of a boolean, counts as a failed
  // attempt and not as an error, so the banner shows and no dialog opens.
  const Case cases[] = {
      {"transport", 98, broken, "", "Cannot combine (Internal Server Error)"},
      {"refused", 98, tavix::test::OkReply({{"result_error", "NOT_ENOUGH_ITEM"}}), "", "Cannot combine (NOT_ENOUGH_ITEM)"},
      {"exchanged", 100, applied({{"laboratory_result", true}}), "Exchanged", ""},
      {"made", 98, applied({{"laboratory_result", true}}), "Made", ""},
      {"failed", 98, applied({{"laboratory_result", false}}), "Failed", ""},
      {"missing", 98, applied(json::object()), "Failed", ""},
      {"not a flag", 98, applied({{"laboratory_result", "true"}}), "Failed", ""},
  };
  Own(201, 3);
  for (const Case& c : cases) {
    world.http().Deliver();  // the last case's server log line
    for (CommonPopupScript* dialog : pf::FindAll<CommonPopupScript>()) dialog->gameObject().Destroy();
    world.Frames(1);
    // An earlier success left 900 gold and replaced the inventory, so both are put back to give
    // each case the same start.
    world.dm->Gold = 1000;
    Own(201, 3);
    world.dm->CombineMetadatas.clear();
    auto recipe = AddRecipe("LAB_A", c.percent, true, 100);
    lab->OpenSettingPopup(recipe);
    // The banner text would otherwise carry over from the case before and hide an answer that set
    // nothing, or spoil the two error cases that expect it empty.
    lab->LaboratoryPopup.LaboratoryResultText->SetText("");
    // The request list keeps growing over the cases and also holds log lines, so the check is on
    // the difference: one click, one request.
    const std::size_t sent = world.http().requests.size();
    ASSERT_TRUE(world.Click("Canvas/LaboratoryPopup/RecipePopup/Panel/BtnCombine")) << c.name;
    ASSERT_EQ(world.http().requests.size(), sent + 1) << c.name;
    EXPECT_EQ(world.http().requests.back().url, "https://game.test/v1/out/LABORATORY_DATA");
    EXPECT_EQ(FormOf(world.http().requests.back()), "laboratoryPrimaryId=LAB_A");
    // Between the click and the answer both dialog buttons are off, which keeps a second click
    // from sending the same combine again. Each kind of answer, errors included, has to turn them
    // back on.
    EXPECT_FALSE(CanCombine());
    EXPECT_FALSE(lab->LaboratoryPopup.backBtn->interactable());
    EXPECT_FALSE(ExtensionMethods::isAction);  // no busy flag of its own
    Answer(c.reply);
    EXPECT_EQ(lab->LaboratoryPopup.LaboratoryResultText->text(), c.banner) << c.name;
    EXPECT_EQ(Dialog(), c.dialog) << c.name;
    EXPECT_TRUE(lab->LaboratoryPopup.backBtn->interactable()) << c.name;
    EXPECT_TRUE(CanCombine()) << c.name;
    // The two error replies carry no gold, so the new amount is checked just for the cases that
    // show a banner.
    if (!c.banner.empty()) { EXPECT_EQ(world.dm->Gold, 900) << c.name; }
  }
}

TEST_F(Laboratory, AFailedExchangeIsReportedToTheServerLog) {
  Own(201, 3);
  lab->OpenSettingPopup(AddRecipe("LAB_A", 98));
  ASSERT_TRUE(world.Click("Canvas/LaboratoryPopup/RecipePopup/Panel/BtnCombine"));
  pf::HttpResponse broken = tavix::test::OkReply();
  broken.body = json{{"code", 500}, {"message", "Down"}}.dump();
  Answer(broken);
  // The log line is sent in response to the failed answer, after the combine request, so it is the
  // last one in the list. Its text must name both the recipe and the server's message.
  const auto& last = world.http().requests.back();
  EXPECT_NE(last.url.find("LOG_SYSTEM"), std::string::npos);
  EXPECT_NE(last.body.find("조합 오류 발생 - LAB_A Down"), std::string::npos) << last.body;
}

// The counts come from the inventory in the reply. Six owned and a reply of three gives 3/3,
// enough for one more go. The second reply is a failed attempt with an empty inventory, and the
// dialog must drop to 0/3 and not keep the old three.
TEST_F(Laboratory, AfterASuccessTheDialogCountsAgainAndStopsOnceMaterialsAreShort) {
  Own(201, 6);
  lab->OpenSettingPopup(AddRecipe("LAB_A", 98));
  ASSERT_TRUE(world.Click("Canvas/LaboratoryPopup/RecipePopup/Panel/BtnCombine"));
  Answer(tavix::test::OkReply({{"laboratory_result", true},
                               {"Gold", 900},
                               {"Inventory", {{{"Id", 201}, {"ItemType", "FOOD"}, {"itemCount", 3}}}}}));
  EXPECT_EQ(Material(0), "Bread\r\n<color=#00FFFFFF>(3/3)</color>");
  EXPECT_TRUE(CanCombine());
  ASSERT_TRUE(world.Click("Canvas/LaboratoryPopup/RecipePopup/Panel/BtnCombine"));
  Answer(tavix::test::OkReply({{"laboratory_result", false}, {"Gold", 800}, {"Inventory", json::array()}}));
  EXPECT_EQ(Material(0), "Bread\r\n<color=red>(0/3)</color>");
  EXPECT_FALSE(CanCombine());
  // The banner slides in and out on its own.
  world.Advance(1.2);
  // At -999 or less the banner is back at its resting place on the left, out of view.
  EXPECT_LE(lab->LaboratoryPopup.LaboratoryResultPopup->transform().localPosition.x, -999);
}

// The same back button does two jobs: with a list open it closes the list and leaves the panel
// active, and with no list open it closes the panel.
TEST_F(Laboratory, BackStepsFromTheListToTheLaboratoryAndThenOut) {
  AddRecipe("R", 98);
  ASSERT_TRUE(world.Click("Canvas/LaboratoryPopup/Panel/Making"));
  EXPECT_TRUE(lab->ViewObject->activeSelf());
  ASSERT_TRUE(world.Click("Canvas/LaboratoryPopup/Panel/BackBtn"));
  EXPECT_FALSE(lab->ViewObject->activeSelf());
  EXPECT_TRUE(lab->gameObject().activeSelf());
  ASSERT_TRUE(world.Click("Canvas/LaboratoryPopup/Panel/BackBtn"));
  EXPECT_FALSE(lab->gameObject().activeSelf());
}

}  // namespace
