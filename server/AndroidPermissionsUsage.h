#pragma once
// The boot scene: fixes the frame-rate and power settings of the run, makes sure the storage
// permission is granted, then loads the title scene. It reads no preference and sends no
// request, so it carries its own texts. BlackScene is the other start scene: it loads the title
// scene at once.
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

namespace pf {
class Scene;
}

class AndroidPermissionsUsage : public pf::Component {
 public:
  static constexpr std::string_view kSceneName = "BootScene";
  static constexpr std::string_view kPermission = "android.permission.READ_EXTERNAL_STORAGE";
  static constexpr std::string_view kTitleScene = "TitleScene";

  pf::Ref<pf::GameObject> canvas_popup;
  pf::Ref<pf::GameObject> canvas_denied;
  pf::Ref<pf::GameObject> loading_popup;
  pf::Ref<pf::Text> AppStartPermissionTitleText;
  pf::Ref<pf::Text> AppStartPermissionContext;
  pf::Ref<pf::Text> AppStartPermissionAgreedText;
  pf::Ref<pf::Text> DenienedTitleText;
  pf::Ref<pf::Text> DenienedContext;
  pf::Ref<pf::Text> DenienedConfirmContext;

  // The scene: a canvas with the request panel, the refused panel and the loading indicator.
  static void BuildScene(pf::Scene& scene);

  void Awake() override;
  void Start() override;
  void CallPermission();
  void OnGrantButtonPress();
  void NextScene();
  static std::string GetSystemLanguage();
  void PressDeniedCanvasButton();

  // The panels' texts by language code: "kr", "ch", and English for every other code.
  struct PanelTexts {
    std::string_view title, context, agreed;
    std::string_view deniedTitle, deniedContext, deniedConfirm;
  };
  static const PanelTexts& TextsFor(std::string_view language);

 private:
  pf::Routine RequestRoutine();
  pf::Routine LoadTitleScene();
  bool Granted() const;
};

class BlackScene : public pf::Component {
 public:
  static constexpr std::string_view kSceneName = "BlackScene";
  static void BuildScene(pf::Scene& scene);
  void Start() override;
};
