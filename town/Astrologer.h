#pragma once
// The town's fortune-teller: for 300 rubies or one item 122 she names the work endings the
// sister is heading for. The server takes the payment; the prediction itself is the ending
// system's own choice of the work ending, run on the present state.
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class Astrologer : public pf::Component {
 public:
  static constexpr std::string_view kPath = "Prefabs/Astrologer";
  static constexpr int kRubyPrice = 300;
  static constexpr int kItemPrice = 122;  // the item that pays instead
  // The payment kinds the server understands.
  static constexpr std::string_view kPayRuby = "RUBY";
  static constexpr std::string_view kPayItem = "ITEM";
  static pf::GameObject& Build(pf::GameObject& parent);

  pf::Ref<pf::Image> AstrologerNpcImage;
  pf::Ref<pf::Text> AstrologerConversationNpcText, AstrologerConversationText;
  pf::Ref<pf::Button> buyRubyBtn;
  pf::Ref<pf::Text> buyRubyText;
  pf::Ref<pf::Button> buyItemBtn;
  pf::Ref<pf::Text> buyItemText;
  pf::Ref<pf::Button> BtnOk;
  pf::Ref<pf::Text> BtnOkText;
  pf::Ref<pf::Button> BtnBack;

  void OnEnable() override;
  void Setting();
  void BuySetting(std::string type);
  void CloseBtn();

  // The names of the predicted endings as her lines show them.
  static std::string EndingNames(const std::vector<std::string>& nameIds);
  // True while a line is being typed.
  bool Typing() const { return typing_; }

 private:
  enum class OkStep { None, Close, SecondLine };
  void OnOk();
  void ShowRefusal();
  pf::Routine TextAnimationChange(std::string context);
  pf::Routine Predict();
  pf::Routine EnablePayments();
  OkStep okStep_ = OkStep::None;
  std::string names_;
  bool typing_ = false;
  pf::RoutineHandle line_;
};
