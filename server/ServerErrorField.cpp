#include "server/ServerErrorField.h"

#include "core/ExtensionMethods.h"

bool ServerErrorField::IsBlank(const std::optional<std::string>& text) {
  if (!text) return true;
  for (char c : *text)
    if (!(c == ' ' || (c >= '\t' && c <= '\r'))) return false;
  return true;
}

std::optional<std::string> ServerErrorField::NonBlank(const nlohmann::json& data, std::string_view key) {
  auto text = ExtensionMethods::GetString(data, key);
  if (IsBlank(text)) return std::nullopt;
  return text;
}

std::optional<std::string> ServerErrorField::NonEmpty(const nlohmann::json& data, std::string_view key) {
  auto text = ExtensionMethods::GetString(data, key);
  if (!text || text->empty()) return std::nullopt;
  return text;
}
