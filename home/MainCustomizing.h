#pragma once
// The room's customizing window: the player moves the ten movable objects of the room while it
// is open; the layout is kept on the device in the enciphered preference store, with the
// scene's own layout stored as the default at every load of the home scene.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

class BackgroundSensorScript;

class MainCustomizing : public Singleton<MainCustomizing> {
 public:
  using Singleton<MainCustomizing>::instance;

  // One object's stored layout: its anchored position and its scale.
  struct ObjectTransformClass {
    pf::Vec2 RectTransform;
    pf::Vec3 Scale{1, 1, 1};
    std::string ToJson() const;
    // None when the text is not such a record (tampered or cut short): it counts as no layout.
    static std::optional<ObjectTransformClass> Parse(std::string_view json);
  };

  // The player's layout, one key per object in the order of `Objects()`; the default layout
  // under the same keys with this prefix.
  static constexpr std::array<std::string_view, 10> kKeys = {
      "CUSTOMIZING_CARPET_DATA",     "CUSTOMIZING_BED_DATA",       "CUSTOMIZING_DOOR_DATA",
      "CUSTOMIZING_CABINET_DATA",    "CUSTOMIZING_FLOWERPOT_DATA", "CUSTOMIZING_FIREPLACE_DATA",
      "CUSTOMIZING_CHANDELIER_DATA", "CUSTOMIZING_TABLE_DATA",     "CUSTOMIZING_HANGER_DATA",
      "CUSTOMIZING_BOOK_DATA"};
  static constexpr std::string_view kDefaultPrefix = "DEFAULT_";

  pf::Ref<pf::Canvas> rectCanvas;
  pf::Ref<pf::GameObject> Carpet, Bed, Door, Cabinet, Flowerpot, Fireplace, Chandelier, Table, Hanger, Book;

  // The window over `parent`, working on the room's objects; hidden once it has woken.
  static MainCustomizing& Build(pf::GameObject& parent, BackgroundSensorScript& room);

  // Enters (true) or leaves (false) the edit mode; leaving undoes unsaved moves.
  void MakeMode(bool isSetting);
  // Stores the current layout (as the default with true), then leaves the edit mode.
  void SaveData(bool isDefaultSetting);
  // Shows the default layout without storing it.
  void ResetData();

  bool editing() const { return editing_; }
  std::array<pf::Ref<pf::GameObject>*, 10> Objects();

  void Awake() override;

 private:
  void ApplyStored(bool defaultOnly);
  void Drag(pf::GameObject& object, pf::Vec2 delta);
  bool editing_ = false;
};

// The room and its customizing window in the home scene (behind the menu, on its home screen).
void BuildRoom(pf::Scene& scene);
