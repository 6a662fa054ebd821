/*
 * Turns calls on an audio source into calls on the running engine's audio output, and supplies an
 * output that logs them as events. The source keeps its volume; the log and the list of playing
 * sources belong to the output.
 */
#include "platform/Audio.h"

#include <algorithm>

#include "platform/Engine.h"

namespace pf {

void RecordingAudioOutput::Play(const AudioSource& source) {
  events.push_back({"play", source.gameObject().name, source.clip ? source.clip->name : "", source.volume()});
  // A replay is logged again but listed once, so one Stop clears it.
  if (std::find(playing_.begin(), playing_.end(), &source) == playing_.end()) playing_.push_back(&source);
}

void RecordingAudioOutput::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
  events.push_back({"oneshot", source.gameObject().name, clip.name, volume});
}

void RecordingAudioOutput::Stop(const AudioSource& source) {
  // Stopping a source that is not playing logs nothing.
  if (std::erase(playing_, &source) > 0) events.push_back({"stop", source.gameObject().name, "", 0});
}

bool RecordingAudioOutput::IsPlaying(const AudioSource& source) const {
  return std::find(playing_.begin(), playing_.end(), &source) != playing_.end();
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.f, 1.f);
  Engine::Current().backend().Audio().VolumeChanged(*this);
}

void AudioSource::Play() { Engine::Current().backend().Audio().Play(*this); }

void AudioSource::PlayOneShot(const ClipRef& c, float volumeScale) {
  if (!c) return;
  // A volume of 0.5 with a scale of 0.5 plays at 0.25.
  Engine::Current().backend().Audio().PlayOneShot(*this, *c, volume_ * volumeScale);
}

void AudioSource::Stop() {
  // OnDestroy also lands here, and Current() throws without an engine.
  if (Engine::HasCurrent()) Engine::Current().backend().Audio().Stop(*this);
}

bool AudioSource::isPlaying() const { return Engine::Current().backend().Audio().IsPlaying(*this); }

}  // namespace pf
