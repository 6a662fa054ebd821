// The start-up chain from the title scene to the game-data load against the local server: the
// login and its retry rule, the version check, the server status, the data version and the
// archive download, and the dialogs of each step.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/support/StartupWorld.h"
#include "platform/Analytics.h"
#include "server/ArchiveUnpacker.h"
#include "server/TableKeys.h"
#include "shop/OfferWallManager.h"
#include "shop/RewardedAdManager.h"

namespace {

using namespace startup::test;
using nlohmann::json;

// Bare file names without their folder, so the result compares directly with TableFiles(). The
// error_code overloads turn a missing folder into an empty set instead of an exception.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.insert(it->path().filename().string());
  return names;
}

// Binary mode keeps the bytes as they are, which the zip archives need. A file that cannot be
// opened reads as an empty string, so comparing for inequality alone does not prove that the file
// exists.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Built from the program's own table list, so the expected folder content follows when a table is
// added there. The archive itself is not in the set.
std::set<std::string> TableFiles() {
  std::set<std::string> names;
  for (const auto& table : TableKeys) names.insert(std::string(table.key) + ".TXT");
  return names;
}

// A loopback port with nobody listening: every connection is refused at once.
struct LoopbackPortThatRefuses {
  // The port in the zeroed address is 0, which lets the system pick a free one; getsockname then
  // reads back which it was. The socket never listens and is closed at once, so nothing answers on
  // that number. If a step fails, the port stays 0.
  LoopbackPortThatRefuses() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
      port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
  }
  int port = 0;
};

// The tables of the shipped archive on the device, as an earlier run left them.
void PutTablesOnTheDevice(const fs::path& folder) {
  // ASSERT_TRUE in a helper leaves just the helper: a failed unpack is reported, but the calling
  // test runs on.
  fs::create_directories(folder);
  ASSERT_TRUE(ArchiveUnpacker().Unpack(kShippedArchive, folder).Ok());
}

// A stored login kind logs in without a button; the chain goes through the version check, the
// server status and the download to the loaded game data.
TEST_F(StartupTest, AStoredKindLogsInAtOnceAndTheChainReachesTheLoad) {
  StartServer();
  // The stored kind and the old user id have to be in place before Boot(), because the sign-in
  // looks for them while the title scene starts.
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  world.prefs().Set("gamesparks.userid", "gs-7");
  Boot();
  bool buttonShown = false;
  std::vector<std::string> lines;
  float fullest = 0;
  // Buttons, texts and the bar are watched throughout the run, since something shown for a moment
  // would be gone by the time the load is done. A text is noted when it differs from the last one,
  // so lines holds the sequence of changes and not one entry per frame.
  onFrame = [&] {
    ServerManager& server = Server();
    buttonShown = buttonShown || ButtonShown(server.deviceLoginBtn) || ButtonShown(server.googleLoginBtn);
    if (server.downloadPercentText && (lines.empty() || lines.back() != server.downloadPercentText->text()))
      lines.push_back(server.downloadPercentText->text());
    if (server.downloadProgressbar) fullest = std::max(fullest, server.downloadProgressbar->fillAmount);
  };
  ASSERT_TRUE(Pump([&] { return Loaded(); })) << ::testing::PrintToString(lines);

  ServerManager& server = Server();
  EXPECT_FALSE(buttonShown) << "the stored kind needs no button";
  const std::string playerId = State()->PlayerId;
  EXPECT_THAT(playerId, ::testing::StartsWith("P"));
  EXPECT_TRUE(server.HasSessionToken()) << "later requests prove the login";
  EXPECT_EQ(server.errCount, 0);
  EXPECT_TRUE(server._isAlreadyInitalize);
  EXPECT_TRUE(server.alreadyControlList.empty()) << "the data-version step released the login's lock";

  // An ASSERT, because the next check takes element 0 of the list.
  ASSERT_EQ(transport->Count(kLogin), 1);
  EXPECT_EQ(transport->Of(kLogin)[0]->body,
            R"({"loginType":"GUEST","deviceOS":"WINDOWS","loginUniqId":"0123456789abcdef0123456789abcdef",)"
            R"("gsMigrationUserId":"gs-7"})");
  // The order covers the login and the version check. Status requests are left out of it, and
  // their number is checked on its own below.
  std::vector<std::string> order;
  for (const auto& sent : transport->sent)
    if (order.size() < 3 && sent.path != kStatus + std::string()) order.push_back(sent.path);
  EXPECT_EQ(order[0], kLogin);
  EXPECT_EQ(order[1], kVersion);
  EXPECT_EQ(transport->Count(kStatus), 1) << "the data-version step asks for the status once";

  // The player id from the login has to reach the analytics, the offer wall and the ads alike; one
  // that missed it would count the player as somebody else.
  auto& analytics = static_cast<pf::RecordingAnalytics&>(world.engine().analytics());
  EXPECT_THAT(analytics.properties, ::testing::Contains(std::pair<std::string, std::string>("GameSpark_ID", playerId)));
  EXPECT_EQ(analytics.userId, playerId);
  ASSERT_NE(OfferWallManager::instance(), nullptr);
  EXPECT_EQ(world.offerWall().userId, playerId);
  EXPECT_EQ(OfferWallManager::instance()->offerwallPlacement, "REWARD");
  EXPECT_EQ(world.ads().userId, playerId);

  EXPECT_EQ(StoredVersion(), "1");
  EXPECT_EQ(Crypto::GetString(ServerManager::AutoLoginKey, ""), "DEVICE");
  // The downloaded archive stays in the folder next to its unpacked tables, so the expected set is
  // the tables plus Tavix.zip. The temporary download file beside the folder must be gone.
  auto files = TableFiles();
  files.insert("Tavix.zip");
  EXPECT_EQ(Names(DataFolder()), files);
  EXPECT_FALSE(fs::exists(DataFolder().parent_path() / "Tavix.zip.download"));
  EXPECT_FLOAT_EQ(fullest, 1.f);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_THAT(lines, ::testing::Contains("Confirming version information..."));
  EXPECT_THAT(lines, ::testing::Contains("Updating files. : 100%"));
  EXPECT_EQ(lines.back(), "Touch the screen to start.") << ::testing::PrintToString(lines);
  EXPECT_FALSE(State()->serverBaseItemClasses.empty());
}

// Nothing is stored before Boot(), so the sign-in has to wait for a choice. The guest login then
// stores "DEVICE", the same value that lets the test above start without a button.
TEST_F(StartupTest, WithoutAStoredKindTheButtonsAreOfferedAndTheGuestButtonLogsIn) {
  StartServer();
  Boot();
  ServerManager& server = Server();
  ASSERT_TRUE(Pump([&] { return ButtonShown(server.deviceLoginBtn); }));
  EXPECT_TRUE(ButtonShown(server.googleLoginBtn));
  EXPECT_FALSE(server.googleLoginBtn->interactable()) << "the desktop has no platform account";
  EXPECT_FALSE(ButtonShown(server.gameCenterLoginBtn));
  // A second of frames gives a login sent by mistake the time to show up in the count.
  PumpFor(1);
  EXPECT_EQ(transport->Count(kLogin), 0) << "nothing is sent before a button";

  ASSERT_TRUE(world.Click("Canvas/Title/DeviceLoginBtn"));
  ASSERT_TRUE(Pump([&] { return !ButtonShown(server.deviceLoginBtn); })) << "the login hides the buttons";
  EXPECT_FALSE(ButtonShown(server.googleLoginBtn));
  ASSERT_TRUE(Pump([&] { return Loaded(); }));
  EXPECT_EQ(Crypto::GetString(ServerManager::AutoLoginKey, ""), "DEVICE");
  EXPECT_EQ(transport->Count(kLogin), 1);
}

// A player who taps the guest button again before it goes away logs in once.
TEST_F(StartupTest, TheGuestButtonPressedTwiceLogsInOnce) {
  StartServer();
  Boot();
  ServerManager& server = Server();
  ASSERT_TRUE(Pump([&] { return ButtonShown(server.deviceLoginBtn); }));
  ASSERT_TRUE(world.Click("Canvas/Title/DeviceLoginBtn"));
  // No frame runs between the two clicks, so the button has to be hidden within the first press
  // itself. Hiding it a frame later would let the second click through.
  EXPECT_FALSE(world.Click("Canvas/Title/DeviceLoginBtn")) << "gone at the first press";
  ASSERT_TRUE(Pump([&] { return Loaded(); }));
  EXPECT_EQ(transport->Count(kLogin), 1);
  EXPECT_EQ(transport->Count(kVersion), 1);
}

TEST_F(StartupTest, TheSameDataVersionLoadsTheTablesOnTheDeviceWithoutDownloading) {
  StartServer();
  PutTablesOnTheDevice(DataFolder());
  Crypto::SetString(BalanceDataSetting::VersionKey, "1");
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  // The fake storage records what is asked of it and holds no archive, so a needless download
  // would show in the requested list. The folder check below adds to this, as a download would
  // also leave Tavix.zip there.
  fakeStorage = std::make_unique<pf::FakeCloudStorage>();
  Boot();
  ASSERT_TRUE(Pump([&] { return Loaded(); }));
  EXPECT_TRUE(fakeStorage->requested.empty()) << "nothing is downloaded";
  EXPECT_EQ(Names(DataFolder()), TableFiles());
  EXPECT_FALSE(State()->serverBaseItemClasses.empty());
}

// Data versions compare as texts: "1.0" on the device and "1.00" on the server differ.
TEST_F(StartupTest, AChangedDataVersionDownloadsUnpacksAndLoadsInPlaceOfTheOldTables) {
  StartServer({{"balanceVersion", "1.00"}});
  fs::create_directories(DataFolder());
  // Two leftovers with different fates: the first must get new content, the second must vanish.
  // The second is made read-only, so emptying the folder has to cope with that too.
  std::ofstream(DataFolder() / "LOCALIZING_DATA.TXT") << "an old table\n";
  std::ofstream(DataFolder() / "OLD_TABLE.TXT") << "of an older archive\n";
  fs::permissions(DataFolder() / "OLD_TABLE.TXT", fs::perms::owner_read);
  Crypto::SetString(BalanceDataSetting::VersionKey, "1.0");
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  Boot();
  ASSERT_TRUE(Pump([&] { return Loaded(); }));
  EXPECT_EQ(StoredVersion(), "1.00");
  EXPECT_FALSE(fs::exists(DataFolder() / "OLD_TABLE.TXT")) << "the folder is emptied, read-only files too";
  EXPECT_NE(Read(DataFolder() / "LOCALIZING_DATA.TXT"), "an old table\n");
  EXPECT_FALSE(State()->BalanceScheduleDatas.empty());
}

// A download that fails is a failure: the dialog asks to try again, the tables and the stored
// version of the device stay as they were, and nothing is loaded from a broken archive.
class FailedDownloadTest : public StartupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedDownloadTest, ShowsTheFailureDialogKeepsTheOldDataAndTriesAgainOnOk) {
  const bool archiveMissing = GetParam();
  // The two cases fail at different points. With true the server names an archive that does not
  // exist; with false the server's archive is whole and the fake storage set up below breaks off
  // the transfer.
  StartServer({{"balanceVersion", "2"},
               {"archivePath", archiveMissing ? (folder / "none.zip").string() : kShippedArchive.string()}});
  PutTablesOnTheDevice(DataFolder());
  // The extra line makes this table differ from the shipped one. Equal content later proves that
  // the old file was left alone, and not replaced by a fresh copy that looks the same.
  std::ofstream(DataFolder() / "BUFF_DATA.TXT", std::ios::app) << "kept\n";
  const std::string keptTable = Read(DataFolder() / "BUFF_DATA.TXT");
  Crypto::SetString(BalanceDataSetting::VersionKey, "1");
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  if (!archiveMissing) {
    fakeStorage = std::make_unique<pf::FakeCloudStorage>();
    // The fake holds the real archive, so the break is the one thing wrong with it, and lifting
    // the break is enough for the second try. The break at 1000 lies beyond the progress step of
    // 250, so the failure comes with a transfer under way.
    fakeStorage->objects[ServerManager::ArchiveObjectName()] = Read(kShippedArchive);
    fakeStorage->downloadBreaksAfter = 1000;
    fakeStorage->progressStep = 250;
  }
  Boot();
  ASSERT_TRUE(Pump([&] { return DialogMessage().has_value(); }));
  EXPECT_EQ(DialogMessage(), "Some files were damaged.\nWould you like to try downloading again?");
  // Half a second more, so that a second dialog or a late load would be caught by the checks
  // below.
  PumpFor(0.5);
  EXPECT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Names(DataFolder()), TableFiles()) << "the old tables are kept";
  EXPECT_EQ(Read(DataFolder() / "BUFF_DATA.TXT"), keptTable);
  EXPECT_EQ(StoredVersion(), "1");
  EXPECT_EQ(State()->MaxAbilityCount, 0) << "nothing was loaded";
  EXPECT_FALSE(Server()._isBalanceFileDownloaded) << "no loader is let loose on a failed download";
  EXPECT_FALSE(Server().balanceDataSetting().IsLoading());
  EXPECT_FALSE(fs::exists(DataFolder().parent_path() / "Tavix.zip.download"));

  // The missing archive stays missing, so this case takes the dialog's other way out: Cancel quits
  // the game. The retry is left to the broken download.
  if (archiveMissing) {
    ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/Cancel"));
    world.Frames(1);
    EXPECT_TRUE(world.app().quitRequested);
    return;
  }
  fakeStorage->downloadBreaksAfter.reset();
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  ASSERT_TRUE(Pump([&] { return Loaded(); }));
  EXPECT_EQ(StoredVersion(), "2");
  EXPECT_NE(Read(DataFolder() / "BUFF_DATA.TXT"), keptTable);
  // Two requests for the archive: the one that broke off and the one after OK.
  EXPECT_EQ(
      std::count(fakeStorage->requested.begin(), fakeStorage->requested.end(), ServerManager::ArchiveObjectName()), 2);
}

INSTANTIATE_TEST_SUITE_P(MissingOrBroken, FailedDownloadTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "MissingArchive" : "BrokenDownload"; });

// A whole archive that does not unpack, or lacks a table, leaves the device's tables in place and
// in use under their own version, so the next start asks for the new one again; no dialog loops.
class BrokenArchiveTest : public StartupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BrokenArchiveTest, KeepsAndLoadsTheOldTables) {
  const bool lacksATable = GetParam();
  StartServer({{"balanceVersion", "2"}});
  PutTablesOnTheDevice(DataFolder());
  // A blank line this time and not a text, because here the changed table is loaded afterwards. It
  // still sets the file apart from the shipped copy.
  std::ofstream(DataFolder() / "BUFF_DATA.TXT", std::ios::app) << "\n";
  const std::string keptTable = Read(DataFolder() / "BUFF_DATA.TXT");
  Crypto::SetString(BalanceDataSetting::VersionKey, "1");
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  std::string archive = "not a zip";
  // The second case is a well-formed zip with a single entry. Unpacking finds nothing wrong with
  // it, so the missing tables have to be noticed for the old ones to be kept.
  if (lacksATable) {
    const fs::path partial = folder / "partial.zip";
    int error = 0;
    zip_t* zip = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    static const char kText[] = "one table only";
    // The last argument 0 tells libzip not to free the buffer, which is static. The size leaves
    // out the terminating zero.
    zip_source_t* source = zip_source_buffer(zip, kText, sizeof kText - 1, 0);
    ASSERT_GE(zip_file_add(zip, "BUFF_DATA.TXT", source, ZIP_FL_OVERWRITE), 0);
    // libzip writes the file on closing, so the archive can be read back from the disk after this
    // and not before.
    ASSERT_EQ(zip_close(zip), 0);
    archive = Read(partial);
  }
  fakeStorage = std::make_unique<pf::FakeCloudStorage>();
  fakeStorage->objects[ServerManager::ArchiveObjectName()] = archive;
  Boot();
  ASSERT_TRUE(Pump([&] { return Loaded(); }));
  // Unlike a broken transfer, a bad archive raises no dialog: the load goes on with the old
  // tables.
  EXPECT_FALSE(DialogMessage().has_value());
  EXPECT_EQ(Names(DataFolder()), TableFiles()) << "the old tables are kept";
  EXPECT_EQ(Read(DataFolder() / "BUFF_DATA.TXT"), keptTable);
  // The version stays at 1 although the server says 2; storing 2 here would stop the next start
  // from asking for the archive.
  EXPECT_EQ(StoredVersion(), "1");
  EXPECT_FALSE(fs::exists(DataFolder().parent_path() / "TavixData.new"));
}

INSTANTIATE_TEST_SUITE_P(NotAZipOrATableMissing, BrokenArchiveTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TableMissing" : "NotAZip"; });

// The login's retry rule: the sign-in logs in again after each failure, seven tries in all;
// the seventh failure clears the stored kind and brings the buttons back. A press then tries
// once, and its failure offers the buttons again at once.
TEST_F(StartupTest, AServerThatIsDownFailsSevenLoginsThenTheButtonsAreOffered) {
  LoopbackPortThatRefuses closed;
  // The address comes from this fake configuration instead of a started server, and the fake also
  // counts how often it is fetched.
  fakeConfig = std::make_unique<pf::FakeRemoteConfig>();
  fakeConfig->values = {{"LocalServerUrl", "http://127.0.0.1:" + std::to_string(closed.port)}};
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  Boot();
  ServerManager& server = Server();
  // The buttons stay away while the automatic tries go on, so their return marks the end of the
  // seven.
  ASSERT_TRUE(Pump([&] { return ButtonShown(server.deviceLoginBtn); }));
  EXPECT_EQ(transport->Count(kLogin), 7);
  EXPECT_EQ(server.errCount, 7);
  EXPECT_EQ(Crypto::GetString(ServerManager::AutoLoginKey, ""), "");
  EXPECT_EQ(fakeConfig->fetchCount, 1) << "the remote configuration is read once per run";
  EXPECT_EQ(State()->PlayerId, "");
  EXPECT_FALSE(server.HasSessionToken());
  PumpFor(2);
  EXPECT_EQ(transport->Count(kLogin), 7) << "no more tries without a press";

  ASSERT_TRUE(world.Click("Canvas/Title/DeviceLoginBtn"));
  // The press hides the button at once, so this waits for its return after the failed login and
  // does not end on its first showing.
  ASSERT_TRUE(Pump([&] { return ButtonShown(server.deviceLoginBtn); }));
  EXPECT_EQ(transport->Count(kLogin), 8);
  EXPECT_EQ(Crypto::GetString(ServerManager::AutoLoginKey, ""), "") << "cleared again at once";
  EXPECT_EQ(transport->Count(kVersion), 0);
}

TEST_F(StartupTest, ANewerProgramVersionAsksForTheUpdateAndGoesNoFurther) {
  // The new version differs in its third part, which does count in the comparison; the next test
  // changes the fourth.
  StartServer({{"programVersion", "1.0.1"}});
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  Boot();
  ASSERT_TRUE(Pump([&] { return DialogMessage().has_value(); }));
  EXPECT_EQ(DialogMessage(), "App update required.\nPlease download the latest version.");
  EXPECT_EQ(Dialogs().back()->title->text(), "Attention");
  EXPECT_TRUE(ExtensionMethods::_isAction);
  // A further second tells a chain that has stopped from one that is merely slow.
  PumpFor(1);
  EXPECT_EQ(transport->Count(kStatus), 0) << "the data-version step never starts";
  // OK does two things: it opens the store page and asks the program to quit.
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  world.Frames(1);
  ASSERT_EQ(world.app().openedUrls.size(), 1u);
  EXPECT_THAT(world.app().openedUrls[0], ::testing::StartsWith("market://details?id="));
  EXPECT_TRUE(world.app().quitRequested);
}

TEST_F(StartupTest, AFourthVersionPartIsNotCompared) {
  StartServer({{"programVersion", "1.0.0.9"}});
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  Boot();
  ASSERT_TRUE(Pump([&] { return Loaded(); }));
  EXPECT_TRUE(world.app().openedUrls.empty());
}

// The version check is asked again until it is answered, after 1, 2, 4, 8 and 16 s.
TEST_F(StartupTest, TheVersionCheckIsAskedAgainAfterGrowingPauses) {
  StartServer();
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  // Five failures and then an answer make six sends with five pauses between them.
  failures[kVersion] = 5;
  Boot();
  // The pauses add up to 1 + 2 + 4 + 8 + 16 = 31 s, so the wait is given 40 s.
  ASSERT_TRUE(Pump([&] { return Loaded(); }, 40));
  const auto sends = transport->Of(kVersion);
  ASSERT_EQ(sends.size(), 6u);
  const double pauses[] = {1, 2, 4, 8, 16};
  for (std::size_t i = 0; i < 5; ++i) {
    // With i = 0 this is the time between the first and the second try, hence "try 2" in the
    // message. The pause is the lower bound; the half second above it leaves room for the request
    // itself and for frames.
    const double gap = sends[i + 1]->at - sends[i]->at;
    EXPECT_GE(gap, pauses[i]) << "try " << i + 2;
    EXPECT_LT(gap, pauses[i] + 0.5) << "try " << i + 2;
  }
  EXPECT_EQ(DialogMessage(), std::nullopt) << "no message";
}

// On a mobile connection the download asks first, with the archive's size.
class MobileDownloadTest : public StartupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MobileDownloadTest, AsksWithTheSizeAndCancelQuitsWithNothingDeleted) {
  const bool confirm = GetParam();
  StartServer();
  fs::create_directories(DataFolder());
  // No data version is stored, so a download is due. This file shows when the folder is emptied:
  // it must outlive the question and go once OK is pressed.
  std::ofstream(DataFolder() / "KEEP.TXT") << "kept until the download\n";
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  world.app().reachability = pf::NetworkReachability::ReachableViaCarrierDataNetwork;
  Boot();
  ASSERT_TRUE(Pump([&] { return DialogMessage().has_value(); }));
  // The expected text uses the real size of the archive in the program's own format, so a new
  // archive does not break the test.
  const std::string size = ServerManager::BytesToString(static_cast<std::int64_t>(fs::file_size(kShippedArchive)));
  EXPECT_EQ(DialogMessage(), "Update required.\n<color=yellow>Required space : About " + size +
                                 "</color>\nWhen you’re ready to download, please press the Confirm button.");
  EXPECT_TRUE(fs::exists(DataFolder() / "KEEP.TXT"));
  if (!confirm) {
    ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/Cancel"));
    world.Frames(1);
    EXPECT_TRUE(world.app().quitRequested);
    EXPECT_TRUE(fs::exists(DataFolder() / "KEEP.TXT")) << "nothing is deleted before OK";
    return;
  }
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  ASSERT_TRUE(Pump([&] { return Loaded(); }));
  EXPECT_FALSE(fs::exists(DataFolder() / "KEEP.TXT"));
  EXPECT_FALSE(world.app().quitRequested);
}

INSTANTIATE_TEST_SUITE_P(CancelOrConfirm, MobileDownloadTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Confirm" : "Cancel"; });

// The size is waited for, but not for ever: without it the download counts as failed.
TEST_F(StartupTest, OnAMobileConnectionASizeThatNeverComesEndsInTheFailureDialog) {
  StartServer();
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  world.app().reachability = pf::NetworkReachability::ReachableViaCarrierDataNetwork;
  fakeStorage = std::make_unique<pf::FakeCloudStorage>();
  fakeStorage->objects[ServerManager::ArchiveObjectName()] = "bytes";
  // The storage's answers are held back: the size request goes out and nothing returns.
  holdStorage = true;
  Boot();
  // Waiting for the request first makes the clock start with it. The pauses of 29 s and 1.5 s then
  // lie on either side of the 30 s limit: no dialog after 29, the dialog by 30.5.
  ASSERT_TRUE(Pump([&] { return fakeStorage->requested.size() == 1; }));
  PumpFor(29);
  EXPECT_FALSE(DialogMessage().has_value()) << "still waiting for the size";
  PumpFor(1.5);
  EXPECT_EQ(DialogMessage(), "Some files were damaged.\nWould you like to try downloading again?");
}

TEST_F(StartupTest, OnAMobileConnectionAFailedSizeRequestEndsInTheFailureDialogAtOnce) {
  StartServer();
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  world.app().reachability = pf::NetworkReachability::ReachableViaCarrierDataNetwork;
  fakeStorage = std::make_unique<pf::FakeCloudStorage>();
  // Here the size request is answered with a failure, so there is nothing left to wait for. The 5
  // s limit below and the check of the clock tell this apart from the timeout in the test above.
  fakeStorage->metadataFails = true;
  Boot();
  ASSERT_TRUE(Pump([&] { return DialogMessage().has_value(); }, 5));
  EXPECT_EQ(DialogMessage(), "Some files were damaged.\nWould you like to try downloading again?");
  EXPECT_LT(world.engine().time().realtimeSinceStartup, 10) << "not after the 30 s wait";
}

// Without a network the data-version step offers to sign in again; that new sign-in carries
// the chain on once the network is back.
TEST_F(StartupTest, WithoutANetworkTheOfflineDialogSignsInAgainAndTheChainGoesOn) {
  StartServer();
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  // This sets what the platform reports and does not cut the loopback server off. The login and
  // the version check are still answered, and the data-version step is the one that stops.
  world.app().reachability = pf::NetworkReachability::NotReachable;
  Boot();
  ASSERT_TRUE(Pump([&] { return DialogMessage().has_value(); }));
  EXPECT_EQ(DialogMessage(), "Failed authentication.\nWould you like to try again through device authentication?");
  EXPECT_TRUE(Dialogs().back()->closeGameObject->activeSelf()) << "with a cancel button";
  world.app().reachability = pf::NetworkReachability::ReachableViaLocalAreaNetwork;
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  ASSERT_TRUE(Pump([&] { return Loaded(); }));
  // Two of each: one from the sign-in that ended in the dialog, one from the sign-in that OK
  // started.
  EXPECT_EQ(transport->Count(kLogin), 2);
  EXPECT_EQ(transport->Count(kVersion), 2);
  EXPECT_EQ(std::count(world.offerWall().calls.begin(), world.offerWall().calls.end(), "RequestCurrencyBalance"), 1)
      << "the first-success set-up runs once";
}

// Cancel of the offline dialog quits: nothing else would carry the start-up on.
TEST_F(StartupTest, WithoutANetworkCancelOfTheOfflineDialogQuits) {
  StartServer();
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  world.app().reachability = pf::NetworkReachability::NotReachable;
  Boot();
  ASSERT_TRUE(Pump([&] { return DialogMessage().has_value(); }));
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/Cancel"));
  world.Frames(1);
  EXPECT_TRUE(world.app().quitRequested);
}

// A remote configuration that cannot be read leaves no server address: after 30 s the login
// counts as failed, and the next sign-in reads the configuration again.
TEST_F(StartupTest, WithoutAServerAddressTheLoginFailsAfterThirtySecondsAndTriesAgain) {
  StartServer();
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  // The server runs, but its address is kept out of the settings, so the login has nowhere to go.
  writeSettings = false;
  Boot();
  ServerManager& server = Server();
  PumpFor(29);
  EXPECT_EQ(server.errCount, 0) << "still waiting for an address";
  EXPECT_TRUE(transport->sent.empty());
  // The address is written while the first login is still waiting. That login does not pick it up
  // and fails at 30 s all the same, which shows that the configuration is read per sign-in and not
  // during the wait.
  WriteSettings({{"LocalServerUrl", ServerUrl()}});
  PumpFor(1.5);
  EXPECT_EQ(server.errCount, 1);
  ASSERT_TRUE(Pump([&] { return Loaded(); }));
  // One login on the wire although two were tried: the first never had an address to send to.
  EXPECT_EQ(transport->Count(kLogin), 1);
}

// A closed server: the data-version step shows its two dialogs (the status request's and its
// own), and while the server stays closed the poll adds none, since its dialog still stands.
TEST_F(StartupTest, AClosedServerKeepsOneMaintenanceDialogPollAfterPoll) {
  StartServer({{"SERVER_AVAILABLE_CHECK", "FALSE"}});
  Crypto::SetString(ServerManager::AutoLoginKey, "DEVICE");
  Boot();
  ASSERT_TRUE(Pump([&] { return Dialogs().size() == 2; }));
  EXPECT_EQ(DialogMessage(), "Shutting down game for system maintenance.");
  for (int pass = 1; pass <= 2; ++pass) {
    // The count is taken anew in each pass, so the wait below ends with a poll made in this pass.
    // After 30.5 s one should be due.
    const int before = transport->Count(kStatus);
    PumpFor(30.5);
    ASSERT_TRUE(Pump([&] { return transport->Count(kStatus) > before; })) << pass;
    // The answer to the poll gets a second to arrive and, if it wrongly did, to open a third
    // dialog.
    PumpFor(1);
    EXPECT_EQ(Dialogs().size(), 2u) << "poll " << pass;
  }
  // The polls ask for the status alone and do not run the version check again.
  EXPECT_EQ(transport->Count(kVersion), 1);
  EXPECT_FALSE(fs::exists(DataFolder() / "Tavix.zip")) << "nothing is downloaded from a closed server";
}

}  // namespace
