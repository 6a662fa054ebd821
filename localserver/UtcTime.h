#pragma once
// The server's clock as its records and replies write it: seconds since the epoch, and
// "YYYY-MM-DDTHH:MM:SSZ" (universal time), which also orders as text.
#include <cstdint>
#include <string>

namespace localserver {

std::int64_t NowSeconds();
std::string UtcText(std::int64_t secondsSinceEpoch);
std::string UtcTextFromNow(std::int64_t secondsFromNow);

}  // namespace localserver
