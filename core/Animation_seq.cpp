#include "core/Animation_seq.h"

void Animation_seq::Start() {
  if (ControlScene) LoopAnimationStart();
}

void Animation_seq::OnDisable() { isAlreadyAnim = false; }

void Animation_seq::LoopAnimationStart() {
  gameObject().SetActive(true);
  StartCoroutine(AnimationCoroutine(true));
}

void Animation_seq::AnimationStart() {
  gameObject().SetActive(true);
  StartCoroutine(PlayOnceThenHide());
}

pf::Routine Animation_seq::PlayOnceThenHide() {
  pf::Routine playing = AnimationCoroutine(false);
  co_await std::move(playing);
  gameObject().SetActive(false);
}

pf::Routine Animation_seq::AnimationCoroutine(bool isLoop) {
  if (isAlreadyAnim) co_return;
  // Nothing to show: looping over no frames would never wait.
  if (frames.empty()) co_return;
  isAlreadyAnim = true;
  std::size_t index = 0;
  for (;;) {
    if (index >= frames.size()) {
      if (!isLoop) {
        isAlreadyAnim = false;
        co_return;
      }
      index = 0;
    }
    if (image) image->sprite = frames[index];
    co_await pf::WaitForSecondsRealtime(waitNextFrame);
    ++index;
  }
}
