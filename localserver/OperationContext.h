#pragma once
// What a handler gets: the request's transaction, its parsed body and the player of its session.
// The typed readers throw RequestError, which the server answers with code 400.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "localserver/Transaction.h"

namespace localserver {

class OperationContext {
 public:
  OperationContext(Transaction& transaction, const nlohmann::json& json, const std::map<std::string, std::string>& form,
                   std::string playerId)
      : transaction_(transaction), json_(json), form_(form), playerId_(std::move(playerId)) {}

  Transaction& Tx() { return transaction_; }
  // The body object (empty unless the operation reads JSON).
  const nlohmann::json& Json() const { return json_; }
  const std::map<std::string, std::string>& Form() const { return form_; }
  // The session's player; empty for public operations.
  const std::string& PlayerId() const { return playerId_; }

  // A JSON string member that must be present.
  const std::string& Text(const std::string& key) const;
  // A member that must be present and be a string or null (the client writes a missing text
  // as null).
  std::optional<std::string> TextOrNull(const std::string& key) const;
  // A JSON integer member that must be present (a real number or a text is refused).
  std::int64_t Integer(const std::string& key) const;
  // A form field that must be present.
  const std::string& FormField(const std::string& name) const;

 private:
  const nlohmann::json& Member(const std::string& key) const;
  Transaction& transaction_;
  const nlohmann::json& json_;
  const std::map<std::string, std::string>& form_;
  std::string playerId_;
};

}  // namespace localserver
