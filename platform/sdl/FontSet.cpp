/*
 * Finds a font file for a language and weight, opens it at the pixel size asked for and keeps the
 * handle until the language changes or the set is destroyed. On a cache miss Get asks Locate for a
 * file; Locate tries the caller's path, then the environment, then fontconfig where it is built
 * in, then a fixed Noto path. SDL_ttf must be initialised before the first Get, since failures are
 * cached too.
 */
#include "platform/sdl/FontSet.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#ifdef TAVIX_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "platform/Log.h"

namespace pf::sdl {

namespace {
const char* kKnownRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* kKnownBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

const char* FamilyOf(const std::string& language) {
  if (language == "jp") return "Noto Sans CJK JP";
  if (language == "ch") return "Noto Sans CJK SC";
  return "Noto Sans CJK KR";
}

const char* LangOf(const std::string& language) {
  if (language == "jp") return "ja";
  if (language == "ch") return "zh-cn";
  if (language == "us") return "en";
  return "ko";
}

// Only a .ttc collection is indexed by language; another font file is opened at its first face.
int IndexFor(const std::filesystem::path& path, const std::string& language) {
  return path.extension() == ".ttc" ? FontSet::CollectionIndex(language) : 0;
}

#ifdef TAVIX_HAVE_FONTCONFIG
bool MatchFontconfig(const std::string& language, bool bold, FontFace& out) {
  if (!FcInit()) return false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FamilyOf(language)));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(LangOf(language)));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool found = false;
  if (match) {
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      // The file string belongs to the match, so it is copied into the path before
      // FcPatternDestroy. A bold request that lands on a regular face (weight 80, below demibold's
      // 180) is marked for thickening.
      out = {reinterpret_cast<const char*>(file), index, bold && weight < FC_WEIGHT_DEMIBOLD};
      found = true;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}
#endif
}  // namespace

int FontSet::CollectionIndex(const std::string& language) {
  if (language == "jp") return 0;
  if (language == "ch") return 2;
  return 1;  // "kr" and "us"
}

FontFace FontSet::Locate(const std::string& language, bool bold, const std::filesystem::path& fontPath) {
  // One file serves both weights here, so a bold request is met by thickening it.
  if (!fontPath.empty()) return {fontPath, IndexFor(fontPath, language), bold};
  if (const char* env = std::getenv("TAVIX_FONT"); env && *env) return {env, IndexFor(env, language), bold};
#ifdef TAVIX_HAVE_FONTCONFIG
  if (FontFace face; MatchFontconfig(language, bold, face)) return face;
#endif
  const char* known = bold ? kKnownBold : kKnownRegular;
  return {known, CollectionIndex(language)};
}

FontSet::FontSet(std::string language, std::filesystem::path fontPath)
    : language_(std::move(language)), fontPath_(std::move(fontPath)) {}

FontSet::~FontSet() { CloseAll(); }

void FontSet::CloseAll() {
  // TTF_Quit tears down the library under the fonts, so closing them after it would touch freed
  // state; in that case the handles are just dropped.
  if (TTF_WasInit())
    for (auto& [key, font] : fonts_)
      if (font) TTF_CloseFont(font);
  fonts_.clear();
}

void FontSet::SetLanguage(std::string language) {
  if (language == language_) return;
  // The cache key holds no language, so the old face's fonts must go first. Pointers handed out by
  // Get dangle from here on.
  CloseAll();
  language_ = std::move(language);
}

TTF_Font* FontSet::Get(int pixelSize, bool bold) {
  // Clamped before the key is built, so 0 and -3 share the entry for size 1.
  pixelSize = std::max(pixelSize, 1);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  if (TTF_WasInit()) {
    FontFace face = Locate(language_, bold, fontPath_);
    font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!font && bold) {
      // No bold file: the regular face, thickened.
      face = Locate(language_, false, fontPath_);
      face.embolden = true;
      font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    }
    if (font && face.embolden) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (!font)
      debuglog::WriteOnce(LogLevel::Warning, "sdl.font:" + face.path.string(),
                          "font '" + face.path.string() + "' cannot be opened (" + TTF_GetError() +
                              "); texts are not drawn. Install fonts-noto-cjk or set TAVIX_FONT.");
  }
  // A null is stored as well, so a missing font is not searched for again on each draw.
  fonts_[key] = font;
  return font;
}

}  // namespace pf::sdl
