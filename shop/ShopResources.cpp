#include "shop/ShopResources.h"

#include "platform/Engine.h"
#include "shop/Buff_.h"

void RegisterShopResources(pf::Engine& engine) {
  // A stand-in buff screen until its own screen is built.
  engine.resources().AddPrefab(Buff_::kPath, Buff_::Build);
}
