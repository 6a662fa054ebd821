#pragma once
// The shop's prices, read from the sample game data: the item catalogue (BASE_ITEM_DATA.json,
// with its "Gold", "Point", "Cash" and "ReturnGold") and today's offers (VORNAL_DATA.json). Read
// once per folder and kept; a missing or broken file is a server fault, not the player's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace localserver {

struct CatalogItem {
  std::int64_t id = 0;
  std::string itemType;
  std::int64_t gold = 0, point = 0, cash = 0, returnGold = 0;
  nlohmann::json row;  // the catalogue members the inventory reply repeats
};

// One reinforcement level of a relic (SPECIAL_ITEM_UPGRADE_DATA.json).
struct UpgradeLevel {
  std::int64_t id = 0, level = 0, quantity = 0;
  std::optional<std::int64_t> buyPoint, buyCash;
};

struct TodayOffer {
  std::int64_t today = 0;
  std::int64_t itemId = 0, count = 0, point = 0, cash = 0;
};

class ShopCatalog {
 public:
  // The catalogue of the folder; throws std::runtime_error when its files cannot be read.
  static std::shared_ptr<const ShopCatalog> Of(const std::string& folder);

  const CatalogItem* Item(std::int64_t id) const;
  // The first item of that kind ("BOMB", "ELIXIR"), or none.
  const CatalogItem* FirstOfType(const std::string& itemType) const;
  const TodayOffer* Offer(std::int64_t today, std::int64_t itemId) const;
  // The row of that level of the relic, or none.
  const UpgradeLevel* Upgrade(std::int64_t id, std::int64_t level) const;

 private:
  std::vector<CatalogItem> items_;
  std::vector<TodayOffer> offers_;
  std::vector<UpgradeLevel> upgrades_;
};

}  // namespace localserver
