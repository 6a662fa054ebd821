#pragma once
// Frame time and frames per second in the top band of the screen, for development builds. The
// label is a text widget of its own, above every other widget, that takes no touches.
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ui.h"

class FPSDisplay : public pf::Component {
 public:
  struct Label {
    std::string text;
    int fontSize = 0;
    pf::Color color;
    pf::TextAnchor alignment = pf::TextAnchor::UpperLeft;
    pf::Rect rect;  // screen pixels, lower-left origin like the canvas
  };

  // Drawn over everything else, as the interface pass draws over the canvases.
  static constexpr int kSortingOrder = 32767;

  float deltaTime = 0;  // smoothed seconds per frame

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // The interface pass: the label of this frame goes onto the text.
  void LateUpdate() override;
  // What the interface pass draws on a screen of that size.
  Label OnGUI(int screenWidth, int screenHeight) const;
  // The text widget the label is drawn with (a child object made at Awake).
  pf::Text* text() const { return text_.Get(); }

 private:
  pf::Ref<pf::Text> text_;
};
