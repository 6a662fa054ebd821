#pragma once
// The scripted home talks of the month-end checks: sickness and recovery, running away and
// discontent. Each call plays the next line; the box's button plays the one after. This build
// is the stand-in that keeps the talks' lines, animations and hand-overs to the checks.
#include "core/Singleton.h"
#include "platform/Ui.h"

class Event_Talk : public Singleton<Event_Talk> {
 public:
  using Singleton<Event_Talk>::instance;

  // Step counters of the two talks; the checks set them to 0 before the first line.
  int Malady_num = 0;
  int Runaway_num = 0;

  pf::Ref<pf::GameObject> talkBox;
  pf::Ref<pf::Text> talkText;

  // "Event_Talk" under `parent`, its box hidden.
  static Event_Talk& Build(pf::GameObject& parent);

  // The sickness lines while MainManager::sick is set, else the recovery lines; after the last
  // the box and the cover go and the running-away check follows.
  virtual void Malady_Talk();
  // The runaway talk for MainManager::RunAwayNum: 1 or 2 months away, or (0) the discontent line.
  virtual void Runaway_Talk();
  // The cover goes, the peddler check runs, the mood is chosen again and the home music plays.
  virtual void Runaway_End();
  // The box's button.
  void OnNext();

 private:
  enum class Playing { None, Malady, Runaway };
  void ShowLine(const char* textId);
  void Animate(const char* animation, bool loop);
  void ShowSister(bool shown);
  void CloseBox();
  Playing playing_ = Playing::None;
};
