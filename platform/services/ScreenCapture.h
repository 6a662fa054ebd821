#pragma once
// A capture of the screen as it is drawn, written to a PNG file. The window's capture writes it
// after the frame; the headless one only records what was asked.
#include <filesystem>
#include <functional>
#include <vector>

namespace pf {

class ScreenCapture {
 public:
  // `done(true)` once the file is written, `done(false)` when it could not be; on the main thread.
  using Done = std::function<void(bool written)>;
  virtual ~ScreenCapture() = default;
  virtual void toFile(const std::filesystem::path& png, Done done) = 0;
};

// Records the files asked for and reports them written at once.
class RecordingScreenCapture : public ScreenCapture {
 public:
  void toFile(const std::filesystem::path& png, Done done) override {
    captures.push_back(png);
    if (done) done(true);
  }
  std::vector<std::filesystem::path> captures;
};

}  // namespace pf
