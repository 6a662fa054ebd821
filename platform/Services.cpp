/*
 * Answers permission queries from a settable list, reads the device's UTC offset, prints GUIDs and
 * produces random numbers. The random results derive from Next, which advances one four-word
 * state, so the same seed and the same order of calls give the same values.
 */
#include "platform/Services.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace pf {

bool FakeAppServices::HasPermission(std::string_view p) const {
  return std::find(grantedPermissions.begin(), grantedPermissions.end(), p) != grantedPermissions.end();
}

std::chrono::minutes SystemClock::LocalOffset() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff counts seconds east of UTC, so 32400 becomes 540 minutes.
  return std::chrono::minutes(local.tm_gmtoff / 60);
}

std::string Guid::ToString() const {
  char buf[37];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xffff), static_cast<unsigned>(hi & 0xffff),
                static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xffffffffffffULL));
  return buf;
}

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix advances the by-value seed on each call, so the four words differ and even seed 0
  // avoids the all-zero state, from which Next would return only zeros.
  for (auto& s : s_) s = SplitMix(seed);
}

std::uint64_t Random::Next() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::RangeInclusive(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  // Widened first, so the full int range gives 2^32 instead of overflowing.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  // limit is a multiple of span: for a span of 6 it is UINT64_MAX - 3, and the few draws at or
  // above it are repeated.
  std::uint64_t x;
  do {
    x = Next();
  } while (x >= limit);
  return static_cast<int>(lo + static_cast<std::int64_t>(x % span));
}

int Random::Range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  return RangeInclusive(lo, hiExclusive - 1);
}

double Random::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

float Random::Range(float lo, float hi) { return lo + static_cast<float>(Unit()) * (hi - lo); }

Guid Random::NewGuid() { return Guid{Next(), Next()}; }

}  // namespace pf
