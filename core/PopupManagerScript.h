#pragma once
// The factory of every window over a scene: builds it from its resource path under the scene's
// canvas and registers it for the back key.
#include <string_view>

#include "platform/GameObject.h"

class PopupManagerScript : public pf::Component {
 public:
  // The new window's root, or none (logged) when there is no canvas or no such resource; callers
  // test the result before taking its component.
  static pf::GameObject* ShowPopup(std::string_view popupName, bool zeroLocalposition, bool setFullRectTransform);
  // Builds the resource under the canvas, re-parented keeping its placement at scale 1; none
  // (logged) without a canvas or such a resource. `what` names the kind in the log.
  static pf::GameObject* InstantiateOnCanvas(std::string_view popupName, std::string_view what);
};
