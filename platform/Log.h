#pragma once
// The engine's diagnostic log (the console of a development build). Game code logs through
// core/Logger; this is the sink underneath, also used by the engine layer itself.
#include <functional>
#include <string>
#include <string_view>

namespace pf {

enum class LogLevel { Debug, Info, Warning, Error };

namespace debuglog {
void Write(LogLevel level, std::string_view message);
// Replaces the sink (stderr by default); returns the previous one. Tests capture with it.
using Sink = std::function<void(LogLevel, std::string_view)>;
Sink SetSink(Sink sink);
// Logs `message` only the first time this key is seen in the process (missing files, sprites).
void WriteOnce(LogLevel level, std::string_view key, std::string_view message);
}  // namespace debuglog

}  // namespace pf
