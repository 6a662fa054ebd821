#pragma once
// A headless engine with fakes, for tests: build a scene, step frames, advance time, find by
// path, and play as a player does (clicks, slides and typing go through the engine's pointer
// and hit test), hold the back key, and dump the tree when something fails.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/Http.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "platform/Ui.h"

namespace pf::testing {

class HeadlessWorld {
 public:
  explicit HeadlessWorld(std::uint64_t seed = 1, std::int64_t frameMicros = 16'667);
  ~HeadlessWorld();

  Engine& engine() { return *engine_; }
  Resources& resources() { return engine_->resources(); }
  SceneManager& scenes() { return engine_->scenes(); }
  FakeAppServices& app() { return app_; }
  FixedClock& clock() { return clock_; }
  RecordingHttpClient& http() { return http_; }
  MemoryPreferenceStore& prefs() { return prefs_; }
  RecordingAdService& ads() { return ads_; }
  RecordingOfferWallService& offerWall() { return offerWall_; }
  RecordingAudioOutput& audio() { return backend_.audio; }

  // Loads an empty scene of that name (single) and makes it current at once.
  Scene& NewScene(std::string name);
  // A root object with a Canvas, tagged "Canvas", in the active scene.
  GameObject& CreateCanvas(std::string name = "Canvas");

  void Frames(int n = 1);
  // Whole frames until at least `seconds` of game time have passed; the wall clock moves too.
  void Advance(double seconds);
  bool RunUntil(const std::function<bool()>& done, double timeoutSeconds);

  // "Canvas/Popup/OK" from a root of any loaded scene; inactive objects included.
  GameObject* Find(std::string_view path) const;
  // Taps the middle of the button's rect through the hit test in the next frame's UI phase, as
  // a player would: false when there is no such button or the tap does not click it (locked,
  // hidden, covered by something drawn over it, or away from where it is drawn).
  bool Click(std::string_view path);
  // The same for a button known by its object (when a path would be ambiguous between scenes).
  bool Click(GameObject& button);
  // Presses the button past the hit test, in the next frame's main-queue drain; for the rare
  // test about a button no player can reach. False when it cannot be clicked then.
  bool PressDirect(std::string_view path);
  // A pointer press and release at a canvas point, through the hit test.
  void Tap(Vec2 canvasPoint);
  // A press at `from`, a move to each point of `path` (one a frame), a release at its last.
  void Drag(Vec2 from, const std::vector<Vec2>& path);
  // Wheel notches at a canvas point; positive rolls up.
  void Wheel(Vec2 canvasPoint, float notches);
  void HoldBack(int frames = 1);
  // Taps the field, clears it with backspaces, types the text and presses Enter: false when
  // the tap does not give the field the focus.
  bool Type(std::string_view path, std::string text);
  // Presses the slider where `value` lies along it and lets go: false when the press does not
  // reach the slider.
  bool Slide(std::string_view path, float value);
  std::string Dump(bool activeOnly = false) const;

 private:
  HeadlessBackend backend_;
  FakeAppServices app_;
  FixedClock clock_;
  RecordingHttpClient http_;
  MemoryPreferenceStore prefs_;
  RecordingAdService ads_;
  RecordingOfferWallService offerWall_;
  std::int64_t frameMicros_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace pf::testing
