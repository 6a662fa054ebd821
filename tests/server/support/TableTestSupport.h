#pragma once
// Shared helpers of the table tests: a text lookup over a small dictionary and a capture of
// the diagnostic log.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "server/TableParsers.h"

namespace tabletest {

inline gamedata::TextLookup LookupOver(std::map<std::string, std::string> texts) {
  return [texts = std::move(texts)](const std::string& id) -> std::optional<std::string> {
    auto it = texts.find(id);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  };
}

// Collects warnings while alive.
class LogCapture {
 public:
  LogCapture() {
    previous_ = pf::debuglog::SetSink([this](pf::LogLevel, std::string_view message) { lines.emplace_back(message); });
  }
  ~LogCapture() { pf::debuglog::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Mentions(std::string_view part) const {
    for (const auto& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> lines;

 private:
  pf::debuglog::Sink previous_;
};

}  // namespace tabletest
