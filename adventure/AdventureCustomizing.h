#pragma once
// The field's button-layout editor: copies of the camp and item buttons, three presets, and
// saving the copies' layout for the field's buttons (now and in later adventures).
#include "adventure/CustomizingBtn.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class ActionManager;

class AdventureCustomizing : public pf::Component {
 public:
  // The editor panel under the canvas, hidden, wired to the field's manager.
  static pf::GameObject& Build(pf::GameObject& canvas, ActionManager& manager);

  pf::Ref<pf::GameObject> CustomizingCampObject;
  pf::Ref<pf::GameObject> CustomizingItemObject;
  pf::Ref<CustomizingBtn> customizingBtn;

  // The stored layouts reach the copies the first time the editor opens.
  void OnEnable() override;

  void SetBtnData(std::string_view kind, std::string_view json);
  void SetLeftMode();
  void SetMiddleMode();
  void SetRightMode();
  void SaveData();
  void SaveAndClose();
  void Close();

 private:
  void Preset(ObjectTransformClass item, ObjectTransformClass camp);
  void Hide();
  bool copiesLoaded_ = false;
};
