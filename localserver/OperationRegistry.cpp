#include "localserver/OperationRegistry.h"

#include <stdexcept>

namespace localserver {

std::string OperationRegistry::PathOf(std::string_view area, std::string_view name) {
  std::string path = "/v1/";
  path.append(area).append("/").append(name);
  return path;
}

void OperationRegistry::Add(Operation operation) {
  if (operation.area.empty() || operation.name.empty() || !operation.handler) {
    throw std::invalid_argument("operation needs an area, a name and a handler");
  }
  std::string path = PathOf(operation.area, operation.name);
  // emplace would silently keep the first entry for a taken path, so the clash is raised as an
  // exception beforehand.
  if (byPath_.contains(path)) throw std::invalid_argument("operation registered twice: " + path);
  byPath_.emplace(std::move(path), std::move(operation));
}

void OperationRegistry::AddRoute(std::string path, Operation operation) {
  if (!operation.handler || !path.starts_with("/") || path.starts_with("/v1/"))
    throw std::invalid_argument("a route needs a handler and a path outside /v1/: " + path);
  if (byPath_.contains(path)) throw std::invalid_argument("operation registered twice: " + path);
  byPath_.emplace(std::move(path), std::move(operation));
}

const Operation* OperationRegistry::Find(std::string_view path) const {
  // The map is keyed by std::string without a transparent hash, so the view is copied into one.
  const auto found = byPath_.find(std::string(path));
  return found == byPath_.end() ? nullptr : &found->second;
}

void OperationRegistry::AddSchema(std::string sql) { schema_.push_back(std::move(sql)); }

}  // namespace localserver
