#include "town/Out_.h"

#include "core/CommonPopupScript.h"
#include "core/CorePopups.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "server/ServerManager.h"

void Out_::Awake() {
  server_ = ServerManager::Instance();
  server_->screens.streetShop.Set(this);
}

void Out_::OnDestroy() {
  if (ServerManager* server = server_.Get()) server->screens.streetShop.Clear(this);
}

void Out_::Buy_Complete(pf::Ref<pf::GameObject> /*cell*/, int count, const std::string& type) {
  lastResult = "bought " + std::to_string(count) + " " + type;
}

void Out_::Sale_Complete(pf::Ref<pf::GameObject> cell, int count, const std::string& type) {
  lastResult = "sold " + std::to_string(count) + " " + type;
  if (pf::GameObject* sold = cell.Get()) sold->Destroy();
  if (saleListCount > 0) --saleListCount;
  if (saleListCount != 0) return;
  auto text = [](const char* id) { return ExtensionMethods::GetLocalizingText(id); };
  pf::GameObject* popup = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, true, false);
  if (auto* dialog = popup ? popup->GetComponent<CommonPopupScript>() : nullptr)
    dialog->SetPopup(text("167"), text("65308"), text("30114"), nullptr, std::nullopt, nullptr, true, true);
}

void Out_::HideBuy_Sale_BG() {
  if (pf::GameObject* dimmer = Buy_Sale_BG.Get()) dimmer->SetActive(false);
}

void Out_::Backnum(int level) {
  if (level == 0) {
    gameObject().SetActive(false);
  } else if (level >= 1 && level <= 3) {
    --index;
  } else if (level == 4) {
    index = 0;
  }
}
