/*
 * Answers the client's status and version questions from ServerConfig and appends its log messages
 * to the table system_log. The handlers work through the request's transaction and ask for no
 * player, which fits their registration as Access::Public. The registration also adds the table
 * that LogSystem writes to.
 */
#include "localserver/ServerOperations.h"

#include <chrono>

#include "localserver/OperationContext.h"
#include "localserver/ServerConfig.h"

namespace localserver {

namespace {

OperationResult GetServerStatus(OperationContext& context) {
  // The client only closes itself when this text is exactly "FALSE".
  return OperationResult::Ok(
      {{ServerConfig::ServerAvailable, ServerConfig::Get(context.Tx(), ServerConfig::ServerAvailable)}});
}

// Each constant serves as both the setting's key and the member's name in the reply, so changing
// one changes the database key and what the client reads. The values go out as text.
OperationResult GetVersionData(OperationContext& context) {
  auto& tx = context.Tx();
  return OperationResult::Ok({
      {ServerConfig::BalanceVersion, ServerConfig::Get(tx, ServerConfig::BalanceVersion)},
      {ServerConfig::ProgramVersion, ServerConfig::Get(tx, ServerConfig::ProgramVersion)},
      {ServerConfig::ProgramVersionIos, ServerConfig::Get(tx, ServerConfig::ProgramVersionIos)},
  });
}

OperationResult LogSystem(OperationContext& context) {
  const std::string& logType = context.Text("logType");
  // The message may be absent and is then stored as NULL, while log_type must have a value.
  const auto logMessage = context.TextOrNull("logMessage");
  // Whole seconds since the Unix epoch, by the server's clock.
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  context.Tx()
      .Prepare("INSERT INTO system_log (log_type, log_message, received_at) VALUES (?1, ?2, ?3)")
      .BindText(1, logType)
      .BindOptionalText(2, logMessage)
      .BindInt(3, now)
      .Run();
  return OperationResult::Ok();
}

}  // namespace

void RegisterServerOperations(OperationRegistry& registry) {
  // log_message is the one column that may be NULL, to match the optional bind in LogSystem.
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS system_log ("
      " id INTEGER PRIMARY KEY,"
      " log_type TEXT NOT NULL,"
      " log_message TEXT,"
      " received_at INTEGER NOT NULL)");
  registry.Add({"server", "GET_SERVER_STATUS", BodyKind::None, Access::Public, GetServerStatus});
  registry.Add({"server", "GET_VERSION_DATA", BodyKind::None, Access::Public, GetVersionData});
  registry.Add({"server", "LOG_SYSTEM", BodyKind::Json, Access::Public, LogSystem});
}

}  // namespace localserver
