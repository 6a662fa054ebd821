#pragma once
// The friend-invitation screen: how many friends the player has brought in, the rewards for
// reaching a number of them (each claimed with its own button), and the share button that hands
// a short invitation link to the phone's share sheet. An object of the home scene, shown by the
// menu's invitation entry; every showing loads the numbers from the server again.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "home/RewardSlots.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "platform/services/InviteLinks.h"

// One reward row.
class Cell_Recommend : public pf::Component {
 public:
  using ItemClass = RewardSlotView;
  static constexpr int kSlotCount = 4;

  pf::Ref<pf::Text> mailTitleText;
  std::vector<ItemClass> mailItemClass;
  pf::Ref<pf::Button> CommendReceiveButton;
  pf::Ref<pf::Text> CommendReceiveButtonText;

  static pf::GameObject& Build(pf::GameObject& parent, int index);
  void Setting(const std::string& title, int playerInviteCount, int requireInviteCount, bool alreadyReceived);
  struct Item {
    int Id = 0;
    int Count = 0;
  };
  void IconSetting(const std::vector<Item>& itemClasses, int gold, int point, int ruby);
  // A claim went through: the row cannot be claimed again until the next showing.
  void MarkReceived();
};

// The addresses the invitation link is made of.
struct InviteLinkSettings {
  std::string storePage = "https://store.example.invalid/apps/tavix";
  std::string otherStorePage = "https://apps.example.invalid/app/tavix";
  std::string linkDomain = "https://tavix.page.example.invalid";
  std::string androidPackage = "invalid.example.tavix";
  std::string iosBundle = "invalid.example.tavix";
  std::string previewImage = "https://tavix.example.invalid/share.png";
};

class Recommend : public Singleton<Recommend> {
 public:
  using Singleton<Recommend>::instance;
  static constexpr std::string_view kPath = "Prefabs/Recommend";
  static constexpr int kRowCount = 5;

  using ItemClass = Cell_Recommend::Item;
  struct serverBaseRewardData {
    int RequireInviteCount = 0;
    int Gold = 0;
    int Ruby = 0;
    int Point = 0;
    std::vector<ItemClass> ItemClasses;
  };
  struct AlreadyReceivedData {
    std::string RECEIVED_DATE;
    int INVITE_COUNT = 0;
  };

  static inline const InviteLinkSettings linkSettings{};

  pf::Ref<pf::Text> NameBarText;
  pf::Ref<pf::Button> CloseButton;
  pf::Ref<pf::Text> PlayerCommendContext;
  pf::Ref<pf::Button> ShareBtn;
  pf::Ref<pf::Text> ShareBtnText;
  std::vector<serverBaseRewardData> _serverBaseRewardDatas;
  std::vector<AlreadyReceivedData> _alreadyReceivedDatas;
  std::vector<pf::Ref<Cell_Recommend>> _CellRecommends;

  // Built hidden: the menu shows it.
  static pf::GameObject& Build(pf::GameObject& parent);
  void OnEnable() override;
  void Back();
  // Claims one reward; returns at once, the claim runs on by itself.
  void ReceivedReward(int requireInviteCount, Cell_Recommend& cell);

  // `target` with the parameter "invitedby" added, its value percent-encoded.
  static std::string WithInviter(const std::string& target, const std::string& playerId);

 private:
  pf::Routine GetServerInviteInfo();
  pf::Routine CreateLink();
  bool setUp_ = false;
};
