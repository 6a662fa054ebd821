/*
 * Loads a product list from JSON and buys from it by posting an order over HTTP. Buy matches the
 * cleaned product id against the list, then looks up the engine's HTTP client and the order
 * address before it sends anything. The reply is checked field by field before its receipt and
 * signature go to the completion, and failures pass through Fail, which leaves ok false.
 */
#include "platform/services/PurchaseStore.h"

#include <fstream>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Http.h"

namespace pf {

namespace {

constexpr std::string_view kFakeTitle = "Fake title for ";

void Fail(const PurchaseStore::Done& done, std::string error) {
  PurchaseOutcome outcome;
  outcome.error = std::move(error);
  done(std::move(outcome));
}

}  // namespace

FakePurchaseStore::FakePurchaseStore(std::vector<StoreProduct> products, std::function<std::string()> orderUrl)
    : products_(std::move(products)), orderUrl_(std::move(orderUrl)) {}

// The search restarts from the beginning because an erase can join the text around it into a new
// match: "Fake Fake title for title for x" becomes "Fake title for x", then "x".
std::string FakePurchaseStore::CleanId(std::string id) {
  for (auto at = id.find(kFakeTitle); at != std::string::npos; at = id.find(kFakeTitle)) id.erase(at, kFakeTitle.size());
  return id;
}

std::vector<StoreProduct> FakePurchaseStore::LoadProducts(const std::filesystem::path& file, std::string& error) {
  std::vector<StoreProduct> products;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the store's products " + file.string();
    return products;
  }
  // With exceptions off, malformed text yields a discarded value, which is not an array and so
  // takes the error path below.
  const auto rows = nlohmann::json::parse(in, nullptr, false);
  if (!rows.is_array()) {
    error = file.string() + " is not a JSON array";
    return products;
  }
  for (const auto& row : rows) {
    // A row without a text packageName is skipped without setting error, so the rest of the list
    // still loads.
    if (!row.is_object() || !row.contains("packageName") || !row["packageName"].is_string()) continue;
    StoreProduct p;
    p.packageName = row["packageName"];
    p.localizingName = row.value("localizingName", "");
    p.localizedDescription = row.value("localizedDescription", "");
    p.localizedPrice = row.contains("localizedPrice") && row["localizedPrice"].is_number() ? row["localizedPrice"].get<double>() : 0;
    p.localizedPriceString = row.value("localizedPriceString", "");
    p.isoCurrencyCode = row.value("isoCurrencyCode", "");
    products.push_back(std::move(p));
  }
  return products;
}

void FakePurchaseStore::Buy(const std::string& productId, const std::string& accountId, Done done) {
  const std::string wanted = CleanId(productId);
  bool listed = false;
  // Both sides are cleaned, so a listed "Fake title for gems" matches a request for "gems".
  for (const auto& product : products_) listed |= CleanId(product.packageName) == wanted;
  HttpClient* http = Engine::HasCurrent() ? Engine::Current().services().http : nullptr;
  const std::string url = orderUrl_ ? orderUrl_() : std::string();
  if (!listed || !http || url.empty()) {
    // Still after Buy has returned, as the store's answers always are.
    std::string error = !listed ? "the store does not sell " + wanted : "the store cannot be reached";
    if (Engine::HasCurrent()) Engine::Current().Post([done, error] { Fail(done, error); });
    return;
  }
  HttpRequest request;
  request.url = url;
  request.headers = {{"content-type", "application/json; charset=utf-8"}};
  request.body = nlohmann::json{{"productId", wanted}, {"accountId", accountId}}.dump();
  // The handler does not capture this, so it can deal with the reply even after the store is
  // destroyed.
  http->Send(std::move(request), [done = std::move(done), wanted](HttpResponse response) {
    if (!response.hasResponse || response.status != 200) return Fail(done, "the store did not answer");
    const auto envelope = nlohmann::json::parse(response.body, nullptr, false);
    const nlohmann::json* data = envelope.is_object() && envelope.contains("data") ? &envelope["data"] : nullptr;
    if (!data || !data->is_object() || !data->contains("receipt") || !(*data)["receipt"].is_string() ||
        !data->contains("signature") || !(*data)["signature"].is_string())
      return Fail(done, "the store refused the purchase");
    PurchaseOutcome outcome;
    outcome.ok = true;
    // The receipt carries the cleaned id that was ordered, not one read from the reply.
    outcome.receipt = {wanted, (*data)["receipt"], (*data)["signature"]};
    done(std::move(outcome));
  });
}

}  // namespace pf
