/*
 * Plays sources and one-shots through SDL_mixer, loading each clip once by name and keeping it
 * until the destructor. Play ties a source's address to a channel and a start time, and Stop,
 * VolumeChanged and IsPlaying look that entry up. Source channels sit below reserved_ and are
 * recycled through a free list, while one-shots use the unreserved ones above. Without a chunk,
 * IsPlaying goes by the loop flag and the clock.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/Log.h"

namespace pf::sdl {

namespace {
constexpr int kOneShotChannels = 16;

// Half volume gives 0.5 * 128 = 64.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

bool OpenMixer() { return Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) == 0; }
}  // namespace

SdlAudio::SdlAudio(std::filesystem::path soundFolder) : folder_(std::move(soundFolder)) {
  // No sound card (servers, CI, Xvfb): fall back to the silent driver rather than fail.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    ownsAudio_ = true;
    // Asking a driver with no devices to open one only fills stderr with its complaints.
    open_ = SDL_GetNumAudioDevices(0) != 0 && OpenMixer();  // -1: cannot tell, try
    if (!open_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      // Each successful init is paired with one quit, so the destructor must not quit this one
      // again.
      ownsAudio_ = false;
    }
  }
  if (!open_) {
    // SDL reads this variable when audio starts, so it must be set before the second init.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      ownsAudio_ = true;
      open_ = OpenMixer();
    }
  }
  if (open_) {
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kOneShotChannels);
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
  } else {
    debuglog::WriteOnce(LogLevel::Warning, "sdl.audio", std::string("no audio output: ") + SDL_GetError());
  }
}

SdlAudio::~SdlAudio() {
  if (open_) {
    // Channels are halted first because they may still be reading the chunks freed below.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::ChunkFor(const std::string& clipName) {
  if (auto it = chunks_.find(clipName); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (open_ && !clipName.empty() && clipName.find_first_of("/\\") == std::string::npos) {
    std::error_code ec;
    for (const char* ext : {".ogg", ".wav"}) {
      std::filesystem::path file = folder_ / (clipName + ext);
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      chunk = Mix_LoadWAV(file.c_str());
      if (!chunk)
        debuglog::WriteOnce(LogLevel::Warning, "sdl.clip:" + file.string(),
                            "sound '" + file.string() + "' cannot be read: " + Mix_GetError());
      break;
    }
    if (!chunk)
      debuglog::WriteOnce(LogLevel::Debug, "sdl.clip:" + clipName,
                          "clip '" + clipName + "' has no sound file in " + folder_.string() + "; playing silence");
  }
  // Failures are stored as null, so the disk is searched once per name.
  chunks_.emplace(clipName, chunk);
  return chunk;
}

// Channels below `reserved_` belong to sources; Mix_PlayChannel(-1) never picks them.
int SdlAudio::TakeChannel() {
  if (!freeChannels_.empty()) {
    int c = freeChannels_.back();
    freeChannels_.pop_back();
    return c;
  }
  // The first source gets channel 0 and raises reserved_ to 1, with 17 channels allocated; 16 thus
  // stay open to one-shots however many sources play.
  int c = reserved_++;
  Mix_AllocateChannels(reserved_ + kOneShotChannels);
  Mix_ReserveChannels(reserved_);
  return c;
}

void SdlAudio::Release(Playing& p) {
  if (p.channel < 0) return;
  Mix_HaltChannel(p.channel);
  freeChannels_.push_back(p.channel);
  p.channel = -1;
}

void SdlAudio::Prune() {
  for (auto it = playing_.begin(); it != playing_.end();) {
    // A new source may get a dead one's address, so the old entry must not linger; the weak
    // pointer shows that its owner is gone.
    if (it->second.life.expired()) {
      Release(it->second);
      it = playing_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlAudio::Play(const AudioSource& source) {
  Prune();
  Stop(source);
  if (!source.clip) return;
  Playing p;
  p.life = source.Life();
  p.loop = source.loop;
  p.length = source.clip->length;
  p.startMs = SDL_GetTicks64();
  p.chunk = ChunkFor(source.clip->name);
  if (p.chunk) {
    p.channel = TakeChannel();
    Mix_Volume(p.channel, MixVolume(source.volume()));
    // A failed start drops the chunk, so IsPlaying times the clip instead; the channel stays with
    // the entry until Release.
    if (Mix_PlayChannel(p.channel, p.chunk, source.loop ? -1 : 0) < 0) p.chunk = nullptr;
  }
  playing_[&source] = std::move(p);
}

void SdlAudio::PlayOneShot(const AudioSource&, const AudioClip& clip, float volume) {
  Mix_Chunk* chunk = ChunkFor(clip.name);
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, 0);
  // The channel is known only after the start; setting its volume also replaces what the last
  // sound there left.
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudio::Stop(const AudioSource& source) {
  auto it = playing_.find(&source);
  if (it == playing_.end()) return;
  Release(it->second);
  playing_.erase(it);
}

void SdlAudio::VolumeChanged(const AudioSource& source) {
  auto it = playing_.find(&source);
  if (it != playing_.end() && it->second.channel >= 0) Mix_Volume(it->second.channel, MixVolume(source.volume()));
}

bool SdlAudio::IsPlaying(const AudioSource& source) const {
  auto it = playing_.find(&source);
  if (it == playing_.end() || it->second.life.expired()) return false;
  const Playing& p = it->second;
  if (p.chunk) return Mix_Playing(p.channel) != 0 && Mix_GetChunk(p.channel) == p.chunk;
  if (p.loop) return true;
  // The length is in seconds: a clip of 1.5 counts as playing for the first 1500 ms.
  return static_cast<double>(SDL_GetTicks64() - p.startMs) < p.length * 1000.0;
}

}  // namespace pf::sdl
