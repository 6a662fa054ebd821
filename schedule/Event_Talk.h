#pragma once
// The scripted talks of the home scene, typed over the sister's figure: the first-day
// introduction (or the greeting after a new life) when the scene starts, and the month end's
// sickness, recovery, running-away and discontent talks. The month end sets a talk's counter to
// 0 and calls it once; each later call, or a tap on its box, shows the next line.
#include <array>
#include <string>

#include "core/Singleton.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class Event_Talk : public Singleton<Event_Talk> {
 public:
  using Singleton<Event_Talk>::instance;
  static constexpr pf::Color kDim{0.372549f, 0.372549f, 0.372549f, 1};
  static constexpr pf::Color kSpeaking{1, 1, 1, 1};
  static constexpr double kTypingStep = 0.02;

  pf::Ref<pf::GameObject> BBG;
  // 0 the introduction, 1 sickness and recovery, 2 running away.
  std::array<pf::Ref<pf::GameObject>, 3> box;
  pf::Ref<pf::Image> Arrow;
  // The introduction's speaker name (0) and line (1).
  std::array<pf::Ref<pf::Text>, 2> text;
  // The lines of box 1 (0) and box 2 (1).
  std::array<pf::Ref<pf::Text>, 2> txt;
  // 0 the player's name, 1 the sister's.
  std::array<std::string, 2> Name;
  int num = 0;
  int Malady_num = 0;
  int Runaway_num = 0;
  bool Event_check = false;
  bool Talkend = false;
  bool _isPlayContext = false;

  // "Event_Talk" under `parent`, every box hidden.
  static Event_Talk& Build(pf::GameObject& parent);

  void Start() override;
  // The tap watcher of the introduction.
  void Update() override;

  // The next line of the sickness talk while MainManager::sick is set, else of the recovery
  // talk; after the last the running-away check follows.
  virtual void Malady_Talk();
  // The next line of the running-away talk for MainManager::RunAwayNum.
  virtual void Runaway_Talk();
  // The cover goes, the peddler check runs, the mood is chosen again and the home music plays.
  virtual void Runaway_End();

 private:
  void Intro();
  void NewLifeGreeting();
  void End();
  pf::Routine EndRequests();
  void ShowIntroLine(const std::string& speaker, const char* textId);
  void SisterColour(const pf::Color& colour);
  pf::Routine AnimText(std::string line);
  void AnimText_MR(pf::Ref<pf::Text> target, const char* textId);
  pf::Routine TypeLine(pf::Ref<pf::Text> target, std::string line);
  void BlinkArrow(bool on);
  pf::Routine Blink();
  pf::RoutineHandle arrowBlink_;
  pf::RoutineHandle OneText;
  pf::RoutineHandle introTyping_;
};
