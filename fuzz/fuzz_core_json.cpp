// Server replies are untrusted JSON: every typed reader must give a value or its default for
// any document and key, and keep integers and floats apart.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ExtensionMethods.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

// Only a non-default result proves anything here: it must be backed by a value of the matching
// JSON type.
void ReadAll(const nlohmann::json& data, std::string_view key) {
  using EM = ExtensionMethods;
  const nlohmann::json* v = EM::GetGSData(data, key);
  const int i = EM::GetInt(data, key);
  const std::int64_t l = EM::GetLong(data, key);
  const float f = EM::GetFloat(data, key);
  auto s = EM::GetString(data, key);
  const bool b = EM::GetBoolean(data, key);
  const nlohmann::json list = EM::GetGSDataList(data, key);
  Check(list.is_array());
  // A 5.0 must read as 0, and 4294967297 must not wrap to 1 while GetLong differs.
  Check(i == 0 || (v && v->is_number_integer() && l == i));
  Check(f == 0 || (v && v->is_number_float()));
  Check(!s || (v && v->is_string()));
  Check(!b || (v && v->is_boolean()));
  if (v) (void)EM::ConvertToInt(*v);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The shift binds first, so inputs over 65536 bytes are skipped.
  if (size > 1 << 16) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)ExtensionMethods::ConvertToInt(std::string_view(text));

  // Malformed text yields a discarded value instead of an exception.
  const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return 0;
  // Runs before the object test, so arrays and bare scalars reach the readers too.
  ReadAll(doc, "missing");
  if (doc.is_object()) {
    for (const auto& item : doc.items()) {
      ReadAll(doc, item.key());
      if (item.value().is_object()) {
        // Keys are tried two levels deep; arrays are not entered.
        for (const auto& inner : item.value().items()) ReadAll(item.value(), inner.key());
      }
    }
  }
  return 0;
}
