/*
 * Turns texts and labels into SDL textures and keeps them until something that shapes their pixels
 * changes. ForText and ForLabel look up an entry and on a miss call Build, which has Layout break
 * the lines and draw them on a surface, then uploads it. FitFor caches the fitting of a text to
 * its box in the same manner, and its result can be handed to ForText. The frame counter that
 * EndFrame advances stamps fits and texts on use, and EndFrame drops those whose text is gone or
 * that went unused too long.
 */
#include "platform/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/Ui.h"
#include "platform/sdl/FontSet.h"

namespace pf::sdl {

namespace {
constexpr std::uint64_t kForgetAfterFrames = 300;

std::uint8_t Byte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255)); }

// Packs a colour as 0xRRGGBB: (1, 0.5, 0) gives 0xFF8000. Alpha is left out, so a change of alpha
// alone does not make a cached texture stale.
std::uint32_t Rgb(Color c) { return (Byte(c.r) << 16) | (Byte(c.g) << 8) | Byte(c.b); }

// Only the horizontal part of the anchor matters here; the default takes the centred ones.
TextCache::Align AlignOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return TextCache::Align::Left;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return TextCache::Align::Right;
    default:
      return TextCache::Align::Center;
  }
}

// Decodes one UTF-8 sequence at s[i]; stray bytes read as themselves.
char32_t DecodeAt(const std::string& s, std::size_t i, std::size_t& len) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length. EA B0 80 has lead 1110xxxx, so 3 bytes: A, then 30,
  // then 00 in six-bit steps make U+AC00.
  len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  // A sequence cut off by the end of the string is shortened, so the loop in DecodeAt stays inside
  // it.
  len = std::min(len, s.size() - i);
  if (len == 1) return c;
  char32_t cp = c & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

struct Piece {
  std::string text;
  // Index into the runs given to Tokenize; Layout takes the font and colour from there.
  std::size_t run = 0;
  enum class Kind { Word, Space, Newline } kind = Kind::Word;
  bool alone = false;  // a line break or a CJK character: never joined with its neighbours
};

// Words, space stretches and line breaks; every CJK character is a piece of its own, so lines
// may break between any two of them.
std::vector<Piece> Tokenize(const std::vector<TextRun>& runs) {
  std::vector<Piece> out;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string& s = runs[r].text;
    for (std::size_t i = 0, len = 1; i < s.size(); i += len) {
      char32_t cp = DecodeAt(s, i, len);
      // Dropped, so "\r\n" makes one line break.
      if (cp == '\r') continue;
      Piece::Kind kind = cp == '\n'                  ? Piece::Kind::Newline
                         : (cp == ' ' || cp == '\t') ? Piece::Kind::Space
                                                     : Piece::Kind::Word;
      // From U+1100 up every character stands alone: "ab 가나" becomes "ab", " ", "가", "나".
      bool alone = kind == Piece::Kind::Newline || cp >= 0x1100;
      if (!alone && !out.empty() && out.back().run == r && out.back().kind == kind && !out.back().alone)
        out.back().text.append(s, i, len);
      else out.push_back({s.substr(i, len), r, kind, alone});
    }
  }
  return out;
}

// Width in pixels; 0 for a missing font, an empty string or a failed measurement.
int Measure(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (!font || s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}
}  // namespace

int FontMeasure::Width(std::string_view utf8, int pixelSize, bool bold) {
  return Measure(fonts_.Get(pixelSize, bold), std::string(utf8));
}

int FontMeasure::LineHeight(int pixelSize) {
  TTF_Font* font = fonts_.Get(pixelSize, false);
  // With no font, 7/5 of the pixel size stands in: 20 gives 28.
  return font ? std::max(TTF_FontLineSkip(font), 1) : std::max(1, pixelSize * 7 / 5);
}

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(fonts), measure_(fonts) {}

// Refits only when the text, its font settings, the box or the scale changed. The reference points
// into the cache, so it holds only until EndFrame or Clear drops the entry.
const TextFit& TextCache::FitFor(const Text& text, Vec2 box, float pixelsPerUnit) {
  FitEntry& e = fits_[&text];
  e.lastUsed = frame_;
  // Life is tested first because a new text may sit at a dead one's address with an equal version.
  bool same = !e.life.expired() && e.version == text.version() && e.fontSize == text.fontSize &&
              e.minFontSize == text.minFontSize && e.bold == text.bold && e.richText == text.richText &&
              e.box == box && e.scale == pixelsPerUnit;
  if (same) return e.fit;
  e.life = text.Life();
  e.version = text.version();
  e.fontSize = text.fontSize;
  e.minFontSize = text.minFontSize;
  e.bold = text.bold;
  e.richText = text.richText;
  e.box = box;
  e.scale = pixelsPerUnit;
  e.fit = ui::FitText(text, box, pixelsPerUnit, measure_);
  return e.fit;
}

TextCache::~TextCache() { Clear(); }

// Resets the entry as well, so a second Release does nothing.
void TextCache::Release(Texture& t) {
  if (t.texture) SDL_DestroyTexture(t.texture);
  t = {};
}

void TextCache::Clear() {
  for (auto& [k, e] : texts_) Release(e.texture);
  for (auto& [k, e] : labels_) Release(e.texture);
  texts_.clear();
  labels_.clear();
  fits_.clear();
}

const TextCache::Texture& TextCache::ForText(const Text& text, int pixelSize, int wrapWidth, const TextFit* fit) {
  Entry& e = texts_[&text];
  const std::uint32_t rgb = Rgb(text.color);
  const Align align = AlignOf(text.alignment);
  static const std::string kWhole;
  // Empty stands for the whole text; a cut fit supplies its own lines instead. Being part of the
  // comparison below, a changed cut rebuilds the texture.
  const std::string& shown = fit && fit->cut ? fit->shown : kWhole;
  // A dead entry at this address belonged to a text that is gone.
  bool same = !e.life.expired() && e.version == text.version() && e.pixelSize == pixelSize &&
              e.wrapWidth == wrapWidth && e.rgb == rgb && e.bold == text.bold && e.richText == text.richText &&
              e.align == align && e.shown == shown;
  e.lastUsed = frame_;
  if (same) return e.texture;
  // The old texture goes first; overwriting the entry would leak it.
  Release(e.texture);
  e.life = text.Life();
  e.version = text.version();
  e.pixelSize = pixelSize;
  e.wrapWidth = wrapWidth;
  e.rgb = rgb;
  e.bold = text.bold;
  e.richText = text.richText;
  e.align = align;
  e.shown = shown;
  Color base = text.color;
  base.a = 1;  // the draw applies the alpha, so fades need no new texture
  // Cut lines are plain and already broken.
  e.texture = shown.empty()
                  ? Build(RichText::Parse(text.text(), base, text.bold, text.richText), pixelSize, wrapWidth, align)
                  : Build(RichText::Parse(shown, base, text.bold, false), pixelSize, 0, align);
  return e.texture;
}

// The key joins label, size and colour, so one label in two sizes has two textures. The label is a
// single plain run, with no markup parsed. EndFrame does not age labels; they stay until Clear.
const TextCache::Texture& TextCache::ForLabel(const std::string& label, int pixelSize, Color color) {
  std::string key = label;
  key += '\x1f';
  key += std::to_string(pixelSize) + ":" + std::to_string(Rgb(color));
  Entry& e = labels_[key];
  if (e.version == 0) {
    e.version = 1;  // built once, even when there is no font to build with
    color.a = 1;
    e.texture = Build({{label, color, false}}, pixelSize, 0, Align::Left);
  }
  return e.texture;
}

// Ends the frame whose number the lookups stamped. An entry last used in frame 10 survives while
// the counter is at most 310 and goes at 311.
void TextCache::EndFrame() {
  ++frame_;
  std::erase_if(fits_, [this](const auto& kv) {
    return kv.second.life.expired() || frame_ - kv.second.lastUsed > kForgetAfterFrames;
  });
  // Unlike fits, these entries own textures, which must be released before the erase.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.life.expired() || frame_ - it->second.lastUsed > kForgetAfterFrames) {
      Release(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

TextCache::Texture TextCache::Build(const std::vector<TextRun>& runs, int pixelSize, int wrapWidth, Align align) {
  // Counts attempts, including those that yield no texture.
  ++builds_;
  SDL_Surface* surface = Layout(runs, pixelSize, wrapWidth, align);
  if (!surface) return {};
  Texture t;
  t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (t.texture) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    t.width = surface->w;
    t.height = surface->h;
  }
  SDL_FreeSurface(surface);
  return t;
}

// Breaks the pieces into lines, measures each line exactly, then draws. The caller frees the
// surface; null means no font, no runs or no surface.
SDL_Surface* TextCache::Layout(const std::vector<TextRun>& runs, int pixelSize, int wrapWidth, Align align) {
  TTF_Font* regular = fonts_.Get(pixelSize, false);
  if (!regular || runs.empty()) return nullptr;
  auto fontOf = [&](std::size_t run) { return runs[run].bold ? fonts_.Get(pixelSize, true) : regular; };

  struct Segment {
    std::string text;
    std::size_t run;
    int x = 0, width = 0;
  };
  struct Line {
    std::vector<Segment> segments;
    int width = 0;
  };
  std::vector<Line> lines(1);
  int x = 0;
  for (const Piece& p : Tokenize(runs)) {
    if (p.kind == Piece::Kind::Newline) {
      lines.emplace_back();
      x = 0;
      continue;
    }
    const int w = Measure(fontOf(p.run), p.text);
    // Only words wrap. At wrap width 100, a 30 pixel word at x 80 would end at 110 and moves down.
    // A word wider than the limit stays where it is when x is 0, which avoids an empty line above
    // it.
    if (wrapWidth > 0 && x + w > wrapWidth && x > 0 && p.kind == Piece::Kind::Word) {
      lines.emplace_back();
      x = 0;
    }
    // Taken after any emplace_back, since growing the vector may move its lines.
    Line& line = lines.back();
    if (p.kind == Piece::Kind::Space && x == 0 && lines.size() > 1 && wrapWidth > 0)
      continue;  // no indent after a wrap
    // Neighbouring pieces of one run merge, so they are measured and drawn as one string.
    if (!line.segments.empty() && line.segments.back().run == p.run) line.segments.back().text += p.text;
    else line.segments.push_back({p.text, p.run});
    x += w;
  }
  // Exact widths, with kerning inside each segment; spaces at a wrapped line's end do not count.
  int width = 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    // Trailing spaces would push right-aligned and centred lines off their place. The last line
    // keeps its own.
    if (i + 1 < lines.size() && !line.segments.empty()) {
      std::string& last = line.segments.back().text;
      while (!last.empty() && last.back() == ' ') last.pop_back();
    }
    int lx = 0;
    for (Segment& s : line.segments) {
      s.x = lx;
      s.width = Measure(fontOf(s.run), s.text);
      lx += s.width;
    }
    line.width = lx;
    width = std::max(width, lx);
  }
  // The regular font sets the step for every line, bold runs included: with a skip of 28 the third
  // line starts at 56.
  const int lineSkip = std::max(TTF_FontLineSkip(regular), 1);
  const int height = lineSkip * static_cast<int>(lines.size());
  // Width and line skip are both at least 1, so a text of nothing but line breaks still gets a
  // surface.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    // In a 200 pixel surface a 150 pixel line starts at 0, 50 or 25 for left, right or centre.
    int offset = align == Align::Left ? 0 : align == Align::Right ? width - line.width : (width - line.width) / 2;
    for (const Segment& s : line.segments) {
      if (s.text.empty()) continue;
      const Color c = runs[s.run].color;
      SDL_Color fg{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(fontOf(s.run), s.text.c_str(), fg);
      // A segment that fails to render leaves a gap; the rest is still drawn.
      if (!glyphs) continue;
      // Copy, not blend: blending onto the transparent surface would darken the glyph edges.
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
      SDL_Rect dst{offset + s.x, static_cast<int>(i) * lineSkip, glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, surface, &dst);
      SDL_FreeSurface(glyphs);
    }
  }
  return surface;
}

}  // namespace pf::sdl
