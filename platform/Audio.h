#pragma once
// Audio sources and the output they play through (a recording one when headless).
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"

namespace pf {

class AudioSource;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Play(const AudioSource& source) = 0;  // restarts the source's clip
  virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
  virtual void Stop(const AudioSource& source) = 0;
  virtual void VolumeChanged(const AudioSource& source) = 0;
  virtual bool IsPlaying(const AudioSource& source) const = 0;
};

// Remembers what was played, in order; a source "plays" until stopped or its clip ends.
class RecordingAudioOutput : public AudioOutput {
 public:
  struct Event {
    std::string kind;  // "play", "oneshot", "stop"
    std::string source;
    std::string clip;
    float volume = 0;
  };
  void Play(const AudioSource& source) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
  void Stop(const AudioSource& source) override;
  void VolumeChanged(const AudioSource&) override {}
  bool IsPlaying(const AudioSource& source) const override;
  std::vector<Event> events;

 private:
  std::vector<const AudioSource*> playing_;
};

class AudioSource : public Component {
 public:
  ClipRef clip;
  bool loop = false;
  bool playOnAwake = false;
  float volume() const { return volume_; }
  void SetVolume(float v);
  void Play();
  void PlayOneShot(const ClipRef& c, float volumeScale = 1);
  void Stop();
  bool isPlaying() const;
  void OnDestroy() override { Stop(); }

 private:
  float volume_ = 1;
};

}  // namespace pf
