#include "core/ServerCommonRsp.h"

#include "core/JsonFast.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace {

bool IsBlank(std::string_view s) {
  for (char c : s)
    if (!(c == ' ' || (c >= '\t' && c <= '\r'))) return false;
  return true;
}

// Whole numbers only; 200.0 is still 200, "200" is not a number.
bool ReadWhole(const nlohmann::json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi)) return false;
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i < lo || i > hi) return false;
    out = i;
    return true;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 2^63 itself does not fit, though it equals the int64 maximum once converted to double.
    if (!std::isfinite(d) || std::trunc(d) != d || d < static_cast<double>(lo) || d > static_cast<double>(hi) ||
        d >= 9223372036854775808.0) {
      return false;
    }
    out = static_cast<std::int64_t>(d);
    return true;
  }
  return false;
}

bool ReadText(const nlohmann::json& v, std::string& out) {
  if (v.is_null()) return true;  // none: stays empty
  if (!v.is_string()) return false;
  out = v.get_ref<const std::string&>();
  return true;
}

bool ReadEnvelope(nlohmann::json& body, ServerCommonRsp& rsp) {
  if (!body.is_object()) return false;
  for (auto it = body.begin(); it != body.end(); ++it) {
    const std::string& key = it.key();
    nlohmann::json& v = it.value();
    std::int64_t whole = 0;
    if (key == "code") {
      if (v.is_null()) continue;
      if (!ReadWhole(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), whole)) return false;
      rsp.code = static_cast<int>(whole);
    } else if (key == "utcTime") {
      if (v.is_null()) continue;
      if (!ReadWhole(v, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), whole))
        return false;
      rsp.utcTime = whole;
    } else if (key == "message") {
      if (!ReadText(v, rsp.message)) return false;
    } else if (key == "originalUrl") {
      if (!ReadText(v, rsp.originalUrl)) return false;
    } else if (key == "utcTimeString") {
      if (!ReadText(v, rsp.utcTimeString)) return false;
    } else if (key == "data") {
      if (!v.is_null()) rsp.data = std::move(v);  // the parsed body is ours to take apart
    }
  }
  return true;
}

ServerCommonRsp Failure(int code, const std::string& statusText) {
  ServerCommonRsp rsp;
  rsp.code = code;
  rsp.message = statusText.empty() ? kServerConnectError : statusText;
  return rsp;
}

}  // namespace

ServerCommonRsp ServerData(const pf::HttpRequest&, const pf::HttpResponse& response) {
  if (!response.hasResponse) return Failure(500, {});
  if (response.status == 200 && !IsBlank(response.body)) {
    // The parser stops at a NUL byte and would accept what stands before it; JSON has none.
    if (response.body.find('\0') != std::string::npos) return Failure(500, {});
    // No exceptions: a hostile or broken body must not reach the caller as one.
    nlohmann::json body = ParseJsonFast(response.body);
    ServerCommonRsp rsp;
    if (!body.is_discarded() && ReadEnvelope(body, rsp)) return rsp;
    return Failure(500, {});
  }
  return Failure(response.status, response.statusText);
}

bool isRspOK(const ServerCommonRsp& rsp) { return rsp.code == 200 && rsp.data.has_value(); }

bool HasErrors(const ServerCommonRsp& rsp) { return !isRspOK(rsp); }
