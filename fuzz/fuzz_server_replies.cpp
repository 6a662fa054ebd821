// Reply bodies are untrusted: the exchange function must describe any body as a reply or a
// failure without throwing, keep isRspOK and HasErrors opposite, and the typed readers and the
// error-field tests must accept whatever data it hands on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ExtensionMethods.h"
#include "core/ServerCommonRsp.h"
#include "server/ServerDate.h"
#include "server/ServerErrorField.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void ReadKey(const nlohmann::json& data, std::string_view key) {
  using EM = ExtensionMethods;
  (void)EM::GetInt(data, key);
  (void)EM::GetLong(data, key);
  (void)EM::GetFloat(data, key);
  (void)EM::GetBoolean(data, key);
  Check(EM::GetGSDataList(data, key).is_array());
  if (auto text = EM::GetString(data, key)) (void)ServerDate::Parse(*text, std::chrono::minutes(540));
  auto blank = ServerErrorField::NonBlank(data, key);
  auto empty = ServerErrorField::NonEmpty(data, key);
  Check(!blank || empty);  // whatever fails the blank test fails the empty one
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  pf::HttpResponse response;
  // The first byte picks the transport outcome; the rest is the body.
  const std::uint8_t kind = bytes[0];
  response.hasResponse = kind % 8 != 0;
  response.status = kind % 8 == 1 ? 404 : 200;
  response.statusText = kind % 16 < 8 ? "OK" : "";
  response.body.assign(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  const ServerCommonRsp rsp = ServerData(pf::HttpRequest{}, response);
  Check(isRspOK(rsp) != HasErrors(rsp));
  Check(!rsp.message.empty() || response.status == 200);
  if (!rsp.data) return 0;
  for (const char* key : {"Gold", "USER_CASH_ANI", "Inventory", "Error", "result", "error_result", "result_error",
                          "limitDate", "SERVER_AVAILABLE_CHECK"}) {
    ReadKey(*rsp.data, key);
  }
  if (rsp.data->is_object()) {
    int n = 0;
    for (auto it = rsp.data->begin(); it != rsp.data->end() && n < 64; ++it, ++n) ReadKey(*rsp.data, it.key());
  }
  return 0;
}
