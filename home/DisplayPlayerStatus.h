#pragma once
// The home screen's side panel: a tip that changes at each rebuild, the story events within
// reach, the time left to the last month, and the stress and sickness warnings. A warning turns
// the arrow tab red and slides the panel in.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "server/ItemListeners.h"

struct EventClass;

// One line of the panel.
class Cell_Action_Status : public pf::Component {
 public:
  pf::Ref<pf::Text> title_Text, context_Text;
  // Shows the line with these texts.
  void Setting(const std::string& title, const std::string& context);
};

class DisplayPlayerStatus : public Singleton<DisplayPlayerStatus>, public PlayerStatusListener {
 public:
  using Singleton<DisplayPlayerStatus>::instance;
  static constexpr std::string_view kTipKey = "TIP_NUM";
  static constexpr int kTipCount = 19;
  static constexpr int kLineCount = 7;
  static constexpr int kStressWarning = 200;
  static constexpr float kSlide = 350;
  static constexpr pf::Color kArrowIdle{1, 1, 1, 1};
  static constexpr pf::Color kArrowWarning{1, 0, 0, 1};

  struct TipClass {
    std::string title, context;
  };

  std::vector<pf::Ref<Cell_Action_Status>> lines;
  pf::Ref<pf::Image> arrowInImage;
  pf::Ref<pf::GameObject> panel;
  bool _isShowStatus = false;
  double eventTime = 0.3;
  int TipCount = 0;
  const std::vector<TipClass> tipList = MakeTips();

  // Builds the panel under the scene's canvas, and takes the server client's status-panel slot.
  void Awake() override;
  // Rebuilds the panel from the game state.
  void GetNowWorkingStatus() override;
  // Slides the panel in or out.
  void ShowStatus();
  // The story-event rows within reach now, in table order.
  std::vector<std::shared_ptr<EventClass>> ActionEventCheck() const;

  // The tip shown at the next rebuild: a stored index out of range reads as the first tip.
  static int NextTipIndex(int stored);
  // Whether the illness is coming by the sister's statistics.
  static bool IllnessComing(int malady, int stress, int health, int strength);

 private:
  static std::vector<TipClass> MakeTips();
  void BuildPanel();
  Cell_Action_Status* NextLine();
  void Warn(std::string_view titleId, std::string_view contextId, bool pulse);
};
