/*
 * Sends log messages to a replaceable sink, or to stderr while none is set. One mutex guards both
 * the sink and the set of keys WriteOnce has seen.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace pf::debuglog {
namespace {
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
Sink& CurrentSink() {
  static Sink sink;
  return sink;
}
const char* Name(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void Write(LogLevel level, std::string_view message) {
  Sink sink;
  {
    std::lock_guard lock(Mutex());
    // Copied so that the sink runs without the lock; it may then log or call SetSink itself
    // without deadlock.
    sink = CurrentSink();
  }
  if (sink) {
    sink(level, message);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", Name(level), static_cast<int>(message.size()), message.data());
}

Sink SetSink(Sink sink) {
  std::lock_guard lock(Mutex());
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

void WriteOnce(LogLevel level, std::string_view key, std::string_view message) {
  static std::set<std::string, std::less<>> seen;
  {
    // This block ends before Write, which takes the same non-recursive mutex.
    std::lock_guard lock(Mutex());
    if (!seen.emplace(key).second) return;
  }
  Write(level, message);
}

}  // namespace pf::debuglog
