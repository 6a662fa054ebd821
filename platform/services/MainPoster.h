#pragma once
// How a platform service hands a completion to the main thread: the engine's Post, or a test's
// own queue. Must be thread-safe.
#include <functional>

namespace pf {

using MainPoster = std::function<void(std::function<void()>)>;

}  // namespace pf
