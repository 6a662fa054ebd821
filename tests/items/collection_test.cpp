// The item album (tabs once, owned frames at every showing, the costume preview) and the
// collection book (reached by id and by flag, refreshed at every showing, the shared capture).
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "items/HomeLinks.h"
#include "items/Illustrated_.h"
#include "items/InventoryPopup.h"
#include "items/ItemCollection.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "support/GameWorld.h"

namespace {

// Takes the sister's place under the canvas and records each age and costume number she is asked
// to draw, so a test can read the latest request from the end of `drawn`.
class FakeSister : public pf::Component, public SisterLink {
 public:
  void CharSelect(int age, int cloth) override { drawn.push_back({age, cloth}); }
  void Select_Emotions() override {}
  void SetQuickSlot(int, pf::SpriteRef) override {}
  std::vector<std::pair<int, int>> drawn;
};

class Collections : public ::testing::Test {
 protected:
  // Age 13 and costume 300 are the state that the preview test expects to find again once the
  // preview is left.
  void SetUp() override {
    sister = &world.canvas->CreateChild("Home").AddComponent<FakeSister>();
    dm->Age = 13;
    dm->ClothId = 300;
  }
  // Returns the same shared item it registers, so a test can still set marks on it afterwards, as
  // long as it does so before the album is shown.
  std::shared_ptr<ServerBaseItemClass> Catalogue(int id, const char* type) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = type;
    item->serverBasicItem = std::make_shared<ServerBasicItem>();
    dm->serverBaseItemClasses.Add(id, item);
    return item;
  }
  // The id must already be in the catalogue, since the result of the lookup is dereferenced. The
  // held item is a copy, so its count does not alter the catalogue's item, although both share one
  // `serverBasicItem`.
  void Own(int id, int count) {
    auto item = std::make_shared<ServerBaseItemClass>(*dm->serverBaseItemClasses.Find(id));
    item->itemCount = count;
    dm->PlayerInventoryItemClass.push_back(item);
  }
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
  FakeSister* sister = nullptr;
};

// Gives the ids in cell order, so comparing the result with a list also checks the order in which
// the album lays out its items.
std::vector<int> ShownIds(const ItemCollection& album) {
  std::vector<int> ids;
  for (const auto& cell : album.CellAllCollections)
    if (cell && cell->gameObject().activeSelf()) ids.push_back(*cell->itemId);
  return ids;
}

// Looks at the active cells alone, so it finds an item only while its tab is open. The callers
// dereference the result directly and must ask for an id that is shown.
Cell_AllCollection* AlbumCell(const ItemCollection& album, int id) {
  for (const auto& cell : album.CellAllCollections)
    if (cell && cell->gameObject().activeSelf() && cell->itemId == id) return cell.Get();
  return nullptr;
}

TEST_F(Collections, TheAlbumShowsTheCatalogueByTabWithItsMarks) {
  Catalogue(300, "COSTUME");
  Catalogue(301, "COSTUME")->Reincarnation = true;
  Catalogue(302, "COSTUME")->CollectionHiding = true;
  Catalogue(400, "SPECIAL_COSTUME")->CollectionHideNewMark = true;
  Catalogue(101, "WEAPON");
  Catalogue(9000, "GACHA_TICKET");  // no tab collects it
  Own(301, 0);                      // held with none left: still framed
  auto* album = world.resources().Instantiate<ItemCollection>(ItemCollection::kPath, *world.canvas, "ItemCollection");
  album->gameObject().SetActive(true);
  world.Frames(1);
  EXPECT_EQ(album->shownTab, "옷");
  // Both costume types share this tab. 302 is left out by `CollectionHiding`, 101 belongs to
  // another tab and 9000 to none, which leaves 300, 301 and 400.
  EXPECT_EQ(ShownIds(*album), (std::vector<int>{300, 301, 400}));
  // The frame depends on the item being in the inventory list and not on its count: 301 is there
  // with 0 and is framed, 300 is not there at all.
  EXPECT_TRUE(AlbumCell(*album, 301)->PlayerHaveFrame->gameObject().activeSelf());
  EXPECT_FALSE(AlbumCell(*album, 300)->PlayerHaveFrame->gameObject().activeSelf());
  // The star follows `Reincarnation`, set on 301 alone. The new mark works the other way round: it
  // shows unless `CollectionHideNewMark` is set, as it is on 400.
  EXPECT_TRUE(AlbumCell(*album, 301)->Star->gameObject().activeSelf());
  EXPECT_FALSE(AlbumCell(*album, 300)->Star->gameObject().activeSelf());
  EXPECT_TRUE(AlbumCell(*album, 300)->New->gameObject().activeSelf());
  EXPECT_FALSE(AlbumCell(*album, 400)->New->gameObject().activeSelf());
  album->TabConvert("장비");
  EXPECT_EQ(ShownIds(*album), std::vector<int>{101});
}

TEST_F(Collections, ATabLongerThanTheGridGetsMoreCells) {
  // Three items more than the prepared cells force the album to add cells. Without that the last
  // three would be cut off and the count would stop at `kCells`.
  for (int i = 0; i < ItemCollection::kCells + 3; ++i) Catalogue(500 + i, "FOOD");
  auto* album = world.resources().Instantiate<ItemCollection>(ItemCollection::kPath, *world.canvas, "ItemCollection");
  album->gameObject().SetActive(true);
  world.Frames(1);
  album->TabConvert("아이템");
  EXPECT_EQ(ShownIds(*album).size(), static_cast<std::size_t>(ItemCollection::kCells + 3));
}

TEST_F(Collections, ThePreviewDrawsTheCostumeAndLeavingItHerOwnAgain) {
  Catalogue(301, "COSTUME");
  Catalogue(302, "COSTUME");
  auto* album = world.resources().Instantiate<ItemCollection>(ItemCollection::kPath, *world.canvas, "ItemCollection");
  album->gameObject().SetActive(true);
  world.Frames(1);
  // The second round starts from the album that the first preview brought back, so it also proves
  // that the album's cells and the preview still work after a return.
  for (int id : {301, 302}) {
    ASSERT_TRUE(world.Click(AlbumCell(*album, id)->item->gameObject()));
    ASSERT_TRUE(world.Click("Canvas/Inventorypop/Panel/Cancel"));  // the preview button
    world.Frames(1);
    // The sister is drawn with the number that `ClothNum` makes of the item id, so the expected
    // value goes through the same conversion.
    EXPECT_EQ(sister->drawn.back(), (std::pair<int, int>{13, DataManager::ClothNum(id)}));
    EXPECT_FALSE(album->gameObject().activeSelf());
    ASSERT_TRUE(world.Click("Canvas/ItemPreview/PreviewExit"));
    world.Frames(1);
    EXPECT_TRUE(album->gameObject().activeSelf());
  }
  // Leaving the preview draws the costume of `ClothId` again. That field keeps 300 throughout,
  // which shows that a preview changes the drawing and not what she wears.
  EXPECT_EQ(sister->drawn.back(), (std::pair<int, int>{13, DataManager::ClothNum(300)}));
  EXPECT_EQ(dm->ClothId, 300);
}

// ---- the collection book ----

class Book : public Collections {
 protected:
  // The base set-up runs first for the sister and her costume. The book is instantiated here but
  // not yet shown, so a test can still add records and table rows that the first showing picks up.
  void SetUp() override {
    Collections::SetUp();
    for (const char* id : {"41", "42", "52"}) {
      auto row = std::make_shared<TableRecordTypes::EndingIll>();
      row->ID = id;
      row->EndingName = std::string("ending ") + id;
      row->Num = id;
      dm->EndingIllDatas.push_back(row);
    }
    for (const char* flag : {"Walk_11", "Valley_13"}) {
      auto row = std::make_shared<TableRecordTypes::TravelIll>();
      row->Name = flag;
      row->C_Img = flag;
      dm->TravelIllDatas.push_back(row);
    }
    // The recorder is registered with the engine's services before the book exists, so that a
    // share ends up in `links`.
    world.engine().services().inviteLinks = &links;
    book = world.resources().Instantiate<Illustrated_>(Illustrated_::kPath, *world.canvas, "Illustrated");
  }
  void Show() {
    book->gameObject().SetActive(true);
    world.Frames(1);
  }
  // Goes through the book's own way out instead of switching the object off, so that whatever
  // `Back` does is part of the next showing's starting state.
  void Hide() { book->Back(); }
  // A cell can be shown and still refuse a press: an ending not yet reached has a visible cell
  // with its button off. Both conditions are therefore needed.
  static bool Pressable(const pf::Ref<Cell_Ill>& cell) { return cell->gameObject().activeSelf() && cell->button->interactable(); }
  Illustrated_* book = nullptr;
  pf::RecordingInviteLinks links;
};

TEST_F(Book, AnEndingIsReachedByItsIdAndATravelByItsFlagAtTheNextShowing) {
  auto record = std::make_shared<DataManager::PlayerEndingData>();
  // The record's `EndingName` carries an ending's id, here "42", and is matched with the `ID` of a
  // table row. The added row 99 has "42" as its name to prove that names are not compared.
  record->EndingName = "42";
  dm->PlayerEnding->PlayerEndingDatas = {record};
  auto misleading = std::make_shared<TableRecordTypes::EndingIll>();
  misleading->ID = "99";
  misleading->EndingName = "42";  // the name plays no part
  dm->EndingIllDatas.push_back(misleading);
  Show();
  // Cells follow the table rows: 41, 42, 52 and the added 99 take cells 0 to 3. Only 42 was
  // reached, so cell 1 can be pressed, and cell 4 has no row and is hidden.
  EXPECT_FALSE(Pressable(book->_endingCellList[0]));
  EXPECT_TRUE(Pressable(book->_endingCellList[1]));
  EXPECT_FALSE(Pressable(book->_endingCellList[3]));
  EXPECT_FALSE(book->_endingCellList[4]->gameObject().activeSelf());  // fewer rows than cells
  EXPECT_FALSE(Pressable(book->_travelCellList[1]));
  EXPECT_FALSE(book->_travelCellList[1]->Img->gameObject().activeSelf());
  Hide();
  // The flag is the `PlayerTravel` member whose name stands in the row's `Name`. `Valley_13` is
  // the second travel row, hence cell 1, whose picture then replaces its background.
  dm->PlayerTravel->Valley_13 = true;  // travelled while the home scene stayed
  Show();
  EXPECT_TRUE(Pressable(book->_travelCellList[1]));
  EXPECT_TRUE(book->_travelCellList[1]->Img->gameObject().activeSelf());
  EXPECT_FALSE(book->_travelCellList[1]->BG->gameObject().activeSelf());
}

TEST_F(Book, AReachedEndingOpensItsLargeViewWhoseShareSendsTheCapture) {
  auto record = std::make_shared<DataManager::PlayerEndingData>();
  record->EndingName = "41";
  dm->PlayerEnding->PlayerEndingDatas = {record};
  Show();
  ASSERT_TRUE(world.Click(book->_endingCellList[0]->gameObject()));
  Cell_IllBig* view = book->illustration[0].Get();
  ASSERT_TRUE(view->gameObject().activeSelf());
  EXPECT_EQ(view->Name->text(), "ending 41");
  EXPECT_TRUE(book->BG->activeSelf());
  ASSERT_TRUE(world.Click("Canvas/Illustrated/EndingIll/Share"));
  // The cast to a reference throws if the engine's capture is not the recording one, so the test
  // cannot go on with a wrong object.
  auto& capture = dynamic_cast<pf::RecordingScreenCapture&>(world.engine().capture());
  auto& share = links;
  const auto folder = world.app().persistentDataPath;
  ASSERT_EQ(capture.captures.size(), 1u);
  EXPECT_EQ(capture.captures[0], folder / "Screenshot.png");
  // The share hands over the file just captured, written as a file address. `shared` staying empty
  // shows that the other way of sharing was not used as well.
  EXPECT_EQ(share.sharedFiles, std::vector<std::string>{"file://" + folder.string() + "/Screenshot.png"});
  EXPECT_TRUE(share.shared.empty());
  ASSERT_TRUE(world.Click("Canvas/Illustrated/EndingIll/OK"));
  EXPECT_FALSE(view->gameObject().activeSelf());
  EXPECT_FALSE(book->BG->activeSelf());
}

TEST_F(Book, TheSwitchesShowOneGalleryAndItStaysForTheNextShowing) {
  Show();
  book->TravelIll();
  EXPECT_TRUE(book->Ill_View[1]->activeSelf());
  EXPECT_FALSE(book->Ill_View[0]->activeSelf());
  Hide();
  // Hiding keeps the book object alive, so the gallery chosen before is still the active one. A
  // reset at each showing would bring back gallery 0.
  Show();
  EXPECT_TRUE(book->Ill_View[1]->activeSelf());
}

}  // namespace
