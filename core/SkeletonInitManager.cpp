/*
 * Runs a coroutine that loads each listed skeleton into one shared player.
 */
#include "core/SkeletonInitManager.h"

void SkeletonInitManager::InitalizeCoroutineFunction() {
  if (play) StartCoroutine(InitializeAll());
}

pf::Routine SkeletonInitManager::InitializeAll() {
  // Nothing is awaited in this loop, so the whole list is built in one go.
  for (const pf::SkeletonDataRef& data : all) {
    if (!play) co_return;
    play->skeletonDataAsset = data;
    play->Initialize(true);
    play->timeScale = 0;
  }
  co_return;
}
