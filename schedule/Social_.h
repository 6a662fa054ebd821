#pragma once
// The monthly visit screen. This build is the stand-in of its contract with the home menu: the
// visit marks the month's visit used under the busy flag, and its back button switches the menu
// back.
#include "core/Singleton.h"

class Social_ : public Singleton<Social_> {
 public:
  using Singleton<Social_>::instance;
  virtual void PlaySocialConversation();
  // The visit's last step.
  virtual void EndSocialConversation();
  virtual void Back();
};
