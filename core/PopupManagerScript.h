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
  // Typed: the new window's T, or none (logged) as above or when its root has no T; such a
  // window is destroyed again.
  //   CommonPopupScript* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
  template <class T>
  static T* Show(std::string_view popupName, bool zeroLocalposition, bool setFullRectTransform) {
    pf::GameObject* popup = ShowPopup(popupName, zeroLocalposition, setFullRectTransform);
    if (!popup) return nullptr;
    if (T* t = popup->GetComponent<T>()) return t;
    DropUntyped(popupName, *popup);
    return nullptr;
  }
  // The same at the window's own path, T::kPath.
  template <class T>
  static T* Show(bool zeroLocalposition, bool setFullRectTransform) {
    return Show<T>(T::kPath, zeroLocalposition, setFullRectTransform);
  }
  // Builds the resource under the canvas, re-parented keeping its placement at scale 1; none
  // (logged) without a canvas or such a resource. `what` names the kind in the log.
  // It draws over the scene's own layers (the sister, a raised room, a period panel), as a
  // dialog must.
  static pf::GameObject* InstantiateOnCanvas(std::string_view popupName, std::string_view what);
  static constexpr int kSortingOrder = 10;

 private:
  static void DropUntyped(std::string_view popupName, pf::GameObject& popup);
};
