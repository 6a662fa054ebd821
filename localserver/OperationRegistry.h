#pragma once
// The operations the server answers, by path "/v1/<area>/<name>", and the tables they need.
// Fill it before the server starts; it is read without locks while requests run.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localserver/Operation.h"

namespace localserver {

class OperationRegistry {
 public:
  // Throws std::invalid_argument for an empty area, name or handler, or a path taken twice.
  void Add(Operation operation);
  // The operation served at this exact path, or null.
  const Operation* Find(std::string_view path) const;
  // A stand-in service's operation at a path of its own, outside "/v1/" (the store's routes).
  // Throws std::invalid_argument for a "/v1/" path, a path taken twice or no handler.
  void AddRoute(std::string path, Operation operation);

  // Schema statements run in order, in one transaction, when the server starts; use
  // "CREATE TABLE IF NOT EXISTS" so an existing database file keeps its rows.
  void AddSchema(std::string sql);
  const std::vector<std::string>& Schema() const { return schema_; }

  static std::string PathOf(std::string_view area, std::string_view name);

 private:
  std::unordered_map<std::string, Operation> byPath_;
  std::vector<std::string> schema_;
};

}  // namespace localserver
