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

 private:
  std::vector<CatalogItem> items_;
  std::vector<TodayOffer> offers_;
};

}  // namespace localserver
