#pragma once
// The monthly talk screen ("Talk" under the home menu; hidden, never destroyed). This build is
// the stand-in of its contract with the home menu.
#include "core/Singleton.h"

class Talk_ : public Singleton<Talk_> {
 public:
  using Singleton<Talk_>::instance;
  virtual void Talk_ok();
  // The talk's last step.
  virtual void EndTalk();
  virtual void Back();
};
