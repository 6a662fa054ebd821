#pragma once
// Sound through SDL2_mixer: each playing source has a channel of its own, one-shots take any
// free channel. Clips are files named after the clip (<folder>/<name>.ogg or .wav); a clip
// with no file plays silently for its length, or until stopped when the source loops.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace pf::sdl {

class SdlAudio : public AudioOutput {
 public:
  explicit SdlAudio(std::filesystem::path soundFolder);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void Play(const AudioSource& source) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
  void Stop(const AudioSource& source) override;
  void VolumeChanged(const AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;

  // False when not even the silent "dummy" driver could be opened; sources still report.
  bool mixerOpen() const { return open_; }
  const std::string& driver() const { return driver_; }

 private:
  struct Playing {
    std::weak_ptr<const void> life;
    int channel = -1;
    Mix_Chunk* chunk = nullptr;  // null: silent
    bool loop = false;
    std::uint64_t startMs = 0;
    double length = 0;
  };
  Mix_Chunk* ChunkFor(const std::string& clipName);
  int TakeChannel();
  void Release(Playing& p);
  void Prune();

  std::filesystem::path folder_;
  bool open_ = false;
  bool ownsAudio_ = false;
  std::string driver_;
  std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
  std::map<const AudioSource*, Playing> playing_;
  std::vector<int> freeChannels_;
  int reserved_ = 0;
};

}  // namespace pf::sdl
