// Preference reads happen on every screen open and the table load deciphers 27 files at start:
// a read after the first should cost well under 5 µs, and deciphering should stay close to raw
// OpenSSL on the same bytes (within 1.5x).
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "core/Crypto.h"

namespace {

void Setup() {
  static bool done = [] {
    CipherSettings s;
    s.salt = {1, 2, 3, 4, 5, 6, 7, 8};
    s.namePassphrase = "00112233445566778899aabbccddeeff";
    s.dataPassphrase = "ffeeddccbbaa99887766554433221100";
    return Crypto::Configure(s);
  }();
  (void)done;
}

std::vector<std::uint8_t> Payload(std::size_t size) {
  std::string json = "[";
  for (int i = 0; json.size() < size; ++i) json += "{\"ID\":" + std::to_string(i) + ",\"TEXT\":\"안녕하세요\"},";
  json.resize(size);
  return Crypto::Encrypt(std::vector<std::uint8_t>(json.begin(), json.end()));
}

void BM_PreferenceRead(benchmark::State& state) {
  Setup();
  pf::MemoryPreferenceStore store;
  Crypto::SetStore(&store);
  Crypto::SetFloat("BGM_STATUS", 0.5f);
  Crypto::SetString("PLAYER_GAME_LANGUAGE", "kr");
  benchmark::DoNotOptimize(Crypto::GetFloat("BGM_STATUS", 1));  // the first read
  for (auto _ : state) {
    benchmark::DoNotOptimize(Crypto::GetFloat("BGM_STATUS", 1));
    benchmark::DoNotOptimize(Crypto::GetString("PLAYER_GAME_LANGUAGE", "us"));
  }
  state.SetItemsProcessed(state.iterations() * 2);
  Crypto::SetStore(nullptr);
}
BENCHMARK(BM_PreferenceRead);

// What a read costs without the remembered value: one stored name, decipher and two digests.
void BM_PreferenceDecodeUncached(benchmark::State& state) {
  Setup();
  const std::string stored = Crypto::Encrypt("0.5" + Crypto::MakeHash("0.5"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(Crypto::StoredName("BGM_STATUS"));
    auto plain = Crypto::Decrypt(stored);
    benchmark::DoNotOptimize(Crypto::MakeHash(std::string_view(*plain).substr(0, plain->size() - 32)));
  }
}
BENCHMARK(BM_PreferenceDecodeUncached);

void BM_DecryptCrypto(benchmark::State& state) {
  Setup();
  const auto cipher = Payload(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Crypto::Decrypt(cipher));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(cipher.size()));
}
BENCHMARK(BM_DecryptCrypto)->Arg(64)->Arg(64 << 10);

void BM_DecryptRawOpenSsl(benchmark::State& state) {
  Setup();
  const auto cipher = Payload(static_cast<std::size_t>(state.range(0)));
  const auto key = Crypto::keys();
  const auto iv = Crypto::iv();
  for (auto _ : state) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<std::uint8_t> out(cipher.size() + 16);
    int a = 0, b = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
    EVP_DecryptUpdate(ctx, out.data(), &a, cipher.data(), static_cast<int>(cipher.size()));
    EVP_DecryptFinal_ex(ctx, out.data() + a, &b);
    out.resize(static_cast<std::size_t>(a + b));
    EVP_CIPHER_CTX_free(ctx);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(cipher.size()));
}
BENCHMARK(BM_DecryptRawOpenSsl)->Arg(64)->Arg(64 << 10);

// A table file as it is read: Base64 text to JSON text.
void BM_DecryptTableText(benchmark::State& state) {
  Setup();
  const std::string text = Crypto::ToBase64(Payload(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(Crypto::Decrypt(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_DecryptTableText)->Arg(64 << 10);

// Keeps each run's time per iteration so the figures against the targets print at the end.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The median of repetitions when there are some, else the single run.
    for (const auto& r : runs) {
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median") {
        nanos[r.run_name.str()] = r.GetAdjustedRealTime() * Scale(r.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      default:
        return 1;
    }
  }
  std::map<std::string, double> nanos;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& n = reporter.nanos;
  if (n.count("BM_PreferenceRead")) {
    std::printf("preference read after the first: %.3f us (target < 5 us)\n", n["BM_PreferenceRead"] / 2 / 1000);
  }
  for (const char* size : {"64", "65536"}) {
    const std::string ours = std::string("BM_DecryptCrypto/") + size, raw = std::string("BM_DecryptRawOpenSsl/") + size;
    if (n.count(ours) && n.count(raw)) {
      std::printf("decipher %s bytes: %.2fx raw OpenSSL (target <= 1.5x)\n", size, n[ours] / n[raw]);
    }
  }
  benchmark::Shutdown();
  return 0;
}
