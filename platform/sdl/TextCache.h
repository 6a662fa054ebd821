#pragma once
// Text textures, laid out once and kept until the text, its size, colour or wrap width
// changes. Lines wrap at spaces and between CJK characters; rich-text runs keep their colours.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/TextFit.h"
#include "platform/sdl/RichText.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace pf {
class Text;
}

namespace pf::sdl {

class FontSet;

// Text sizes from the game's fonts; needs SDL_ttf started, not a window.
class FontMeasure : public TextMeasure {
 public:
  explicit FontMeasure(FontSet& fonts) : fonts_(fonts) {}
  int Width(std::string_view utf8, int pixelSize, bool bold) override;
  int LineHeight(int pixelSize) override;

 private:
  FontSet& fonts_;
};

class TextCache {
 public:
  enum class Align { Left, Center, Right };
  struct Texture {
    SDL_Texture* texture = nullptr;  // null for an empty text or when there is no font
    int width = 0;
    int height = 0;
  };

  TextCache(SDL_Renderer* renderer, FontSet& fonts);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The component's texture; `wrapWidth` 0 keeps each line whole. Alpha is left to the caller.
  // A fit that cut the text draws its shown lines instead.
  const Texture& ForText(const Text& text, int pixelSize, int wrapWidth, const TextFit* fit = nullptr);
  // How the text is drawn in a box of `box` pixels (the kit's fit rule), kept until the text,
  // its box or the scale changes.
  const TextFit& FitFor(const Text& text, Vec2 box, float pixelsPerUnit);
  // A one-line label in one colour (placeholder names), cached by its text.
  const Texture& ForLabel(const std::string& label, int pixelSize, Color color);
  // Forgets the textures of destroyed texts and of texts not drawn for a while.
  void EndFrame();
  void Clear();
  // Textures built so far; an unchanged text must not add to it.
  std::uint64_t buildCount() const { return builds_; }

 private:
  struct Entry {
    std::weak_ptr<const void> life;
    std::uint64_t version = 0;
    int pixelSize = 0, wrapWidth = 0;
    std::uint32_t rgb = 0;
    bool bold = false, richText = false;
    Align align = Align::Left;
    std::string shown;
    std::uint64_t lastUsed = 0;
    Texture texture;
  };
  struct FitEntry {
    std::weak_ptr<const void> life;
    std::uint64_t version = 0;
    int fontSize = 0, minFontSize = 0;
    bool bold = false, richText = false;
    Vec2 box;
    float scale = 0;
    std::uint64_t lastUsed = 0;
    TextFit fit;
  };
  Texture Build(const std::vector<TextRun>& runs, int pixelSize, int wrapWidth, Align align);
  SDL_Surface* Layout(const std::vector<TextRun>& runs, int pixelSize, int wrapWidth, Align align);
  static void Release(Texture& t);

  SDL_Renderer* renderer_;
  FontSet& fonts_;
  std::map<const Text*, Entry> texts_;
  std::map<const Text*, FitEntry> fits_;
  FontMeasure measure_;
  std::map<std::string, Entry> labels_;
  std::uint64_t frame_ = 0;
  std::uint64_t builds_ = 0;
};

}  // namespace pf::sdl
