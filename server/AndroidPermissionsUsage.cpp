/*
 * Builds the boot canvas and then walks one path: Start fills in the panel texts and checks the
 * storage permission, and NextScene shows the loading indicator before the title scene is loaded.
 * When the permission is missing, the request panel waits for its button, whose coroutine asks the
 * system, waits for the app to regain focus and checks again. A refusal opens the second panel
 * over a request panel that stays active, so the player can try again. BlackScene skips all of
 * this.
 */
#include "server/AndroidPermissionsUsage.h"

#include "core/ScreenKit.h"
#include "platform/Engine.h"
#include "platform/UiBuild.h"
#include "server/ServerManager.h"

namespace {

constexpr double kPermissionDialogPause = 0.2;
constexpr double kTitleLoadPause = 0.5;

const pf::Color kBackground{0.05f, 0.05f, 0.08f, 1};
const pf::Color kPanel{0.14f, 0.13f, 0.2f, 0.96f};
const pf::Color kButton{0.95f, 0.62f, 0.45f, 1};
const ui::TextStyle kTitleStyle{48, {1, 1, 1, 1}, true};
const ui::TextStyle kBodyStyle{30, {0.92f, 0.92f, 0.95f, 1}};
const ui::TextStyle kButtonStyle{38, {0.1f, 0.08f, 0.12f, 1}, true};

// The strings fill PanelTexts by position: title, context, agreed, then the three denied texts.
// All are string_views, so reordering either side still compiles but puts text on the wrong label.
const AndroidPermissionsUsage::PanelTexts kKorean{
    "앱 실행 권한 요청",
    "<size=40><color=#00E3FF>[필수]</color> <color=yellow>저장공간</color> 권한</size>\r\n"
    "---------------------------------------------------\r\n\r\n"
    "<size=25>게임 내 데이터를 저장,로드 하기 위해 사용됩니다.</size>\r\n\r\n"
    "---------------------------------------------------\r\n",
    "동의합니다.",
    "앱 권한 부여 거절됨",
    "'다시묻지않기' 를 체크하셨을 경우\r\n앱 정보- 권한 에서 권한을 부여하실 수 있습니다.",
    "확인했습니다.",
};
const AndroidPermissionsUsage::PanelTexts kChinese{
    "應用程序執行權限邀請",
    "<size=40><color=yellow>存儲空間</color> 權限</size>\r\n"
    "---------------------------------------------------\r\n\r\n"
    "<size=25>用於存儲並上傳遊戲內數據。</size>\r\n\r\n"
    "---------------------------------------------------\r\n",
    "同意",
    "應用授權被拒絕",
    "如果您勾選了\"不再詢問\"，\r\n可以在應用程式資訊 - 權限中授予權限。",
    "確認",
};
const AndroidPermissionsUsage::PanelTexts kEnglish{
    "Request App Execution Permissions",
    "<size=40><color=yellow>Storage</color> permissions</size>\r\n"
    "---------------------------------------------------\r\n\r\n"
    "<size=25>Used to save and load game data.</size>\r\n\r\n"
    "---------------------------------------------------\r\n",
    "I agree",
    "App authorization denied",
    "If you have checked \"Don't ask again\",\r\nyou can grant the permission under App info - Permissions.",
    "Confirm",
};

// A centred panel with a title, a body and one button bound to `press`.
struct PanelParts {
  pf::GameObject& root;
  pf::Text& title;
  pf::Text& body;
  pf::Text& button;
};
// The handler comes in as a member pointer, so one layout serves both the request and the denied
// panel. The returned references let BuildScene store the nodes in the component's fields.
PanelParts Panel(pf::GameObject& canvas, std::string name, AndroidPermissionsUsage& owner,
                 void (AndroidPermissionsUsage::*press)()) {
  pf::GameObject& root = ui::Node(canvas, std::move(name), ui::Fill());
  ui::AddImage(root, pf::Color{0, 0, 0, 0.55f});
  pf::GameObject& panel = ui::Node(root, "Panel", ui::At({0, 0}, {900, 900}));
  ui::AddImage(panel, kPanel);
  pf::Text& title = ui::Label(panel, "Title", ui::At({0, 360}, {820, 90}), kTitleStyle);
  pf::Text& body = ui::Label(panel, "Context", ui::At({0, 40}, {820, 520}), kBodyStyle);
  // With offsets from the panel's centre, the 900-high panel spans -450 to 450: the title takes
  // 315 to 405, the body -220 to 300 and the button -410 to -290. A taller body would soon run
  // into the title, only 15 units above it.
  ui::ButtonNode button = ui::Button(panel, "Button", ui::At({0, -350}, {460, 120}), kButton, kButtonStyle);
  ui::OnClick(button.button, &owner, press);
  return {root, title, body, button.label};
}

}  // namespace

const AndroidPermissionsUsage::PanelTexts& AndroidPermissionsUsage::TextsFor(std::string_view language) {
  // The match is exact and case-sensitive: "kr" gives Korean, while "KR" or an empty code falls
  // through to English.
  if (language == "kr") return kKorean;
  if (language == "ch") return kChinese;
  return kEnglish;  // "jp" too: the boot scene has no Japanese texts
}

void AndroidPermissionsUsage::BuildScene(pf::Scene& scene) {
  pf::ui::MainCamera(scene);
  auto& canvas = pf::ui::RootCanvas(scene);
  ui::Image(canvas, "Background", ui::Fill(), kBackground);
  auto& boot = canvas.AddComponent<AndroidPermissionsUsage>();

  PanelParts request = Panel(canvas, "canvas_popup", boot, &AndroidPermissionsUsage::OnGrantButtonPress);
  boot.canvas_popup = &request.root;
  boot.AppStartPermissionTitleText = &request.title;
  boot.AppStartPermissionContext = &request.body;
  boot.AppStartPermissionAgreedText = &request.button;
  // Hidden until the permission is found missing.
  request.root.SetActive(false);

  PanelParts denied = Panel(canvas, "canvas_denied", boot, &AndroidPermissionsUsage::PressDeniedCanvasButton);
  boot.canvas_denied = &denied.root;
  boot.DenienedTitleText = &denied.title;
  boot.DenienedContext = &denied.body;
  boot.DenienedConfirmContext = &denied.button;

  pf::GameObject& loading = ui::Node(canvas, "loading_popup", ui::Fill());
  ui::Label(loading, "Text", ui::At({0, -700}, {800, 80}), kBodyStyle, "Loading...");
  boot.loading_popup = &loading;
}

void AndroidPermissionsUsage::Awake() {
  pf::AppServices& app = pf::Engine::Current().app();
  // Vsync is turned off so that the target of 60 frames per second sets the pace.
  app.SetVSyncCount(0);
  app.SetTargetFrameRate(60);
  app.SetNeverSleep(true);
}

void AndroidPermissionsUsage::Start() {
  // BuildScene leaves these two panels active, so they are hidden here before the permission
  // check.
  if (canvas_denied) canvas_denied->SetActive(false);
  if (loading_popup) loading_popup->SetActive(false);
  const PanelTexts& texts = TextsFor(GetSystemLanguage());
  auto set = [](const pf::Ref<pf::Text>& text, std::string_view value) {
    if (text) text->SetText(std::string(value));
  };
  set(AppStartPermissionTitleText, texts.title);
  set(AppStartPermissionContext, texts.context);
  set(AppStartPermissionAgreedText, texts.agreed);
  set(DenienedTitleText, texts.deniedTitle);
  set(DenienedContext, texts.deniedContext);
  set(DenienedConfirmContext, texts.deniedConfirm);
  // Must stay last: with the permission already granted, this call shows the loading indicator,
  // which the lines above would otherwise hide again.
  CallPermission();
}

std::string AndroidPermissionsUsage::GetSystemLanguage() { return ServerManager::GetSystemLanguage(); }

// Asks the system on every call instead of keeping the answer, because the answer can change while
// RequestRoutine waits.
bool AndroidPermissionsUsage::Granted() const { return pf::Engine::Current().app().HasPermission(kPermission); }

// Only shows the panel when the permission is missing; the system request itself waits for the
// button press.
void AndroidPermissionsUsage::CallPermission() {
  if (Granted()) {
    NextScene();
    return;
  }
  if (canvas_popup) canvas_popup->SetActive(true);
}

void AndroidPermissionsUsage::OnGrantButtonPress() { StartCoroutine(RequestRoutine()); }

pf::Routine AndroidPermissionsUsage::RequestRoutine() {
  co_await pf::WaitForEndOfFrame();
  // The permission may have been given since the panel opened, for instance in the system
  // settings, and then no request is needed.
  if (Granted()) {
    NextScene();
    co_return;
  }
  pf::AppServices& app = pf::Engine::Current().app();
  app.RequestPermission(kPermission);
  // Gives the system dialog time to take the focus. Without the pause, the focus wait below could
  // end before the dialog appears, and the player would be treated as having refused.
  co_await pf::WaitForSeconds(kPermissionDialogPause);
  // Named: GCC 12 may destroy a temporary of a co_await twice.
  auto focused = pf::WaitUntilTrue([&app] { return app.HasFocus(); });
  co_await focused;
  // Focus returning says only that the dialog is gone, not what was chosen, so the permission is
  // read again.
  if (Granted()) {
    NextScene();
    co_return;
  }
  if (canvas_popup) canvas_popup->SetActive(true);
  // A player who told the system not to ask again learns where the permission is given.
  if (canvas_denied) canvas_denied->SetActive(true);
}

// Returns at once while the load runs in its own coroutine, so callers leave right after calling
// it.
void AndroidPermissionsUsage::NextScene() {
  if (canvas_popup) canvas_popup->SetActive(false);
  if (loading_popup) loading_popup->SetActive(true);
  StartCoroutine(LoadTitleScene());
}

pf::Routine AndroidPermissionsUsage::LoadTitleScene() {
  // Keeps the loading indicator on screen for half a second before the scene change begins.
  co_await pf::WaitForSecondsRealtime(kTitleLoadPause);
  pf::Engine::Current().scenes().LoadScene(kTitleScene);
}

// Leaves canvas_popup active, so its button can start another request.
void AndroidPermissionsUsage::PressDeniedCanvasButton() {
  if (canvas_denied) canvas_denied->SetActive(false);
}

void BlackScene::BuildScene(pf::Scene& scene) { scene.Create("BlackScene").AddComponent<BlackScene>(); }

void BlackScene::Start() { pf::Engine::Current().scenes().LoadScene(AndroidPermissionsUsage::kTitleScene); }
