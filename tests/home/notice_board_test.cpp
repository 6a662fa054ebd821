// The notice board of the home scene: banners stacked from the top by their notices' heights,
// pictures from the server's addresses, and links opened on a touch.
#include "home/Notice_.h"

#include <gtest/gtest.h>

#include <string>

#include "home/support/HomeSceneWorld.h"

namespace {

// Puts notices into the player's data, enters the home scene and reads the board's cells by their
// paths. The notices have to be in the list before the scene is entered, because the board fills
// its cells once, at its first start. Pictures arrive through the test world's queue of HTTP
// replies, and opened links are collected in the app's openedUrls, so nothing leaves the test.
constexpr const char* kContent = "Canvas/Notice/Panel/List/Viewport/Content";

// The head of a PNG file of that size: enough for the sprite, which reads its size from it.
std::string PngHead(int width, int height) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  // The length is given explicitly because the text begins with zero bytes, at which a plain C
  // string would end.
  bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
  // Writes width and height as four bytes each, highest byte first: 900 becomes 00 00 03 84.
  for (int v : {width, height})
    for (int shift : {24, 16, 8, 0}) bytes += static_cast<char>((v >> shift) & 0xff);
  bytes += std::string("\x08\x06\0\0\0", 5);
  return bytes;
}

class NoticeBoard : public ::testing::Test {
 protected:
  NoticeBoard() {
    dm->LocalizingDictionary["65687"] = "Touch for more";
    dm->LocalizingDictionary["65704"] = "Notices";
    // The board belongs to the first start, so the flag is set for every test here.
    dm->FirstStart = true;
    ServerManager::Instance()->_isCompleteFirstTalk = true;
  }
  // An empty image or link means the notice has none. Call this before home.Enter(), or the board
  // will not see the notice.
  void Notice(std::string title, int height, std::string image = "", std::string link = "") {
    auto notice = std::make_shared<DataManager::NoticeEventClass>();
    notice->EVENT_TITLE = std::move(title);
    notice->EVENT_HEIGHT = height;
    notice->EVENT_IMAGE_URL = std::move(image);
    notice->EVENT_CALLBACK_URL = std::move(link);
    dm->NoticeEventClasses.push_back(notice);
  }
  // Hidden cells are found as well, so a test can ask for a cell that has no notice; an index
  // beyond the last cell must not be used.
  pf::GameObject& Cell(int i) { return *world.Find(std::string(kContent) + "/Cell" + std::to_string(i)); }
  std::string Text(int cell, const char* name) {
    return world.Find(std::string(kContent) + "/Cell" + std::to_string(cell) + "/" + name)
        ->GetComponent<pf::Text>()
        ->text();
  }
  pf::Image& Banner(int cell) { return *Cell(cell).transform().Find("Banner")->gameObject().GetComponent<pf::Image>(); }

  // The order of these members matters: world and dm are initialized from home, so home has to be
  // built first.
  tavix::test::HomeSceneWorld home;
  tavix::test::GameWorld& world = home.world;
  DataManager* dm = home.dm;
};

// A banner is 40 taller than its notice and is followed by a gap of 10. The first is 300 + 40 =
// 340 high, so the second starts at -350. The content is 340 + 10 + 240 + 10 = 600, with the gap
// counted after the last banner too.
TEST_F(NoticeBoard, BannersStackFromTheTopTallerThanTheirNoticesWithAGapBetween) {
  Notice("Spring festival", 300);
  Notice("Maintenance", 200);
  home.Enter();
  world.Frames(1);
  ASSERT_TRUE(world.Find("Canvas/Notice")->activeSelf());
  EXPECT_FLOAT_EQ(Cell(0).transform().sizeDelta.y, 340);
  EXPECT_FLOAT_EQ(Cell(0).transform().anchoredPosition().y, 0);
  EXPECT_FLOAT_EQ(Cell(1).transform().sizeDelta.y, 240);
  EXPECT_FLOAT_EQ(Cell(1).transform().anchoredPosition().y, -350);
  EXPECT_FLOAT_EQ(world.Find(kContent)->transform().sizeDelta.y, 600);
  EXPECT_EQ(Text(0, "Title"), "Spring festival");
  EXPECT_FALSE(Cell(2).activeSelf());
  EXPECT_EQ(world.Find("Canvas/Notice/Panel/NameBar")->GetComponent<pf::Text>()->text(), "Notices");
}

TEST_F(NoticeBoard, OnlyAsManyNoticesAsThereAreCellsAreShown) {
  // Two notices more than there are cells: the surplus is dropped and no cell is added. Each shown
  // notice takes 100 + 40 + 10 = 150 of the content's height.
  for (int i = 0; i < Notice_::kCellCount + 2; ++i) Notice("n" + std::to_string(i), 100);
  home.Enter();
  world.Frames(1);
  for (int i = 0; i < Notice_::kCellCount; ++i) EXPECT_TRUE(Cell(i).activeSelf()) << i;
  EXPECT_EQ(world.Find(kContent)->transform().childCount(), Notice_::kCellCount);
  EXPECT_FLOAT_EQ(world.Find(kContent)->transform().sizeDelta.y, Notice_::kCellCount * 150.0f);
}

TEST_F(NoticeBoard, NoNoticesHideTheBoard) {
  home.Enter();
  world.Frames(1);
  EXPECT_FALSE(world.Find("Canvas/Notice")->activeSelf());
}

TEST_F(NoticeBoard, APictureShowsOnceItHasComeAndALinkOpensAsGiven) {
  Notice("With link", 300, "https://cdn.test/a.png", "https://news.test/a?b=1");
  Notice("Plain", 200, "https://cdn.test/missing.png");
  home.Enter();
  world.Frames(1);
  EXPECT_EQ(Banner(0).color.a, 0) << "clear until the picture comes";
  // Both pictures must have been asked for before any reply is queued; the scene may have sent
  // other requests as well.
  ASSERT_GE(world.http().requests.size(), 2u);
  pf::HttpResponse picture;
  picture.hasResponse = true;
  picture.status = 200;
  picture.body = PngHead(900, 300);
  pf::HttpResponse missing;
  missing.hasResponse = true;
  missing.status = 404;
  // Other requests of the scene may be waiting first: answer only the pictures.
  for (const auto& request : world.http().requests) {
    if (request.url == "https://cdn.test/a.png") world.http().QueueResponse(picture);
    else if (request.url == "https://cdn.test/missing.png") world.http().QueueResponse(missing);
    else world.http().QueueResponse({});
  }
  world.http().Deliver();
  world.Frames(1);
  EXPECT_EQ(Banner(0).color.a, 1);
  // The width of 900 comes from the picture's own header, not from the notice, which only gives a
  // height.
  EXPECT_FLOAT_EQ(Banner(0).transform().sizeDelta.x, 900);
  EXPECT_FLOAT_EQ(Banner(0).transform().pivot.y, 1) << "hangs from its top centre";
  EXPECT_EQ(Banner(1).color.a, 0) << "a picture that does not come leaves the banner clear";

  EXPECT_EQ(Text(0, "Context"), "Touch for more");
  EXPECT_EQ(Text(1, "Context"), "");
  // The notice without a link is tapped first, while the list of opened addresses must still be
  // empty.
  world.Click(std::string(kContent) + "/Cell1/Banner");
  EXPECT_TRUE(world.app().openedUrls.empty()) << "a notice without a link does nothing";
  ASSERT_TRUE(world.Click(std::string(kContent) + "/Cell0/Banner"));
  EXPECT_EQ(world.app().openedUrls, (std::vector<std::string>{"https://news.test/a?b=1"}));
}

TEST_F(NoticeBoard, OkHidesTheBoardAndALaterShowingKeepsTheBanners) {
  Notice("Once", 300);
  home.Enter();
  world.Frames(1);
  ASSERT_TRUE(world.Click("Canvas/Notice/Panel/OK"));
  EXPECT_FALSE(world.Find("Canvas/Notice")->activeSelf());
  // With the list emptied, a board that filled itself again on being shown would lose its banner.
  dm->NoticeEventClasses.clear();
  world.Find("Canvas/Notice")->SetActive(true);
  world.Frames(1);
  EXPECT_TRUE(Cell(0).activeSelf()) << "filled once, at the first start";
}

}  // namespace
