#pragma once
// The widget kit for screens' Build functions: nodes with their placement, images, labels,
// buttons, scroll lists, sliders and input fields, and listeners bound to an owner that go away
// with it.
//
//   GameObject& panel = ui::Node(root, "Panel", ui::At({0, 0}, {860, 520}));
//   ui::AddImage(panel, kPanelColor);
//   ui::ButtonNode ok = ui::Button(panel, "OK", ui::At({190, -170}, {320, 110}), kOkColor, kLabel);
//   ui::OnClick(ok.button, &dialog, &CommonPopupScript::OnOKButton);
//
// Inside pf::ui the widget makers hide the widget classes of the same name; write pf::Image
// there for the class.
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Signal.h"
#include "platform/Ui.h"

namespace pf::ui {

// Where a node sits in its parent. Positions are anchored positions: with the default centre
// anchors, offsets from the parent's centre.
struct Place {
  Vec2 position{};
  Vec2 size{};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};

  constexpr Place Anchors(Vec2 min, Vec2 max) const {
    Place p = *this;
    p.anchorMin = min;
    p.anchorMax = max;
    return p;
  }
  constexpr Place Pivot(Vec2 to) const {
    Place p = *this;
    p.pivot = to;
    return p;
  }
};

// A box of that size at that offset from the parent's centre.
constexpr Place At(Vec2 position, Vec2 size) { return Place{position, size}; }
// The whole of the parent, following its size.
constexpr Place Fill() { return Place{{0, 0}, {0, 0}, {0, 0}, {1, 1}}; }

void Apply(Transform& t, const Place& place);

struct ImageLook {
  Color color{};
  SpriteRef sprite{};
  bool raycastTarget = true;  // takes touches (and blocks them from what lies behind)
  bool nativeSize = false;    // the sprite's own size instead of the place's
  bool preserveAspect = false;
};

struct TextStyle {
  int size = 36;
  Color color{};
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

// ---- a scene's roots ---------------------------------------------------------------------------

// "Main Camera", tagged "MainCamera", with its camera.
GameObject& MainCamera(Scene& scene);
// "Canvas", tagged "Canvas", with its canvas: the root the screens and popups are built under.
GameObject& RootCanvas(Scene& scene);

// ---- on an existing node ---------------------------------------------------------------------

pf::Image& AddImage(GameObject& o, const ImageLook& look);
inline pf::Image& AddImage(GameObject& o, Color color) { return AddImage(o, ImageLook{color}); }
// Labels never take touches.
pf::Text& AddLabel(GameObject& o, const TextStyle& style, std::string text = {});

// ---- new child nodes ---------------------------------------------------------------------------

GameObject& Node(GameObject& parent, std::string name, const Place& place = {});
pf::Image& Image(GameObject& parent, std::string name, const Place& place, const ImageLook& look);
inline pf::Image& Image(GameObject& parent, std::string name, const Place& place, Color color) {
  return Image(parent, std::move(name), place, ImageLook{color});
}
pf::Text& Label(GameObject& parent, std::string name, const Place& place, const TextStyle& style,
                std::string text = {});

// A button on its background, with its label in a child named "Text" over the whole button.
struct ButtonNode {
  pf::Button& button;
  pf::Text& label;
  GameObject& gameObject() const { return button.gameObject(); }
};
ButtonNode Button(GameObject& parent, std::string name, const Place& place, const ImageLook& background,
                  const TextStyle& label, std::string text = {});
inline ButtonNode Button(GameObject& parent, std::string name, const Place& place, Color background,
                         const TextStyle& label, std::string text = {}) {
  return Button(parent, std::move(name), place, ImageLook{background}, label, std::move(text));
}

// A scroll view: the root takes the drags, "Viewport" fills it and shows the content, and
// "Content" hangs from the viewport's top-left, as wide (vertical lists) or as high
// (horizontal ones) as the viewport, `length` long in the scrolling direction.
struct ScrollList {
  pf::ScrollRect& scroll;
  GameObject& viewport;
  GameObject& content;
};
ScrollList Scroll(GameObject& parent, std::string name, const Place& place, float length, bool vertical = true,
                  Color background = {0, 0, 0, 0});

// A horizontal slider on its background; `value` is set without raising onValueChanged.
pf::Slider& Slider(GameObject& parent, std::string name, const Place& place, float minValue, float maxValue,
                   float value, Color background = {0.2f, 0.2f, 0.25f, 1});

// An input field on its background, with "Text" and "Placeholder" labels over it.
pf::InputField& Input(GameObject& parent, std::string name, const Place& place, const TextStyle& style,
                      std::string placeholder = {}, Color background = {1, 1, 1, 1});

// ---- listeners bound to an owner ---------------------------------------------------------------

// A method of `owner` (or a function) called on each raise until the owner is destroyed.
template <class Owner, class Method, class... Args>
requires std::derived_from<Owner, Object> && std::invocable<Method&, Owner*, Args...>
typename Signal<Args...>::Id Listen(Signal<Args...>& signal, Owner* owner, Method method) {
  return signal.AddListener(Ref<Object>(owner),
                            [owner, method](Args... args) { std::invoke(method, owner, std::forward<Args>(args)...); });
}
template <class Owner, class Fn, class... Args>
requires std::derived_from<Owner, Object> && std::invocable<Fn&, Args...>
typename Signal<Args...>::Id Listen(Signal<Args...>& signal, Owner* owner, Fn fn) {
  return signal.AddListener(Ref<Object>(owner), std::move(fn));
}

template <class Owner, class Method>
Signal<>::Id OnClick(pf::Button& button, Owner* owner, Method method) {
  return Listen(button.onClick, owner, std::move(method));
}

// A row or cell made at run time under a list's content: built by T::Build in a construction
// scope (so its Awake and OnEnable see the wired fields), named, at scale 1 and where the list's
// layout puts it. Returns the root's T. T::Build may return the root or the row itself.
//
//   auto& cell = ui::Row<Cell_Mail>(*content, "Slot" + std::to_string(i));
template <class T>
T& Row(GameObject& content, std::string name) {
  T* row = nullptr;
  {
    ConstructionScope scope;
    auto& built = T::Build(content);
    GameObject* root = nullptr;
    if constexpr (std::is_base_of_v<GameObject, std::remove_cvref_t<decltype(built)>>) {
      root = &built;
      row = root->template GetComponent<T>();
    } else {
      row = &built;
      root = &built.gameObject();
    }
    root->name = std::move(name);
    root->transform().localScale = {1, 1, 1};
    root->transform().localPosition = {0, 0, 0};
  }
  return *row;
}

}  // namespace pf::ui
