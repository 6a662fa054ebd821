#include "shop/RewardedAdManager.h"

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"

void RewardedAdManager::Init() {
  DataManager* dm = DataManager::instance();
  userId = dm ? dm->PlayerId : std::string();
  if (ExtensionMethods::IsDev) integrationValidated = true;
}
