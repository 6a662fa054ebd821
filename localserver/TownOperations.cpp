#include "localserver/TownOperations.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "localserver/OperationContext.h"
#include "localserver/PlayerInventory.h"
#include "localserver/RequestError.h"
#include "localserver/ServerConfig.h"
#include "localserver/ShopCatalog.h"
#include "localserver/UtcTime.h"

namespace localserver {

namespace {

using nlohmann::json;

constexpr std::int64_t kAstrologerRubies = 300;
constexpr std::int64_t kAstrologerItem = 122;
constexpr std::int64_t kRoulettePeriodSeconds = 6 * 3600;  // four normal spins a day, from 00:00 UTC

struct Material {
  std::int64_t itemId = 0, count = 0;
};
struct Recipe {
  std::string id;
  bool offered = false;
  std::int64_t gold = 0, resultId = 0, resultCount = 0, successPercent = 0;
  std::vector<Material> materials;
};

std::int64_t IntOf(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// The sample data's recipes, read once per folder.
std::shared_ptr<const std::vector<Recipe>> Recipes(const std::string& folder) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const std::vector<Recipe>>> byFolder;
  std::lock_guard lock(mutex);
  if (auto found = byFolder.find(folder); found != byFolder.end()) return found->second;
  const auto file = std::filesystem::path(folder) / "COMBINE_DATA.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  const json rows = json::parse(in, nullptr, false);
  if (!rows.is_array()) throw std::runtime_error(file.string() + " is not a JSON array");
  auto recipes = std::make_shared<std::vector<Recipe>>();
  for (const auto& row : rows) {
    if (!row.is_object()) continue;
    Recipe r;
    r.id = row.value("LABORATORY_PRIMARY_ID", "");
    r.offered = row.value("POSSIBLE_MAKING_STATUS", false);
    r.gold = IntOf(row, "COMBINE_GOLD");
    r.resultId = IntOf(row, "RESULT_ITEM_ID");
    r.resultCount = IntOf(row, "RESULT_ITEM_COUNT");
    r.successPercent = IntOf(row, "SUCCESS_PERCENT");
    if (const auto items = row.find("RequireItems"); items != row.end() && items->is_array())
      for (const auto& item : *items)
        if (item.is_object()) r.materials.push_back({IntOf(item, "itemId"), IntOf(item, "itemCount")});
    recipes->push_back(std::move(r));
  }
  byFolder.emplace(folder, recipes);
  return recipes;
}

std::shared_ptr<const ShopCatalog> Catalog(OperationContext& context) {
  return ShopCatalog::Of(ServerConfig::Get(context.Tx(), ServerConfig::SampleDataPath));
}

// A draw from lo to hi: the setting's fixed value when it holds one in range (tests and
// reproducible runs), else a fresh random one.
std::int64_t Draw(OperationContext& context, const char* setting, std::int64_t lo, std::int64_t hi) {
  const std::string fixed = ServerConfig::Get(context.Tx(), setting);
  std::int64_t value = 0;
  if (!fixed.empty()) {
    const auto [end, error] = std::from_chars(fixed.data(), fixed.data() + fixed.size(), value);
    if (error == std::errc{} && end == fixed.data() + fixed.size() && value >= lo && value <= hi) return value;
  }
  std::random_device device;
  return std::uniform_int_distribution<std::int64_t>(lo, hi)(device);
}

json Refused(const char* reason) { return {{"result_error", reason}}; }

OperationResult Laboratory(OperationContext& context) {
  const std::string& recipeId = context.FormField("laboratoryPrimaryId");
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  auto wallet = PlayerInventory::ReadWallet(tx, playerId);
  if (!wallet) return OperationResult::NoState();
  const std::string folder = ServerConfig::Get(tx, ServerConfig::SampleDataPath);
  const Recipe* recipe = nullptr;
  const auto recipes = Recipes(folder);
  for (const Recipe& r : *recipes)
    if (r.id == recipeId) recipe = &r;
  // 99 and above 100 are in neither of the laboratory's lists: not made here either.
  if (!recipe || !recipe->offered || (recipe->successPercent > 98 && recipe->successPercent != 100))
    return OperationResult::Ok(Refused("NO_SUCH_RECIPE"));
  const auto catalog = Catalog(context);
  const CatalogItem* result = catalog->Item(recipe->resultId);
  if (!result || recipe->resultCount <= 0) throw std::runtime_error("recipe " + recipe->id + " makes no catalogue item");
  for (const Material& m : recipe->materials)
    if (PlayerInventory::HeldCount(tx, playerId, m.itemId) < m.count) return OperationResult::Ok(Refused("NOT_ENOUGH_ITEM"));
  if (wallet->gold < recipe->gold) return OperationResult::Ok(Refused("NOT_ENOUGH_GOLD"));

  // The price is paid whether the making works or not.
  wallet->gold -= recipe->gold;
  for (const Material& m : recipe->materials) PlayerInventory::RemoveItem(tx, playerId, m.itemId, m.count);
  const bool made = recipe->successPercent >= 100 || Draw(context, ServerConfig::LaboratoryDraw, 1, 100) <= recipe->successPercent;
  if (made) PlayerInventory::AddItem(tx, playerId, *result, recipe->resultCount);
  PlayerInventory::WriteWallet(tx, playerId, *wallet);
  json data = PlayerInventory::CommonData(tx, playerId, *wallet);
  data["laboratory_result"] = made;
  data["result_error"] = "";
  return OperationResult::Ok(std::move(data));
}

OperationResult AstrologerEvent(OperationContext& context) {
  const std::string& type = context.FormField("astrologer_type");
  if (type != "RUBY" && type != "ITEM") throw RequestError("astrologer_type must be RUBY or ITEM");
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  auto wallet = PlayerInventory::ReadWallet(tx, playerId);
  if (!wallet) return OperationResult::NoState();
  if (type == "RUBY") {
    if (wallet->cash < kAstrologerRubies) return OperationResult::Ok(Refused("NOT_ENOUGH_CASH"));
    wallet->cash -= kAstrologerRubies;
    PlayerInventory::WriteWallet(tx, playerId, *wallet);
  } else {
    if (PlayerInventory::HeldCount(tx, playerId, kAstrologerItem) < 1) return OperationResult::Ok(Refused("NOT_ENOUGH_ITEM"));
    PlayerInventory::RemoveItem(tx, playerId, kAstrologerItem, 1);
  }
  json data = PlayerInventory::CommonData(tx, playerId, *wallet);
  data["result"] = true;
  data["result_error"] = "";
  return OperationResult::Ok(std::move(data));
}

// ---- roulette ----

struct Prize {
  std::int64_t gold = 0, point = 0, ruby = 0, itemId = 0, itemCount = 0;
};
const std::vector<Prize>& Wheel() {
  static const std::vector<Prize> wheel = {
      {500, 0, 0, 0, 0}, {0, 20, 0, 0, 0}, {0, 0, 10, 0, 0}, {0, 0, 0, 201, 2},
      {1000, 0, 0, 0, 0}, {0, 50, 0, 0, 0}, {0, 0, 30, 0, 0}, {0, 0, 0, 122, 1},
  };
  return wheel;
}

json WheelData() {
  json slots = json::array();
  for (std::size_t i = 0; i < Wheel().size(); ++i) {
    const Prize& p = Wheel()[i];
    json items = json::array();
    if (p.itemId != 0) items.push_back({{"Id", p.itemId}, {"Count", p.itemCount}});
    slots.push_back({{"Idx", i}, {"Gold", p.gold}, {"Point", p.point}, {"Ruby", p.ruby}, {"Items", std::move(items)}});
  }
  return slots;
}

struct Spins {
  std::int64_t normalPeriod = -1, adsPeriod = -1, bonus = 0;
};

Spins ReadSpins(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare("SELECT normal_period, ads_period, bonus FROM player_roulette WHERE player_id = ?1");
  s.BindText(1, playerId);
  if (!s.Step()) return {};
  return {s.ColumnInt(0), s.ColumnInt(1), s.ColumnInt(2)};
}

void WriteSpins(Transaction& tx, const std::string& playerId, const Spins& spins) {
  tx.Prepare(
        "INSERT INTO player_roulette (player_id, normal_period, ads_period, bonus) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT (player_id) DO UPDATE SET normal_period = ?2, ads_period = ?3, bonus = ?4")
      .BindText(1, playerId)
      .BindInt(2, spins.normalPeriod)
      .BindInt(3, spins.adsPeriod)
      .BindInt(4, spins.bonus)
      .Run();
}

std::int64_t CurrentPeriod() { return NowSeconds() / kRoulettePeriodSeconds; }

OperationResult RouletteData(OperationContext& context) {
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  if (!PlayerInventory::ReadWallet(tx, playerId)) return OperationResult::NoState();
  const Spins spins = ReadSpins(tx, playerId);
  const std::int64_t period = CurrentPeriod();
  const bool possible = spins.normalPeriod != period;
  return OperationResult::Ok({{"POSSIBLE_CHECK", possible},
                              {"POSSIBLE_TIME", UtcText((possible ? period : period + 1) * kRoulettePeriodSeconds)},
                              {"POSSIBLE_ADS_CHECK", spins.adsPeriod != period},
                              {"BONUS_ROULETTE_COUNT", spins.bonus},
                              {"roulette_data", WheelData()}});
}

OperationResult RouletteSpin(OperationContext& context) {
  const std::string& type = context.FormField("rouletteType");
  if (type != "NORMAL" && type != "BONUS" && type != "ADSBonus")
    throw RequestError("rouletteType must be NORMAL, BONUS or ADSBonus");
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  auto wallet = PlayerInventory::ReadWallet(tx, playerId);
  if (!wallet) return OperationResult::NoState();
  Spins spins = ReadSpins(tx, playerId);
  const std::int64_t period = CurrentPeriod();
  if (type == "NORMAL") {
    if (spins.normalPeriod == period) return OperationResult::Failure(403, "Forbidden: the normal spin is used");
    spins.normalPeriod = period;
  } else if (type == "BONUS") {
    if (spins.bonus <= 0) return OperationResult::Failure(403, "Forbidden: no bonus spin left");
    spins.bonus -= 1;
  } else {
    if (spins.adsPeriod == period) return OperationResult::Failure(403, "Forbidden: the video spin is used");
    spins.adsPeriod = period;
  }
  WriteSpins(tx, playerId, spins);

  const std::int64_t won = Draw(context, ServerConfig::RouletteDraw, 0, static_cast<std::int64_t>(Wheel().size()) - 1);
  const Prize& prize = Wheel()[static_cast<std::size_t>(won)];
  wallet->gold += prize.gold;
  wallet->point += prize.point;
  wallet->cash += prize.ruby;
  PlayerInventory::WriteWallet(tx, playerId, *wallet);
  if (prize.itemId != 0) {
    const CatalogItem* item = Catalog(context)->Item(prize.itemId);
    if (!item) throw std::runtime_error("roulette prize " + std::to_string(prize.itemId) + " is not in the catalogue");
    PlayerInventory::AddItem(tx, playerId, *item, prize.itemCount);
  }
  json data = PlayerInventory::CommonData(tx, playerId, *wallet);
  data["ResultData"] = {{"Idx", won}};
  data["POSSIBLE_ADS_CHECK"] = spins.adsPeriod != period;
  data["BONUS_ROULETTE_COUNT"] = spins.bonus;
  data["PLAYER_EQUIPMENT_ITEM_DATA"] = PlayerInventory::Equipment(tx, playerId);
  return OperationResult::Ok(std::move(data));
}

}  // namespace

void RegisterTownOperations(OperationRegistry& registry) {
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_roulette ("
      " player_id TEXT PRIMARY KEY REFERENCES player (id),"
      " normal_period INTEGER NOT NULL,"
      " ads_period INTEGER NOT NULL,"
      " bonus INTEGER NOT NULL DEFAULT 0)");
  registry.Add({"out", "LABORATORY_DATA", BodyKind::Form, Access::Session, Laboratory});
  registry.Add({"out", "ASTROLOGER_EVENT", BodyKind::Form, Access::Session, AstrologerEvent});
  registry.Add({"out", "GET_ROULETTE_DATA", BodyKind::None, Access::Session, RouletteData});
  registry.Add({"out", "ROULETTE_TIME", BodyKind::Form, Access::Session, RouletteSpin});
}

}  // namespace localserver
