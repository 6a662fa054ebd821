#pragma once
// Collects what the game writes to the diagnostic log while alive, then puts the previous sink back.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace tavix::test {

class LogCapture {
 public:
  LogCapture() {
    previous_ = pf::debuglog::SetSink([this](pf::LogLevel, std::string_view message) { lines.emplace_back(message); });
  }
  ~LogCapture() { pf::debuglog::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Some line contains `part`.
  bool Mentions(std::string_view part) const {
    return std::ranges::any_of(lines, [part](const std::string& line) { return line.find(part) != std::string::npos; });
  }
  // Some line is exactly `line`.
  bool Has(std::string_view line) const { return std::ranges::find(lines, line) != lines.end(); }

  std::vector<std::string> lines;

 private:
  pf::debuglog::Sink previous_;
};

}  // namespace tavix::test
