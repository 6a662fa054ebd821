/*
 * Returns the stored pause and doubles it for the next call.
 */
#include "server/RetryDelay.h"

#include <algorithm>

double RetryDelay::Next() {
  const double pause = next_;
  next_ = std::min(next_ * 2, kMaxSeconds);
  return pause;
}
