#include "schedule/Talk_.h"

#include <string>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "home/BtnManager.h"

void Talk_::Talk_ok() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  ExtensionMethods::_isAction = true;
  dm->Play_Talk = true;
  dm->Last_PlayTalkDate = std::to_string(dm->Year) + "-" + std::to_string(dm->Month);
}

void Talk_::EndTalk() { ExtensionMethods::_isAction = false; }

void Talk_::Back() {
  gameObject().SetActive(false);
  if (BtnManager* menu = BtnManager::instance()) menu->Setable("Talk");
}
