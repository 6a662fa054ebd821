/*
 * Gives touch feedback in the home scene: a ripple at a press, a trail under a drag, and an emoji
 * wheel on the character that starts a reaction. BuildHomeTouchEffects creates the objects
 * inactive and hands them to two components on the background. Pointer events drive the ripple and
 * the trail, and coroutines hide them again. The wheel instead polls the mouse in Update and finds
 * its targets by ray test, matching object names. Two independent components remove a particle
 * after its lifetime and choose scroll axes.
 */
#include "home/HomeTouchScripts.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/Animation_seq.h"
#include "core/ScreenKit.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Tween.h"
#include "platform/UiBuild.h"

namespace {

// Places the object at the world point with depth 0, then its local depth 0.
void PlaceAt(pf::GameObject& object, pf::Vec2 point) {
  // The world position goes first because it rewrites the local one, depth included. Clearing the
  // local depth afterwards leaves the object on its parent's plane whatever the parent's own
  // depth; in the reverse order the zero would be lost.
  object.transform().SetPosition({point.x, point.y, 0});
  object.transform().localPosition.z = 0;
}

// The names must match those BuildHomeTouchEffects gives the wheel's buttons. An empty entry in
// the clips means there is nothing to play at that step.
struct Reaction {
  std::string_view name;
  std::array<std::string_view, 3> once;  // played in turn, then the idle loop
};
constexpr std::array<Reaction, 4> kReactions = {{
    {"emoji1", {"02_affirm", "", ""}},
    {"emoji2", {"03_negative", "", ""}},
    {"emoji3", {"04_discontent_start", "04_discontent_middle", "04_discontent_end"}},
    {"emoji4", {"06_confidence_start", "06_confidence_middle", "06_confidence_end"}},
}};

}  // namespace

// ---- ZendriTouchEffect ----

void ZendriTouchEffect::Start() {
  // Looked up here and not at creation, because the builder assigns touchEffect only after it has
  // added this component.
  touchAnimationSeqComponent = touchEffect ? touchEffect->GetComponent<Animation_seq>() : nullptr;
  if (auto* events = gameObject().GetComponent<pf::PointerEvents>()) {
    pf::ui::Listen(events->onPointerDown, this, &ZendriTouchEffect::OnPointerDown);
    pf::ui::Listen(events->onDrag, this, &ZendriTouchEffect::OnDrag);
    pf::ui::Listen(events->onEndDrag, this, &ZendriTouchEffect::OnEndDrag);
  }
}

void ZendriTouchEffect::OnPointerDown(const pf::PointerEventData& data) {
  if (touchEffect) PlaceAt(*touchEffect, data.position);
  if (touchSideEffect) PlaceAt(*touchSideEffect, data.position);
  if (!touchEffect) return;
  touchEffect->SetActive(true);
  // While the ripple plays, a further press only moves it.
  if (touchAnimationSeqComponent && !touchAnimationSeqComponent->isAlreadyAnim) StartCoroutine(HideWhenPlayed());
}

pf::Routine ZendriTouchEffect::HideWhenPlayed() {
  // Kept as a Ref because the animation can be destroyed between two frames; the loop tests it
  // before each read.
  pf::Ref<Animation_seq> animation = touchAnimationSeqComponent;
  // Has to come before the loop: with isAlreadyAnim still false the loop would end at once and
  // hide the ripple unseen.
  animation->AnimationStart();
  // Polled in a plain loop: GCC 12 may destroy a capturing lambda in a co_await expression twice.
  while (animation && animation->isAlreadyAnim) co_await pf::WaitNextFrame();
  if (touchEffect) touchEffect->SetActive(false);
  // The trail goes with the ripple even in the middle of a drag; the next OnDrag shows it again.
  if (touchSideEffect) touchSideEffect->SetActive(false);
}

void ZendriTouchEffect::OnDrag(const pf::PointerEventData& data) {
  _isDrag = true;
  if (!touchSideEffect) return;
  // Activated on each drag event, not just the first, since the end of the ripple may have hidden
  // the trail meanwhile.
  touchSideEffect->SetActive(true);
  PlaceAt(*touchSideEffect, data.position);
}

void ZendriTouchEffect::OnEndDrag(const pf::PointerEventData&) { StartCoroutine(HideTrailLater()); }

pf::Routine ZendriTouchEffect::HideTrailLater() {
  co_await pf::WaitForSecondsRealtime(kTrailHideSeconds);
  if (touchSideEffect) touchSideEffect->SetActive(false);
  _isDrag = false;
}

// ---- CharacterTouchRaycastAnimation ----

void CharacterTouchRaycastAnimation::Start() { _touchImagerectTransform = actionImage; }

pf::GameObject* CharacterTouchRaycastAnimation::Hit() {
  // An assigned camera wins over the main one. With neither there is no hit, and hitObj keeps its
  // previous value.
  pf::Camera* camera = MainCamera ? MainCamera.Get() : pf::Camera::main();
  if (!camera) return nullptr;
  auto hit = pf::Physics::Raycast(*camera, pf::Engine::Current().input().mousePosition());
  hitObj = hit ? hit->gameObject : nullptr;
  return hitObj.Get();
}

void CharacterTouchRaycastAnimation::Update() {
  pf::Input& input = pf::Engine::Current().input();
  if (input.GetMouseButtonDown()) {
    pf::GameObject* hit = Hit();
    if (hit && hit->name == "char" && actionImage) {
      actionImage->SetActive(true);
      // Starts from nothing so that the tween is seen to grow the wheel to full size.
      actionImage->transform().localScale = {0, 0, 0};
      PlaceAt(*actionImage, input.mousePosition());
      pf::tween::Scale(actionImage->transform(), 1.0f, kGrowSeconds);
    }
  }
  // The ray test runs before the wheel is hidden, while its buttons are still active. The wheel
  // closes on each release, whether or not an emoji was hit.
  if (input.GetMouseButtonUp()) {
    pf::GameObject* hit = Hit();
    if (hit && hit->name.find("emoji") != std::string::npos) React(hit->name);
    if (actionImage) actionImage->SetActive(false);
  }
}

void CharacterTouchRaycastAnimation::React(const std::string& name) {
  if (!skeletonAnimation) return;
  // Drops what is playing or queued, so a new reaction does not wait behind an earlier one.
  skeletonAnimation->ClearTrack(0);
  for (const Reaction& reaction : kReactions) {
    if (reaction.name != name) continue;
    // SetAnimation starts the first clip and AddAnimation queues the rest. "emoji3" plays its
    // start, middle and end once each and then loops the idle; "emoji1" goes from "02_affirm"
    // straight to the idle.
    skeletonAnimation->SetAnimation(0, reaction.once[0], false);
    for (std::size_t i = 1; i < reaction.once.size(); ++i)
      if (!reaction.once[i].empty()) skeletonAnimation->AddAnimation(0, reaction.once[i], false);
    skeletonAnimation->AddAnimation(0, "01_idle", true);
  }
}

// ---- DestroyParticle ----

void DestroyParticle::Awake() {
  // The callback holds a Ref, so an object destroyed before its time is up is not destroyed twice.
  pf::tween::DelayedCall(gameObject(), kLifeSeconds, [self = pf::Ref<pf::GameObject>(&gameObject())] {
    if (self) self->Destroy();
  });
}

// ---- NewBehaviourScript ----

void NewBehaviourScript::Start() { StartCoroutine(DecideAxes()); }

pf::Routine NewBehaviourScript::DecideAxes() {
  co_await pf::WaitNextFrame();
  if (!scrollRect) scrollRect = gameObject().GetComponent<pf::ScrollRect>();
  if (!scrollRect || !scrollRect->content) co_return;
  const pf::Vec2 content = scrollRect->content->transform().RectSize();
  // Without a viewport the scroll view's own rectangle is the measure. Equal sizes do not scroll:
  // content of 900 by 2000 in a view of 900 by 1200 moves vertically only.
  const pf::Vec2 view = (scrollRect->viewport ? scrollRect->viewport->transform() : scrollRect->transform()).RectSize();
  scrollRect->vertical = content.y > view.y;
  scrollRect->horizontal = content.x > view.x;
}

// ---- the home scene's set-up ----

void BuildHomeTouchEffects(pf::GameObject& canvas, pf::GameObject& background, pf::Camera& camera,
                           pf::SkeletonAnimation& sister) {
  constexpr pf::Color kRipple{1, 1, 1, 0.55f};
  constexpr pf::Color kTrail{1, 0.95f, 0.7f, 0.6f};
  constexpr pf::Color kWheel{0.2f, 0.16f, 0.24f, 0.6f};
  constexpr pf::Color kEmoji{0.98f, 0.84f, 0.35f, 1};

  // ZendriTouchEffect::Start looks for this component on its own object and registers nothing
  // without it.
  if (!background.GetComponent<pf::PointerEvents>()) background.AddComponent<pf::PointerEvents>();
  auto& effect = background.AddComponent<ZendriTouchEffect>();
  // Over everything and never in the way of a touch.
  pf::GameObject& ripple =
      ui::Image(canvas, "TouchEffect", ui::At({0, 0}, {120, 120}), ui::ImageLook{kRipple, nullptr, false})
          .gameObject();
  auto& frames = ripple.AddComponent<Animation_seq>();
  frames.image = ripple.GetComponent<pf::Image>();
  for (const char* frame : {"touch_1", "touch_2", "touch_3", "touch_4"})
    frames.frames.push_back(std::make_shared<pf::Sprite>(pf::Sprite{frame, 8, 8}));
  frames.waitNextFrame = 0.06f;
  ripple.SetActive(false);
  pf::GameObject& trail =
      ui::Image(canvas, "TouchSideEffect", ui::At({0, 0}, {60, 60}), ui::ImageLook{kTrail, nullptr, false})
          .gameObject();
  trail.SetActive(false);
  effect.touchEffect = &ripple;
  effect.touchSideEffect = &trail;

  sister.gameObject().AddComponent<pf::BoxCollider>();
  pf::GameObject& wheel =
      ui::Image(canvas, "EmojiWheel", ui::At({0, 0}, {420, 420}), ui::ImageLook{kWheel, nullptr, false}).gameObject();
  // Top, right, bottom and left of the wheel's centre. A button reaches 140 + 55 = 195 units out,
  // inside the wheel's half width of 210.
  const pf::Vec2 places[4] = {{0, 140}, {140, 0}, {0, -140}, {-140, 0}};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "emoji" + std::to_string(i + 1);
    pf::GameObject& button =
        ui::Image(wheel, name, ui::At(places[i], {110, 110}), ui::ImageLook{kEmoji, nullptr, false}).gameObject();
    // Hit finds buttons through colliders, so an image alone could not be chosen.
    button.AddComponent<pf::BoxCollider>();
  }
  wheel.SetActive(false);
  auto& reactions = background.AddComponent<CharacterTouchRaycastAnimation>();
  reactions.MainCamera = &camera;
  reactions.actionImage = &wheel;
  reactions.skeletonAnimation = &sister;
}
