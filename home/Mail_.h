#pragma once
// The mailbox: the mails the server holds for the player, each with its title, text, time left
// and contents, collected with one button. The hub makes a new one from "Prefabs/Mail" under its
// menu for every opening; the mailbox request fills it through GetMailList.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/records/PlayerRecords.h"
#include "home/RewardSlots.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "server/ItemListeners.h"

// One mail of the list.
class Cell_Mail : public pf::Component {
 public:
  using MailItemClass = PlayerRecordTypes::MailItemClass;
  using TimePoint = std::chrono::system_clock::time_point;
  using ItemClass = RewardSlotView;
  // The time left as the cell shows it: whole days, else hours and minutes, each cut towards
  // zero (a mail that ended two hours ago has -2 hours).
  struct TimeLeft {
    long long days = 0;
    long long hours = 0;
    long long minutes = 0;
  };

  static constexpr int kSlotCount = 4;

  pf::Ref<pf::Text> mailTitleText, mailContext, Time_t;
  std::vector<ItemClass> mailItemClass;
  pf::Ref<pf::Button> MailReceiveButton;
  pf::Ref<pf::Text> MailReceiveButtonText;

  static pf::GameObject& Build(pf::GameObject& parent);

  void Setting(const std::string& title, const std::string& context, const std::string& receiveMailId, TimePoint time,
               int gold, int point, int ruby, const std::vector<MailItemClass>& mailItemClasses);
  void IconSetting(const std::vector<MailItemClass>& itemClasses, int gold, int point, int ruby);

  static TimeLeft Split(std::chrono::seconds left);
  // The mail's end against the device's clock, both in universal time. Ends too far off for the
  // clock (a missing end reads as the earliest time there is) are held at a hundred years.
  static std::chrono::seconds Remaining(TimePoint endUtc);
  // 65372 with the days, or 65371 in red with the hours and minutes.
  static std::string TimeText(const TimeLeft& left);

 private:
  pf::Routine CountDown(TimePoint time);
};

class Mail_ : public Singleton<Mail_>, public MailListListener {
 public:
  using Singleton<Mail_>::instance;
  static constexpr std::string_view kPath = "Prefabs/Mail";
  static constexpr std::string_view kScreenName = "Mail";

  pf::Ref<pf::GameObject> content;
  pf::Ref<pf::Button> btn;
  pf::Ref<pf::Text> NameBarText;

  static pf::GameObject& Build(pf::GameObject& parent);
  // The hub's sub-menu entry: a new mailbox under `menu` named "Mail", shown and registered for
  // the back key, and the mailbox request started. None when the template is missing.
  static Mail_* Open(pf::GameObject& menu);

  void Awake() override;
  void Start() override;
  void GetMailList() override;
  void Back();
};
