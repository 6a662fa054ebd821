/*
 * Registers prefab builders, atlases, clips and texts by name and looks them up later. Adding
 * under a used name replaces the entry, while whoever already holds the old sprite, atlas or clip
 * keeps it alive through its shared pointer. A lookup that misses returns null or an empty
 * optional; a missing prefab is also logged as an error.
 */
#include "platform/Resources.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace pf {

void SpriteAtlas::Add(Sprite s) {
  // Copied first because the assignment evaluates its right side, which moves the sprite away,
  // before the index.
  std::string key = s.name;
  sprites_[std::move(key)] = std::make_shared<const Sprite>(std::move(s));
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Placeholders(std::string name) {
  auto atlas = std::make_shared<SpriteAtlas>(std::move(name));
  atlas->placeholders_ = true;
  return atlas;
}

// In a placeholder atlas an unknown name gets a sprite holding just that name. It is stored, so
// asking twice returns the same one, and this const method can therefore change the map. An empty
// name still gives null.
SpriteRef SpriteAtlas::GetSprite(std::string_view spriteName) const {
  auto it = sprites_.find(spriteName);
  if (it != sprites_.end()) return it->second;
  if (!placeholders_ || spriteName.empty()) return nullptr;
  SpriteRef made = std::make_shared<const Sprite>(Sprite{std::string(spriteName)});
  sprites_.emplace(std::string(spriteName), made);
  return made;
}

void Resources::AddPrefab(std::string_view path, PrefabBuilder build) { prefabs_[std::string(path)] = std::move(build); }

GameObject* Resources::Instantiate(std::string_view path, GameObject& parent, std::string_view name) {
  GameObject* root = Instantiate(path, parent);
  // Runs after the builder, so it overrides the name, scale and position set there.
  if (root) Place(*root, name);
  return root;
}

void Resources::Place(GameObject& root, std::string_view name) {
  root.name = std::string(name);
  root.transform().localScale = {1, 1, 1};
  root.transform().localPosition = {0, 0, 0};
}

bool Resources::HasPrefab(std::string_view path) const { return prefabs_.find(path) != prefabs_.end(); }

GameObject* Resources::Instantiate(std::string_view path, GameObject& parent) {
  auto it = prefabs_.find(path);
  if (it == prefabs_.end()) {
    debuglog::Write(LogLevel::Error, "resource '" + std::string(path) + "' does not exist");
    return nullptr;
  }
  // Open while the builder runs and closed on return, so the overload with a name places the root
  // after the scope has ended.
  ConstructionScope scope;
  return &it->second(parent);
}

void Resources::DropUntyped(std::string_view path, GameObject& root) {
  debuglog::Write(LogLevel::Error, "resource '" + std::string(path) + "' is not of the asked kind");
  root.Destroy();
}

void Resources::AddAtlas(std::string atlasName, std::shared_ptr<SpriteAtlas> atlas) {
  atlases_[std::move(atlasName)] = std::move(atlas);
}

std::shared_ptr<SpriteAtlas> Resources::Atlas(std::string_view atlasName) const {
  auto it = atlases_.find(atlasName);
  return it == atlases_.end() ? nullptr : it->second;
}

void Resources::AddClip(AudioClip clip) {
  std::string key = clip.name;
  clips_[std::move(key)] = std::make_shared<const AudioClip>(std::move(clip));
}

ClipRef Resources::Clip(std::string_view clipName) const {
  auto it = clips_.find(clipName);
  return it == clips_.end() ? nullptr : it->second;
}

void Resources::AddText(std::string path, std::string body) {
  // Must precede the next line, which moves the path away.
  parsed_.erase(path);  // read again from the new text
  texts_[std::move(path)] = std::move(body);
}

// Returns a copy, which a later AddText leaves unchanged. An empty text is still found, unlike a
// missing one.
std::optional<std::string> Resources::TextAsset(std::string_view path) const {
  auto it = texts_.find(path);
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}

}  // namespace pf
