#pragma once
// The sister's figure on the field: the walking input becomes movement, the walking or standing
// animation of one of four facings, the field's "she is walking" flag, and the top panel slides
// away while she walks in the upper part of the map. Everything runs once per physics step.
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace pf {
class Engine;
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace pf

// The figure's eight-way picture animation; the walk tells it the facing (down 0, right 2,
// up 4, left 6).
class PlayerDirectionAnimation : public pf::Component {
 public:
  int direction = 0;
  bool playing = false;
};

class PlayerControllerScript : public pf::Component {
 public:
  static constexpr std::string_view kSkeletonPath = "Field/Sister";
  // Field units of local y above which the top panel slides away.
  static constexpr float kTopPanelLine = -2.5f;

  static void RegisterSkeleton(pf::Engine& engine);
  // The figure under the field's world, wired.
  static PlayerControllerScript& Build(pf::GameObject& world);

  float MoveSpeed = 2;
  pf::Vec3 _moveVector;
  pf::Ref<pf::SkeletonAnimation> playerAnimation;
  pf::Ref<pf::Rigidbody2D> _playerRb;
  pf::Ref<PlayerDirectionAnimation> directionAnimation;
  std::string walkFront, walkBack, walkSide, idleBack, idleFront, idleSide;
  std::string LastAnimationRotation;

  void Start() override;
  void FixedUpdate() override;

  // The facing a normalized direction picks ("TOP", "BOTTOM", "LEFT", "RIGHT"), or "" where
  // it keeps the one before (no input, or close to an exact diagonal).
  static std::string_view FacingOf(pf::Vec3 direction);

  void PoolInput();
  void Move();
  void UIPositionCheck();
  // Reads the input into _moveVector only.
  void HandleInput();

 private:
  void Play(const std::string& animation);
  static pf::Vec3 Normalized(pf::Vec2 direction);
};
