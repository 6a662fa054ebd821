#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace pf {

void Canvas::Awake() {
  // A root canvas covers the reference screen with its lower-left corner at (0, 0).
  if (!gameObject().parent()) {
    Transform& t = transform();
    t.sizeDelta = kReferenceSize;
    t.pivot = {0.5f, 0.5f};
    t.localPosition = {kReferenceSize.x / 2, kReferenceSize.y / 2, 0};
  }
}

int Canvas::SortingOrderOf(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>(); c && (c->overrideSorting || !p->parent())) return c->sortingOrder;
  return 0;
}

float CanvasGroup::AlphaOf(const GameObject& o) {
  float a = 1;
  for (const GameObject* p = &o; p; p = p->parent())
    if (auto* g = p->GetComponent<CanvasGroup>()) a *= g->alpha;
  return a;
}

bool CanvasGroup::InteractableOf(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (auto* g = p->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

void Text::SetText(std::string utf8) {
  if (utf8 == text_) return;
  text_ = std::move(utf8);
  ++version_;
}

std::string Text::StripTags(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '<') {
      auto close = s.find('>', i);
      if (close != std::string::npos) {
        std::string_view tag(s.data() + i + 1, close - i - 1);
        bool known = tag.starts_with("color") || tag.starts_with("/color") || tag == "b" || tag == "/b" || tag == "i" ||
                     tag == "/i" || tag.starts_with("size") || tag.starts_with("/size");
        if (known) {
          i = close;
          continue;
        }
      }
    }
    out += s[i];
  }
  return out;
}

void Image::SetNativeSize() {
  if (sprite) transform().sizeDelta = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
}

bool Button::CanBeClicked() const {
  // A button of a window closed earlier this frame is still there, but no longer clickable.
  return interactable_ && isActiveAndEnabled() && !ui::BeingDestroyed(gameObject()) &&
         CanvasGroup::InteractableOf(gameObject());
}

bool Button::Press() {
  if (!CanBeClicked()) return false;
  onClick.Invoke();
  return true;
}

void Slider::SetValue(float v, bool notify) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.Invoke(value_);
}

void InputField::SetText(std::string utf8, bool notify) {
  if (characterLimit > 0) utf8 = ui::Utf16Prefix(utf8, static_cast<std::size_t>(characterLimit));
  if (utf8 == text_) return;
  text_ = std::move(utf8);
  if (auto* t = textComponent.Get()) t->SetText(text_);
  if (notify) onValueChanged.Invoke(text_);
}

void ScrollRect::ScrollBy(Vec2 canvasDelta) {
  GameObject* c = content.Get();
  GameObject* v = viewport.Get() ? viewport.Get() : &gameObject();
  if (!c) return;
  Vec2 contentSize = c->transform().RectSize();
  Vec2 viewSize = v->transform().RectSize();
  Vec2 range{std::max(0.f, contentSize.x - viewSize.x), std::max(0.f, contentSize.y - viewSize.y)};
  if (horizontal && range.x > 0)
    normalizedPosition.x = std::clamp(normalizedPosition.x - canvasDelta.x / range.x, 0.f, 1.f);
  if (vertical && range.y > 0)
    normalizedPosition.y = std::clamp(normalizedPosition.y - canvasDelta.y / range.y, 0.f, 1.f);
  // Content anchored at the top-left: moving it up shows what lies below.
  Vec2 p = c->transform().anchoredPosition();
  if (vertical) p.y = (1 - normalizedPosition.y) * range.y;
  if (horizontal) p.x = -normalizedPosition.x * range.x;
  c->transform().SetAnchoredPosition(p);
}

Rect ScrollRect::ViewRect() const {
  const GameObject* v = viewport.Get() ? viewport.Get() : &gameObject();
  return v->transform().WorldRect();
}

// The group's rect is the same for every cell, so it is measured once: asking each cell's
// anchored position of the tree was most of a frame with a long list open.
void GridLayoutGroup::LateUpdate() {
  const Rect group = transform().LocalRect();
  const int columns = std::max(1, constraintCount);
  const std::uint64_t epoch = GameObject::HierarchyEpoch();
  if (epoch == laidEpoch_ && group == laidIn_ && cellSize == laidCellSize_ && spacing == laidSpacing_ &&
      columns == laidColumns_)
    return;
  laidEpoch_ = epoch;
  laidIn_ = group;
  laidCellSize_ = cellSize;
  laidSpacing_ = spacing;
  laidColumns_ = columns;
  int i = 0;
  for (auto& owned : gameObject().children()) {
    GameObject* child = owned.get();
    if (!child->activeSelf()) continue;
    Transform& t = child->transform();
    // The cell keeps its pivot: its children are placed from it.
    t.anchorMin = t.anchorMax = {0, 1};
    t.sizeDelta = cellSize;
    const Vec2 corner{(i % columns) * (cellSize.x + spacing.x), -(i / columns) * (cellSize.y + spacing.y)};
    t.SetAnchoredPosition({corner.x + t.pivot.x * cellSize.x, corner.y - (1 - t.pivot.y) * cellSize.y}, group);
    ++i;
  }
}

void VerticalLayoutGroup::LateUpdate() {
  const Rect group = transform().LocalRect();
  float y = 0;
  for (auto& owned : gameObject().children()) {
    GameObject* child = owned.get();
    if (!child->activeSelf()) continue;
    Transform& t = child->transform();
    t.anchorMin = {0, 1};
    t.anchorMax = {1, 1};
    if (t.sizeDelta.y <= 0) t.sizeDelta.y = 100;
    t.SetAnchoredPosition({0, -y - (1 - t.pivot.y) * t.sizeDelta.y}, group);
    y += t.sizeDelta.y + spacing;
  }
}

namespace ui {

namespace {
// Byte length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
std::size_t SeqLen(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}
}  // namespace

std::size_t Utf16Length(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = SeqLen(static_cast<unsigned char>(s[i]));
    n += len == 4 ? 2 : 1;
    i += len;
  }
  return n;
}

std::string Utf16Prefix(const std::string& s, std::size_t units) { return VisiblePrefix(s, units, false); }

std::string VisiblePrefix(const std::string& s, std::size_t units, bool richText) {
  std::string out;
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    if (richText && s[i] == '<') {
      auto close = s.find('>', i);
      if (close != std::string::npos) {
        std::string tag = s.substr(i, close - i + 1);
        if (Text::StripTags(tag).empty()) {
          out += tag;
          i = close + 1;
          continue;
        }
      }
    }
    std::size_t len = std::min(SeqLen(static_cast<unsigned char>(s[i])), s.size() - i);
    std::size_t w = len == 4 ? 2 : 1;
    if (n + w > units) break;  // a surrogate pair shows only when whole
    out.append(s, i, len);
    n += w;
    i += len;
  }
  return out;
}

namespace {
using Drawable = DrawOrderMemo::Drawable;

// As GetComponent<Canvas> or GetComponent<Graphic>: the draw order and the hit test ask it of
// every object they pass, so the role is read instead of a cast made.
Component* FirstInRole(const GameObject& o, Component::Role role) {
  for (const auto& c : o.components())
    if (c->role() == role && !c->destroyed()) return c.get();
  return nullptr;
}

// `sorting` is the order of the canvas above (Canvas::SortingOrderOf, carried down the tree
// instead of asked again for every graphic).
void CollectDrawables(GameObject& o, int sorting, std::vector<Drawable>& out,
                      std::vector<DrawOrderMemo::CanvasSorting>& canvases) {
  if (!o.activeSelf()) return;
  if (auto* c = static_cast<Canvas*>(FirstInRole(o, Component::Role::Canvas))) {
    canvases.push_back({c, c->overrideSorting, c->sortingOrder});
    if (c->overrideSorting || !o.parent()) sorting = c->sortingOrder;
  }
  if (FirstInRole(o, Component::Role::Graphic)) out.push_back({&o, sorting});
  for (auto& c : o.children()) CollectDrawables(*c, sorting, out, canvases);
}

bool StillHolds(const DrawOrderMemo& memo) {
  if (memo.epoch != GameObject::HierarchyEpoch()) return false;
  // Canvases come and go only with the tree; their sorting is a plain field.
  return std::ranges::all_of(memo.canvases, [](const DrawOrderMemo::CanvasSorting& c) {
    return c.canvas->overrideSorting == c.overrideSorting && c.canvas->sortingOrder == c.sortingOrder;
  });
}
}  // namespace

const std::vector<GameObject*>& DrawOrder() {
  DrawOrderMemo& memo = Engine::Current().drawOrderMemo();
  if (StillHolds(memo)) return memo.order;
  // Gathered again after every change in the tree, into the memo's buffer; the tree's order
  // mostly is the sorted one already (few canvases sort themselves over the others).
  std::vector<Drawable>& all = memo.gathered;
  all.clear();
  memo.canvases.clear();
  for (Scene* s : Engine::Current().scenes().SearchOrder())
    for (auto& r : s->roots()) CollectDrawables(*r, 0, all, memo.canvases);
  const auto bySorting = [](const Drawable& a, const Drawable& b) { return a.sorting < b.sorting; };
  if (!std::is_sorted(all.begin(), all.end(), bySorting)) std::stable_sort(all.begin(), all.end(), bySorting);
  memo.order.clear();
  memo.order.reserve(all.size());
  for (auto& d : all) memo.order.push_back(d.object);
  memo.epoch = GameObject::HierarchyEpoch();
  return memo.order;
}

bool BeingDestroyed(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->pendingDestroy()) return true;
  return false;
}

namespace {
// The world rect of a transform of this size and pose (a size of 0 x 0 stands for the default).
Rect EffectiveRect(const Transform& t, Vec2 size, const Transform::Pose& pose) {
  if (size.x == 0 && size.y == 0) size = kDefaultWidgetSize;
  const Vec3 s = pose.scale;
  const Vec3 p = pose.position;
  Rect r{p.x - t.pivot.x * size.x * s.x, p.y - t.pivot.y * size.y * s.y, size.x * s.x, size.y * s.y};
  if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
  if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
  return r;
}
}  // namespace

Rect EffectiveRect(const GameObject& o) {
  const Transform& t = o.transform();
  return EffectiveRect(t, t.RectSize(), t.worldPose());
}

namespace {
// Calls `hit` with each graphic under the point, topmost first, until it returns true.
template <class F>
void VisitHits(Vec2 p, F&& hit) {
  // Held by reference: both callers' `hit` only note the object.
  const std::vector<GameObject*>& order = DrawOrder();
  // Graphics next to each other in the order mostly share their parent: its size and pose are
  // measured once for the run of them.
  const Transform* lastParent = nullptr;
  Vec2 parentSize;
  Transform::Pose parentPose;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* o = *it;
    auto* g = static_cast<Graphic*>(FirstInRole(*o, Component::Role::Graphic));
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
    // The rect first: most graphics are elsewhere, and the walk up the parents costs more.
    const Transform& t = o->transform();
    if (const Transform* up = t.parent(); up != lastParent) {
      lastParent = up;
      parentSize = up ? up->RectSize() : Vec2{};
      parentPose = up ? up->worldPose() : Transform::Pose{};
    }
    if (!EffectiveRect(t, t.RectSizeUnder(parentSize), t.Under(parentPose)).Contains(p)) continue;
    bool blocked = false;
    for (const GameObject* q = o; q && !blocked; q = q->parent()) {
      if (auto* cg = q->GetComponent<CanvasGroup>(); cg && !cg->blocksRaycasts) blocked = true;
      // Content scrolled out of its view is hidden, so it takes no taps either.
      if (auto* sr = q->GetComponent<ScrollRect>(); sr && q != o && !sr->ViewRect().Contains(p)) blocked = true;
    }
    if (!blocked && hit(o)) return;
  }
}
}  // namespace

std::vector<GameObject*> Raycast(Vec2 p) {
  std::vector<GameObject*> hits;
  VisitHits(p, [&](GameObject* o) {
    hits.push_back(o);
    return false;
  });
  return hits;
}

GameObject* RaycastTop(Vec2 p) {
  GameObject* top = nullptr;
  VisitHits(p, [&](GameObject* o) {
    top = o;
    return true;
  });
  return top;
}

}  // namespace ui
}  // namespace pf
