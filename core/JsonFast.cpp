#include "core/JsonFast.h"

#include <cmath>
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
        // Sorted keys (as nlohmann writes them) go in at the end without a search.
        if (obj.empty() || obj.rbegin()->first < field.key) obj.emplace_hint(obj.end(), field.key, std::move(v));
        else obj.insert_or_assign(std::string(field.key), std::move(v));  // last duplicate wins, as with nlohmann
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
      if (i >= 0) out = static_cast<std::uint64_t>(i);
      else out = i;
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

// simdjson reads "-0" as the integer 0, which nlohmann keeps signed; rare, so it takes the slow
// path. Everything else simdjson might read differently (huge integers, lone surrogates, a BOM)
// it rejects, and the slow path takes it too.
bool HasMinusZero(std::string_view s) {
  for (std::size_t p = s.find("-0"); p != std::string_view::npos; p = s.find("-0", p + 2)) {
    const char n = p + 2 < s.size() ? s[p + 2] : ' ';
    if (!(n >= '0' && n <= '9') && n != '.' && n != 'e' && n != 'E') return true;
  }
  return false;
}

Json Slow(std::string_view text) { return Json::parse(text.data(), text.data() + text.size(), nullptr, false); }

}  // namespace

nlohmann::json ParseJsonFast(std::string_view text) {
  if (HasMinusZero(text)) return Slow(text);
  // One parser per thread keeps its buffers between replies.
  thread_local simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) return Slow(text);
  Json out;
  if (!Convert(root, out)) return Slow(text);
  return out;
}
