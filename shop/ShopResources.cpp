/*
 * Hands the builder of each listed shop screen to the engine's resources under that screen's own
 * kPath, so a later request by path finds it; a path has to be registered here before a screen can
 * be asked for by it.
 */
#include "shop/ShopResources.h"

#include "platform/Engine.h"
#include "shop/Buff_.h"
#include "shop/CashShop.h"
#include "shop/Chest.h"
#include "shop/PlayerBuffStatus.h"
#include "shop/Premium_popup.h"
#include "shop/Roulette.h"
#include "shop/ShopPopup.h"
#include "shop/TodayPopup.h"

void RegisterShopResources(pf::Engine& engine) {
  pf::Resources& resources = engine.resources();
  // A stand-in buff screen until its own screen is built.
  resources.AddPrefab(Buff_::kPath, Buff_::Build);
  resources.AddPrefab(CashShop::kPath, CashShop::Build);
  resources.AddPrefab(ShopPopup::kPath, ShopPopup::Build);
  resources.AddPrefab(TodayPopup::kPath, TodayPopup::Build);
  resources.AddPrefab(Cell_Cash::kPath, Cell_Cash::Build);
  resources.AddPrefab(Premium_popup::kPath, Premium_popup::Build);
  resources.AddPrefab(PlayerBuffStatus::kPath, PlayerBuffStatus::Build);
  resources.AddPrefab(Roulette::kPath, Roulette::Build);
  // The chests register through Chest itself and need the whole engine, not just its resources.
  Chest::RegisterSkeleton(engine);
}
