#pragma once
// The new player's tutorial over the home scene: 40 steps, each a help text in the speech box
// and one highlighted control. A plain step goes on with a press of the speech box; a step with
// an action goes on only by its own control, which runs the action (the shop, the two free
// offers, the relic screen). It hides while each of the two tutorial chests opens, and the chest
// shows it again; after the last step the free attendance opens.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "server/ScreenListeners.h"

class ShopPopup;

class Tutorial : public Singleton<Tutorial>, public TutorialConversationListener {
 public:
  static constexpr std::string_view kPath = "Prefabs/Tutorial";
  static constexpr int kSteps = 40;
  static constexpr double kHideSeconds = 2;
  // The tree, hidden: the steps are built when it is first shown.
  static pf::GameObject& Build(pf::GameObject& parent);

  struct TutorialClass {
    int idx = 0;
    pf::Ref<pf::GameObject> tutorialObject;
    pf::Ref<pf::Image> HighlightingImage;
    pf::Ref<pf::Button> tutorialBtnObject;
    std::string tutorialHelpText;
    bool _isScaleEffect = true;
    bool _isColorEffect = true;
    std::function<void()> customAction;
    pf::Vec3 tutorialConversationVector{0, 325, 0};
  };

  pf::Ref<pf::Button> tutorialConversationImage;
  pf::Ref<pf::Text> tutorialText;
  pf::Ref<pf::Text> tutorialNextText;
  pf::Ref<ShopPopup> _shopPopup;
  pf::Ref<ShopPopup> _funiturePopup;
  std::vector<TutorialClass> TutorialClasses;
  // The step shown last; -1 before the first.
  int conversation = -1;
  bool ruleIgnoreStart = false;

  void Awake() override;
  void OnEnable() override;
  void Conversation(int index, bool ruleIgnoreStart) override;
  void BuildSteps();
  // A tutorial chest the server did not give: the tutorial comes back at its offer.
  void PurchaseFailed(int offerStep);

 private:
  void Offer(int packageId, std::string okText, std::string purchaseType, pf::Ref<ShopPopup>& kept);
  void Accept(pf::Ref<ShopPopup>& kept, int offerStep);
  void ShowRelic(bool remount);
  bool built_ = false;
  int failedOffer_ = -1;  // the offer whose purchase failed while the tutorial still showed
};
