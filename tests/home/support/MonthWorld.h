#pragma once
// A run from the title scene's controller into a home scene whose menu hub, status panel and
// story-event check record what the month asks of them, in one log, in order. The server
// client's requests go to the world's recording HTTP client.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataManager.h"
#include "home/BtnManager.h"
#include "home/DisplayPlayerStatus.h"
#include "home/MainManager.h"
#include "schedule/MainEventManager.h"
#include "support/GameWorld.h"

namespace tavix::test {

// The calls in the order they came.
inline std::vector<std::string> monthLog;

struct RecordingHub : BtnManager {
  void Setable(std::string_view name) override {
    monthLog.push_back("Setable(" + std::string(name) + ")");
    BtnManager::Setable(name);
  }
  void Menubtn(int j) override {
    monthLog.push_back("Menubtn(" + std::to_string(j) + ")");
    BtnManager::Menubtn(j);
  }
  void BBGSet() override {
    monthLog.push_back("BBGSet");
    BtnManager::BBGSet();
  }
  void Refresh_MonthlyData() override { monthLog.push_back("Refresh_MonthlyData"); }
};

struct RecordingStatus : DisplayPlayerStatus {
  void GetNowWorkingStatus() override { monthLog.push_back("GetNowWorkingStatus"); }
};

struct RecordingEvents : MainEventManager {
  void EventCheck(const std::array<DataManager::StartActionClass, 3>& plan) override {
    monthLog.push_back("EventCheck");
    MainEventManager::EventCheck(plan);
  }
};

class MonthWorld {
 public:
  MonthWorld();
  ~MonthWorld();

  // Chooses the three periods' kinds in the planner.
  void Plan(const std::vector<std::string>& kinds);
  // Opens the planner and presses its start button.
  bool Start();
  // Runs frames until the log holds `entry` (false after `seconds`).
  bool RunUntilLogged(std::string_view entry, double seconds = 120);
  // Answers every request sent so far (and those they lead to) with `reply`, a few times over.
  void AnswerAll(const pf::HttpResponse& reply);
  // The operation names of the requests sent, in order, without the availability poll.
  std::vector<std::string> Operations() const;
  std::vector<std::string> ServerDialogs() const { return dialogs; }

  GameWorld w{{.scene = "TitleScene"}};
  DataManager* dm = nullptr;
  MainManager* main = nullptr;
  std::vector<std::string> dialogs;
};

pf::HttpResponse OkReply();
pf::HttpResponse FailedReply();

}  // namespace tavix::test
