/*
 * Gives each trading test a running home scene plus small builders that write rows straight into
 * the shared DataManager. An item starts in the catalogue, and the inventory and equipment
 * builders look it up there by id, so that call comes first. The readers at the end pick up what
 * the screens did: the dialog shown and the last request sent.
 */
#pragma once
// A home-scene world for the trading screens: a small catalogue, the street-shop rows, the
// server at a test address and the texts the screens show, so the tests read what the player
// sees.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "platform/Scene.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "support/Replies.h"

namespace tavix::test {

class TradeWorld {
 public:
  // The members are initialised before this body runs, so world and dm are already usable here.
  TradeWorld() {
    ServerAPIController::SetBaseUrl("https://game.test");
    ServerManager::Instance();
    for (const char* id : {"167", "65214", "65308", "30114", "30115"})
      dm->LocalizingDictionary[id] = std::string("text ") + id;
    dm->Gold = 1000;
  }
  // Pending replies are delivered while the world still exists, since members are destroyed only
  // after this body. The base address is static, so it is cleared to keep it out of the next test.
  ~TradeWorld() {
    world.http().Deliver();
    world.Frames(2);
    ServerAPIController::serverUrl.clear();
  }

  std::shared_ptr<ServerBaseItemClass> Catalogue(int id, const char* type, int gold, int returnGold) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = type;
    item->name = "name" + std::to_string(id);
    item->Gold = gold;
    item->ReturnGold = returnGold;
    item->serverBasicItem = std::make_shared<ServerBasicItem>();
    item->serverBasicItem->Id = id;
    dm->serverBaseItemClasses.Add(id, item);
    return item;
  }
  // The inventory gets its own copy of the catalogue row, so setting the count leaves the
  // catalogue unchanged.
  std::shared_ptr<ServerBaseItemClass> Own(int id, int count) {
    auto row = dm->serverBaseItemClasses.Find(id);
    auto item = std::make_shared<ServerBaseItemClass>(*row);
    item->itemCount = count;
    dm->PlayerInventoryItemClass.push_back(item);
    return item;
  }
  void Wear(int id) {
    auto item = dm->serverBaseItemClasses.Find(id);
    dm->PlayerEquipment.push_back(std::make_shared<DataManager::EquipmentListClass>(DataManager::EquipmentListClass{item->ItemType, id}));
  }
  void Goods(const char* shop, int id, int count) {
    auto row = std::make_shared<TableRecordTypes::ShopData>();
    row->ShopType = shop;
    row->ItemId = id;
    row->Count = count;
    dm->NormalShop.push_back(row);
  }
  void Bought(int id, int count) {
    auto record = std::make_shared<DataManager::PlayerPurchaseItem>();
    record->ItemId = id;
    record->ItemCount = count;
    dm->playerPurchaseItem->PurchaseItem.push_back(record);
  }
  // The text of the topmost common dialog, or "" when none is up.
  std::string DialogMessage() const {
    // The loop keeps the last dialog found.
    CommonPopupScript* top = nullptr;
    for (CommonPopupScript* dialog : pf::FindAll<CommonPopupScript>()) top = dialog;
    return top && top->message ? top->message->text() : "";
  }
  // With no request sent yet this is a JSON null; a body that is not JSON throws from parse.
  nlohmann::json LastBody() {
    return world.http().requests.empty() ? nlohmann::json() : nlohmann::json::parse(world.http().requests.back().body);
  }

  GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
};

}  // namespace tavix::test
