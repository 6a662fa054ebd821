#pragma once
// Pictures of the play for a person to look at: with TAVIX_PLAY_SHOTS=<folder>, the first time
// the player meets each moment (a scene and the step it takes there), the screen is drawn by the
// window back end on a private X server and written to that folder as a PNG. Without a window
// back end in the build, or without Xvfb, it says so once and takes none.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace pf {
class Engine;
}

namespace play {

class Shots {
 public:
  // An empty folder takes no pictures.
  explicit Shots(std::filesystem::path folder);
  ~Shots();
  bool on() const { return camera_ != nullptr; }
  // Draws the screen as `moment` when that moment (digits left out) was not drawn yet.
  void Moment(pf::Engine& engine, std::string_view scene, std::string_view moment);
  int taken() const { return taken_; }

 private:
  struct Camera;
  std::filesystem::path folder_;
  std::unique_ptr<Camera> camera_;
  std::set<std::string> seen_;
  int taken_ = 0;
};

}  // namespace play
