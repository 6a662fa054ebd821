#pragma once
// The sister's room behind the home menu: a wide background with its furniture pictures, which
// slides sideways as the phone is tilted and shows the furniture the player has put on.
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "items/HomeLinks.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

class BackgroundSensorScript : public Singleton<BackgroundSensorScript>, public RoomLink {
 public:
  using Singleton<BackgroundSensorScript>::instance;
  // The engine's physics step; the tilt moves the room once per step.
  static constexpr double kFixedStep = 0.02;
  // How far the room may slide either way (local x).
  static constexpr float kLimit = 360;

  float speed = 2;
  pf::Ref<pf::Image> BG, Carpet, Bed, Door, Cabinet, Flowerpot, Fireplace, Chandelier, Table, Hanger;
  // Not a furniture kind, but one of the objects the player may move.
  pf::Ref<pf::Image> Book;

  // The room under `parent` (drawn on its own canvas, so the customizing mode can raise it).
  static BackgroundSensorScript& Build(pf::GameObject& parent);

  // Shows the furniture atlas's picture `name` in the image the kind selects; other kinds do
  // nothing.
  void FurnitureSetting(const std::string& Type, const std::string& name) override;
  // The image a furniture kind selects, or none.
  pf::Image* ImageFor(std::string_view Type) const;

  // One physics step of `stepSeconds` with the device's sideways acceleration `ax`.
  void TiltStep(float ax, double stepSeconds);

  void Update() override;

 private:
  double pendingStep_ = 0;
};
