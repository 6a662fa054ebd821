#pragma once
// The player's records as the server keeps them. These are nested types of DataManager
// (DataManager::PlayerClassNum ...); they travel in both directions in one format, members named
// as the fields and written in declaration order. Where the wire uses other keys, the record says.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Reflect.h"

#define TAVIX_PLAYER_CLASS_FIELDS(X)                                                                                   \
  X(Alchemy)                                                                                                           \
  X(Theology)                                                                                                          \
  X(Sociology)                                                                                                         \
  X(Aesthetics) X(literature) X(Art) X(Fight) X(Magic_training) X(Fence) X(Cleaning) X(Childminder) X(Cafee)           \
      X(Farming) X(Cathedral) X(Dining_Room) X(Delivery) X(Showroom) X(Smithy) X(Fishing) X(Temple_guard) X(Drugstore) \
          X(Restaurant) X(Magic_show) X(Bar) X(Private_detective) X(Meeting) X(Hoedown) X(Sports) X(Reservist)         \
              X(Martial_contest) X(Cooking_contest) X(Fishing_contest) X(Art_contest)

#define TAVIX_PLAYER_SOCIAL_FIELDS(X)                                                                                 \
  X(Tianya)                                                                                                           \
  X(Goldman)                                                                                                          \
  X(White)                                                                                                            \
  X(Pantera) X(Kuss) X(Chains) X(Flirtey) X(Catty) X(Hopper) X(Eggsy) X(Putty) X(Benedict) X(MOOMOO) X(Arroz) X(Aris) \
      X(Olive) X(Yerba) X(Orang) X(Yaoi) X(Airbob) X(Verlaine) X(Ferris) X(Yoakim) X(Chuck) X(Xiaowan) X(Gasq)        \
          X(Mirror) X(Mari) X(Goku) X(Madongs) X(Baris) X(Fontana) X(Folia) X(Lowchen) X(Burdock) X(Squat) X(Amers)   \
              X(Amba) X(Sachs) X(Hana) X(Lisnus) X(Sharman)

#define TAVIX_PLAYER_TRAVEL_FIELDS(X)                                                                               \
  X(Flower_garden_11)                                                                                               \
  X(Bathing_11)                                                                                                     \
  X(Reading_11)                                                                                                     \
  X(Walk_11) X(Strawberry_Farm_13) X(Valley_13) X(Pasture_13) X(Sleigh_13) X(Picnic_15) X(Beach_15) X(Halloween_15) \
      X(Christmas_15) X(Forest_17) X(Beach_17) X(Lantern_Festiva_17) X(Spa_17)

// Counters and flags addressed by exact field name: a name that is none of them addresses nothing.
#define TAVIX_NAMED_MEMBERS(Type, M)                         \
  M* Find(std::string_view fieldName) {                      \
    auto member = reflect::MemberByName<Type, M>(fieldName); \
    return member ? &(this->*member) : nullptr;              \
  }                                                          \
  const M* Find(std::string_view fieldName) const {          \
    auto member = reflect::MemberByName<Type, M>(fieldName); \
    return member ? &(this->*member) : nullptr;              \
  }                                                          \
  static const std::vector<std::string_view>& Names() { return reflect::FieldNames<Type, M>(); }

struct PlayerRecordTypes {
  // "PLAYER_DATA": lives lived before and periods completed.
  struct PlayerPlayClass {
    using Self = PlayerPlayClass;
    int Past_life = 0;
    int Ending = 0;
    int C_Point = 0;
    int C_Work = 0;
    int C_Learning = 0;
    TAVIX_FIELDS(TAVIX_FIELD(Past_life), TAVIX_FIELD(Ending), TAVIX_FIELD(C_Point), TAVIX_FIELD(C_Work),
                 TAVIX_FIELD(C_Learning))
  };

  // "PLAYER_CLASS": one counter per schedule, by the schedule's English name.
  struct PlayerClassNum {
    using Self = PlayerClassNum;
#define TAVIX_X(name) int name = 0;
    TAVIX_PLAYER_CLASS_FIELDS(TAVIX_X)
#undef TAVIX_X
#define TAVIX_X(name) TAVIX_FIELD(name),
    static constexpr auto Fields() { return std::tuple{TAVIX_PLAYER_CLASS_FIELDS(TAVIX_X)}; }
#undef TAVIX_X
    TAVIX_NAMED_MEMBERS(PlayerClassNum, int)
  };

  // "PLAYER_NPC_NUM": one visit counter per NPC, by the NPC's English name.
  struct PlayerSocialNum {
    using Self = PlayerSocialNum;
#define TAVIX_X(name) int name = 0;
    TAVIX_PLAYER_SOCIAL_FIELDS(TAVIX_X)
#undef TAVIX_X
#define TAVIX_X(name) TAVIX_FIELD(name),
    static constexpr auto Fields() { return std::tuple{TAVIX_PLAYER_SOCIAL_FIELDS(TAVIX_X)}; }
#undef TAVIX_X
    TAVIX_NAMED_MEMBERS(PlayerSocialNum, int)
  };

  // "PLAYER_TRAVELILL": one flag per travel picture, true once unlocked.
  struct PlayerTravelIll {
    using Self = PlayerTravelIll;
#define TAVIX_X(name) bool name = false;
    TAVIX_PLAYER_TRAVEL_FIELDS(TAVIX_X)
#undef TAVIX_X
#define TAVIX_X(name) TAVIX_FIELD(name),
    static constexpr auto Fields() { return std::tuple{TAVIX_PLAYER_TRAVEL_FIELDS(TAVIX_X)}; }
#undef TAVIX_X
    TAVIX_NAMED_MEMBERS(PlayerTravelIll, bool)
  };

  struct PlayerEndingData {
    using Self = PlayerEndingData;
    std::string EndingName;
    int EndingCount = 0;
    TAVIX_FIELDS(TAVIX_FIELD(EndingName), TAVIX_FIELD(EndingCount))
  };

  // "PLAYER_ENDINGILL": the endings reached and how often.
  struct PlayerEndingIll {
    using Self = PlayerEndingIll;
    std::vector<std::shared_ptr<PlayerEndingData>> PlayerEndingDatas;
    TAVIX_FIELDS(TAVIX_FIELD(PlayerEndingDatas))
  };

  struct PlayerPurchaseItem {
    using Self = PlayerPurchaseItem;
    int ItemId = 0;
    int ItemCount = 0;
    TAVIX_FIELDS(TAVIX_FIELD(ItemId), TAVIX_FIELD(ItemCount))
  };

  // Purchases (or gains) counted per item. On the wire the entries come as the array
  // "PlayerPurchaseDatas" ("PLAYER_PURCHASEITEM_DATA", "PlayerPurchaseItemList" replies), not
  // under this field's name.
  struct PlayerPurchaseItemList {
    using Self = PlayerPurchaseItemList;
    std::vector<std::shared_ptr<PlayerPurchaseItem>> PurchaseItem;
    TAVIX_FIELDS(TAVIX_FIELD(PurchaseItem))
  };

  // A story or field event cleared, and how often.
  struct MainEventClass {
    using Self = MainEventClass;
    int eventId = 0;
    int eventCount = 0;
    TAVIX_FIELDS(TAVIX_FIELD(eventId), TAVIX_FIELD(eventCount))
  };

  // "PLAYER_MAIN_EVENT_DATA".
  struct EventClassListData {
    using Self = EventClassListData;
    std::vector<std::shared_ptr<MainEventClass>> eventClasses;
    TAVIX_FIELDS(TAVIX_FIELD(eventClasses))
  };

  // Progress in one adventure zone.
  struct battleMapClass {
    using Self = battleMapClass;
    std::string zoneId;
    int killCount = 0;
    bool _isShowHiddenBox = false;
    std::vector<std::shared_ptr<MainEventClass>> battleEventClasses;
    TAVIX_FIELDS(TAVIX_FIELD(zoneId), TAVIX_FIELD(killCount), TAVIX_FIELD(_isShowHiddenBox),
                 TAVIX_FIELD(battleEventClasses))
  };

  // "PLAYER_BATTLE_DATA".
  struct battleListMapData {
    using Self = battleListMapData;
    std::vector<std::shared_ptr<battleMapClass>> battleMapClasses;
    TAVIX_FIELDS(TAVIX_FIELD(battleMapClasses))
  };

  // A real-money package bought ("PLAYER_PURCHASE_DATA").
  struct PlayerPurchaseIapDataClass {
    using Self = PlayerPurchaseIapDataClass;
    std::string packageName;
    int purchaseCount = 0;
    TAVIX_FIELDS(TAVIX_FIELD(packageName), TAVIX_FIELD(purchaseCount))
  };

  // A notice banner ("NOTICE_DATA").
  struct NoticeEventClass {
    using Self = NoticeEventClass;
    std::string EVENT_TITLE;
    int EVENT_HEIGHT = 0;
    std::string EVENT_IMAGE_URL;
    std::string EVENT_CALLBACK_URL;
    TAVIX_FIELDS(TAVIX_FIELD(EVENT_TITLE), TAVIX_FIELD(EVENT_HEIGHT), TAVIX_FIELD(EVENT_IMAGE_URL),
                 TAVIX_FIELD(EVENT_CALLBACK_URL))
  };

  // An item of a mail. On the wire: "Id" and "Count".
  struct MailItemClass {
    using Self = MailItemClass;
    int ItemID = 0;
    int ItemCount = 0;
    TAVIX_FIELDS(TAVIX_FIELD(ItemID), TAVIX_FIELD(ItemCount))
  };

  // One mail of the mailbox. Built by the mailbox request from the wire keys "ID", "Title",
  // "Context", "Gold", "Point", "Ruby", "endTime", "Items" and "SelectedItems", so it has no field
  // table of its own.
  struct MailClass {
    std::string receivedMailId;
    std::string mailTitle;
    std::string mailContext;
    int Gold = 0;
    int Point = 0;
    int Ruby = 0;
    std::chrono::system_clock::time_point Time{};  // the mail's end, universal time
    std::vector<MailItemClass> ItemClasses;
    std::vector<MailItemClass> SelectedItemClasses;
  };
};
