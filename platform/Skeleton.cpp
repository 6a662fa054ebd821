/*
 * Plays named animations on numbered tracks and raises signals as entries start, complete and end;
 * nothing is drawn here. Initialize takes the data set, the set and add calls turn names into
 * entries through Make, and Step advances each track, hands over to queued entries and carries
 * leftover time along. Signal listeners may call back into the player, so state is updated before
 * a signal is raised, and Step looks the track up again afterwards.
 */
#include "platform/Skeleton.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pf {

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
  for (const Animation& a : animations)
    if (a.name == animationName) return &a;
  return nullptr;
}

const SkeletonData::Skin* SkeletonData::FindSkin(std::string_view skinName) const {
  for (const Skin& s : skins)
    if (s.name == skinName) return &s;
  return nullptr;
}

void SkeletonDataRegistry::Add(SkeletonData data) {
  // The key is copied before data is moved away. Adding a name again replaces the table's entry,
  // while players built from the old set keep it alive through their own reference.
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
  // With nothing built yet, a later call tries again even without overwrite, so an asset assigned
  // after Awake can still be picked up.
  if (built_ && !overwrite) return;
  built_ = skeletonDataAsset;
  tracks_.clear();
  skin_.reset();
}

SkeletonData::Skin SkeletonAnimation::MakeSkin(std::string name, const std::vector<std::string>& fromSkins) const {
  SkeletonData::Skin made{std::move(name), {}};
  for (const std::string& from : fromSkins) {
    const SkeletonData::Skin* skin = built_ ? built_->FindSkin(from) : nullptr;
    if (!skin) {
      debuglog::Write(LogLevel::Error, "skin '" + from + "' not found on " + gameObject().Path());
      continue;
    }
    made.attachments.insert(made.attachments.end(), skin->attachments.begin(), skin->attachments.end());
  }
  return made;
}

void SkeletonAnimation::SetSkin(SkeletonData::Skin skin) { skin_ = std::move(skin); }

// Shared by the set and add calls: resolves the name and records the request in played_, which
// therefore holds only requests that succeeded. An empty name skips the lookup and gets duration
// 0.
SkeletonAnimation::Entry SkeletonAnimation::Make(int trackIndex, std::string_view animationName, bool loop,
                                                 bool queued) {
  if (!built_) {
    debuglog::Write(LogLevel::Error, "animation '" + std::string(animationName) + "' asked of " + gameObject().Path() +
                                         " before its skeleton is built");
    return nullptr;
  }
  float duration = 0;
  if (!animationName.empty()) {
    const SkeletonData::Animation* animation = built_->FindAnimation(animationName);
    if (!animation) {
      debuglog::Write(LogLevel::Error,
                      "animation '" + std::string(animationName) + "' not found on " + gameObject().Path());
      return nullptr;
    }
    duration = animation->duration;
  }
  auto entry = std::make_shared<TrackEntry>();
  entry->track = trackIndex;
  entry->animation = std::string(animationName);
  entry->loop = loop;
  entry->duration = duration;
  played_.push_back({trackIndex, entry->animation, loop, queued});
  return entry;
}

void SkeletonAnimation::Finish(const Entry& entry) {
  if (!entry || entry->ended) return;
  // Set before the signals, so a listener that leads back here for the same entry cannot raise End
  // twice.
  entry->ended = true;
  if (!entry->startRaised) {  // ended before a step came: it still began
    entry->startRaised = true;
    entry->Start.Invoke();
  }
  entry->End.Invoke();
}

// State first, signals last: a listener may set, clear or rebuild this very track.
void SkeletonAnimation::Begin(Track& track, Entry entry, bool announce) {
  Entry before = std::move(track.current);
  track.current = entry;
  entry->started = true;
  Finish(before);
  // The End listeners run by Finish may have erased the track, so only the entry is used from
  // here. If they already replaced it, startRaised is set and Start is not repeated.
  if (announce && !entry->startRaised) {
    entry->startRaised = true;
    entry->Start.Invoke();
  }
}

SkeletonAnimation::Entry SkeletonAnimation::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
  Entry entry = Make(trackIndex, animationName, loop, false);
  if (!entry) return nullptr;
  Track& track = tracks_[trackIndex];
  track.queue.clear();
  Begin(track, entry, false);
  return entry;
}

void SkeletonAnimation::Enqueue(int trackIndex, Entry entry) {
  Track& track = tracks_[trackIndex];
  if (!track.current && track.queue.empty()) {
    Begin(track, std::move(entry), false);
    return;
  }
  track.queue.push_back(std::move(entry));
}

SkeletonAnimation::Entry SkeletonAnimation::AddAnimation(int trackIndex, std::string_view animationName, bool loop,
                                                         float delay) {
  Entry entry = Make(trackIndex, animationName, loop, true);
  if (!entry) return nullptr;
  // Only a queued entry waits for this; on a free track Enqueue begins it at once and the delay
  // has no effect.
  entry->delay = delay;
  Enqueue(trackIndex, entry);
  return entry;
}

SkeletonAnimation::Entry SkeletonAnimation::SetEmptyAnimation(int trackIndex) {
  return SetAnimation(trackIndex, "", false);
}

SkeletonAnimation::Entry SkeletonAnimation::AddEmptyAnimation(int trackIndex, float delay) {
  return AddAnimation(trackIndex, "", false, delay);
}

void SkeletonAnimation::ClearTrack(int trackIndex) {
  auto it = tracks_.find(trackIndex);
  if (it == tracks_.end()) return;
  // Taken out and erased before Finish, so an End listener finds the track free and may start a
  // new animation on it. Queued entries vanish without signals.
  Entry current = std::move(it->second.current);
  tracks_.erase(it);
  Finish(current);
}

void SkeletonAnimation::ClearTracks() {
  std::vector<int> indices;
  for (const auto& [index, track] : tracks_) indices.push_back(index);
  for (int index : indices) ClearTrack(index);
}

SkeletonAnimation::Entry SkeletonAnimation::GetCurrent(int trackIndex) const {
  auto it = tracks_.find(trackIndex);
  return it == tracks_.end() ? nullptr : it->second.current;
}

std::string SkeletonAnimation::CurrentAnimationName(int trackIndex) const {
  Entry current = GetCurrent(trackIndex);
  return current ? current->animation : std::string();
}

void SkeletonAnimation::Update() { Step(static_cast<float>(Engine::Current().time().deltaTime)); }

void SkeletonAnimation::Step(float seconds) {
  // A copy of the indices, since listeners may add or erase tracks; a new index added meanwhile
  // waits for the next step.
  std::vector<int> indices;
  for (const auto& [index, track] : tracks_) indices.push_back(index);
  for (int index : indices) {
    float remaining = seconds * timeScale;
    // Each pass plays one entry; a listener that changes the track ends this track's step.
    for (;;) {
      auto it = tracks_.find(index);
      if (it == tracks_.end() || !it->second.current) break;
      Entry entry = it->second.current;
      if (!entry->startRaised) {
        entry->startRaised = true;
        entry->Start.Invoke();
        it = tracks_.find(index);
        if (it == tracks_.end() || it->second.current != entry) break;
      }
      const float before = entry->trackTime;
      entry->trackTime += remaining * entry->timeScale;
      const float after = entry->trackTime;
      int runs = 0;
      if (!entry->loop) {
        runs = entry->completions == 0 && after >= entry->duration ? 1 : 0;
      } else if (entry->duration > 0) {
        // Counts the loop ends crossed in this step: with duration 2, going from 1.5 to 6.5 gives
        // 3 - 0 = 3 runs.
        runs = static_cast<int>(std::floor(after / entry->duration) - std::floor(before / entry->duration));
      }
      entry->completions += runs;
      for (int i = 0; i < runs; ++i) entry->Complete.Invoke();
      it = tracks_.find(index);
      if (it == tracks_.end() || it->second.current != entry) break;

      Track& track = it->second;
      if (track.queue.empty()) {
        // An empty entry only mixes the track out: once it has run, the track is free.
        if (entry->animation.empty() && after >= entry->duration) {
          tracks_.erase(it);
          Finish(entry);
        }
        break;
      }
      Entry next = track.queue.front();
      // The queued entry starts after one run plus its delay, also behind a looping entry.
      // Dividing by the entry's time scale turns leftover track time back into step time: duration
      // 1, delay 0.5, time 2.1 and scale 2 leave 0.6 / 2 = 0.3 for the next entry.
      const float startAt = entry->duration + next->delay;
      if (after < startAt || entry->timeScale <= 0) break;
      const float overshoot = (after - startAt) / entry->timeScale;
      track.queue.pop_front();
      Begin(track, next, true);
      remaining = overshoot;
    }
  }
}

}  // namespace pf
