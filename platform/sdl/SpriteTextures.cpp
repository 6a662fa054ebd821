/*
 * Finds the SDL texture for a sprite, from a PNG in the folder or from bytes the sprite carries,
 * and keeps the result under the sprite's name. Both ways in share one map, where a null marks a
 * name that gave no picture, so neither is tried twice.
 */
#include "platform/sdl/SpriteTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

#include "platform/Log.h"

namespace pf::sdl {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::filesystem::path folder)
    : renderer_(renderer), folder_(std::move(folder)) {}

SpriteTextures::~SpriteTextures() {
  // Runs while the renderer still exists: SDL frees a renderer's textures along with it.
  for (auto& [name, t] : textures_)
    if (t) SDL_DestroyTexture(t);
}

SDL_Texture* SpriteTextures::Get(const std::string& spriteName) {
  if (auto it = textures_.find(spriteName); it != textures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  // Names come from data; one with a path in it must not reach outside the folder.
  bool plain = !spriteName.empty() && spriteName.find_first_of("/\\") == std::string::npos && spriteName != "..";
  std::filesystem::path file = folder_ / (spriteName + ".png");
  std::error_code ec;
  // The error code overload makes a failed lookup count as no file instead of throwing.
  if (plain && std::filesystem::is_regular_file(file, ec)) {
    texture = IMG_LoadTexture(renderer_, file.c_str());
    if (!texture)
      debuglog::WriteOnce(LogLevel::Warning, "sdl.sprite:" + file.string(),
                          "sprite image '" + file.string() + "' cannot be read: " + IMG_GetError());
  } else {
    debuglog::WriteOnce(LogLevel::Debug, "sdl.sprite:" + file.string(),
                        "sprite '" + spriteName + "' has no image file " + file.string() + "; drawing a placeholder");
  }
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Failures are stored too, as null.
  textures_.emplace(spriteName, texture);
  return texture;
}

SDL_Texture* SpriteTextures::Get(const Sprite& sprite) {
  if (!sprite.imageFile) return Get(sprite.name);
  // The first result for a name stays; later bytes under the same name are not decoded.
  if (auto it = textures_.find(sprite.name); it != textures_.end()) return it->second;
  const std::string& bytes = *sprite.imageFile;
  // The stream reads the string's bytes in place; the 1 below makes the loader close it.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Texture* texture = stream ? IMG_LoadTexture_RW(renderer_, stream, 1) : nullptr;
  if (texture)
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  else
    debuglog::WriteOnce(LogLevel::Warning, "sdl.sprite:" + sprite.name,
                        "picture '" + sprite.name + "' cannot be decoded: " + IMG_GetError());
  textures_.emplace(sprite.name, texture);
  return texture;
}

}  // namespace pf::sdl
