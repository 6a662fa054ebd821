#pragma once
// The tutorial as far as the chest opening hands back to it: the conversation it goes on at.
// The tutorial's steps come with the tutorial itself.
#include "core/Singleton.h"
#include "server/ScreenListeners.h"

class Tutorial : public Singleton<Tutorial>, public TutorialConversationListener {
 public:
  // The conversation asked for last, and whether its rules were to be ignored; -1 before any.
  int conversation = -1;
  bool ruleIgnoreStart = false;

  void Awake() override;
  void Conversation(int index, bool ruleIgnoreStart) override;
};
