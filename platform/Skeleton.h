#pragma once
// Skeletal animation, as far as the game uses it: data sets by path (a skeleton's animations
// with their lengths and its skins with their attachments) and a player that builds a skeleton
// from one, wears a skin, plays and queues animations on tracks, tells when an entry completes
// and ends, and records what it was asked to play. It is a graphic, so the window draws it in
// the UI's order (a placeholder with the animation's name until art exists); it takes no taps.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Signal.h"
#include "platform/Ui.h"

namespace pf {

struct SkeletonData {
  struct Animation {
    std::string name;
    float duration = 0;  // seconds
  };
  struct Skin {
    std::string name;
    std::vector<std::string> attachments;
  };
  std::string name;
  std::vector<Animation> animations;
  std::vector<Skin> skins = {};
  const Animation* FindAnimation(std::string_view animationName) const;
  const Skin* FindSkin(std::string_view skinName) const;
};
using SkeletonDataRef = std::shared_ptr<const SkeletonData>;

// Data sets by path, as the resources hold them; each engine has its own
// (Engine::Current().skeletons()).
class SkeletonDataRegistry {
 public:
  void Add(SkeletonData data);
  SkeletonDataRef Find(std::string_view path) const;  // none, logged, when unknown
  void Clear() { table_.clear(); }

 private:
  std::map<std::string, SkeletonDataRef, std::less<>> table_;
};

class SkeletonAnimation : public Graphic {
 public:
  // One animation on a track. It starts when it becomes the track's current entry: at once when
  // set, after the entry before it (one run of it, plus `delay`) when queued. Complete is raised
  // each time a run reaches its end; End once, when the entry stops being current (replaced,
  // cleared, followed by a queued entry, or an empty entry that has run); Start when it begins
  // playing (for an entry set by a call, at the next step, so the caller can listen first). A
  // looping entry with
  // nothing queued never ends; a one-shot entry holds its last pose until something follows.
  struct TrackEntry {
    int track = 0;
    std::string animation;  // empty for an empty entry
    bool loop = false;
    float duration = 0;
    float delay = 0;      // queued entries: seconds after the run of the entry before
    float trackTime = 0;  // seconds played, scaled by both time scales
    float timeScale = 1;
    int completions = 0;  // runs played to their end
    bool started = false;
    bool startRaised = false;
    bool ended = false;
    Signal<> Start;
    Signal<> Complete;
    Signal<> End;
  };
  using Entry = std::shared_ptr<TrackEntry>;
  struct PlayedEntry {
    int track = 0;
    std::string animation;
    bool loop = false;
    bool queued = false;
  };

  SkeletonAnimation() { raycastTarget = false; }

  SkeletonDataRef skeletonDataAsset;
  float timeScale = 1;

  // Builds the skeleton from skeletonDataAsset; with `overwrite` a built one is replaced (its
  // tracks and skin are dropped without signals). Without data nothing is built.
  void Initialize(bool overwrite);
  bool valid() const { return built_ != nullptr; }
  // The data set the current skeleton was built from.
  const SkeletonDataRef& skeleton() const { return built_; }

  // A new skin of that name holding the attachments of the named skins of the data, in order;
  // names the data lacks are logged and left out.
  SkeletonData::Skin MakeSkin(std::string name, const std::vector<std::string>& fromSkins) const;
  void SetSkin(SkeletonData::Skin skin);
  const std::optional<SkeletonData::Skin>& skin() const { return skin_; }
  // Puts every slot back in the pose of the data with the skin's attachments, and applies the
  // current animations to it once (counted, for tests).
  void SetSlotsToSetupPose() { ++setupPoses_; }
  void Apply() { ++applies_; }
  int setupPoseCount() const { return setupPoses_; }
  int applyCount() const { return applies_; }

  // Plays the animation on the track from its start, dropping what was queued there; none
  // (logged) for an animation the skeleton does not have, or before it is built.
  Entry SetAnimation(int trackIndex, std::string_view animationName, bool loop);
  // Queues the animation after the track's last entry (or plays it at once on an empty track).
  Entry AddAnimation(int trackIndex, std::string_view animationName, bool loop, float delay = 0);
  Entry SetEmptyAnimation(int trackIndex);
  Entry AddEmptyAnimation(int trackIndex, float delay = 0);
  // Ends the track's current entry and drops its queue.
  void ClearTrack(int trackIndex);
  void ClearTracks();
  Entry GetCurrent(int trackIndex) const;
  // The current entry's animation name on the track, empty when none plays.
  std::string CurrentAnimationName(int trackIndex = 0) const;
  // Every animation set or queued so far, in the order asked.
  const std::vector<PlayedEntry>& played() const { return played_; }

  void Awake() override;
  void Update() override;
  // Moves every track on by `seconds` of animation time (before the time scales).
  void Step(float seconds);

 private:
  struct Track {
    Entry current;
    std::deque<Entry> queue;
  };
  Entry Make(int trackIndex, std::string_view animationName, bool loop, bool queued);
  void Begin(Track& track, Entry entry, bool announce);
  static void Finish(const Entry& entry);
  void Enqueue(int trackIndex, Entry entry);

  SkeletonDataRef built_;
  std::optional<SkeletonData::Skin> skin_;
  std::map<int, Track> tracks_;
  std::vector<PlayedEntry> played_;
  int setupPoses_ = 0;
  int applies_ = 0;
};

}  // namespace pf
