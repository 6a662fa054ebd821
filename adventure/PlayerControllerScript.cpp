/*
 * Wires the sister's figure and drives it from the walking input. Each physics step runs
 * PoolInput, Move and UIPositionCheck in that order, because PoolInput leaves in _moveVector the
 * direction that Move applies and sets the body's constraints first. The walking flag and the top
 * panel's state live in ActionManager, and the figure also works without one, as in the map tool's
 * play scene.
 */
#include "adventure/PlayerControllerScript.h"

#include <cmath>

#include "adventure/ActionManager.h"
#include "core/ScreenKit.h"
#include "platform/Engine.h"
#include "platform/Physics2D.h"
#include "platform/Skeleton.h"
#include "platform/Tween.h"
#include "platform/UiBuild.h"

// Build looks the data up by kSkeletonPath, so this has to run before it. The animation names must
// match those Start puts into the walk and idle fields.
void PlayerControllerScript::RegisterSkeleton(pf::Engine& engine) {
  pf::SkeletonData data;
  data.name = std::string(kSkeletonPath);
  data.animations = {{"walk_front", 0.8f}, {"walk_back", 0.8f}, {"walk_side", 0.8f},
                     {"idle_back", 2},     {"idle_front", 2},   {"idle_side", 2}};
  engine.skeletons().Add(std::move(data));
}

PlayerControllerScript& PlayerControllerScript::Build(pf::GameObject& world) {
  pf::GameObject& figure = ui::Node(world, "Sister", ui::At({0, 0}, {0.8f, 1.1f}));
  auto& skeleton = figure.AddComponent<pf::SkeletonAnimation>();
  skeleton.skeletonDataAsset = pf::Engine::Current().skeletons().Find(kSkeletonPath);
  skeleton.color = {1, 0.85f, 0.9f, 1};
  auto& box = figure.AddComponent<pf::BoxCollider2D>();
  box.size = {0.6f, 0.6f};
  // With the 0.6 height the box spans local y -0.55 to 0.05, so the figure's upper part does not
  // collide.
  box.offset = {0, -0.25f};  // the feet
  auto& body = figure.AddComponent<pf::Rigidbody2D>();
  auto& direction = figure.AddComponent<PlayerDirectionAnimation>();
  auto& player = figure.AddComponent<PlayerControllerScript>();
  player.playerAnimation = &skeleton;
  player._playerRb = &body;
  player.directionAnimation = &direction;
  return player;
}

void PlayerControllerScript::Start() {
  _moveVector = {};
  if (playerAnimation) {
    if (!playerAnimation->valid()) playerAnimation->Initialize(false);
    playerAnimation->SetAnimation(0, "walk_back", true);
  }
  // Until a first facing is picked, standing uses idle_front; with no input it replaces the
  // walk_back started above on the first step.
  LastAnimationRotation = "BOTTOM";
  walkFront = "walk_front";
  walkBack = "walk_back";
  walkSide = "walk_side";
  idleBack = "idle_back";
  idleFront = "idle_front";
  idleSide = "idle_side";
}

void PlayerControllerScript::FixedUpdate() {
  PoolInput();
  Move();
  UIPositionCheck();
}

// Only the direction is kept, so a half-pushed stick (0.5, 0) becomes (1, 0) and walks at full
// speed. Lengths up to 0.00001 give zero, which also avoids dividing by zero.
pf::Vec3 PlayerControllerScript::Normalized(pf::Vec2 d) {
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length > 0.00001f) return {d.x / length, d.y / length, 0};
  return {};
}

void PlayerControllerScript::Play(const std::string& animation) {
  if (!playerAnimation) return;
  // PoolInput asks for an animation every step; setting the same one again would keep restarting
  // it.
  if (playerAnimation->CurrentAnimationName(0) != animation) playerAnimation->SetAnimation(0, animation, true);
}

void PlayerControllerScript::HandleInput() {
  _moveVector = Normalized(pf::Engine::Current().moveInput().active().direction());
}

// Expects a normalized vector or zero. (0.6, 0.8) gives "TOP" and (0.8, 0.6) gives "RIGHT", while
// (0.707, 0.707) passes no test and gives "".
std::string_view PlayerControllerScript::FacingOf(pf::Vec3 v) {
  if (v.y > 0 && v.x >= -0.7f && v.x <= 0.7f) return "TOP";
  if (v.y < 0 && v.x > -0.7f && v.x < 0.7f) return "BOTTOM";
  if (v.y > -0.7f && v.y < 0.7f) {
    if (v.x < 0) return "LEFT";
    if (v.x > 0) return "RIGHT";
  }
  return "";
}

void PlayerControllerScript::PoolInput() {
  pf::MoveInput& input = pf::Engine::Current().moveInput();
  const pf::InputDevice& device = input.active();
  const pf::InputDeviceKind kind = device.kind();
  if (kind != pf::InputDeviceKind::None && kind != pf::InputDeviceKind::OnScreenStick)
    input.SetOnScreenControlsEnabled(false);
  const pf::Vec3 v = Normalized(device.direction());
  const std::string_view facing = FacingOf(v);
  // On a near diagonal the facing is empty: the animation and the last facing stay, but the figure
  // still moves by v.
  if (!facing.empty()) {
    int direction = 0;  // "BOTTOM"
    if (facing == "TOP") {
      Play(walkBack);
      direction = 4;
    } else if (facing == "BOTTOM") {
      Play(walkFront);
    } else {
      const bool left = facing == "LEFT";
      // The scale stays after the walk ends, so idleSide faces the same way.
      transform().localScale = {left ? 1.f : -1.f, 1, 1};  // the side walk is drawn facing left
      Play(walkSide);
      direction = left ? 6 : 2;
    }
    LastAnimationRotation = std::string(facing);
    if (directionAnimation) {
      directionAnimation->direction = direction;
      directionAnimation->playing = true;
    }
  }
  ActionManager* field = ActionManager::instance();
  if (field) field->_isWork = true;
  // v has length 1 or is zero, so the small threshold only tells these two apart.
  const bool still = v.x * v.x + v.y * v.y < 1e-10f;
  if (still) {
    if (_playerRb) _playerRb->constraints = pf::Rigidbody2D::FreezeAll;
    if (field) field->_isWork = false;
    if (LastAnimationRotation == "TOP") Play(idleBack);
    else if (LastAnimationRotation == "LEFT" || LastAnimationRotation == "RIGHT") Play(idleSide);
    else Play(idleFront);  // "BOTTOM", or no facing yet
  } else if (_playerRb) {
    // Undoes the FreezeAll set while standing, so that Move can shift the body; rotation stays
    // frozen.
    _playerRb->constraints = pf::Rigidbody2D::FreezeRotation;
  }
  _moveVector = v;
}

void PlayerControllerScript::Move() {
  if (!_playerRb) return;
  const float step = static_cast<float>(pf::Engine::Current().time().fixedDeltaTime);
  pf::Vec3 scale{1, 1, 1};
  if (pf::Transform* parent = transform().parent()) scale = parent->lossyScale();
  // The parent's scale turns field units into world units: speed 2 with a step of 0.02 is 0.04
  // field units, or 4 world units under a scale of 100.
  _playerRb->MoveBy({_moveVector.x * MoveSpeed * step * scale.x, _moveVector.y * MoveSpeed * step * scale.y});
}

void PlayerControllerScript::UIPositionCheck() {
  ActionManager* field = ActionManager::instance();
  if (!field || field->IsBattle() || !field->BattleMapTopPanel) return;
  pf::Transform& panel = field->BattleMapTopPanel->transform();
  const float y = transform().localPosition.y;
  // The flag lets a slide start once per crossing, not every step: going from -2.6 to -2.4 hides
  // the panel, and exactly -2.5 changes nothing. KillAll ends a slide still under way, which would
  // otherwise pull against the new one.
  if (y > kTopPanelLine && !field->_isHideTopPanel) {
    field->_isHideTopPanel = true;
    pf::tween::KillAll(panel);
    pf::tween::MoveLocal(panel, pf::Vec3{0, 380, 0}, 1).SetEase(pf::Ease::OutQuad);
  } else if (y < kTopPanelLine && field->_isHideTopPanel) {
    field->_isHideTopPanel = false;
    pf::tween::KillAll(panel);
    pf::tween::MoveLocal(panel, pf::Vec3{0, 0, 0}, 1).SetEase(pf::Ease::OutQuad);
  }
}
