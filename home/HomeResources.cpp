#include "home/HomeResources.h"

#include <string>

#include "home/GameManger.h"
#include "home/MailReceivedPopup.h"
#include "home/Mail_.h"
#include "home/MainCustomizing.h"
#include "home/MonthCycleObjects.h"
#include "home/Notice_.h"
#include "home/Option_.h"
#include "home/Recommend.h"
#include "home/SisterSkeletons.h"
#include "home/userInformation.h"
#include "items/ItemsResources.h"
#include "platform/Engine.h"
#include "shop/Buff_.h"
#include "shop/ShopResources.h"

void RegisterHomeResources(pf::Engine& engine) {
  engine.scenes().AddScene(std::string(GameManger::kSceneName), [](pf::Scene& scene) {
    GameManger::BuildScene(scene);
    BuildMonthCycleObjects(scene);
    BuildRoom(scene);
  });
  engine.resources().AddPrefab(std::string(Option_::kPath), Option_::Build);
  engine.resources().AddPrefab(std::string(userInformation::kPath), userInformation::Build);
  engine.resources().AddPrefab(std::string(Mail_::kPath), Mail_::Build);
  engine.resources().AddPrefab(std::string(MailReceivedPopup::kPath), MailReceivedPopup::Build);
  engine.resources().AddPrefab(std::string(Notice_::kPath), Notice_::Build);
  engine.resources().AddPrefab(std::string(Recommend::kPath), Recommend::Build);
  // Screens of later subsystems the menu opens, as stand-ins until they are built.
  engine.resources().AddPrefab(std::string(Buff_::kPath), Buff_::Build);
  // The inventory, its item dialog, the album and the collection book.
  RegisterItemsResources(engine);
  RegisterSisterSkeletons(engine);
  // The shop's screens the home scene holds (the cash shop, the day's offers) and their popups.
  RegisterShopResources(engine);
}
