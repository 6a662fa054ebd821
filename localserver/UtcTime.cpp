#include "localserver/UtcTime.h"

#include <chrono>
#include <ctime>

namespace localserver {

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string UtcText(std::int64_t secondsSinceEpoch) {
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string UtcTextFromNow(std::int64_t secondsFromNow) { return UtcText(NowSeconds() + secondsFromNow); }

}  // namespace localserver
