#pragma once
// Image files of sprites by name (<folder>/<name>.png), loaded on first use. A sprite with no
// file is remembered as missing, so the disk is asked once. A sprite made at run time brings its
// image file along and is decoded from memory.
#include <filesystem>
#include <map>
#include <string>

#include "platform/Resources.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace pf::sdl {

class SpriteTextures {
 public:
  SpriteTextures(SDL_Renderer* renderer, std::filesystem::path folder);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;
  // Null when the sprite has no readable image file (logged once).
  SDL_Texture* Get(const std::string& spriteName);
  SDL_Texture* Get(const Sprite& sprite);

 private:
  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::map<std::string, SDL_Texture*, std::less<>> textures_;
};

}  // namespace pf::sdl
