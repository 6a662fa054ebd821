#pragma once
// Where the game sends the errors it sees on a player's device (on phones, the game's own server
// or a diagnostics service). The engine holds the one the game set; with none, reports are dropped.
#include <optional>
#include <string_view>

namespace pf {

class ErrorReports {
 public:
  virtual ~ErrorReports() = default;
  // Fire and forget: an undelivered report is lost. Main thread.
  virtual void Report(std::optional<std::string_view> message) = 0;
};

}  // namespace pf
