/*
 * Loads three JSON tables from a folder into vectors and answers lookups by scanning them. Of
 * builds the catalogue once per folder under a lock and shares it as const, so the lookups need no
 * lock. The pointers they return lead into those vectors; the static map keeps each catalogue, so
 * they stay valid after a caller lets go of its own shared_ptr. An unreadable table throws, while
 * a row that is not an object is skipped.
 */
#include "localserver/ShopCatalog.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

namespace localserver {

namespace {

nlohmann::json ReadTable(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  auto rows = nlohmann::json::parse(in, nullptr, false);
  // Broken JSON gives a discarded value, which is not an array either, so this one test covers
  // both cases.
  if (!rows.is_array()) throw std::runtime_error(file.string() + " is not a JSON array");
  return rows;
}

// Absent members and values such as 12.5 or "12" read as 0, which the shop treats as a price at
// which nothing is sold.
std::int64_t IntegerOf(const nlohmann::json& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

}  // namespace

std::shared_ptr<const ShopCatalog> ShopCatalog::Of(const std::string& folder) {
  // Requests run on many workers; the files are read by the first of them.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const ShopCatalog>> byFolder;
  // Held while the files are read, so a second request for the same folder waits and then finds
  // the finished catalogue.
  std::lock_guard lock(mutex);
  if (auto found = byFolder.find(folder); found != byFolder.end()) return found->second;

  auto catalog = std::make_shared<ShopCatalog>();
  const std::filesystem::path base(folder);
  for (const auto& row : ReadTable(base / "BASE_ITEM_DATA.json")) {
    if (!row.is_object()) continue;
    CatalogItem item;
    item.id = IntegerOf(row, "Id");
    item.itemType = row.value("ItemType", "");
    item.gold = IntegerOf(row, "Gold");
    item.point = IntegerOf(row, "Point");
    item.cash = IntegerOf(row, "Cash");
    item.returnGold = IntegerOf(row, "ReturnGold");
    // The full row is kept because chest replies take members from it that have no field here,
    // such as IconID.
    item.row = row;
    catalog->items_.push_back(std::move(item));
  }
  for (const auto& row : ReadTable(base / "VORNAL_DATA.json")) {
    if (!row.is_object() || !row.contains("ItemClasses") || !row["ItemClasses"].is_array()) continue;
    // Flattens the nested list: a row with Today 3 and two ItemClasses becomes two offers, both
    // with today 3.
    for (const auto& offered : row["ItemClasses"]) {
      catalog->offers_.push_back({IntegerOf(row, "Today"), IntegerOf(offered, "ItemId"), IntegerOf(offered, "Count"),
                                  IntegerOf(offered, "Point"), IntegerOf(offered, "Cash")});
    }
  }
  for (const auto& row : ReadTable(base / "SPECIAL_ITEM_UPGRADE_DATA.json")) {
    if (!row.is_object()) continue;
    // The two prices start empty and are set only from an integer, so a missing price stays
    // different from a price of 0.
    UpgradeLevel level{IntegerOf(row, "Id"), IntegerOf(row, "itemLevel"), IntegerOf(row, "itemUpgradeQuantity"), {}, {}};
    if (auto p = row.find("buyPoint"); p != row.end() && p->is_number_integer()) level.buyPoint = p->get<std::int64_t>();
    if (auto c = row.find("buyCash"); c != row.end() && c->is_number_integer()) level.buyCash = c->get<std::int64_t>();
    catalog->upgrades_.push_back(level);
  }
  // Stored only after all three tables were read; if one throws, nothing is kept and the next call
  // reads again.
  byFolder.emplace(folder, catalog);
  return catalog;
}

// With duplicate ids the first row of the file wins, and an unknown id gives nullptr, which the
// caller has to test.
const CatalogItem* ShopCatalog::Item(std::int64_t id) const {
  for (const auto& item : items_)
    if (item.id == id) return &item;
  return nullptr;
}

const CatalogItem* ShopCatalog::FirstOfType(const std::string& itemType) const {
  for (const auto& item : items_)
    if (item.itemType == itemType) return &item;
  return nullptr;
}

const TodayOffer* ShopCatalog::Offer(std::int64_t today, std::int64_t itemId) const {
  for (const auto& offer : offers_)
    if (offer.today == today && offer.itemId == itemId) return &offer;
  return nullptr;
}

const UpgradeLevel* ShopCatalog::Upgrade(std::int64_t id, std::int64_t level) const {
  for (const auto& row : upgrades_)
    if (row.id == id && row.level == level) return &row;
  return nullptr;
}

}  // namespace localserver
