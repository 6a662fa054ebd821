/*
 * Creates windows on the canvas tagged "Canvas" and sets their placement and drawing order.
 * InstantiateOnCanvas does the building; ShowPopup adds the optional repositioning and registers a
 * closing action with DataManager. Failures come back as nullptr, so each step tests the result
 * before using it.
 */
#include "core/PopupManagerScript.h"

#include <string>

#include "core/DataManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

pf::GameObject* PopupManagerScript::InstantiateOnCanvas(std::string_view popupName, std::string_view what) {
  pf::GameObject* canvas = pf::FindWithTag("Canvas");
  if (!canvas) {
    pf::debuglog::Write(pf::LogLevel::Error, "no canvas to show '" + std::string(popupName) + "' on");
    return nullptr;
  }
  pf::Resources& resources = pf::Engine::Current().resources();
  if (!resources.HasPrefab(popupName)) {
    pf::debuglog::Write(pf::LogLevel::Error,
                        std::string(what) + " resource '" + std::string(popupName) + "' does not exist");
    return nullptr;
  }
  pf::GameObject* popup = resources.Instantiate(popupName, *canvas);
  if (!popup) return nullptr;
  pf::Transform& t = popup->transform();
  // Saved before SetParent, which may rewrite the local values, and put back afterwards so the
  // window keeps the position its resource was built with.
  const pf::Vec3 templatePosition = t.localPosition;
  t.SetParent(&canvas->transform(), true);
  t.localScale = {1, 1, 1};
  t.localPosition = templatePosition;
  auto* layer = popup->GetComponent<pf::Canvas>();
  if (!layer) layer = &popup->AddComponent<pf::Canvas>();
  // A window whose canvas already overrides sorting keeps its own order; the others get
  // kSortingOrder.
  if (!layer->overrideSorting) {
    layer->overrideSorting = true;
    layer->sortingOrder = kSortingOrder;
  }
  return popup;
}

pf::GameObject* PopupManagerScript::ShowPopup(std::string_view popupName, bool zeroLocalposition,
                                              bool setFullRectTransform) {
  pf::GameObject* popup = InstantiateOnCanvas(popupName, "popup");
  if (!popup) return nullptr;
  pf::Transform& t = popup->transform();
  // This replaces the position restored by InstantiateOnCanvas and moves the window behind no
  // sibling, as the last one.
  if (zeroLocalposition) {
    t.localPosition = {0, 0, 0};
    t.SetAsLastSibling();
  }
  if (setFullRectTransform) t.SetOffsets({0, 0}, {0, 0});

  if (DataManager* dm = DataManager::instance()) {
    pf::Ref<pf::GameObject> ref(popup);
    // The action holds a Ref and tests it when run, because the window may have been destroyed by
    // other means in the meantime.
    dm->_loadSetActiveObject.emplace_back(ref, [ref] {
      if (ref) ref->Destroy();
    });
  }
  return popup;
}

void PopupManagerScript::DropUntyped(std::string_view popupName, pf::GameObject& popup) {
  pf::debuglog::Write(pf::LogLevel::Error, "popup resource '" + std::string(popupName) + "' is not of the asked kind");
  popup.Destroy();
}
