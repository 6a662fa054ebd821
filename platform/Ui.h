#pragma once
// Widgets as models: the state a renderer draws and a pointer hits. Geometry comes from the
// object's transform (rect part); drawing order is canvas sorting order, then tree order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Signal.h"

namespace pf {

// Root of a widget tree. A root canvas covers the reference screen (1080 x 1920, portrait).
class Canvas : public Component {
 public:
  Canvas() : Component(Role::Canvas) {}
  static constexpr Vec2 kReferenceSize{1080, 1920};
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  int sortingOrder = 0;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  bool overrideSorting = false;
  void Awake() override;
  // The sorting order that applies to widgets below this canvas.
  static int SortingOrderOf(const GameObject& o);
};

// Alpha and input blocking for a whole subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Product of the alphas of every group above and on this object.
  static float AlphaOf(const GameObject& o);
  static bool InteractableOf(const GameObject& o);
};

class Graphic : public Component {
 public:
  Graphic() : Component(Role::Graphic) {}
  Color color;
  bool raycastTarget = true;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string utf8);
  int fontSize = 36;
  // The size the text may shrink to when it does not fit its box (platform/TextFit.h);
  // 0: the kit's minimum.
  int minFontSize = 0;
  bool richText = true;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  // Bumped on every change, so a renderer can keep a texture until the text changes.
  std::uint64_t version() const { return version_; }
  // The text without rich-text tags ("<color=#ff0000>a</color>" gives "a").
  static std::string StripTags(const std::string& utf8);

 private:
  std::string text_;
  std::uint64_t version_ = 0;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  SpriteRef sprite;
  Type type = Type::Simple;
  float fillAmount = 1;
  // Sliced without a picture: false draws the border only (a frame that leaves what it marks
  // in sight).
  bool fillCenter = true;
  bool preserveAspect = false;
  void SetNativeSize();
};

class Button : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  Signal<> onClick;
  // Raises onClick when the button can be clicked now; returns whether it was.
  bool Press();
  bool CanBeClicked() const;

 private:
  bool interactable_ = true;
};

struct PointerEventData {
  Vec2 position;
  Vec2 delta;
};

// Pointer events on one object (for presses, drags and custom touch effects).
class PointerEvents : public Component {
 public:
  Signal<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag, onEndDrag;
};

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  float value() const { return value_; }
  void SetValue(float v, bool notify = true);
  Signal<float> onValueChanged;

 private:
  float value_ = 0;
};

class InputField : public Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string utf8, bool notify = true);
  int characterLimit = 0;  // in UTF-16 units; 0: none
  bool interactable = true;
  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;
  Ref<Text> textComponent;
  Ref<Text> placeholder;

 private:
  std::string text_;
};

class ScrollRect : public Component {
 public:
  Ref<GameObject> content;
  Ref<GameObject> viewport;
  bool horizontal = false;
  bool vertical = true;
  // 0 (bottom/left) .. 1 (top/right).
  Vec2 normalizedPosition{0, 1};
  void ScrollBy(Vec2 canvasDelta);
  // Where its content shows (and can be touched): the viewport's rect, or its own.
  Rect ViewRect() const;
};

// Lays its children out in a grid (cell size, spacing, columns), top-left first. It owns its
// cells' rects: it lays them out again when its cells (which, their order, their activity), its
// own rect or its settings have changed since the last layout, as the engine's layout groups
// do; a cell moved by hand in between stays where it was put until then.
class GridLayoutGroup : public Component {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  int constraintCount = 1;  // columns
  void LateUpdate() override;

 private:
  // What the last layout was made from; the tree's epoch moves with every change of a cell.
  std::uint64_t laidEpoch_ = 0;
  Rect laidIn_{};
  Vec2 laidCellSize_, laidSpacing_;
  int laidColumns_ = 0;
};

// Stacks children vertically, top first.
class VerticalLayoutGroup : public Component {
 public:
  float spacing = 0;
  void LateUpdate() override;
};

namespace ui {
// UTF-8 helpers for typing effects and character limits.
std::size_t Utf16Length(const std::string& utf8);
std::string Utf16Prefix(const std::string& utf8, std::size_t units);  // never splits a pair
// The first `units` visible UTF-16 units; with rich text, tags are copied whole and not counted.
std::string VisiblePrefix(const std::string& utf8, std::size_t units, bool richText);
// Widgets laid out by code often have no size yet; they are drawn and hit at this size.
inline constexpr Vec2 kDefaultWidgetSize{200, 80};
// The world rect a widget is drawn and hit in: its own one, or, when its rect has no size
// (0 x 0), a default-size box around its pivot under the same scale.
Rect EffectiveRect(const GameObject& o);
// Widgets under a canvas point, topmost first (active, raycast targets only; content of a
// scroll view only inside its view rect). A window destroyed this frame is still among them.
std::vector<GameObject*> Raycast(Vec2 canvasPoint);
// The topmost of those, or none: the search stops at it.
GameObject* RaycastTop(Vec2 canvasPoint);
// Every drawable object in drawing order, bottom first; what is destroyed this frame is drawn
// until the end-of-frame flush. Kept by the engine until the tree or a canvas's sorting changes
// (a scene comes and goes with its objects, which moves the tree's epoch).
const std::vector<GameObject*>& DrawOrder();

// What the last draw order was built from, so that the next one is built only when it changed.
struct DrawOrderMemo {
  struct CanvasSorting {
    const Canvas* canvas;
    bool overrideSorting;
    int sortingOrder;
  };
  // A graphic as gathered from the tree, with its canvas's sorting (a stable sort keeps the
  // tree's order among equals).
  struct Drawable {
    GameObject* object;
    int sorting;
  };
  std::uint64_t epoch = 0;
  std::vector<CanvasSorting> canvases;
  std::vector<GameObject*> order;
  std::vector<Drawable> gathered;  // kept for the next gathering
};
// Marked for destroy, itself or an object above it.
bool BeingDestroyed(const GameObject& o);
}  // namespace ui

}  // namespace pf
