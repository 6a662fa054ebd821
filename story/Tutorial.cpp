#include "story/Tutorial.h"

#include "server/ServerManager.h"

void Tutorial::Awake() {
  Singleton<Tutorial>::Awake();
  // From its first showing on, the chest opening can hand back to it.
  ServerManager::Instance()->screens.tutorialConversation.Set(this, Life());
}

void Tutorial::Conversation(int index, bool ignoreRules) {
  conversation = index;
  ruleIgnoreStart = ignoreRules;
}
