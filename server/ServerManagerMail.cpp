#include "server/ServerManager.h"

// The mailbox, a mail's collection, the friend invitation and the device's language.
#include <chrono>
#include <string>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "platform/Engine.h"
#include "platform/services/GameServices.h"
#include "server/ItemListeners.h"
#include "server/ServerAPIController.h"
#include "server/ServerDate.h"
#include "server/ServerErrorField.h"

namespace {

using EM = ExtensionMethods;
using MailClass = PlayerRecordTypes::MailClass;
using MailItemClass = PlayerRecordTypes::MailItemClass;

std::chrono::minutes LocalOffset() {
  if (pf::Engine::HasCurrent() && pf::Engine::Current().services().clock)
    return pf::Engine::Current().clock().LocalOffset();
  return std::chrono::minutes(0);
}

std::vector<MailItemClass> ReadMailItems(const nlohmann::json& mail, std::string_view key) {
  std::vector<MailItemClass> items;
  for (const auto& entry : EM::GetGSDataList(mail, key))
    items.push_back(MailItemClass{EM::GetInt(entry, "Id"), EM::GetInt(entry, "Count")});
  return items;
}

bool Blank(const std::string& text) { return ServerErrorField::IsBlank(text); }

}  // namespace

std::vector<std::shared_ptr<MailClass>> ServerManager::ParseMailBox(const nlohmann::json& data) {
  std::vector<std::shared_ptr<MailClass>> mails;
  const auto offset = LocalOffset();
  for (const auto& element : EM::GetGSDataList(data, "playerMailData")) {
    auto mail = std::make_shared<MailClass>();
    mail->receivedMailId = EM::GetString(element, "ID").value_or("");
    mail->mailTitle = EM::GetString(element, "Title").value_or("");
    mail->mailContext = EM::GetString(element, "Context").value_or("");
    mail->Gold = EM::GetInt(element, "Gold");
    mail->Point = EM::GetInt(element, "Point");
    mail->Ruby = EM::GetInt(element, "Ruby");
    // A missing or unreadable end is the earliest time there is; the other mails still come.
    mail->Time = ServerDate::TimePoint::min();
    if (auto endTime = EM::GetString(element, "endTime")) {
      mail->Time = ServerDate::Parse(*endTime, offset).value_or(ServerDate::TimePoint::min());
    }
    mail->ItemClasses = ReadMailItems(element, "Items");
    mail->SelectedItemClasses = ReadMailItems(element, "SelectedItems");
    mails.push_back(std::move(mail));
  }
  return mails;
}

pf::HttpRequest ServerManager::MailItemRequest(std::string mailId) {
  return FormRequest(ServerAPIController::GET_MAIL_ITEM(), {{"mailId", std::move(mailId)}});
}

pf::HttpRequest ServerManager::InviteRequest(std::string invitePlayerID, std::string playerGoogleID) {
  return FormRequest(ServerAPIController::GAME_INVITE(),
                     {{"invitePlayerID", std::move(invitePlayerID)}, {"playerGoogleID", std::move(playerGoogleID)}});
}

pf::HttpRequest ServerManager::LanguageRequest(std::string systemLanguageCode) {
  return FormRequest(ServerAPIController::SET_PLAYER_LANGUAGE(),
                     {{"systemLanguageCode", std::move(systemLanguageCode)}});
}

pf::Routine ServerManager::GetPlayerMailBox() {
  return RunFramed(ServerOperationFrames::GetPlayerMailBox, EmptyRequest(ServerAPIController::GET_TIME_EVENT()),
                   [this](const FramedReply& reply) {
                     DataManager* dm = DataManager::instance();
                     if (!dm) return;
                     dm->MailClasses = ParseMailBox(*reply.rsp.data);
                     if (auto* mailbox = itemScreens.mailList.Get()) mailbox->GetMailList();
                   });
}

pf::Routine ServerManager::MAIL_RECEIVED(std::string mailId, pf::Ref<pf::GameObject> obj, int gold, int point, int ruby,
                                         MailItems mailItemClasses) {
  auto collecting =
      RunFramed(ServerOperationFrames::MAIL_RECEIVED, MailItemRequest(std::move(mailId)),
                [this, obj, gold, point, ruby, mailItemClasses](const FramedReply& reply) {
                  if (pf::GameObject* cell = obj.Get()) cell->Destroy();
                  const auto& data = *reply.rsp.data;
                  CommonDataRefresh(data);
                  static const nlohmann::json none;
                  const auto* equipment = EM::GetGSData(data, "PLAYER_EQUIPMENT_ITEM_DATA");
                  const auto* list = equipment ? EM::GetGSData(*equipment, "PlayerEquipmentServerDatas") : nullptr;
                  setPlayerEquipmentInventoryData(list ? *list : none);
                  if (playerEquipmentDataSetting) playerEquipmentDataSetting();
                  pf::GameObject* popup = PopupManagerScript::ShowPopup(MailReceivedListener::kPath, true, true);
                  if (auto* received = popup ? popup->GetComponent<MailReceivedListener>() : nullptr)
                    received->SetItem(gold, point, ruby, mailItemClasses);
                });
  co_await std::move(collecting);
}

void ServerManager::Recommender() {
  if (EM::boolInternetNotReachable()) return;
  DataManager* dm = DataManager::instance();
  pf::GameServices* games = cloud.gameServices;
  if (!dm || !games || !games->IsAuthenticated()) return;
  if (Blank(games->GetUserDisplayName()) || Blank(games->GetServerAuthCode())) return;
  const auto user = games->LocalUser();
  if (!user || Blank(user->id)) return;
  if (dm->PlayerId == DataManager::InviteUserId) return;  // no inviting oneself
  StartCoroutine(RunFramed(ServerOperationFrames::Recommender, InviteRequest(DataManager::InviteUserId, user->id),
                           [this](const FramedReply& reply) {
                             if (reply.skipLocalEffect) return;  // "error_result": refused
                             auto recommender = EM::GetString(*reply.rsp.data, "RECOMMEND_USER_ID");
                             if (ServerErrorField::IsBlank(recommender)) return;
                             DataManager::RecommendUserId = *recommender;
                             ServerDialog dialog{"65328", "65686", {}};
                             dialog.stretched = true;
                             ShowDialog(std::move(dialog));
                           }));
}

void ServerManager::SetPlayerLanguage() { StartCoroutine(SetPlayerLanguageUntilStored()); }

pf::Routine ServerManager::SetPlayerLanguageUntilStored() {
  // Asked until stored, but ever more slowly, so a server that is down is not hammered.
  RetryDelay retry;
  for (;;) {
    if (EM::boolInternetNotReachable()) co_return;
    const std::string code = GetSystemLanguage();
    bool stored = false;
    auto sending =
        RunFramed(ServerOperationFrames::SetPlayerLanguage, LanguageRequest(code), [&stored, code](const FramedReply&) {
          if (DataManager* dm = DataManager::instance()) dm->environmentPlayerLanguage = code;
          stored = true;
        });
    co_await std::move(sending);
    if (stored) co_return;
    co_await pf::WaitForSecondsRealtime(retry.Next());
  }
}
