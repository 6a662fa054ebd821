#include "core/JsonFast.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include <simdjson.h>

namespace {

using Json = nlohmann::json;

bool Convert(simdjson::dom::element e, Json& out) {
  switch (e.type()) {
    case simdjson::dom::element_type::OBJECT: {
      out = Json::object();
      auto& obj = out.get_ref<Json::object_t&>();
      for (auto field : simdjson::dom::object(e)) {
        Json v;
        if (!Convert(field.value, v)) return false;
        // Last duplicate wins, as with nlohmann.
        obj.insert_or_assign(std::string(field.key), std::move(v));
      }
      return true;
    }
    case simdjson::dom::element_type::ARRAY: {
      out = Json::array();
      auto& arr = out.get_ref<Json::array_t&>();
      const simdjson::dom::array a(e);
      arr.reserve(a.size());
      for (auto item : a) {
        arr.emplace_back();
        if (!Convert(item, arr.back())) return false;
      }
      return true;
    }
    case simdjson::dom::element_type::STRING:
      out = std::string(std::string_view(e));
      return true;
    case simdjson::dom::element_type::INT64: {
      const auto i = std::int64_t(e);
      // nlohmann keeps every non-negative integer unsigned.
      if (i >= 0)
        out = static_cast<std::uint64_t>(i);
      else
        out = i;
      return true;
    }
    case simdjson::dom::element_type::UINT64:
      out = std::uint64_t(e);
      return true;
    case simdjson::dom::element_type::DOUBLE: {
      const double d = double(e);
      if (!std::isfinite(d)) return false;  // nlohmann reports an overflow
      out = d;
      return true;
    }
    case simdjson::dom::element_type::BOOL:
      out = bool(e);
      return true;
    case simdjson::dom::element_type::NULL_VALUE:
      out = nullptr;
      return true;
  }
  return false;
}

// Inputs where the two readers may not agree exactly: "-0" is a signed integer for nlohmann
// (simdjson cannot tell it from 0), huge integers become floats there, and \u escapes differ on
// lone surrogates. All are rare in replies, so they simply take the slow path.
bool NeedsSlowPath(std::string_view s) {
  if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
      static_cast<unsigned char>(s[2]) == 0xBF)
    return true;  // BOM
  for (std::size_t p = s.find('\\'); p != std::string_view::npos; p = s.find('\\', p + 2)) {
    if (p + 1 < s.size() && s[p + 1] == 'u') return true;
  }
  for (std::size_t p = s.find('-'); p != std::string_view::npos; p = s.find('-', p + 1)) {
    if (p + 1 < s.size() && s[p + 1] == '0') {
      const char n = p + 2 < s.size() ? s[p + 2] : ' ';
      if (!(n >= '0' && n <= '9') && n != '.' && n != 'e' && n != 'E') return true;
    }
  }
  // 19+ digits in a row: near or past the 64-bit limits.
  std::size_t run = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      if (++run >= 19) return true;
    } else {
      run = 0;
    }
  }
  return false;
}

Json Slow(std::string_view text) { return Json::parse(text.data(), text.data() + text.size(), nullptr, false); }

}  // namespace

nlohmann::json ParseJsonFast(std::string_view text) {
  if (NeedsSlowPath(text)) return Slow(text);
  // One parser per thread keeps its buffers between replies.
  thread_local simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) return Slow(text);
  Json out;
  if (!Convert(root, out)) return Slow(text);
  return out;
}
