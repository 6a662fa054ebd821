/*
 * Shows the mailbox: a window with one cell per mail, each with its texts, time left, contents and
 * collect button. Awake puts the window in the server's listener slot, Open starts the mailbox
 * request, and the answer arrives through GetMailList, which builds the cells from DataManager's
 * mails. That registration has to exist before the answer comes. Each cell then works alone,
 * running its own countdown and starting its own collect request. The close button stays locked
 * until GetMailList has run.
 */
#include "home/Mail_.h"

#include <algorithm>
#include <limits>

#include "core/CommonPopupScript.h"
#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/UtcCountdown.h"
#include "home/BtnManager.h"
#include "home/RewardSlots.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "server/ServerManager.h"

namespace {

using namespace window_look;

constexpr pf::Color kCell{1, 1, 1, 1};
// GetMailList also computes the height of the list from this value.
constexpr float kCellHeight = 300;

}  // namespace

// ---- Cell_Mail ----

pf::GameObject& Cell_Mail::Build(pf::GameObject& parent) {
  // Placed as the list's layout places it, so its children keep their places.
  const ui::Place place = ui::At({0, 0}, {0, kCellHeight}).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1});
  pf::GameObject& root = ui::Node(parent, "Slot", place);
  ui::AddImage(root, kCell);
  auto& cell = root.AddComponent<Cell_Mail>();
  // Mail titles and texts are the server's: shown as sent, never read as markup.
  cell.mailTitleText =
      &ui::Label(root, "Title", ui::At({-120, 105}, {660, 60}), {38, kInk, true, pf::TextAnchor::MiddleLeft});
  cell.mailTitleText->richText = false;
  cell.mailContext =
      &ui::Label(root, "Context", ui::At({-120, 40}, {660, 70}), {28, kInk, false, pf::TextAnchor::MiddleLeft});
  cell.mailContext->richText = false;
  cell.Time_t = &ui::Label(root, "Time", ui::At({330, 105}, {240, 60}), {28, kInk});
  for (int i = 0; i < kSlotCount; ++i) {
    // Slots start at x = -390 and step by 140, which leaves gaps of 20 between them. The fourth is
    // centred at 30 and ends at 90, clear of the receive button that begins at 220.
    ui::ButtonNode slot = ui::Button(root, "Item" + std::to_string(i), ui::At({-390.0f + 140.0f * i, -75}, {120, 120}),
                                     kSlotPaper, {26, kInk, true});
    pf::Image& icon =
        ui::Image(slot.gameObject(), "Icon", ui::At({0, 12}, {80, 80}), ui::ImageLook{kLight, nullptr, false});
    // The icon was added after the label and would cover it; as last sibling the label is drawn on
    // top.
    slot.label.transform().SetAsLastSibling();
    slot.label.alignment = pf::TextAnchor::LowerCenter;
    cell.mailItemClass.push_back({&slot.button, &icon, &slot.label});
  }
  ui::ButtonNode receive = ui::Button(root, "Receive", ui::At({330, -75}, {220, 100}), kButton, {34, kLight, true});
  cell.MailReceiveButton = &receive.button;
  cell.MailReceiveButtonText = &receive.label;
  return root;
}

// The remainders keep the sign of the span. 93784 seconds give 1 day, 2 hours and 3 minutes, with
// the last 4 seconds dropped; -90 seconds give 0, 0 and -1.
Cell_Mail::TimeLeft Cell_Mail::Split(std::chrono::seconds left) {
  using namespace std::chrono;
  // duration_cast cuts towards zero, as the parts of a negative span are read.
  return {duration_cast<days>(left).count(), duration_cast<hours>(left).count() % 24,
          duration_cast<minutes>(left).count() % 60};
}

std::chrono::seconds Cell_Mail::Remaining(TimePoint endUtc) {
  using namespace std::chrono;
  const TimePoint now = pf::Engine::Current().clock().UtcNow();
  // A hundred years in the clock's own unit. Even a 64-bit nanosecond clock, which reaches about
  // 292 years either side of 1970, can hold the present time plus or minus this span.
  constexpr auto kFar = duration_cast<system_clock::duration>(days(36525));
  // Compared, not subtracted: the earliest time there is minus now does not fit the clock's type.
  if (endUtc > now + kFar) return duration_cast<seconds>(kFar);
  if (endUtc < now - kFar) return -duration_cast<seconds>(kFar);
  return UtcCountdown::Remaining(endUtc);
}

std::string Cell_Mail::TimeText(const TimeLeft& left) {
  // Tested against zero and not for being positive, so a mail that ended days ago also takes the
  // days text. The red text covers less than a day on either side of the end.
  if (left.days != 0) return CompositeFormat::Format(Localized("65372"), left.days);
  return "<color=#FF0000FF>" + CompositeFormat::Format(Localized("65371"), left.hours, left.minutes) + "</color>";
}

void Cell_Mail::Setting(const std::string& title, const std::string& context, const std::string& receiveMailId,
                        TimePoint time, int gold, int point, int ruby,
                        const std::vector<MailItemClass>& mailItemClasses) {
  if (mailTitleText) mailTitleText->SetText(title);
  if (mailContext) mailContext->SetText(context);
  if (MailReceiveButtonText) MailReceiveButtonText->SetText(Localized("30145"));
  // The end is universal time, and so is the clock read against it.
  const TimeLeft left = Split(Remaining(time));
  // A text in days is written once. Under a day the coroutine writes it, at once and then every
  // minute.
  if (left.days != 0) {
    if (Time_t) Time_t->SetText(TimeText(left));
  } else {
    // CountDown has no exit of its own; it ends when the cell is destroyed.
    StartCoroutine(CountDown(time), pf::StopWhen::Destroyed);
  }
  if (!MailReceiveButton) return;
  // Without this, a cell set a second time would also collect the mail it showed before.
  MailReceiveButton->onClick.RemoveAllListeners();
  // The id and the item list are captured by value, because the references passed in may be gone
  // by the time of the press.
  ui::Listen(MailReceiveButton->onClick, this, [this, receiveMailId, gold, point, ruby, mailItemClasses] {
    ServerManager* server = ServerManager::Instance();
    // Runs on the server manager, so the request does not depend on the cell staying alive; the
    // cell itself is passed as a Ref.
    server->StartCoroutine(server->MAIL_RECEIVED(receiveMailId, pf::Ref<pf::GameObject>(&gameObject()), gold, point,
                                                 ruby, mailItemClasses));
  });
}

// The end time is taken by value, since a reference could dangle after the first wait.
pf::Routine Cell_Mail::CountDown(TimePoint time) {
  const std::string format = Localized("65371");
  for (;;) {
    const TimeLeft left = Split(Remaining(time));
    if (Time_t)
      Time_t->SetText("<color=#FF0000FF>" + CompositeFormat::Format(format, left.hours, left.minutes) + "</color>");
    co_await pf::WaitForSecondsRealtime(60);
  }
}

void Cell_Mail::IconSetting(const std::vector<MailItemClass>& itemClasses, int gold, int point, int ruby) {
  std::vector<RewardItem> items;
  for (const MailItemClass& item : itemClasses) items.push_back({item.ItemID, item.ItemCount});
  ShowRewardSlots(mailItemClass, gold, point, ruby, items);
}

// ---- Mail_ ----

pf::GameObject& Mail_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Mail", ui::Fill());
  ui::AddImage(root, kDim);
  auto& mail = root.AddComponent<Mail_>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, -40}, {1000, 1500}), kPanel).gameObject();
  mail.NameBarText = &ui::Label(panel, "NameBar", ui::At({0, 680}, {700, 90}), {48, kInk, true});
  ui::ButtonNode close = ui::Button(panel, "Close", ui::At({420, 680}, {110, 110}), kButton, {44, kLight, true}, "X");
  mail.btn = &close.button;
  ui::ScrollList list = ui::Scroll(panel, "List", ui::At({0, -60}, {960, 1320}), 0);
  auto& layout = list.content.AddComponent<pf::VerticalLayoutGroup>();
  // The same 20 is part of the row height in GetMailList, so the two have to change together.
  layout.spacing = 20;
  mail.content = &list.content;
  return root;
}

Mail_* Mail_::Open(pf::GameObject& menu) {
  auto* mail = pf::Engine::Current().resources().Instantiate<Mail_>(kPath, menu, kScreenName);
  if (!mail) return nullptr;
  pf::GameObject& screen = mail->gameObject();
  // The back entry can outlive the mailbox, so it holds a Ref and tests it before calling Back.
  ExtensionMethods::setBackGameObject(screen, true, [self = pf::Ref<Mail_>(mail)] {
    if (self) self->Back();
  });
  ServerManager* server = ServerManager::Instance();
  server->StartCoroutine(server->GetPlayerMailBox());
  return mail;
}

void Mail_::Awake() {
  Singleton<Mail_>::Awake();
  // In the slot from the start: the mailbox request may answer before the first frame.
  ServerManager::Instance()->itemScreens.mailList.Set(this, Life());
}

void Mail_::Start() {
  if (btn) {
    ui::OnClick(*btn, this, &Mail_::Back);
    if (BtnManager* menu = BtnManager::instance()) menu->ObjectAddPointUpDown(*btn);
    btn->SetInteractable(false);  // until the list is there
  }
  if (NameBarText) NameBarText->SetText(Localized("30103"));
  if (auto* home = ServerManager::Instance()->screens.homeScene.Get()) home->setPossiblePlayerMailReceivedStatus(false);
}

void Mail_::GetMailList() {
  DataManager* dm = DataManager::instance();
  // A missing DataManager is treated like an empty mailbox: the player gets a dialog that leads
  // back out.
  if (!dm || dm->MailClasses.empty()) {
    if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true)) {
      dialog->SetPopup(
          Localized("167"), Localized("65365"), Localized("30114"),
          [self = pf::Ref<Mail_>(this)] {
            if (self) self->Back();
          },
          std::nullopt, nullptr, true, true);
    }
  } else if (content) {
    // Counts the cells made, not the entries read, so skipped null mails leave no gap in the names
    // or the height. Three cells make the content 3 x 320 = 960 units high.
    int i = 0;
    for (const auto& mail : dm->MailClasses) {
      if (!mail) continue;
      auto* cell = &ui::Row<Cell_Mail>(*content, "Slot" + std::to_string(i++));
      cell->Setting(mail->mailTitle, mail->mailContext, mail->receivedMailId, mail->Time, mail->Gold, mail->Point,
                    mail->Ruby, mail->ItemClasses);
      // Setting covers the texts and the button only; the pictures of the contents need this
      // second call.
      cell->IconSetting(mail->ItemClasses, mail->Gold, mail->Point, mail->Ruby);
    }
    // The list grows with its cells, so the last ones can be scrolled to.
    content->transform().sizeDelta.y = static_cast<float>(i) * (kCellHeight + 20);
  }
  // Reached with or without mails, so the window can be closed in either case.
  if (btn) btn->SetInteractable(true);
}

void Mail_::Back() {
  // With a hub present the closing is left to it, under the name Open gave the window; otherwise
  // the window destroys itself.
  if (BtnManager* menu = BtnManager::instance()) {
    menu->Setable(kScreenName);
  } else {
    gameObject().Destroy();
  }
}
