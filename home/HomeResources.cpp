/*
 * Registers the home scene's builder, the prefab builders of its screens and the sister's
 * skeletons with the engine, and builds the scene from its parts in a fixed order.
 */
#include "home/HomeResources.h"

#include <string>

#include "home/GameManger.h"
#include "home/HomeMonthCycle.h"
#include "home/MailReceivedPopup.h"
#include "home/Mail_.h"
#include "home/MainCustomizing.h"
#include "home/Notice_.h"
#include "home/Option_.h"
#include "home/Recommend.h"
#include "home/SisterSkeletons.h"
#include "home/userInformation.h"
#include "platform/Engine.h"

void BuildHomeScene(pf::Scene& scene) {
  GameManger::BuildScene(scene);
  // Must follow BuildScene: it looks up the roots "Canvas" and "GameManager" and returns silently,
  // with no menu hub or festival panel, if either is absent.
  BuildHomeMonthCycle(scene);
  BuildRoom(scene);
}

void RegisterHomeResources(pf::Engine& engine) {
  // Only the function's address is handed over here; the scene name is the same constant as
  // MonthLink::kHomeScene.
  engine.scenes().AddScene(std::string(GameManger::kSceneName), &BuildHomeScene);
  engine.resources().AddPrefab(Option_::kPath, Option_::Build);
  engine.resources().AddPrefab(userInformation::kPath, userInformation::Build);
  engine.resources().AddPrefab(Mail_::kPath, Mail_::Build);
  engine.resources().AddPrefab(MailReceivedPopup::kPath, MailReceivedPopup::Build);
  engine.resources().AddPrefab(Notice_::kPath, Notice_::Build);
  engine.resources().AddPrefab(Recommend::kPath, Recommend::Build);
  RegisterSisterSkeletons(engine);
}
