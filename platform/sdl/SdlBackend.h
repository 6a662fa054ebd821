#pragma once
// The desktop back end: a portrait window with the canvas letterboxed in it, drawn with
// SDL2, and mouse, touch, keyboard and sound through SDL.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DesktopAppServices.h"
#include "platform/Engine.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SpriteTextures.h"
#include "platform/sdl/TextCache.h"

struct SDL_Window;
struct SDL_Renderer;

namespace pf::sdl {

struct WindowSize {
  int width = 0, height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
// The largest portrait 9:16 window inside `usable` once the window's frame (`frameWidth` and
// `frameHeight` together on both sides) is added.
WindowSize FitPortrait(WindowSize usable, int frameWidth = 0, int frameHeight = 0);
// A size kept as "W H"; none for a missing, unreadable or unreasonable file.
std::optional<WindowSize> ReadWindowSize(const std::filesystem::path& file);
// False (logged) when the file cannot be written.
bool WriteWindowSize(const std::filesystem::path& file, WindowSize size);

struct SdlSettings {
  // The window's size; 0 x 0: the size kept in `sizeFile` from the last run, else the largest
  // 9:16 window the display's usable area holds.
  int width = 540;
  int height = 960;
  // Where a size the player gives the window is kept between runs (empty: not kept).
  std::filesystem::path sizeFile;
  std::string title = "tavix";
  // Holds sprites/<name>.png and sounds/<name>.ogg|wav.
  std::filesystem::path resourceFolder = "resources";
  std::string language = "kr";
  std::filesystem::path fontPath;  // empty: fontconfig, then the Debian path
  std::string renderDriver;        // empty: SDL's choice; "software" for the CPU renderer
  bool hidden = false;
};

class SdlBackend : public Backend, public DesktopWindow {
 public:
  // Throws std::runtime_error when SDL has no video device or the window cannot be made.
  explicit SdlBackend(SdlSettings settings = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void PollInput(Input& input) override;
  void Render(Engine& engine) override;
  AudioOutput& Audio() override { return *audio_; }
  bool CloseRequested() const override { return closeRequested_; }

  // Never sleep: the screen saver is off while the game asks for it. Running in the background:
  // the frame loop goes on unfocused anyway; a full-screen window must not minimize itself.
  void KeepScreenAwake(bool on) override;
  void KeepRunningUnfocused(bool on) override;

  // The game's language picks the font face.
  void SetLanguage(std::string language);

  struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // row by row, top first
    std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
  };
  // Draws the current scene again and reads it back, without showing it.
  Pixels Capture(Engine& engine);
  // The same, written as a PNG; false (with the reason logged) when it cannot be written.
  bool SaveScreenshot(Engine& engine, const std::filesystem::path& png);

  // Where the canvas is in the window now, and a canvas point in window coordinates (the
  // ones mouse events use).
  Letterbox letterbox() const;
  Vec2 WindowPointOf(Vec2 canvasPoint) const;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  const TextCache& texts() const { return *texts_; }
  int drawnLastFrame() const { return drawn_; }

 private:
  void Draw(Engine& engine);
  void DrawObject(GameObject& o, const Letterbox& box);
  Vec2 ToCanvas(float windowX, float windowY) const;
  void QueuePointer(Input& input, PointerEvent::Kind kind, Vec2 canvasPoint);
  void KeepWindowSize();

  SdlSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<SpriteTextures> sprites_;
  std::unique_ptr<SdlAudio> audio_;
  bool closeRequested_ = false;
  bool backReleasePending_ = false;
  std::int64_t finger_ = -1;
  Vec2 mouseWindow_;
  int drawn_ = 0;
  // Per frame: placeholders of fields that hold text, and the focused field's text.
  std::vector<const Text*> hiddenPlaceholders_;
  const Text* caretText_ = nullptr;
};

}  // namespace pf::sdl
