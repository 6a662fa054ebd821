#include "platform/Skeleton.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pf {

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
  for (const Animation& a : animations)
    if (a.name == animationName) return &a;
  return nullptr;
}

void SkeletonDataRegistry::Add(SkeletonData data) {
  std::string key = data.name;
  table_[std::move(key)] = std::make_shared<const SkeletonData>(std::move(data));
}

SkeletonDataRef SkeletonDataRegistry::Find(std::string_view path) const {
  auto it = table_.find(path);
  if (it == table_.end()) {
    debuglog::Write(LogLevel::Error, "skeleton data '" + std::string(path) + "' does not exist");
    return nullptr;
  }
  return it->second;
}

void SkeletonAnimation::Awake() { Initialize(false); }

void SkeletonAnimation::Initialize(bool overwrite) {
  if (built_ && !overwrite) return;
  built_ = skeletonDataAsset;
  tracks_.clear();
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::SetAnimation(int trackIndex, std::string_view animationName,
                                                                     bool loop) {
  const SkeletonData::Animation* animation = built_ ? built_->FindAnimation(animationName) : nullptr;
  if (!animation) {
    debuglog::Write(LogLevel::Error,
                    "animation '" + std::string(animationName) + "' not found on " + gameObject().Path());
    return nullptr;
  }
  TrackEntry entry{trackIndex, animation->name, loop, animation->duration, 0};
  played_.push_back(entry);
  return &(tracks_[trackIndex] = std::move(entry));
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::GetCurrent(int trackIndex) const {
  auto it = tracks_.find(trackIndex);
  return it == tracks_.end() ? nullptr : &it->second;
}

void SkeletonAnimation::Update() {
  // A one-shot entry holds its last pose; only the time moves on.
  const float dt = static_cast<float>(Engine::Current().time().deltaTime) * timeScale;
  for (auto& [track, entry] : tracks_) entry.trackTime += dt;
}

}  // namespace pf
