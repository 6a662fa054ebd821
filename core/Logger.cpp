/*
 * Formats diagnostic text for the engine's debug log and sends error reports to a server. Local
 * text ends in Logger::Write, while ServerLogger goes through the current engine's ErrorReports,
 * an interface that ServerLog implements by posting JSON over HTTP.
 */
#include "core/Logger.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/ExtensionMethods.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

// Clamping keeps the result within 0 to 255, so it fits two hex digits: 0.5 gives 127.5, rounded
// to 128 and printed as 80.
int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::string ServerLogBody(std::optional<std::string_view> message) {
  nlohmann::ordered_json body;
  body["logType"] = "ZENDRI_GAME_ERROR_LOG";
  // A missing message is sent as JSON null, which keeps it distinct from an empty text.
  body["logMessage"] = message ? nlohmann::ordered_json(std::string(*message)) : nlohmann::ordered_json();
  // Invalid UTF-8 in a message becomes U+FFFD instead of an exception.
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void Logger::Write(std::string_view text) { pf::debuglog::Write(pf::LogLevel::Debug, text); }

void Logger::Log(std::string_view message) {
  if (ExtensionMethods::IsEditor) Write(message);
}

void Logger::Log(std::string_view logString, std::optional<pf::Color> color) {
  const pf::Color c = color.value_or(pf::Color{1, 1, 1, 1});
  Write(fmt::format("<color=#{:02X}{:02X}{:02X}> {} </color>", Channel(c.r), Channel(c.g), Channel(c.b), logString));
}

std::string Logger::GetFormatString(std::optional<std::string_view> format, const std::vector<std::string>& args) {
  if (!format) return std::string();
  // Returned before any formatting, so braces in the text stay as written.
  if (args.empty()) return std::string(*format);
  const std::vector<CompositeFormat::Arg> list(args.begin(), args.end());
  return CompositeFormat::Format(*format, list);
}

void Logger::ServerLogger(std::optional<std::string_view> message) {
  if (!pf::Engine::HasCurrent()) return;
  if (pf::ErrorReports* reports = pf::Engine::Current().errorReports()) reports->Report(message);
}

void ServerLog::Report(std::optional<std::string_view> message) {
  // The client is a plain pointer that is not owned here, so it must outlive this object. The
  // address is asked for anew on each report, and an empty one drops the report.
  if (!client_ || !logUrl_) return;
  pf::HttpRequest request;
  request.url = logUrl_();
  if (request.url.empty()) return;
  request.method = "POST";
  request.headers = {{"content-type", "application/json; charset=utf-8"}};
  request.body = ServerLogBody(message);
  request.timeoutSeconds = 30;
  client_->Send(std::move(request), [](pf::HttpResponse) {});
}
