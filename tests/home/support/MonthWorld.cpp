#include "home/support/MonthWorld.h"

#include "core/ExtensionMethods.h"
#include "core/SoundManager.h"
#include "home/GameManger.h"
#include "home/HomeMonthCycle.h"
#include "home/support/HomeSceneWorld.h"
#include "platform/Engine.h"
#include "schedule/Schedule_.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"

namespace tavix::test {

MonthWorld::MonthWorld() {
  monthLog.clear();
  dm = w.dm;
  // As in the run: the game state and the music outlive every scene.
  w.scenes().DontDestroyOnLoad(dm->gameObject());
  w.scenes().DontDestroyOnLoad(w.sound->gameObject());
  main = &w.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
  w.ads().onInterstitial = [] { monthLog.push_back("Interstitial"); };
  ServerAPIController::SetBaseUrl("https://game.test");
  ServerManager* server = ServerManager::Instance();
  server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d.messageId); };
  server->_isCompleteFirstTalk = true;  // a player past the first-day introduction
  w.scenes().AddScene(std::string(GameManger::kSceneName), [](pf::Scene& scene) {
    GameManger::BuildScene(scene);
    // The attendance of the scene start is not part of a month (its own tests play it).
    HomeSceneWorld::WithoutAttendance(scene);
    // The recording hub and status panel take the places of the scene's own, which are set
    // aside before they wake.
    pf::GameObject* canvas = scene.FindRoot("Canvas");
    int hubIndex = -1;
    for (pf::GameObject* child : canvas->CopyChildren()) {
      if (child->GetComponent<BtnManager>()) {
        child->SetActive(false);
        child->name = "Menu (set aside)";
        hubIndex = child->transform().GetSiblingIndex();
      }
    }
    if (pf::GameObject* status = scene.FindRoot("DisplayPlayerStatus")) {
      status->SetActive(false);
      status->name = "DisplayPlayerStatus (set aside)";
    }
    BtnManager& hub = BtnManager::Build<RecordingHub>(*canvas);
    // In the scene's own place, so what draws over the menu still does.
    if (hubIndex >= 0) hub.transform().SetSiblingIndex(hubIndex + 1);
    scene.Create("DisplayPlayerStatus").AddComponent<RecordingStatus>();
    BuildHomeMonthCycle<RecordingEvents>(scene);
  });

  // A healthy, content sister on the last day of February, so March (31 days) is played next;
  // one second a day.
  dm->Year = 1230;
  dm->Age = 13;
  dm->Month = 2;
  dm->Day = 28;
  dm->PlayerStat->Health = 200;
  dm->PlayerStat->Strength = 100;
  dm->PlayerStat->Morality = 40;
  dm->PlayerStat->Character = 40;
  dm->normalSpeedTime = 1;
  dm->environmentPlayerLanguage = "kr";  // stored already: the scene start asks for nothing
  w.scenes().LoadScene(GameManger::kSceneName);
  w.Frames(3);
  monthLog.clear();
}

MonthWorld::~MonthWorld() {
  // No routine may wait on a reply when the world goes.
  for (int i = 0; i < 4; ++i) {
    w.http().Deliver();
    w.Frames(2);
  }
  ServerAPIController::serverUrl.clear();
}

void MonthWorld::Plan(const std::vector<std::string>& kinds) {
  // Opening the planner empties the plan, so it is opened before the periods are chosen.
  if (Schedule_* planner = pf::FindFirst<Schedule_>(true); planner && !planner->gameObject().activeSelf()) {
    planner->gameObject().SetActive(true);
    w.Frames(1);
  }
  for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
    auto row = std::make_shared<DataManager::balanceScheduleData>();
    row->ScheduleType = kinds[i];
    row->ScheduleEnglishName = "schedule" + std::to_string(i);
    pf::FindFirst<Schedule_>(true)->Choose(i, row);
  }
}

bool MonthWorld::Start() {
  Schedule_* planner = pf::FindFirst<Schedule_>(true);
  if (!planner) return false;
  if (!planner->gameObject().activeSelf()) {
    planner->gameObject().SetActive(true);
    w.Frames(1);
  }
  return w.Click("Canvas/Menu/Schedule/FullScheduleBox/Start");
}

bool MonthWorld::RunUntilLogged(std::string_view entry, double seconds) {
  return w.RunUntil([&] { return std::ranges::find(monthLog, entry) != monthLog.end(); }, seconds);
}

void MonthWorld::AnswerAll(const pf::HttpResponse& reply) {
  for (int i = 0; i < 8; ++i) {
    w.http().QueueResponse(reply);
    w.http().Deliver();
    w.Frames(2);
  }
}

std::vector<std::string> MonthWorld::Operations() const {
  std::vector<std::string> names;
  for (const auto& request : const_cast<GameWorld&>(w).http().requests) {
    const auto slash = request.url.rfind('/');
    std::string name = slash == std::string::npos ? request.url : request.url.substr(slash + 1);
    // The availability poll runs beside everything.
    if (name != "GET_SERVER_STATUS") names.push_back(std::move(name));
  }
  return names;
}

pf::HttpResponse OkReply() {
  pf::HttpResponse response;
  response.hasResponse = true;
  response.status = 200;
  response.statusText = "OK";
  response.body = R"({"code":200,"message":"OK","data":{}})";
  return response;
}

pf::HttpResponse FailedReply() {
  pf::HttpResponse response;
  response.hasResponse = true;
  response.status = 500;
  response.statusText = "Internal Server Error";
  response.body = R"({"code":500,"message":"broken"})";
  return response;
}

}  // namespace tavix::test
