/*
 * Gives handlers typed access to the request body, turning a missing or wrongly typed value into a
 * RequestError whose text names the field. The JSON readers go through one lookup that proves the
 * member is present before its type is checked; form fields have a lookup of their own.
 */
#include "localserver/OperationContext.h"

#include <cstdint>

#include "localserver/RequestError.h"

namespace localserver {

const nlohmann::json& OperationContext::Member(const std::string& key) const {
  const auto found = json_.find(key);
  if (found == json_.end()) throw RequestError("missing field " + key);
  return *found;
}

const std::string& OperationContext::Text(const std::string& key) const {
  const auto& value = Member(key);
  if (!value.is_string()) throw RequestError(key + " must be a string");
  return value.get_ref<const std::string&>();
}

std::optional<std::string> OperationContext::TextOrNull(const std::string& key) const {
  const auto& value = Member(key);
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) throw RequestError(key + " must be a string or null");
  return value.get<std::string>();
}

std::int64_t OperationContext::Integer(const std::string& key) const {
  const auto& value = Member(key);
  // The JSON library also counts unsigned numbers as integers, so this branch must come first:
  // 9223372036854775807 passes, 9223372036854775808 is refused, and -5 falls through to the signed
  // branch.
  if (value.is_number_unsigned()) {
    // Above the 64-bit signed range the value would wrap.
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      throw RequestError(key + " is out of range");
    }
    return static_cast<std::int64_t>(value.get<std::uint64_t>());
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  throw RequestError(key + " must be an integer");
}

const std::string& OperationContext::FormField(const std::string& name) const {
  const auto found = form_.find(name);
  if (found == form_.end()) throw RequestError("missing form field " + name);
  return found->second;
}

}  // namespace localserver
