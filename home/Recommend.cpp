/*
 * Shows the rewards for invited players, lets the player claim them, and shares an invitation
 * link. Each time the screen is enabled, OnEnable hides the rows and starts GetServerInviteInfo,
 * which loads the counts and rewards, sorts them and fills one Cell_Recommend per reward. A press
 * on a claimable row goes from the row through Recommend::ReceivedReward to Claim, and the reply
 * marks that row as received without loading the list again. The share button starts CreateLink,
 * which waits frame by frame for a short link from another thread before it opens the share sheet.
 */
#include "home/Recommend.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "home/BtnManager.h"
#include "home/RewardSlots.h"
#include "platform/Engine.h"
#include "platform/Task.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"

using EM = ExtensionMethods;

namespace {

using namespace window_look;

constexpr pf::Color kRow{1, 1, 1, 1};
// Used for the row itself and for the height of the list's content, so both follow a change here.
constexpr float kRowHeight = 220;

// The platform's link builder and share sheet.
pf::InviteLinks& Links() { return pf::Engine::Current().inviteLinks(); }

// The short link's outcome, written once by the builder's thread and read by the main thread.
struct LinkOutcome {
  enum State { Pending, Failed, Done };
  std::atomic<int> state{Pending};
  std::string link;  // written before state becomes Done
};

// A coroutine that outlives the call that started it, so it takes the count by value and the row
// as a Ref. The row may be gone when the reply comes; the dialog is then still shown and only the
// marking is skipped.
pf::Task<> Claim(int requireInviteCount, pf::Ref<Cell_Recommend> cell) {
  ServerManager* server = ServerManager::Instance();
  nlohmann::ordered_json body;
  body["attemptInviteCount"] = requireInviteCount;
  auto running =
      server->RunFramedAwaited(ServerOperationFrames::ReceivedReward,
                               ServerManager::JsonRequest(ServerAPIController::GET_USER_INVITE_REWARD(), body),
                               [cell](const ServerManager::FramedReply&) {
                                 if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true))
                                   dialog->SetPopup(Localized("167"), Localized("65683"), Localized("30114"), nullptr,
                                                    std::nullopt, nullptr, true, true);
                                 if (cell) cell->MarkReceived();
                               });
  co_await running;
}

}  // namespace

// ---- Cell_Recommend ----

pf::GameObject& Cell_Recommend::Build(pf::GameObject& parent, int index) {
  // Placed as the list's layout places it, so its children keep their places.
  const ui::Place place = ui::At({0, 0}, {0, kRowHeight}).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1});
  pf::GameObject& root = ui::Node(parent, "Row" + std::to_string(index), place);
  ui::AddImage(root, kRow);
  auto& row = root.AddComponent<Cell_Recommend>();
  row.mailTitleText =
      &ui::Label(root, "Title", ui::At({-120, 70}, {660, 60}), {36, kInk, true, pf::TextAnchor::MiddleLeft});
  for (int i = 0; i < kSlotCount; ++i) {
    // Slots start at x = -390 and follow every 140; being 120 wide, they have a gap of 20 between
    // them.
    ui::ButtonNode slot = ui::Button(root, "Item" + std::to_string(i), ui::At({-390.0f + 140.0f * i, -35}, {120, 120}),
                                     kSlotPaper, {26, kInk, true});
    pf::Image& icon =
        ui::Image(slot.gameObject(), "Icon", ui::At({0, 12}, {80, 80}), ui::ImageLook{kLight, nullptr, false});
    // The icon was added after the label and would cover it, so the label is moved to the end to
    // be drawn on top.
    slot.label.transform().SetAsLastSibling();
    slot.label.alignment = pf::TextAnchor::LowerCenter;
    row.mailItemClass.push_back({&slot.button, &icon, &slot.label});
  }
  ui::ButtonNode receive = ui::Button(root, "Receive", ui::At({330, -35}, {220, 100}), kButton, {32, kLight, true});
  row.CommendReceiveButton = &receive.button;
  row.CommendReceiveButtonText = &receive.label;
  return root;
}

// Puts the row in one of three states. With 3 invited players, a reward for 5 is locked, one for 3
// can be claimed, and one already received stays closed whatever the count.
void Cell_Recommend::Setting(const std::string& title, int playerInviteCount, int requireInviteCount,
                             bool alreadyReceived) {
  if (mailTitleText) mailTitleText->SetText(title);
  if (!CommendReceiveButton) return;
  // Rows are reused on every load. Without this an earlier listener would remain, and one press
  // could send a second claim, possibly with an old count.
  CommendReceiveButton->onClick.RemoveAllListeners();
  std::string_view label = "65635";
  bool claimable = false;
  if (alreadyReceived) {
    label = "65636";
  } else if (playerInviteCount >= requireInviteCount) {
    label = "65637";
    claimable = true;
    // Only the claimable state gets a listener. It keeps its own copy of the required count, which
    // is the number the server is sent.
    ui::OnClick(*CommendReceiveButton, this, [this, requireInviteCount] {
      if (Recommend* screen = Recommend::instance()) screen->ReceivedReward(requireInviteCount, *this);
    });
  }
  if (CommendReceiveButtonText) CommendReceiveButtonText->SetText(Localized(label));
  CommendReceiveButton->SetInteractable(claimable);
}

void Cell_Recommend::IconSetting(const std::vector<Item>& itemClasses, int gold, int point, int ruby) {
  std::vector<RewardItem> items;
  for (const Item& item : itemClasses) items.push_back({item.Id, item.Count});
  ShowRewardSlots(mailItemClass, gold, point, ruby, items);
}

// Gives the button the same look as the received state in Setting, so a claimed row matches what
// the next load will show.
void Cell_Recommend::MarkReceived() {
  if (CommendReceiveButton) CommendReceiveButton->SetInteractable(false);
  if (CommendReceiveButtonText) CommendReceiveButtonText->SetText(Localized("65636"));
}

// ---- Recommend ----

pf::GameObject& Recommend::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Recommend", ui::Fill());
  ui::AddImage(root, kDim);
  auto& screen = root.AddComponent<Recommend>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, -40}, {1000, 1500}), kPanel).gameObject();
  screen.NameBarText = &ui::Label(panel, "NameBar", ui::At({0, 680}, {700, 90}), {48, kInk, true});
  ui::ButtonNode close = ui::Button(panel, "Close", ui::At({420, 680}, {110, 110}), kButton, {44, kLight, true}, "X");
  screen.CloseButton = &close.button;
  screen.PlayerCommendContext = &ui::Label(panel, "Count", ui::At({0, 570}, {900, 70}), {36, kInk});
  // The content is sized for kRowCount rows of 220 plus 20 each. That 20 is the layout's spacing
  // set below, and the two must change together.
  ui::ScrollList list = ui::Scroll(panel, "List", ui::At({0, -20}, {960, 1060}), kRowCount * (kRowHeight + 20));
  auto& layout = list.content.AddComponent<pf::VerticalLayoutGroup>();
  layout.spacing = 20;
  for (int i = 0; i < kRowCount; ++i)
    screen._CellRecommends.push_back(Cell_Recommend::Build(list.content, i).GetComponent<Cell_Recommend>());
  ui::ButtonNode share = ui::Button(panel, "Share", ui::At({0, -640}, {420, 120}), kButton, {40, kLight, true});
  screen.ShareBtn = &share.button;
  screen.ShareBtnText = &share.label;
  // Built hidden, so the first load waits until the screen is shown.
  root.SetActive(false);
  return root;
}

void Recommend::OnEnable() {
  // Over whatever the home scene has put on its canvas since it was built.
  transform().SetAsLastSibling();
  // Texts and listeners are set on the first showing only; the hiding of the rows and the load
  // below are repeated each time.
  if (!setUp_) {
    setUp_ = true;
    if (NameBarText) NameBarText->SetText(Localized("65632"));
    if (ShareBtnText) ShareBtnText->SetText(Localized("65631"));
    if (ShareBtn) {
      ShareBtn->onClick.RemoveAllListeners();
      ui::OnClick(*ShareBtn, this, [this] { StartCoroutine(CreateLink()); });
    }
    if (CloseButton) {
      CloseButton->onClick.RemoveAllListeners();
      ui::OnClick(*CloseButton, this, &Recommend::Back);
    }
  }
  // Clears what the last showing left, so no old row can be pressed while the load runs. Rows
  // beyond the number of rewards simply stay hidden.
  for (auto& row : _CellRecommends)
    if (row) row->gameObject().SetActive(false);
  StartCoroutine(GetServerInviteInfo());
}

void Recommend::Back() {
  gameObject().SetActive(false);
  // The menu was given over to this screen and nothing else gives it back. Over the free-ruby
  // panel this re-enables the menu early, but the panel covers it until its own close.
  if (BtnManager* menu = BtnManager::instance()) menu->Setable("");
}

void Recommend::ReceivedReward(int requireInviteCount, Cell_Recommend& cell) {
  Claim(requireInviteCount, pf::Ref<Cell_Recommend>(&cell));
}

pf::Routine Recommend::GetServerInviteInfo() {
  ServerManager* server = ServerManager::Instance();
  pf::HttpRequest request = ServerManager::EmptyRequest(ServerAPIController::GET_USER_INVITE_INFO());
  request.timeoutSeconds = 30;
  nlohmann::json data;
  bool loaded = false;
  pf::Routine loading = server->RunFramed(ServerOperationFrames::GetServerInviteInfo, std::move(request),
                                          [&](const ServerManager::FramedReply& reply) {
                                            // Copied into the coroutine's own variable, which is
                                            // read after the callback has returned. Capturing by
                                            // reference works because the coroutine waits below
                                            // for the loading to end, which keeps its locals
                                            // alive.
                                            data = *reply.rsp.data;
                                            loaded = true;
                                          });
  co_await std::move(loading);
  // A load that fails says nothing: the rows stay hidden.
  if (!loaded) co_return;
  // The server sends the invited players as a list; only its length is used.
  const int invited = static_cast<int>(EM::GetGSDataList(data, "INVITE_USER_INFO").size());
  if (PlayerCommendContext) PlayerCommendContext->SetText(CompositeFormat::Format(Localized("65633"), invited));
  _alreadyReceivedDatas.clear();
  for (const auto& entry : EM::GetGSDataList(data, "INVITE_ALREADY_RECEIVED_REWARD_LIST"))
    _alreadyReceivedDatas.push_back(
        {EM::GetString(entry, "RECEIVED_DATE").value_or(""), EM::GetInt(entry, "INVITE_COUNT")});
  std::vector<serverBaseRewardData> rewards;
  for (const auto& entry : EM::GetGSDataList(data, "SERVER_INVITE_REWARD")) {
    // Filled by position, with Ruby before Point, whereas IconSetting takes point before ruby. All
    // are plain integers, so a mix-up would compile without complaint.
    serverBaseRewardData reward{EM::GetInt(entry, "RequireInviteCount"),
                                EM::GetInt(entry, "Gold"),
                                EM::GetInt(entry, "Ruby"),
                                EM::GetInt(entry, "Point"),
                                {}};
    for (const auto& item : EM::GetGSDataList(entry, "Items"))
      reward.ItemClasses.push_back({EM::GetInt(item, "Id"), EM::GetInt(item, "Count")});
    rewards.push_back(std::move(reward));
  }
  // Lowest requirement first; rewards with the same requirement keep the server's order. It has to
  // come before the loop, which gives the rewards to the rows by index.
  std::ranges::stable_sort(rewards, {}, &serverBaseRewardData::RequireInviteCount);
  _serverBaseRewardDatas.clear();
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    // The reference points into the growing vector and the next emplace_back may move its
    // elements, so it must not be kept beyond this pass. Rewards without a row are stored all the
    // same.
    const serverBaseRewardData& reward = _serverBaseRewardDatas.emplace_back(std::move(rewards[i]));
    // More rewards than rows: the rows there are show the first ones.
    if (i >= _CellRecommends.size() || !_CellRecommends[i]) continue;
    // The required count serves as the reward's identity, here as in Claim. Two rewards with the
    // same count would both be shown as received.
    const bool claimed = std::ranges::any_of(_alreadyReceivedDatas, [&](const AlreadyReceivedData& received) {
      return received.INVITE_COUNT == reward.RequireInviteCount;
    });
    Cell_Recommend& row = *_CellRecommends[i];
    row.gameObject().SetActive(true);
    row.Setting(CompositeFormat::Format(Localized("65634"), reward.RequireInviteCount), invited,
                reward.RequireInviteCount, claimed);
    row.IconSetting(reward.ItemClasses, reward.Gold, reward.Point, reward.Ruby);
  }
}

// Adds the player id as a query field, with "&" if the address already has a "?". For "page?id=x"
// and "A b" the result is "page?id=x&invitedby=A%20b".
std::string Recommend::WithInviter(const std::string& target, const std::string& playerId) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string value;
  for (unsigned char c : playerId) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      value += static_cast<char>(c);
    } else {
      value += '%';
      // The upper four bits give the first digit and the lower four the second: byte E9 becomes
      // "E9". The loop variable must be unsigned for this index and for isalnum.
      value += kHex[c >> 4];
      value += kHex[c & 15];
    }
  }
  return target + (target.find('?') == std::string::npos ? "?" : "&") + "invitedby=" + value;
}

pf::Routine Recommend::CreateLink() {
  DataManager* dm = DataManager::instance();
  if (!dm) co_return;
  const std::string title = Localized("65681");
  const std::string description = CompositeFormat::Format(Localized("65682"), dm->SisterName);
  pf::InviteLinkDescription link;
  // The inviter's id is put into the target, which also serves as the Android fallback, and into
  // the other store page below, so each of these ways carries it.
  link.target = WithInviter(linkSettings.storePage, dm->PlayerId);
  link.linkDomain = linkSettings.linkDomain;
  link.androidPackage = linkSettings.androidPackage;
  link.androidFallback = link.target;
  link.androidMinimumVersion = 21;
  link.iosBundle = linkSettings.iosBundle;
  link.iosFallback = WithInviter(linkSettings.otherStorePage, dm->PlayerId);
  link.previewTitle = title;
  link.previewDescription = description;
  link.previewImage = linkSettings.previewImage;
  // Shared with the callback, so the outcome still exists if the callback runs after this
  // coroutine is gone.
  auto outcome = std::make_shared<LinkOutcome>();
  Links().RequestShortLink(link, [outcome](std::optional<std::string> shortLink) {
    // Moving the text out leaves the optional itself filled, so the test in the next line still
    // tells success from failure.
    if (shortLink) outcome->link = std::move(*shortLink);
    // The release store comes after the link is written and pairs with the acquire loads below:
    // once Done is seen, the whole text is visible to the main thread. Storing the state first
    // would allow a half-written link to be read.
    outcome->state.store(shortLink ? LinkOutcome::Done : LinkOutcome::Failed, std::memory_order_release);
  });
  while (outcome->state.load(std::memory_order_acquire) == LinkOutcome::Pending) co_await pf::WaitNextFrame();
  // No link, nothing shared: the button can be pressed again.
  if (outcome->state.load(std::memory_order_acquire) == LinkOutcome::Failed) co_return;
  Links().Share(description, outcome->link);
}
