#include "core/Crypto.h"
#include "core/support/TestCipher.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The table load deciphers one file per worker thread at the same time; each call must use its
// own cipher state and only read the shared key material.
TEST(CryptoThreads, TablesDecipherInParallelWithTheirOwnResults) {
  Crypto::Configure(TestSettings());  // on the main thread, before any worker, as at start-up
  ASSERT_TRUE(Crypto::IsReady());

  constexpr int kTables = 8;
  std::vector<std::string> plain, files;
  for (int t = 0; t < kTables; ++t) {
    plain.push_back("{\"table\":" + std::to_string(t) + ",\"rows\":\"" + std::string(200 + 37 * t, 'a' + t) + "\"}");
    files.push_back(Crypto::Encrypt(plain.back()));
  }
  const std::string broken = files[0].substr(0, files[0].size() - 4);

  std::atomic<int> wrong{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kTables; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if (Crypto::Decrypt(files[t]) != plain[t]) ++wrong;
        if (Crypto::Decrypt(broken)) ++wrong;  // failures leave no state behind for the next call
        if (Crypto::MakeHash(plain[t]).size() != Crypto::hashLen) ++wrong;
      }
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
