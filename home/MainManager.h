#pragma once
// The controller that lives for the whole run from the title scene on. This build carries its
// handling of the back key (close the top-most registered window, or toggle the quit dialog) and
// the gate of two timed buffs.
#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

class MainManager : public Singleton<MainManager> {
 public:
  using Singleton<MainManager>::instance;

  // Held-key pacing: false for 0.5 s of real time after each handled press.
  bool _isPossibleBackKey = true;
  // The quit dialog while it exists.
  pf::Ref<pf::GameObject> closeCommonPopup;

  // Its own creation step: survives every load, without the duplicate check of the base.
  void Awake() override;
  void Start() override;
  // One frame's look at the back key.
  void BackBtnTouchEvent();

  // (Re)start the triple-speed and the point-up count-down. Only their gate rule is built so far:
  // with the gate flag clear they clear the buff's flags and start nothing; the count-downs
  // themselves come with the timed buffs.
  void useSpeedBuffx3();
  void usePointUPBuff();

  // The back key is handled on phones and in the editor; the desktop window's Escape is the
  // phone's back key, so it counts too.
  static bool HandlesBackKey();

 private:
  pf::Routine BackKeyLoop();
  pf::Routine UnlockBackKey();
  void MakeQuitDialog();
};
