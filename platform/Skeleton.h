#pragma once
// Skeletal animation, as far as the game uses it so far: data sets by name (a skeleton and its
// animations with their lengths) and a player that builds a skeleton from one, plays animations
// on tracks and records what it was asked to play.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace pf {

struct SkeletonData {
  struct Animation {
    std::string name;
    float duration = 0;  // seconds
  };
  std::string name;
  std::vector<Animation> animations;
  const Animation* FindAnimation(std::string_view animationName) const;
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

class SkeletonAnimation : public Component {
 public:
  struct TrackEntry {
    int track = 0;
    std::string animation;
    bool loop = false;
    float duration = 0;
    float trackTime = 0;  // seconds played, scaled by timeScale
  };

  SkeletonDataRef skeletonDataAsset;
  float timeScale = 1;

  // Builds the skeleton from skeletonDataAsset; with `overwrite` a built one is replaced (its
  // tracks are cleared). Without data nothing is built.
  void Initialize(bool overwrite);
  bool valid() const { return built_ != nullptr; }
  // The data set the current skeleton was built from.
  const SkeletonDataRef& skeleton() const { return built_; }

  // Plays the animation on the track from its start; none (logged) for an animation the
  // skeleton does not have, or before it is built.
  const TrackEntry* SetAnimation(int trackIndex, std::string_view animationName, bool loop);
  const TrackEntry* GetCurrent(int trackIndex) const;
  // Every animation set so far, in order.
  const std::vector<TrackEntry>& played() const { return played_; }

  void Awake() override;
  void Update() override;

 private:
  SkeletonDataRef built_;
  std::map<int, TrackEntry> tracks_;
  std::vector<TrackEntry> played_;
};

}  // namespace pf
