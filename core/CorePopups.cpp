/*
 * Builds the shared windows in code, object by object, and registers a builder for each resource
 * path. Small helpers make a child box, a full-canvas root, an image or a label; the dialog, toast
 * and loading builders combine them, then give the script component raw pointers to the children
 * it works on. The two dialogs share one builder, as do the two loading screens, and differ in the
 * look passed in. Each window builder returns the root it made under the given parent.
 */
#include "core/CorePopups.h"

#include <memory>
#include <string>

#include "core/AutoHideItemPopUp.h"
#include "core/AutoHidePopUp.h"
#include "core/CommonPopupScript.h"
#include "core/LoadingScript.h"
#include "platform/Ui.h"

// Layouts are for the 1080 x 1920 portrait canvas; positions are offsets from the parent's
// centre.
namespace {

using pf::Color;
using pf::GameObject;
using pf::Vec2;

constexpr Color kDim{0, 0, 0, 0.6f};

// Sets no anchors: the centre-based offsets used here count on the ones a new child starts with.
GameObject& Box(GameObject& parent, std::string name, Vec2 position, Vec2 size) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().sizeDelta = size;
  o.transform().SetAnchoredPosition(position);
  return o;
}

// A root over the whole canvas.
GameObject& Screen(GameObject& parent, std::string name) {
  GameObject& o = parent.CreateChild(std::move(name));
  // Anchors at opposite corners tie the root to the parent's edges, so it follows the parent's
  // size instead of having one of its own.
  o.transform().anchorMin = {0, 0};
  o.transform().anchorMax = {1, 1};
  o.transform().StretchToParent();
  return o;
}

pf::Image& AddImage(GameObject& o, Color color, bool raycastTarget = true) {
  auto& image = o.AddComponent<pf::Image>();
  image.color = color;
  image.raycastTarget = raycastTarget;
  return image;
}

pf::Text& AddText(GameObject& o, int fontSize, Color color, bool bold = false) {
  auto& text = o.AddComponent<pf::Text>();
  text.fontSize = fontSize;
  text.color = color;
  text.bold = bold;
  // Labels take no touches, so a press on a button's text goes to the button's image behind it.
  text.raycastTarget = false;
  return text;
}

pf::Sprite MakeSprite(std::string name, int width, int height) { return pf::Sprite{std::move(name), width, height}; }

// Numbers the names from zero: "loading_dots_" with a count of 3 gives loading_dots_0 to
// loading_dots_2. A count of zero gives an empty list, which AddFrames accepts.
std::vector<pf::SpriteRef> Frames(const std::string& prefix, int count, int width, int height) {
  std::vector<pf::SpriteRef> frames;
  for (int i = 0; i < count; ++i)
    frames.push_back(std::make_shared<const pf::Sprite>(MakeSprite(prefix + std::to_string(i), width, height)));
  return frames;
}

// Filled by position in RegisterCorePopups. Five fields in a row are colours, so reordering them
// still compiles but swaps the colours on screen.
struct DialogLook {
  std::string rootName;
  Vec2 panelSize;
  Color panel;
  Color title;
  Color message;
  Color ok;
  Color cancel;
};

// A button with a label child "Text"; returns the label.
pf::Text& AddButton(GameObject& parent, std::string name, Vec2 position, Color color, pf::Button*& button) {
  GameObject& o = Box(parent, std::move(name), position, {320, 110});
  AddImage(o, color);
  // The button goes out through the reference parameter because the return value is the label, and
  // BuildDialog needs both.
  button = &o.AddComponent<pf::Button>();
  GameObject& label = Box(o, "Text", {0, 0}, {300, 100});
  return AddText(label, 42, {1, 1, 1, 1}, true);
}

GameObject& BuildDialog(GameObject& parent, const DialogLook& look) {
  GameObject& root = Screen(parent, look.rootName);
  AddImage(root, kDim);  // blocks touches to the scene behind
  auto& dialog = root.AddComponent<CommonPopupScript>();

  // Half the panel's height, so title and buttons keep their distance from the edges in both
  // looks. A height of 520 gives 260, with the title at 185 and the buttons at -170; 560 gives
  // 280, 205 and -190.
  const float top = look.panelSize.y / 2;
  GameObject& panel = Box(root, "Panel", {0, 0}, look.panelSize);
  AddImage(panel, look.panel);
  GameObject& title = Box(panel, "Title", {0, top - 75}, {look.panelSize.x - 100, 80});
  GameObject& message = Box(panel, "Message", {0, 15}, {look.panelSize.x - 100, 250});
  pf::Button* ok = nullptr;
  pf::Button* cancel = nullptr;
  pf::Text& okLabel = AddButton(panel, "OK", {190, -top + 90}, look.ok, ok);
  pf::Text& cancelLabel = AddButton(panel, "Cancel", {-190, -top + 90}, look.cancel, cancel);

  // The script sits on the full-screen root, but its popupObject is the visible panel inside it.
  dialog.popupObject = &panel;
  dialog.title = &AddText(title, 48, look.title, true);
  dialog.message = &AddText(message, 38, look.message);
  dialog.okButtonText = &okLabel;
  dialog.CancelButtonText = &cancelLabel;
  dialog.okGameObject = &ok->gameObject();
  dialog.closeGameObject = &cancel->gameObject();
  // The listeners copy this checked reference and test it before calling, since they run long
  // after this function's locals are gone and the dialog may be gone too.
  pf::Ref<CommonPopupScript> ref(&dialog);
  ok->onClick.AddListener([ref] {
    if (ref) ref->OnOKButton();
  });
  cancel->onClick.AddListener([ref] {
    if (ref) ref->OnCloseButton();
  });
  return root;
}

GameObject& BuildToast(GameObject& parent) {
  GameObject& root = Box(parent, "AndroidAutoHidePopup", {0, 0}, {820, 240});
  AddImage(root, {0.1f, 0.1f, 0.1f, 0.85f}, false);  // a toast never takes touches
  // Switching raycasts off for the group covers the children as well, so touches pass through the
  // whole toast.
  root.AddComponent<pf::CanvasGroup>().blocksRaycasts = false;
  auto& toast = root.AddComponent<AutoHidePopUp>();
  toast.titleText = &AddText(Box(root, "Title", {0, 60}, {760, 70}), 44, {1, 0.85f, 0.3f, 1}, true);
  toast.context = &AddText(Box(root, "Context", {0, -35}, {760, 120}), 36, {1, 1, 1, 1});
  return root;
}

GameObject& BuildItemToast(GameObject& parent) {
  GameObject& root = Box(parent, "AndroidAutoHideItemPopup", {0, 0}, {720, 180});
  AddImage(root, {0.1f, 0.1f, 0.1f, 0.85f}, false);
  root.AddComponent<pf::CanvasGroup>().blocksRaycasts = false;
  auto& toast = root.AddComponent<AutoHideItemPopUp>();
  // The icon spans -340 to -200 across and the texts -190 to 330, which leaves a gap of 10 inside
  // the 720 wide box.
  pf::Image& icon = AddImage(Box(root, "ItemImage", {-270, 0}, {140, 140}), {1, 1, 1, 1}, false);
  icon.preserveAspect = true;
  toast.ItemImage = &icon;
  toast.titleText = &AddText(Box(root, "Title", {70, 40}, {520, 60}), 40, {1, 0.85f, 0.3f, 1}, true);
  toast.context = &AddText(Box(root, "Context", {70, -35}, {520, 70}), 36, {1, 1, 1, 1});
  return root;
}

// Filled by position like DialogLook. Each frame prefix goes with the count after it, which must
// match the number of sprites under that prefix.
struct LoadingLook {
  std::string rootName;
  Color background;
  std::string characterFrames;
  int characterFrameCount;
  std::string markFrames;
  int markFrameCount;
};

Animation_seq& AddFrames(GameObject& o, std::vector<pf::SpriteRef> frames, float waitNextFrame) {
  auto& image = AddImage(o, {1, 1, 1, 1}, false);
  image.preserveAspect = true;
  auto& seq = o.AddComponent<Animation_seq>();
  // Shows the first frame at once. This has to come before the list is moved into the component,
  // as the moved-from list no longer holds it.
  image.sprite = frames.empty() ? nullptr : frames.front();
  seq.frames = std::move(frames);
  seq.image = &image;
  seq.waitNextFrame = waitNextFrame;
  return seq;
}

GameObject& BuildLoading(GameObject& parent, const LoadingLook& look) {
  GameObject& root = Screen(parent, look.rootName);
  AddImage(root, look.background);  // nothing behind is touched while loading
  auto& loading = root.AddComponent<LoadingScript>();
  // Both animations and the text hang under this child, and it is what the script gets as its
  // loading object; the background image stays on the root.
  GameObject& content = Box(root, "Loading", {0, 0}, {1080, 900});
  loading.loading = &content;
  // Slot 0 is the character and slot 1 the mark below it, which changes frames at a third of the
  // pace.
  loading.img[0] = &AddFrames(Box(content, "Character", {0, 150}, {420, 420}),
                              Frames(look.characterFrames, look.characterFrameCount, 420, 420), 0.1f);
  loading.img[1] = &AddFrames(Box(content, "Mark", {0, -140}, {240, 60}),
                              Frames(look.markFrames, look.markFrameCount, 240, 60), 0.3f);
  loading.loadingText = &AddText(Box(content, "LoadingText", {0, -250}, {960, 90}), 44, {1, 1, 1, 1});
  return root;
}

}  // namespace

// The builders capture nothing, so they stay valid after this function returns and can run
// repeatedly, each run making a new window from a fresh look.
void RegisterCorePopups(pf::Resources& resources) {
  resources.AddPrefab(std::string(CorePopupPaths::AndroidCommonPopup), [](GameObject& parent) -> GameObject& {
    return BuildDialog(parent, {"AndroidCommonPopup", {860, 520}, {0.98f, 0.96f, 0.92f, 1}, {0.35f, 0.2f, 0.1f, 1},
                                {0.2f, 0.2f, 0.2f, 1}, {0.95f, 0.55f, 0.3f, 1}, {0.6f, 0.6f, 0.6f, 1}});
  });
  // The battle's and the laboratory's look of the same dialog.
  resources.AddPrefab(std::string(CorePopupPaths::PMCallbackPopUp), [](GameObject& parent) -> GameObject& {
    return BuildDialog(parent, {"PMCallbackPopUp", {900, 560}, {0.16f, 0.14f, 0.22f, 1}, {1, 0.85f, 0.4f, 1},
                                {0.92f, 0.92f, 0.95f, 1}, {0.3f, 0.55f, 0.9f, 1}, {0.45f, 0.45f, 0.5f, 1}});
  });
  resources.AddPrefab(std::string(CorePopupPaths::AndroidAutoHidePopup), BuildToast);
  resources.AddPrefab(std::string(CorePopupPaths::AndroidAutoHideItemPopup), BuildItemToast);
  resources.AddPrefab(std::string(CorePopupPaths::AndroidLoading), [](GameObject& parent) -> GameObject& {
    return BuildLoading(parent, {"AndroidLoading", {0, 0, 0, 1}, "loading_character_", 8, "loading_dots_", 3});
  });
  resources.AddPrefab(std::string(CorePopupPaths::mapLoadingObject), [](GameObject& parent) -> GameObject& {
    // Uses the same three mark frames as the other loading screen; the background and the
    // character frames differ.
    return BuildLoading(parent, {"mapLoadingObject", {0.05f, 0.08f, 0.12f, 1}, "map_loading_", 6, "loading_dots_", 3});
  });
}
