#pragma once
// Frame-by-frame sprite animation of one image, looping or played once; frames change in real
// time.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class Animation_seq : public pf::Component {
 public:
  std::vector<pf::SpriteRef> frames;
  pf::Ref<pf::Image> image;
  float waitNextFrame = 0.1f;
  bool isAlreadyAnim = false;  // a run is active; a start meanwhile is ignored
  bool ControlScene = false;   // loop on its own from the start

  // Shows the object and loops the frames while it stays shown.
  void LoopAnimationStart();
  // Shows the object, plays the frames once, hides it.
  void AnimationStart();
  // The run itself; ends at once while another run is active.
  pf::Routine AnimationCoroutine(bool isLoop);

  void Start() override;
  // A run stops with its object; the flag goes with it, or a shown-again object could never
  // start again.
  void OnDisable() override;

 private:
  pf::Routine PlayOnceThenHide();
};
