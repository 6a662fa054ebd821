// The safe box: the owned items sorted into three tabs, the arrows at both ends, a reborn item
// leaving its place empty, and the recipe preview.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DataManager.h"
#include "platform/Engine.h"
#include "support/GameWorld.h"
#include "town/Out_SafeBox.h"

namespace {

// Fixture for the safe box. Unlike a panel made in SetUp, the box is made by Open, so a test first
// fills the inventory and the catalogue and then opens it.
class SafeBox : public ::testing::Test {
 protected:
  // The inventory and the catalogue share one object here, so a change to the owned item also
  // changes its catalogue entry.
  void Own(int id, const char* type, bool reborn = false) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = type;
    item->name = "80" + std::to_string(id);
    item->Reincarnation = reborn;
    item->itemCount = 1;
    world.dm->PlayerInventoryItemClass.push_back(item);
    world.dm->serverBaseItemClasses.Add(id, item);
  }
  void Open() {
    box = world.resources().Instantiate<Out_SafeBox>(Out_SafeBox::kPath, *world.canvas, "SafeBoxPopup");
    ASSERT_NE(box, nullptr);
    box->gameObject().SetActive(true);
    world.Frames(1);
  }
  // Returns the positions of the active cells, not their number, so that a gap between two items
  // shows up in the result.
  std::vector<int> Shown() const {
    std::vector<int> cells;
    for (std::size_t i = 0; i < box->cellSafeBoxs.size(); ++i)
      if (box->cellSafeBoxs[i]->gameObject().activeSelf()) cells.push_back(static_cast<int>(i));
    return cells;
  }
  tavix::test::GameWorld world;
  Out_SafeBox* box = nullptr;
};

// The tabs run in a fixed order, and bread belongs in the middle one. The first and last are
// therefore empty but can still be visited, and the costume must not turn up in any of the three.
TEST_F(SafeBox, WithOnlyFoodTheFirstTabIsEmptyAndTheArrowsStopAtBothEnds) {
  world.Texts({{"80201", "Bread"}});
  Own(201, "FOOD");
  Own(300, "COSTUME");  // in no tab
  Open();
  EXPECT_EQ(box->typeTitleText->text(), "장비");
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(box->leftArrow->interactable());
  EXPECT_TRUE(box->rightArrow->interactable());
  ASSERT_TRUE(world.Click("Canvas/SafeBoxPopup/Panel/RightArrow"));
  EXPECT_EQ(box->typeTitleText->text(), "아이템");
  EXPECT_EQ(Shown(), std::vector<int>{0});
  EXPECT_EQ(box->cellSafeBoxs[0]->itemNameText->text(), "Bread");
  ASSERT_TRUE(world.Click("Canvas/SafeBoxPopup/Panel/RightArrow"));
  EXPECT_EQ(box->typeTitleText->text(), "기타");
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(box->rightArrow->interactable());
  // Click gives false for a button that is off, so the arrow does not wrap round to the first tab.
  EXPECT_FALSE(world.Click("Canvas/SafeBoxPopup/Panel/RightArrow"));
  ASSERT_TRUE(world.Click("Canvas/SafeBoxPopup/Panel/LeftArrow"));
  EXPECT_EQ(box->typeTitleText->text(), "아이템");
}

// The reborn weapon is second of three, so cells 0 and 2 are active and cell 1 stays empty; the
// armour does not move up. The ETC item has a tab of its own and starts again at cell 0.
TEST_F(SafeBox, ARebornItemLeavesAHoleBetweenItsNeighbours) {
  Own(101, "WEAPON");
  Own(102, "WEAPON", true);
  Own(151, "ARMOR");
  Own(701, "ETC");
  Open();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 2}));
  ASSERT_TRUE(world.Click("Canvas/SafeBoxPopup/Panel/RightArrow"));
  ASSERT_TRUE(world.Click("Canvas/SafeBoxPopup/Panel/RightArrow"));
  EXPECT_EQ(Shown(), std::vector<int>{0});
}

TEST_F(SafeBox, TheRecipePreviewShowsEachMaterialAgainstWhatIsOwned) {
  world.Texts({{"80201", "Bread"}, {"80202", "Milk"}, {"80123", "Ink"}});
  Own(201, "FOOD");
  // Milk and ink go into the catalogue but not into the inventory. The preview can then name them,
  // while milk counts as none owned and shows 0/2.
  auto milk = std::make_shared<ServerBaseItemClass>();
  milk->Id = 202;
  milk->name = "80202";
  world.dm->serverBaseItemClasses.Add(202, milk);
  auto ink = std::make_shared<ServerBaseItemClass>();
  ink->Id = 123;
  ink->name = "80123";
  world.dm->serverBaseItemClasses.Add(123, ink);
  Open();
  TableRecordTypes::COMBINE_METADATA recipe;
  recipe.RESULT_ITEM_ID = 123;
  recipe.RESULT_ITEM_COUNT = 2;
  recipe.SUCCESS_PERCENT = 98;
  recipe.ItemClasses = {{201, 1}, {202, 2}};
  box->OpenSettingPopup(recipe);
  auto& preview = box->LaboratoryPopup;
  EXPECT_EQ(preview.itemName->text(), "Ink <color=red>X 2</color> <color=yellow>[ 성공확률: 98% ]</color>");
  EXPECT_EQ(preview.RequireItemClasses[0].requireItemContext->text(), "Bread X 1\r\n(1/1)");
  EXPECT_EQ(preview.RequireItemClasses[1].requireItemContext->text(), "Milk X 2\r\n(0/2)");
  // The recipe has two materials, so the third row must be hidden as a whole.
  EXPECT_FALSE(preview.RequireItemClasses[2].requireItemObject->activeSelf());
  ASSERT_TRUE(world.Click("Canvas/SafeBoxPopup/RecipePreview/Panel/CancelBtn"));
  EXPECT_FALSE(preview.laboratorypopup->activeSelf());
}

}  // namespace
