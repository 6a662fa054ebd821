/*
 * Builds the toast's node tree, puts an instance on the canvas and runs its timed removal.
 * ShowPopup only creates and places the object; SetPopup has to follow on its component, because
 * that call fills the labels and starts the coroutine that ends in the fade. The hideTime passed
 * along is the length of the fade alone, which begins once kShowSeconds have passed.
 */
#include "core/AutoHidePopUp.h"

#include "core/PopupManagerScript.h"

#include "core/ScreenKit.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/UiBuild.h"

pf::GameObject& AutoHidePopUp::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "AndroidAutoHidePopup", ui::At({0, 0}, {820, 240}));
  // A toast never takes touches.
  ui::AddImage(root, {.color = {0.1f, 0.1f, 0.1f, 0.85f}, .raycastTarget = false});
  root.AddComponent<pf::CanvasGroup>().blocksRaycasts = false;
  auto& toast = root.AddComponent<AutoHidePopUp>();
  toast.titleText = &ui::Label(root, "Title", ui::At({0, 60}, {760, 70}), {44, {1, 0.85f, 0.3f, 1}, true});
  toast.context = &ui::Label(root, "Context", ui::At({0, -35}, {760, 120}), {36, {1, 1, 1, 1}});
  return root;
}

pf::GameObject* AutoHidePopUp::ShowPopup(std::string_view popupName) {
  pf::GameObject* toast = PopupManagerScript::InstantiateOnCanvas(popupName, "toast");
  if (!toast) return nullptr;
  pf::Transform& t = toast->transform();
  t.localPosition = {0, 0, 0};
  t.SetAsLastSibling();
  return toast;
}

void AutoHidePopUp::SetPopup(std::optional<std::string> title, std::optional<std::string> context, float hideTime) {
  if (titleText) titleText->SetText(title.value_or(std::string()));
  if (this->context) this->context->SetText(context.value_or(std::string()));
  StartCoroutine(HideLater(hideTime));
}

pf::Routine AutoHidePopUp::HideLater(float hideTime) {
  co_await pf::WaitForSecondsRealtime(kShowSeconds);
  FadeOutAndDestroy(gameObject(), hideTime);
}

void AutoHidePopUp::FadeOutAndDestroy(pf::GameObject& root, float hideTime) {
  auto* group = root.GetComponent<pf::CanvasGroup>();
  // The fade works on a CanvasGroup, so a root that comes without one gets it here.
  if (!group) group = &root.AddComponent<pf::CanvasGroup>();
  // The toast may be destroyed before the fade ends, so the callback holds a Ref and tests it.
  pf::Ref<pf::GameObject> ref(&root);
  pf::tween::Fade(*group, 0, hideTime).OnComplete([ref] {
    if (ref) ref->Destroy();
  });
}
