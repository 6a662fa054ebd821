/*
 * Puts up the title screen and, once started, runs its loading as a coroutine. Build makes the
 * tree and gives the component references to the fill image and the two texts. Run ties the
 * balance loader's hooks to these, asks the server for its status and, on a good answer, puts the
 * archive in place and starts the load. Progress comes back through the hooks, which belong to the
 * server manager's settings object and not to this component. Build leaves shippedArchive empty,
 * so the caller has to set it before the reply arrives.
 */
#include "app/TitleFlow.h"

#include <system_error>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "server/BalanceDataSetting.h"
#include "server/ServerManager.h"

namespace {
pf::Text& AddText(pf::GameObject& parent, const char* name, pf::Vec2 position, pf::Vec2 size, int fontSize) {
  auto& o = parent.CreateChild(name);
  o.transform().sizeDelta = size;
  o.transform().SetAnchoredPosition(position);
  auto& text = o.AddComponent<pf::Text>();
  text.fontSize = fontSize;
  text.raycastTarget = false;
  return text;
}
}  // namespace

TitleFlow& TitleFlow::Build(pf::GameObject& canvas) {
  auto& root = canvas.CreateChild("Title");
  root.transform().StretchToParent();
  auto& background = root.AddComponent<pf::Image>();
  background.color = {0.16f, 0.13f, 0.22f, 1};
  auto& title = AddText(root, "TitleText", {0, 420}, {960, 200}, 96);
  title.bold = true;
  // The literal name shows when the lookup returns no text.
  title.SetText(ExtensionMethods::GetLocalizingText("65328").value_or("Tavix"));
  auto& flow = root.AddComponent<TitleFlow>();
  auto& bar = root.CreateChild("ProgressBar");
  bar.transform().sizeDelta = {800, 24};
  bar.transform().SetAnchoredPosition({0, -560});
  auto& fill = bar.AddComponent<pf::Image>();
  fill.type = pf::Image::Type::Filled;
  fill.fillAmount = 0;
  fill.color = {0.95f, 0.62f, 0.45f, 1};
  flow.progressBar = pf::Ref<pf::Image>(&fill);
  flow.progressText = pf::Ref<pf::Text>(&AddText(root, "ProgressText", {0, -620}, {960, 60}, 36));
  flow.versionText = pf::Ref<pf::Text>(&AddText(root, "VersionText", {0, -900}, {1040, 50}, 26));
  return flow;
}

void TitleFlow::Start() { Run(); }

pf::Task<> TitleFlow::Run() {
  // The coroutine can resume after the component is gone, so this reference is tested after the
  // wait, before any member is touched. The hooks hold copies of it for the same reason.
  pf::Ref<TitleFlow> self(this);
  ServerManager& server = *ServerManager::Instance();
  auto& hooks = server.balanceDataSetting().hooks();
  hooks.setProgressText = [self](const std::string& text) {
    if (self && self->progressText) self->progressText->SetText(text);
  };
  hooks.setProgressFill = [self](float amount) {
    if (self && self->progressBar) self->progressBar->fillAmount = amount;
  };
  hooks.setVersionText = [self](const std::string& text) {
    if (self && self->versionText) self->versionText->SetText(text);
  };
  // The server must answer before anything else happens; its failure shows the common dialog.
  auto status = server.GET_SERVER_STATUS();
  auto [isError, reply] = co_await status;
  if (!self) co_return;
  if (isError) {
    if (progressText) progressText->SetText(reply.message);
    co_return;
  }
  // The shipped archive stands for the downloaded one.
  std::error_code ec;
  std::filesystem::create_directories(BalanceDataSetting::DataFolder(), ec);
  // An archive left by an earlier run is replaced; by default copy_file reports an existing target
  // as an error.
  std::filesystem::copy_file(shippedArchive, BalanceDataSetting::ArchivePath(),
                             std::filesystem::copy_options::overwrite_existing, ec);
  server._isBalanceFileDownloaded = true;
  server.BalanceDataSetting(BalanceDataSetting::ArchivePath().string(), BalanceDataSetting::DataFolder().string(), true,
                            balanceVersion);
}
