#pragma once
// The game's font at every pixel size in use, in the face of the game's language. The CJK
// collection holds one face per script; Korean names in English texts need the KR face too.
#include <filesystem>
#include <map>
#include <string>
#include <utility>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace pf::sdl {

struct FontFace {
  std::filesystem::path path;
  int index = 0;
  bool embolden = false;  // the file has no bold weight: let the renderer thicken it
};

class FontSet {
 public:
  // An empty `fontPath` finds the font through fontconfig (or the TAVIX_FONT variable).
  explicit FontSet(std::string language = "kr", std::filesystem::path fontPath = {});
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // "kr", "us", "jp" or "ch"; closes the fonts of the old face.
  void SetLanguage(std::string language);
  const std::string& language() const { return language_; }
  // Null when no font can be opened (logged once); callers then draw no text.
  TTF_Font* Get(int pixelSize, bool bold);

  // Index of the language's face in the Noto CJK collection (JP, KR, SC, TC).
  static int CollectionIndex(const std::string& language);
  static FontFace Locate(const std::string& language, bool bold, const std::filesystem::path& fontPath);

 private:
  void CloseAll();
  std::string language_;
  std::filesystem::path fontPath_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace pf::sdl
