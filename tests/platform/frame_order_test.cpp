// The phases of one frame, in the order the engine runs them: each phase leaves a mark, and one
// frame's marks must come out in the table's order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Ui.h"

namespace {

constexpr std::int64_t kFrame = 16'667;

struct Marks {
  std::vector<std::string> seen;
  // A phase that runs several hooks leaves one mark.
  void Add(const std::string& phase) {
    if (seen.empty() || seen.back() != phase) seen.push_back(phase);
  }
};

class MarkingBackend : public pf::Backend {
 public:
  explicit MarkingBackend(Marks& marks) : marks_(marks) {}
  void PollInput(pf::Input&) override {
    // The clock has moved before the input is read.
    if (engine && engine->time().timeMicros == kFrame) marks_.Add("clock");
    marks_.Add("input");
  }
  void Render(pf::Engine&) override { marks_.Add("render"); }
  pf::AudioOutput& Audio() override { return audio_; }
  pf::Engine* engine = nullptr;

 private:
  Marks& marks_;
  pf::RecordingAudioOutput audio_;
};

struct Phases : pf::Component {
  Marks* marks = nullptr;
  void Start() override { marks->Add("starts"); }
  void Update() override { marks->Add("Update"); }
  void LateUpdate() override { marks->Add("LateUpdate"); }
  void OnDestroy() override { marks->Add("destroy flush"); }
  pf::Routine EveryFrame() {
    for (;;) {
      co_await pf::WaitNextFrame();
      marks->Add("routines");
    }
  }
  pf::Routine EveryEndOfFrame() {
    for (;;) {
      co_await pf::WaitForEndOfFrame();
      marks->Add("end-of-frame routines");
    }
  }
};

// An engine on the marking back end with an empty scene "Test" loaded.
struct MarkedEngine {
  Marks marks;
  MarkingBackend backend{marks};
  pf::FakeAppServices app;
  pf::MemoryPreferenceStore prefs;
  pf::FixedClock clock;
  pf::Engine engine{backend, pf::Services{&app, &prefs, &clock, nullptr}};
  MarkedEngine() {
    backend.engine = &engine;
    engine.scenes().AddScene("Test", [](pf::Scene&) {});
    engine.scenes().LoadScene("Test");
    engine.scenes().ApplyPending();
  }
};

TEST(FrameOrder, OneFrameRunsItsPhasesInTheEnginesOrder) {
  const std::vector<std::string> order = {
      "clock",             // time moves first
      "input",             // the back end's events
      "main-queue drain",  // worker and HTTP completions
      "starts",            // Start before the first Update
      "UI events",         // the frame's taps
      "Update",
      "observers",
      "routines",
      "tweens",
      "LateUpdate",
      "render",
      "end-of-frame routines",
      "destroy flush",  // what was destroyed this frame goes
      "scene loads",    // loads asked for this frame apply last
  };

  MarkedEngine world;
  Marks& marks = world.marks;
  pf::Engine& engine = world.engine;

  // Everything below waits for the next frame's phases.
  auto& canvas = engine.scenes().GetActiveScene().Create("Canvas");
  canvas.AddComponent<pf::Canvas>();
  auto& button = canvas.CreateChild("Button");
  button.AddComponent<pf::Image>();
  button.AddComponent<pf::Button>().onClick.AddListener([&] { marks.Add("UI events"); });
  const pf::Vec2 at = button.transform().position().xy();
  engine.input().QueuePointer({pf::PointerEvent::Kind::Down, at});
  engine.input().QueuePointer({pf::PointerEvent::Kind::Up, at});

  auto& phases = canvas.CreateChild("Phases").AddComponent<Phases>();
  phases.marks = &marks;
  phases.StartCoroutine(phases.EveryFrame());
  phases.StartCoroutine(phases.EveryEndOfFrame());
  engine.observers().Add(pf::Ref<pf::Object>(&phases), [&] { marks.Add("observers"); });
  pf::tween::Value(0, 1, 100, [&](float) { marks.Add("tweens"); });
  engine.Post([&] { marks.Add("main-queue drain"); });
  auto& doomed = canvas.CreateChild("Doomed").AddComponent<Phases>();
  doomed.marks = &marks;
  doomed.SetEnabled(false);  // only its destroy hook marks
  doomed.gameObject().Destroy();
  engine.scenes().AddScene("Next", [&](pf::Scene&) { marks.Add("scene loads"); });
  engine.scenes().LoadScene("Next", pf::LoadSceneMode::Additive);

  engine.Step(kFrame);
  EXPECT_EQ(marks.seen, order);
}

struct Counting : pf::Component {
  int starts = 0, updates = 0, lateUpdates = 0;
  void Start() override { ++starts; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
};

// The engine walks only what can start or update; what becomes able to later must still be met:
// a component enabled after idle frames, one whose object is switched on, one switched off and
// on again, and one added from another's Start.
TEST(FrameOrder, WhatBecomesActiveLaterStillStartsAndUpdates) {
  MarkedEngine world;
  pf::Engine& engine = world.engine;
  pf::Scene& scene = engine.scenes().GetActiveScene();

  auto& disabled = scene.Create("Disabled").AddComponent<Counting>();
  disabled.SetEnabled(false);
  auto& hidden = scene.Create("Hidden");
  auto& underHidden = hidden.CreateChild("Child").AddComponent<Counting>();
  hidden.SetActive(false);
  auto& toggled = scene.Create("Toggled").AddComponent<Counting>();
  scene.Create("Plain").AddComponent<pf::Component>();  // has no phases of its own
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  EXPECT_EQ(disabled.starts + underHidden.starts, 0);
  EXPECT_EQ(toggled.updates, 3);

  disabled.SetEnabled(true);  // a frame of its own: nothing else changes in it
  engine.Step(kFrame);
  hidden.SetActive(true);
  toggled.gameObject().SetActive(false);
  engine.Step(kFrame);
  toggled.gameObject().SetActive(true);
  engine.Step(kFrame);
  EXPECT_EQ(disabled.starts, 1);
  EXPECT_EQ(disabled.updates, 3);
  EXPECT_EQ(disabled.lateUpdates, 3);
  EXPECT_EQ(underHidden.starts, 1);
  EXPECT_EQ(underHidden.updates, 2);
  EXPECT_EQ(underHidden.lateUpdates, 2);
  EXPECT_EQ(toggled.updates, 5) << "not while its object was off";
}

// Starts run in the order the components were made, whatever order they were enabled in. A
// Start that enables others starts those made after it in the same frame and those made before
// it in the next, and one made by a Start waits for the next frame.
struct Named : pf::Component {
  std::vector<std::string>* started = nullptr;
  std::function<void()> onStart;
  void Start() override {
    started->push_back(name());
    if (onStart) onStart();
  }
};

TEST(FrameOrder, StartsRunInTheOrderTheComponentsWereMade) {
  MarkedEngine world;
  pf::Engine& engine = world.engine;
  pf::Scene& scene = engine.scenes().GetActiveScene();
  std::vector<std::string> started;
  auto make = [&](const char* name, bool enabled) -> Named& {
    auto& c = scene.Create(name).AddComponent<Named>();
    c.started = &started;
    c.SetEnabled(enabled);
    return c;
  };
  Named& early = make("early", false);
  Named& first = make("first", true);
  Named& late = make("late", false);
  first.gameObject().SetActive(false);
  engine.Step(kFrame);  // nothing can start yet
  first.onStart = [&] {
    late.SetEnabled(true);
    make("added", true);
    early.SetEnabled(true);
  };

  first.gameObject().SetActive(true);
  engine.Step(kFrame);
  EXPECT_EQ(started, (std::vector<std::string>{"first", "late"}));
  engine.Step(kFrame);
  EXPECT_EQ(started, (std::vector<std::string>{"first", "late", "early", "added"}));
}

}  // namespace
