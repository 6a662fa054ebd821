#pragma once
// Frame time and frames per second in the top band of the screen, for development builds.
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

  float deltaTime = 0;  // smoothed seconds per frame

  void Update() override;
  // What the interface pass draws on a screen of that size.
  Label OnGUI(int screenWidth, int screenHeight) const;
};
