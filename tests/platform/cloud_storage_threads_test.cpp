// The desktop's cloud storage against servers that misbehave: a body that breaks off, a
// server that stalls, and a storage destroyed while a download hangs.
#include "platform/support/Loopback.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/HttpCloudStorage.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Answers one request at a time with a head that promises `promised` bytes, then sends
// `sent` of them and either closes the connection or holds it open until destroyed.
class ShortBodyServer {
 public:
  // The socket is opened before the thread starts, so port_ is set and Bucket() is usable as soon
  // as the constructor returns.
  ShortBodyServer(std::size_t promised, std::size_t sent, bool hold) : promised_(promised), sent_(sent), hold_(hold) {
    listenFd_ = ListenOnLoopback(8, port_);
    thread_ = std::thread([this] { Run(); });
  }
  // Run polls listenFd_ until it sees stop_, so the thread is joined before the descriptor is
  // closed. Closed earlier, its number could be reused by another file while Run still polls it.
  ~ShortBodyServer() {
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
  }
  std::string Bucket() const { return "http://127.0.0.1:" + std::to_string(port_) + "/storage"; }

 private:
  void Run() {
    std::vector<int> held;
    const auto until = SteadyClock::now() + 30s;
    while (!stop_ && SteadyClock::now() < until) {
      pollfd p{listenFd_, POLLIN, 0};
      // The 10 ms wait lets the loop look at stop_ often. A plain blocking accept would leave the
      // destructor stuck in join when no client comes.
      if (::poll(&p, 1, 10) <= 0) continue;
      const int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd < 0) continue;
      std::string head;
      // The head may arrive in pieces, so it is gathered up to the blank line. Its content is not
      // looked at: any path gets the same reply.
      while (head.find("\r\n\r\n") == std::string::npos && !stop_) {
        pollfd q{fd, POLLIN, 0};
        if (::poll(&q, 1, 10) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, static_cast<std::size_t>(n));
      }
      // Content-Length states promised_ while the body holds sent_ bytes. With 100,000 promised
      // and 1,000 sent, 99,000 are missing, which is how a client can tell a broken body from a
      // complete one.
      std::string reply =
          "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: " + std::to_string(promised_) +
          "\r\n\r\n" + std::string(sent_, 'z');
      ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      // A held connection stays open but silent, which makes a stall; closing it here makes a body
      // that breaks off.
      if (hold_) {
        held.push_back(fd);
      } else {
        ::close(fd);
      }
    }
    // Held connections are closed only after the loop, so they last until the server is destroyed
    // or its 30 s are over.
    for (int fd : held) ::close(fd);
  }

  std::size_t promised_, sent_;
  bool hold_;
  int listenFd_ = -1;
  int port_ = 0;
  // Written by the destroying thread while Run reads it, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Puts an old archive at the target before each test, so that each can check that a failed
// download left it as it was.
struct MisbehavingServerTest : ::testing::Test {
  void SetUp() override {
    folder = fs::temp_directory_path() / ("cloud-storage-threads-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    target = folder / "Tavix.zip";
    std::ofstream(target, std::ios::binary) << "the old archive";
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string Old() {
    std::ifstream in(target, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path folder, target;
};

TEST_F(MisbehavingServerTest, ABodyThatBreaksOffIsAFailureAndKeepsTheOldFile) {
  ShortBodyServer server(100'000, 1'000, false);
  pf::HttpCloudStorage storage(server.Bucket());
  std::promise<pf::StorageDownloadResult> done;
  // Atomic because the callback may run on another thread than the test's.
  std::atomic<std::int64_t> lastReport{0};
  storage.GetFile(
      "BALANCE_DATA.zip", target, [&](pf::StorageProgress p) { lastReport = p.bytesTransferred; },
      [&](pf::StorageDownloadResult r) { done.set_value(r); });
  auto future = done.get_future();
  ASSERT_EQ(future.wait_for(30s), std::future_status::ready);
  const auto result = future.get();
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  // Progress has to count bytes received, not bytes promised: at most 1,000 here, though the head
  // announced 100,000.
  EXPECT_LE(lastReport.load(), 1'000);
  EXPECT_EQ(Old(), "the old archive");
  EXPECT_FALSE(fs::exists(folder / "Tavix.zip.part"));
}

TEST_F(MisbehavingServerTest, AStalledDownloadFailsAfterTheStallLimit) {
  // The head and ten bytes do arrive, so what fails is the silence after them and not the
  // connection.
  ShortBodyServer server(100'000, 10, true);
  pf::HttpCloudStorage storage(server.Bucket());
  // Set before GetFile so that this download runs under it. The same 1 s returns in the error text
  // and in the elapsed time below.
  storage.SetStallSecondsForTest(1);
  std::promise<pf::StorageDownloadResult> done;
  const auto start = SteadyClock::now();
  // The empty progress callback also shows that a download works without one.
  storage.GetFile("BALANCE_DATA.zip", target, {}, [&](pf::StorageDownloadResult r) { done.set_value(r); });
  auto future = done.get_future();
  ASSERT_EQ(future.wait_for(30s), std::future_status::ready);
  const auto result = future.get();
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("no data for 1 s"), std::string::npos) << result.error;
  // Shows that the storage waited for the limit and did not fail at once; 900 ms leaves a little
  // room for timer rounding.
  EXPECT_GE(SteadyClock::now() - start, 900ms);
  EXPECT_EQ(Old(), "the old archive");
}

// The storage lives in an inner scope, while the server and everything the callbacks write to are
// declared outside it. Its destructor therefore runs the callbacks while their targets still
// exist.
TEST_F(MisbehavingServerTest, DestroyingTheStorageEndsAHangingDownloadAndTheQueuedOnes) {
  ShortBodyServer server(100'000, 10, true);
  std::vector<std::string> errors;
  std::mutex mutex;
  std::promise<void> started;
  std::atomic<bool> once{false};
  {
    pf::HttpCloudStorage storage(server.Bucket());
    auto record = [&](pf::StorageDownloadResult r) {
      std::lock_guard lock(mutex);
      errors.push_back(r.ok ? "ok" : r.error);
    };
    storage.GetFile(
        "BALANCE_DATA.zip", target,
        [&](pf::StorageProgress p) {
          // Only a report with data counts as started. The exchange lets set_value run once, since
          // a second call on the same promise throws.
          if (p.bytesTransferred > 0 && !once.exchange(true)) started.set_value();
        },
        record);
    // Queued behind the hanging download, so it ends without having run: its error is exactly
    // "cancelled", while the running download's error only has to contain the word.
    storage.GetMetadata("BALANCE_DATA.zip", [&](pf::StorageMetadataResult r) {
      std::lock_guard lock(mutex);
      errors.push_back(r.ok ? "ok" : r.error);
    });
    // Without this wait the scope could end before the transfer began, and the test would cover
    // two queued requests instead of a running one and a queued one.
    ASSERT_EQ(started.get_future().wait_for(30s), std::future_status::ready);
  }
  // Both callbacks ran before the destructor returned.
  std::lock_guard lock(mutex);
  // Stops the test before the indexing below if a callback did not run.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("cancelled"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[1], "cancelled");
  EXPECT_EQ(Old(), "the old archive");
}

}  // namespace
