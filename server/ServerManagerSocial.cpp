#include "server/ServerManager.h"

// Reports of finished parts of the story: the month's visit and talk, the tutorial check and the
// record of a finished life.
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Reflect.h"
#include "server/ItemListeners.h"
#include "server/ServerAPIController.h"

pf::HttpRequest ServerManager::SocialSaveRequest() {
  nlohmann::ordered_json body;
  if (DataManager* dm = DataManager::instance()) {
    body["playerStat"] = reflect::Write(*getOriginalStat());
    body["playerNpcNum"] = reflect::Write(*dm->PlayerSocial);
    body["playerLastSocialDate"] = dm->Last_PlaySocialDate;
  }
  return JsonRequest(ServerAPIController::SAVE_PLAYER_SOCIAL(), body);
}

pf::HttpRequest ServerManager::TalkSaveRequest() {
  nlohmann::ordered_json body;
  if (DataManager* dm = DataManager::instance()) {
    body["playerStat"] = reflect::Write(*getOriginalStat());
    body["playerLastTalkDate"] = dm->Last_PlayTalkDate;
  }
  return JsonRequest(ServerAPIController::SAVE_PLAYER_TALK(), body);
}

pf::HttpRequest ServerManager::EndingLogRequest(const std::string& localizingEndingName, const std::string& endingNum) {
  nlohmann::ordered_json body;
  body["localizingEndingName"] = localizingEndingName;
  body["endingNum"] = endingNum;
  if (DataManager* dm = DataManager::instance()) {
    // The events met in the adventure zones, zone by zone, then those met at home; equal ids
    // are not merged.
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const auto& zone : dm->battleMapData->battleMapClasses) {
      if (!zone) continue;
      for (const auto& event : zone->battleEventClasses) events.push_back(reflect::Write(event));
    }
    for (const auto& event : dm->eventData->eventClasses) events.push_back(reflect::Write(event));
    nlohmann::ordered_json eventData;
    eventData["eventClasses"] = std::move(events);
    body["playerStat"] = reflect::Write(*dm->PlayerStat);  // with the equipment bonuses
    body["scheduleData"] = reflect::Write(*dm->PlayerClass);
    body["eventData"] = std::move(eventData);
  }
  return JsonRequest(ServerAPIController::SERVER_ENDING_LOG_SEND(), body);
}

// The body is read when the routine starts (a chain makes its links ahead of running them); the
// send is the client's own routine, so the visit's screen may close at once.
pf::Routine ServerManager::SavePlayerSocial() {
  StartCoroutine(RunFramed(ServerOperationFrames::SavePlayerSocial, SocialSaveRequest(), nullptr));
  co_return;
}

pf::Routine ServerManager::SavePlayerTalk() {
  StartCoroutine(RunFramed(ServerOperationFrames::SavePlayerTalk, TalkSaveRequest(), nullptr));
  co_return;
}

pf::Routine ServerManager::TutorialCompleteCheck() {
  return RunFramed(ServerOperationFrames::TutorialCompleteCheck,
                   EmptyRequest(ServerAPIController::TUTORIAL_COMPLETE_CHECK()), [this](const FramedReply& reply) {
                     // Only a JSON true: the text "true" is no permission.
                     if (!ExtensionMethods::GetBoolean(*reply.rsp.data, "TUTORIAL_POSSIBLE")) return;
                     if (auto* tutorial = itemScreens.tutorial.Get()) tutorial->ShowTutorialObject();
                   });
}

pf::Routine ServerManager::SERVER_ENDING_LOGGING(std::string localizingKoreanEndingName, std::string EndingNumber) {
  auto sending = RunFramed(ServerOperationFrames::SERVER_ENDING_LOGGING,
                           EndingLogRequest(localizingKoreanEndingName, EndingNumber), nullptr);
  co_await std::move(sending);
}
