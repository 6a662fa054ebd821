/*
 * Assembles widget trees out of game objects and components, each maker returning references into
 * the tree so that callers can wire or adjust the result. Child widgets start in Node, which
 * creates the child and places it through Apply; AddImage and AddLabel then put a graphic on it.
 * The composite makers add their behaviour component and build their labels or scroll nodes as
 * children, so a widget's background sits on its root object.
 */
#include "platform/UiBuild.h"

#include "platform/Camera.h"

namespace pf::ui {

GameObject& MainCamera(Scene& scene) {
  GameObject& camera = scene.Create("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<pf::Camera>();
  return camera;
}

GameObject& RootCanvas(Scene& scene) {
  GameObject& canvas = scene.Create("Canvas");
  canvas.tag = "Canvas";
  // Canvas::Awake gives a canvas without a parent the reference size and position, so no Place is
  // applied here.
  canvas.AddComponent<pf::Canvas>();
  return canvas;
}

void Apply(Transform& t, const Place& place) {
  t.anchorMin = place.anchorMin;
  t.anchorMax = place.anchorMax;
  t.pivot = place.pivot;
  t.sizeDelta = place.size;
  // Last: the anchored position depends on the anchors, the pivot and the size.
  t.SetAnchoredPosition(place.position);
}

pf::Image& AddImage(GameObject& o, const ImageLook& look) {
  auto& image = o.AddComponent<pf::Image>();
  image.color = look.color;
  image.sprite = look.sprite;
  image.raycastTarget = look.raycastTarget;
  image.preserveAspect = look.preserveAspect;
  // Runs after Node has applied the place, so the sprite's size replaces place.size; without a
  // sprite the placed size stays.
  if (look.nativeSize) image.SetNativeSize();
  return image;
}

pf::Text& AddLabel(GameObject& o, const TextStyle& style, std::string text) {
  auto& label = o.AddComponent<pf::Text>();
  label.fontSize = style.size;
  label.color = style.color;
  label.bold = style.bold;
  label.alignment = style.alignment;
  // A label covering a button would otherwise be the topmost hit in RaycastTop, ahead of the
  // background that carries the Button.
  label.raycastTarget = false;
  if (!text.empty()) label.SetText(std::move(text));
  return label;
}

GameObject& Node(GameObject& parent, std::string name, const Place& place) {
  GameObject& o = parent.CreateChild(std::move(name));
  Apply(o.transform(), place);
  return o;
}

pf::Image& Image(GameObject& parent, std::string name, const Place& place, const ImageLook& look) {
  return AddImage(Node(parent, std::move(name), place), look);
}

pf::Text& Label(GameObject& parent, std::string name, const Place& place, const TextStyle& style, std::string text) {
  return AddLabel(Node(parent, std::move(name), place), style, std::move(text));
}

ButtonNode Button(GameObject& parent, std::string name, const Place& place, const ImageLook& background,
                  const TextStyle& label, std::string text) {
  GameObject& o = Node(parent, std::move(name), place);
  AddImage(o, background);
  auto& button = o.AddComponent<pf::Button>();
  return ButtonNode{button, Label(o, "Text", Fill(), label, std::move(text))};
}

ScrollList Scroll(GameObject& parent, std::string name, const Place& place, float length, bool vertical,
                  Color background) {
  GameObject& root = Node(parent, std::move(name), place);
  AddImage(root, background);  // drags anywhere on the list reach it
  auto& scroll = root.AddComponent<ScrollRect>();
  scroll.vertical = vertical;
  scroll.horizontal = !vertical;
  GameObject& viewport = Node(root, "Viewport", Fill());
  // The content's top-left sits on the viewport's; scrolling moves it from there.
  const Place content = vertical ? Place{{0, 0}, {0, length}, {0, 1}, {1, 1}, {0, 1}}
                                 : Place{{0, 0}, {length, 0}, {0, 0}, {0, 1}, {0, 1}};
  // For a vertical list of length 1500 in a viewport 600 high, ScrollBy has a range of 900: the
  // content's y runs from 0 at the top to 900 at the end.
  GameObject& contentNode = Node(viewport, "Content", content);
  scroll.viewport = Ref<GameObject>(&viewport);
  scroll.content = Ref<GameObject>(&contentNode);
  return ScrollList{scroll, viewport, contentNode};
}

pf::Slider& Slider(GameObject& parent, std::string name, const Place& place, float minValue, float maxValue,
                   float value, Color background) {
  GameObject& o = Node(parent, std::move(name), place);
  AddImage(o, background);
  auto& slider = o.AddComponent<pf::Slider>();
  slider.minValue = minValue;
  slider.maxValue = maxValue;
  // The limits must be set first, because SetValue clamps to them: 5 in a 0 to 10 slider would
  // become 1 under the default maximum.
  slider.SetValue(value, false);
  return slider;
}

pf::InputField& Input(GameObject& parent, std::string name, const Place& place, const TextStyle& style,
                      std::string placeholder, Color background) {
  GameObject& o = Node(parent, std::move(name), place);
  AddImage(o, background);
  auto& field = o.AddComponent<InputField>();
  TextStyle hint = style;
  // Only the copy is faded, so typed text keeps the full alpha of the style: 0.8 gives a hint of
  // 0.4.
  hint.color.a *= 0.5f;
  field.placeholder = Ref<Text>(&Label(o, "Placeholder", Fill(), hint, std::move(placeholder)));
  // InputField::SetText copies the field's text into this label, which starts empty like the
  // field.
  field.textComponent = Ref<Text>(&Label(o, "Text", Fill(), style));
  return field;
}

}  // namespace pf::ui
