#pragma once
// Resources by path: prefabs are code that builds an object tree; sprites, clips and texts are
// registered by name.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/GameObject.h"

namespace pf {

struct Sprite {
  std::string name;
  int width = 0;
  int height = 0;
  // The image file of a sprite made at run time (see ImageFile.h); empty for the game's own
  // sprites, whose pictures the window finds by name.
  std::shared_ptr<const std::string> imageFile = nullptr;
};
using SpriteRef = std::shared_ptr<const Sprite>;

// A named set of sprites; a name it does not hold gives none.
class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}
  // An atlas without art: every name asked for gives a sprite of that name and no picture, so
  // what shows it is drawn as a placeholder labelled with the name it stands for.
  static std::shared_ptr<SpriteAtlas> Placeholders(std::string name);
  void Add(Sprite s);
  SpriteRef GetSprite(std::string_view spriteName) const;
  std::size_t spriteCount() const { return sprites_.size(); }
  const std::string& name() const { return name_; }
  bool placeholders() const { return placeholders_; }

 private:
  std::string name_;
  bool placeholders_ = false;
  // Placeholders are made on the first ask (main thread).
  mutable std::map<std::string, SpriteRef, std::less<>> sprites_;
};

struct AudioClip {
  std::string name;
  double length = 0;
};
using ClipRef = std::shared_ptr<const AudioClip>;

class Resources {
 public:
  // Builds the tree under `parent` and returns its root.
  using PrefabBuilder = std::function<GameObject&(GameObject& parent)>;
  void AddPrefab(std::string_view path, PrefabBuilder build);
  bool HasPrefab(std::string_view path) const;
  // Builds the prefab under `parent`; Awake and OnEnable of the new tree run after the builder
  // has returned. Unknown path: logs and returns nullptr.
  GameObject* Instantiate(std::string_view path, GameObject& parent);
  // The same, typed: the root's T, or nullptr (logged) when the path is unknown or its root has
  // no T; such a root is destroyed, since nobody holds it.
  template <class T>
  T* Instantiate(std::string_view path, GameObject& parent) {
    GameObject* root = Instantiate(path, parent);
    if (!root) return nullptr;
    if (T* t = root->GetComponent<T>()) return t;
    DropUntyped(path, *root);
    return nullptr;
  }
  // The same under a given name, at the parent's centre and at scale 1, as a screen or a row
  // that the parent lays out expects to be.
  template <class T>
  T* Instantiate(std::string_view path, GameObject& parent, std::string_view name) {
    T* t = Instantiate<T>(path, parent);
    if (t) Place(t->gameObject(), name);
    return t;
  }
  GameObject* Instantiate(std::string_view path, GameObject& parent, std::string_view name);

  void AddAtlas(std::string atlasName, std::shared_ptr<SpriteAtlas> atlas);
  std::shared_ptr<SpriteAtlas> Atlas(std::string_view atlasName) const;
  void AddClip(AudioClip clip);
  ClipRef Clip(std::string_view clipName) const;  // none when unknown
  void AddText(std::string path, std::string body);
  std::optional<std::string> TextAsset(std::string_view path) const;
  // A text asset read into a T by `parse(text)` once, and kept until its text is replaced. No
  // text: null. What `parse` throws goes to the caller, and the text is read again next time.
  // On the main thread, where scenes are built.
  template <class T, class Parse>
  std::shared_ptr<const T> Parsed(std::string_view path, Parse&& parse) const {
    auto text = texts_.find(path);
    if (text == texts_.end()) return nullptr;
    auto& kept = parsed_[text->first];
    if (kept.type != &typeid(T)) kept = {&typeid(T), std::make_shared<const T>(parse(text->second))};
    return std::static_pointer_cast<const T>(kept.value);
  }

 private:
  static void DropUntyped(std::string_view path, GameObject& root);
  static void Place(GameObject& root, std::string_view name);
  std::map<std::string, PrefabBuilder, std::less<>> prefabs_;
  std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases_;
  std::map<std::string, ClipRef, std::less<>> clips_;
  std::map<std::string, std::string, std::less<>> texts_;
  struct ParsedText {
    const std::type_info* type = nullptr;
    std::shared_ptr<const void> value;
  };
  mutable std::map<std::string, ParsedText, std::less<>> parsed_;
};

}  // namespace pf
