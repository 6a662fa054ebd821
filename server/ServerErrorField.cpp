/*
 * Looks up a reply's error text and reports a missing one, or one that fails the chosen test, as
 * no error.
 */
#include "server/ServerErrorField.h"

#include "core/ExtensionMethods.h"
#include "core/UnicodeSpace.h"

bool ServerErrorField::IsBlank(const std::optional<std::string>& text) { return unicode::IsNoneOrBlank(text); }

std::optional<std::string> ServerErrorField::NonBlank(const nlohmann::json& data, std::string_view key) {
  auto text = ExtensionMethods::GetString(data, key);
  if (IsBlank(text)) return std::nullopt;
  return text;
}

// A single space is returned as an error text here, while NonBlank gives none for it.
std::optional<std::string> ServerErrorField::NonEmpty(const nlohmann::json& data, std::string_view key) {
  auto text = ExtensionMethods::GetString(data, key);
  if (!text || text->empty()) return std::nullopt;
  return text;
}
