#pragma once
// The game's logging front. The level calls take diagnostic text and drop it; Log reaches the
// engine's debug log; ServerLogger reports data errors seen on players' devices to the server.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/CompositeFormat.h"
#include "platform/Http.h"
#include "platform/Math.h"
#include "platform/services/ErrorReports.h"

enum class LogLevel { Debug, Info, Warning, Error };

class Logger {
 public:
  // Only inside the editor.
  static void Log(std::string_view message);
  // "<color=#RRGGBB> text </color>"; white without a colour.
  static void Log(std::string_view logString, std::optional<pf::Color> color);
  static void Log(std::string_view, LogLevel) {}
  // A colour (or std::nullopt) as the one argument picks the colour overload above.
  template <class... Args>
  requires(sizeof...(Args) > 0 && !(sizeof...(Args) == 1 && (std::is_convertible_v<Args, std::optional<pf::Color>> &&
                                                             ...))) static void Log(std::string_view format,
                                                                                    const Args&... args) {
    Write(GetFormatString(format, args...));
  }

  // Composite format ("{0}", "{1,5}", "{0:N0}"; see CompositeFormat). A missing format gives the
  // empty text, no arguments the format unchanged; a format that does not fit its arguments also
  // comes back unchanged rather than failing the caller.
  template <class... Args>
  static std::string GetFormatString(std::optional<std::string_view> format, const Args&... args) {
    if (!format) return std::string();
    if constexpr (sizeof...(Args) == 0) {
      return std::string(*format);
    } else {
      return CompositeFormat::Format(*format, args...);
    }
  }

  // The same with the arguments as a list of texts.
  static std::string GetFormatString(std::optional<std::string_view> format, const std::vector<std::string>& args);

  template <class... Args>
  static void LogInfo(std::string_view, const Args&...) {}
  template <class... Args>
  static void LogWarning(std::string_view, const Args&...) {}
  template <class... Args>
  static void LogError(std::string_view, const Args&...) {}

  // Hands the report to the running engine's error reports (the server client's ServerLog);
  // with no engine or none set, the report is dropped. Main thread.
  static void ServerLogger(std::optional<std::string_view> message);

 private:
  static void Write(std::string_view text);
};

// Posts {"logType":"ZENDRI_GAME_ERROR_LOG","logMessage":...} to the log endpoint and returns; the
// reply is dropped. With no client or an empty endpoint nothing is sent.
class ServerLog : public pf::ErrorReports {
 public:
  ServerLog(pf::HttpClient* client, std::function<std::string()> logUrl)
      : client_(client), logUrl_(std::move(logUrl)) {}
  void Report(std::optional<std::string_view> message) override;

 private:
  pf::HttpClient* client_;
  std::function<std::string()> logUrl_;
};
