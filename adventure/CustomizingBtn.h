#pragma once
// The field's camp and item buttons in the layout the player stored: a position and a scale per
// button, as JSON in the preferences "CUSTOMIZING_CAMP_DATA" and "CUSTOMIZING_ITEM_DATA".
#include <optional>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

// One button's layout: {"RectTransform": {"x", "y"}, "Scale": {"x", "y", "z"}}.
struct ObjectTransformClass {
  pf::Vec2 RectTransform;
  pf::Vec3 Scale{1, 1, 1};

  std::string ToJson() const;
  // None for a text that is no layout, or one no button can take (a place off the screen, a
  // scale that is not a size): such a stored layout reads as none stored.
  static std::optional<ObjectTransformClass> FromJson(std::string_view json);
  static ObjectTransformClass Of(const pf::GameObject& button);
  void ApplyTo(pf::GameObject& button) const;
};

namespace CustomizingKeys {
inline constexpr std::string_view kCamp = "CUSTOMIZING_CAMP_DATA";
inline constexpr std::string_view kItem = "CUSTOMIZING_ITEM_DATA";
inline constexpr std::string_view kJoystick = "CUSTOMIZING_JOYSTICK_DATA";
inline constexpr std::string_view kCampKind = "CAMP_DATA";
inline constexpr std::string_view kItemKind = "ITEM_DATA";
inline constexpr std::string_view kJoystickKind = "JOYSTICK_DATA";
}  // namespace CustomizingKeys

// Applies each stored layout that is there (and readable) to the target of its kind; the
// joystick's is read but keeps its place. Shared by the field's buttons and the editor's copies.
void ApplyStoredLayouts(pf::GameObject* camp, pf::GameObject* item);
// "CAMP_DATA" moves `camp`, "ITEM_DATA" `item`; any other kind changes nothing.
void ApplyLayout(std::string_view kind, std::string_view json, pf::GameObject* camp, pf::GameObject* item);

class CustomizingBtn : public pf::Component {
 public:
  pf::Ref<pf::GameObject> CampGameObject;
  pf::Ref<pf::GameObject> ItemBtnGameObject;

  void Start() override;
  void SetBtnData(std::string_view kind, std::string_view json);
};
