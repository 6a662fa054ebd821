#pragma once
// Small scripts the home scene's objects carry; the engine drives them through pointer events,
// the frame and their creation.
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Skeleton.h"
#include "platform/Ui.h"

class Animation_seq;

// A tap ripple where the screen is touched, and a trailing effect that follows a drag. Sits on
// a screen-covering element with pointer events.
class ZendriTouchEffect : public pf::Component {
 public:
  static constexpr double kTrailHideSeconds = 0.25;

  pf::Ref<pf::GameObject> touchEffect;  // carries a frame animation
  pf::Ref<Animation_seq> touchAnimationSeqComponent;
  pf::Ref<pf::GameObject> touchSideEffect;
  bool _isDrag = false;
  pf::Ref<pf::GameObject> touchPosition;
  pf::Ref<pf::GameObject> pc;

  void Start() override;
  void OnPointerDown(const pf::PointerEventData& data);
  void OnDrag(const pf::PointerEventData& data);
  void OnEndDrag(const pf::PointerEventData& data);

 private:
  pf::Routine HideWhenPlayed();
  pf::Routine HideTrailLater();
};

// Pressing on the sister opens a wheel of emoji buttons at the touch point; releasing over one
// makes her react. Hits come from the ray test against colliders: "char" on the sister,
// "emoji1" to "emoji4" on the wheel's buttons.
class CharacterTouchRaycastAnimation : public pf::Component {
 public:
  static constexpr double kGrowSeconds = 0.15;

  pf::Ref<pf::Camera> MainCamera;
  pf::Ref<pf::GameObject> actionImage;
  pf::Ref<pf::SkeletonAnimation> skeletonAnimation;
  pf::Ref<pf::GameObject> _touchImagerectTransform;
  pf::Ref<pf::GameObject> hitObj;

  void Start() override;
  void Update() override;

 private:
  pf::GameObject* Hit();
  void React(const std::string& name);
};

// Removes a one-shot effect 2 seconds (game time) after it is made.
class DestroyParticle : public pf::Component {
 public:
  static constexpr double kLifeSeconds = 2;
  void Awake() override;
};

// A scroll view scrolls along an axis only when its content is larger than the view there;
// decided once, a frame after it is made.
class NewBehaviourScript : public pf::Component {
 public:
  pf::Ref<pf::ScrollRect> scrollRect;
  void Start() override;

 private:
  pf::Routine DecideAxes();
};

// The home scene's touch effects: the ripple and drag trail over `background` (the element
// that takes the touches nothing else takes), drawn last on the canvas, and the emoji wheel
// of `sister`, who gets her "char" collider.
void BuildHomeTouchEffects(pf::GameObject& canvas, pf::GameObject& background, pf::Camera& camera,
                           pf::SkeletonAnimation& sister);

// A marker of the menu's objects; it has no data and no behaviour.
class ZendriMenuScript : public pf::Component {};
