// The item dialog: its preview of what an item does to the sister, and its buttons as the caller
// gives them.
#include "items/InventoryPopup.h"

#include <gtest/gtest.h>

#include <string>

#include "core/DataManager.h"
#include "core/PopupManagerScript.h"
#include "items/Inventory_.h"
#include "items/ItemNotiPopup.h"
#include "core/SpriteManager.h"
#include "platform/Engine.h"
#include "support/GameWorld.h"

namespace {

class ItemDialog : public ::testing::Test {
 protected:
  // The body runs after the members are initialised, so `dm` already points to the world's
  // manager. These texts are what the preview line prints in place of the statistic names.
  ItemDialog() {
    for (auto [id, text] : {std::pair{"Health", "체력"}, {"Stress", "스트레스"}, {"Int", "지능"}})
      dm->LocalizingDictionary[id] = text;
  }
  tavix::test::GameWorld world;
  DataManager* dm = world.dm;
};

TEST_F(ItemDialog, ThePreviewNamesEachStatisticOfTheSisterTheItemChanges) {
  auto item = std::make_shared<ServerBasicItem>();
  item->StatClass->Health.MAX_VALUE = 10;
  item->StatClass->Stress = {-5, -5};
  item->StatClass->Int.MIN_VALUE = 4;  // no upper bound: no change shown
  item->StatClass->Health_B.MAX_VALUE = 30;  // an adventure effect, no statistic of hers
  // Four bounds are set but two entries come back. A statistic counts through its `MAX_VALUE`, so
  // Int with a `MIN_VALUE` alone is dropped, and `Health_B` is not one of the sister's statistics.
  const auto entries = InventoryPopup::StatCheck(item);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].STAT_NAME, "Health");
  EXPECT_EQ(entries[1].STAT_NAME, "Stress");
  EXPECT_EQ(entries[1].MIN_VALUE, -5);
  // A gain is written in green with a plus sign and a loss in red with its own minus sign. Each
  // entry ends with a space, the last one too.
  EXPECT_EQ(InventoryPopup::PreviewLine(entries),
            "체력 <color=#00ff30>+10</color> 스트레스 <color=red>-5</color> ");
  EXPECT_TRUE(InventoryPopup::StatCheck(nullptr).empty());
}

TEST_F(ItemDialog, ASingleButtonIsCentredAndEachButtonRunsItsActionThenCloses) {
  struct Case {
    bool withCancel;
    bool centred;
    bool cancelShown;
    float okX;
  };
  // The middle case separates two rules: a dialog without a cancel action can still keep OK at its
  // place of 190, because centring is asked for by its own argument.
  const Case cases[] = {{false, true, false, 0}, {false, false, false, 190}, {true, true, true, 190}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.withCancel << c.centred);
    auto* dialog = PopupManagerScript::Show<InventoryPopup>(true, false);
    ASSERT_NE(dialog, nullptr);
    int oks = 0, cancels = 0;
    // The cancel label is passed in all cases. It is the empty action that hides the close button,
    // so the label alone does not bring it out.
    dialog->SetPopup("Bread", nullptr, nullptr, "Fresh", "OK", [&] { ++oks; }, "Cancel",
                     c.withCancel ? std::function<void()>([&] { ++cancels; }) : nullptr, true, c.centred, false);
    EXPECT_EQ(dialog->closeGameObject->activeSelf(), c.cancelShown);
    EXPECT_EQ(dialog->okGameObject->transform().localPosition.x, c.okX);
    // Compares two truths: the title sits at 0 exactly when there is no cancel action, whatever
    // the centring argument says about the OK button.
    EXPECT_EQ(dialog->title->transform().localPosition.x == 0, !c.withCancel) << "a lone title is centred";
    EXPECT_EQ(dialog->stat->text(), "");
    ASSERT_TRUE(world.Click(c.withCancel ? *dialog->closeGameObject : *dialog->okGameObject));
    world.Frames(1);
    // The sum shows that one press ran one action, and the next line shows which of the two it
    // was.
    EXPECT_EQ(oks + cancels, 1);
    EXPECT_EQ(cancels, c.withCancel ? 1 : 0);
    EXPECT_TRUE(pf::FindAll<InventoryPopup>().empty()) << "removed after its button";
  }
}

// Opened from the inventory screen, the dialog marks it as having a window open.
TEST_F(ItemDialog, TheInventorysOwnDialogMarksTheInventory) {
  auto* inventory = pf::Engine::Current().resources().Instantiate<Inventory_>(Inventory_::kPath, *world.canvas);
  ASSERT_NE(inventory, nullptr);
  // The dialog from elsewhere comes first, while the mark is still unset. In the other order a
  // mark left over from the first dialog could be taken for one set by the second.
  for (bool fromInventory : {false, true}) {
    auto* dialog = PopupManagerScript::Show<InventoryPopup>(true, false);
    ASSERT_NE(dialog, nullptr);
    // Neither button gets an action here. OK must still close the dialog, as `OnOKButton` is
    // called on it next.
    dialog->SetPopup("Bread", nullptr, nullptr, "", "OK", nullptr, std::nullopt, nullptr, true, true, fromInventory);
    EXPECT_EQ(inventory->popShow, fromInventory);
    dialog->OnOKButton();
    world.Frames(1);
  }
}

// An item button shows its catalogue item's icon and opens the dialog for that item alone.
TEST_F(ItemDialog, AnItemButtonOpensTheDialogOfItsItem) {
  auto item = std::make_shared<ServerBaseItemClass>();
  item->Id = 201;
  item->name = "80201";
  item->context = "90201";
  item->IconID = "Icon_Food_201";
  item->serverBasicItem = std::make_shared<ServerBasicItem>();
  item->serverBasicItem->StatClass->Health.MAX_VALUE = 10;
  // The button is built from an id alone, so the name, text, icon and effects must all be in the
  // catalogue before it is built.
  dm->serverBaseItemClasses.Add(item->Id, item);
  dm->LocalizingDictionary["80201"] = "Honey bread";
  dm->LocalizingDictionary["90201"] = "Sweet";
  // The icon is looked up by `IconID`, so the manager and its atlas have to exist before the
  // button's first frame.
  SpriteManager& sprites = SpriteManager::Create(world.scenes().GetActiveScene());
  sprites.Icon_Atlas = pf::SpriteAtlas::Placeholders("Icon_Atlas");
  ItemNotiPopup& button = ItemNotiPopup::Build(*world.canvas, "Bread", 201);
  world.Frames(1);
  ASSERT_TRUE(button.ItemIcon->sprite);
  EXPECT_EQ(button.ItemIcon->sprite->name, "Icon_Food_201");
  ASSERT_TRUE(world.Click(button.itemBtn->gameObject()));
  world.Frames(1);
  auto dialogs = pf::FindAll<InventoryPopup>();
  // One dialog is expected, and its title and message are the texts behind the keys 80201 and
  // 90201, not the keys themselves.
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->title->text(), "Honey bread");
  EXPECT_EQ(dialogs[0]->message->text(), "Sweet");
  EXPECT_EQ(dialogs[0]->stat->text(), "체력 <color=#00ff30>+10</color> ");
  EXPECT_FALSE(dialogs[0]->closeGameObject->activeSelf()) << "OK alone";
  EXPECT_EQ(dialogs[0]->okGameObject->transform().localPosition.x, 0) << "and centred";
  dialogs[0]->OnOKButton();
  world.Frames(1);
  EXPECT_TRUE(pf::FindAll<InventoryPopup>().empty());
  // An id the catalogue lacks leaves a button that does nothing.
  button.gameObject().SetActive(false);
  ItemNotiPopup& unknown = ItemNotiPopup::Build(*world.canvas, "Nothing", 999);
  world.Frames(1);
  // The result of the click is ignored on purpose: whether or not the press is taken, what counts
  // is that no dialog appears.
  world.Click(unknown.itemBtn->gameObject());
  world.Frames(1);
  EXPECT_TRUE(pf::FindAll<InventoryPopup>().empty());
}

}  // namespace
