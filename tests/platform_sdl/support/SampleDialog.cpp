/*
 * Builds the dialog as a tree under the given canvas: a full-screen dim, then a panel holding
 * header, message and OK button. The returned struct only points into that tree, so its handles
 * last as long as those objects. Pressing OK runs onOk and nothing else here, so closing the
 * dialog is up to the caller.
 */
#include "platform_sdl/support/SampleDialog.h"

namespace pf::testing {

namespace {
GameObject& Child(GameObject& parent, const char* name, Vec2 size, Vec2 position) {
  GameObject& o = parent.CreateChild(name);
  o.transform().sizeDelta = size;
  o.transform().SetAnchoredPosition(position);
  return o;
}

Text& AddText(GameObject& o, const std::string& s, int size, Color c, bool bold) {
  Text& t = o.AddComponent<Text>();
  t.SetText(s);
  t.fontSize = size;
  t.color = c;
  t.bold = bold;
  // The OK label covers its whole button; as no raycast target it lets the tap through to it.
  t.raycastTarget = false;
  return t;
}
}  // namespace

SampleDialog BuildSampleDialog(GameObject& canvas, const std::string& title, const std::string& message,
                               std::function<void()> onOk) {
  SampleDialog d;
  GameObject& root = canvas.CreateChild("Dialog");
  root.transform().StretchToParent();
  d.root = &root;
  // The dim swallows taps outside the panel.
  GameObject& dim = root.CreateChild("Dim");
  dim.transform().StretchToParent();
  dim.AddComponent<Image>().color = {0, 0, 0, 0.6f};

  GameObject& panel = Child(root, "Panel", {880, 620}, {0, 0});
  d.panel = &panel.AddComponent<Image>();
  d.panel->color = {0.98f, 0.95f, 0.88f, 1};
  // Flush with the panel's top: 245 + 130 / 2 = 310, half of 620.
  GameObject& header = Child(panel, "Header", {880, 130}, {0, 245});
  header.AddComponent<Image>().color = {0.86f, 0.45f, 0.45f, 1};
  d.title = &AddText(Child(header, "Title", {800, 110}, {0, 0}), title, 56, {1, 1, 1, 1}, true);
  d.message = &AddText(Child(panel, "Message", {780, 260}, {0, 30}), message, 40, {0.25f, 0.2f, 0.2f, 1}, false);

  GameObject& ok = Child(panel, "OK", {320, 120}, {0, -205});
  ok.AddComponent<Image>().color = {0.36f, 0.62f, 0.36f, 1};
  d.ok = &ok.AddComponent<Button>();
  d.ok->onClick.AddListener(std::move(onOk));
  AddText(Child(ok, "Label", {320, 120}, {0, 0}), "OK", 48, {1, 1, 1, 1}, true);
  return d;
}

}  // namespace pf::testing
