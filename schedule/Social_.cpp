#include "schedule/Social_.h"

#include <string>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "home/BtnManager.h"

void Social_::PlaySocialConversation() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  ExtensionMethods::_isAction = true;
  dm->Play_Social = true;
  dm->Last_PlaySocialDate = std::to_string(dm->Year) + "-" + std::to_string(dm->Month);
}

void Social_::EndSocialConversation() { ExtensionMethods::_isAction = false; }

void Social_::Back() {
  gameObject().SetActive(false);
  if (BtnManager* menu = BtnManager::instance()) menu->Setable("");
}
