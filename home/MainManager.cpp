#include "home/MainManager.h"

#include <vector>

#include "core/CommonPopupScript.h"
#include "core/CorePopups.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "platform/Engine.h"

void MainManager::Awake() { pf::Engine::Current().scenes().DontDestroyOnLoad(gameObject()); }

bool MainManager::HandlesBackKey() {
  auto platform = pf::Engine::Current().app().Platform();
  return platform == pf::RuntimePlatform::Android || platform == pf::RuntimePlatform::Editor ||
         platform == pf::RuntimePlatform::Desktop;
}

void MainManager::Start() {
  // Lives for the whole run: hiding a scene's panels must not stop it.
  if (HandlesBackKey()) StartCoroutine(BackKeyLoop(), pf::StopWhen::Destroyed);
}

pf::Routine MainManager::BackKeyLoop() {
  for (;;) {
    co_await pf::WaitNextFrame();
    BackBtnTouchEvent();
  }
}

pf::Routine MainManager::UnlockBackKey() {
  co_await pf::WaitForSecondsRealtime(0.5);
  _isPossibleBackKey = true;
}

void MainManager::MakeQuitDialog() {
  pf::GameObject* popup = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, true, true);
  auto* dialog = popup ? popup->GetComponent<CommonPopupScript>() : nullptr;
  if (!dialog) return;
  dialog->SettigPopup(
      ExtensionMethods::GetLocalizingText("65328"), ExtensionMethods::GetLocalizingText("65320"),
      ExtensionMethods::GetLocalizingText("30114"), [] { pf::Engine::Current().app().Quit(); },
      ExtensionMethods::GetLocalizingText("30115"), [] {}, true, true);
  closeCommonPopup = pf::Ref<pf::GameObject>(popup);
}

void MainManager::BackBtnTouchEvent() {
  if (!pf::Engine::Current().input().GetKey(pf::KeyCode::Escape) || !_isPossibleBackKey || ExtensionMethods::_isAction)
    return;
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // Open windows in registry order: still there and shown themselves.
  std::vector<std::pair<pf::Ref<pf::GameObject>, std::function<void()>>> open;
  for (auto& entry : dm->_loadSetActiveObject)
    if (entry.first && entry.first->activeSelf() && !entry.first->pendingDestroy()) open.push_back(entry);

  if (open.empty()) {
    if (!closeCommonPopup) {
      MakeQuitDialog();
      if (closeCommonPopup) closeCommonPopup->SetActive(false);
    }
    if (!closeCommonPopup) return;
    if (closeCommonPopup->activeSelf()) {
      closeCommonPopup->SetActive(false);
      return;  // hiding the quit dialog takes no lock
    }
    closeCommonPopup->SetActive(true);
  } else {
    auto last = open.back();
    open.pop_back();
    dm->_loadSetActiveObject = std::move(open);
    last.first->SetActive(false);
    if (last.second) last.second();
  }
  _isPossibleBackKey = false;
  StartCoroutine(UnlockBackKey(), pf::StopWhen::Destroyed);
}

void MainManager::useSpeedBuffx3() {
  // Its only flag is the gate itself: clear, there is nothing to clear; set, the count-down is
  // (re)started here once the timed buffs are built.
}

void MainManager::usePointUPBuff() {
  DataManager* dm = DataManager::instance();
  // Set, the count-down is (re)started here once the timed buffs are built.
  if (!dm || dm->_isUsePointUpBuff30) return;
  // The combined buff needs this one running.
  dm->_isUsePointUpBuff50 = false;
}
