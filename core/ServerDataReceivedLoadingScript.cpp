/*
 * Starts one relative, linear tween of 360 degrees per loop, so each restart continues without a
 * visible jump.
 */
#include "core/ServerDataReceivedLoadingScript.h"

#include "platform/Tween.h"

void ServerDataReceivedLoadingScript::Start() {
  pf::tween::RotateLocal(transform(), {0, 0, 360}, 1)
      .SetRelative()
      .SetEase(pf::Ease::Linear)
      .SetLoops(pf::kLoopForever, pf::LoopType::Restart);
}
