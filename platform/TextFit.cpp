/*
 * Finds the pixel size, and where needed the shortened text, at which a label goes into a box.
 * LayOut breaks the plain text with BreakLines and keeps the widest line; FitText compares that
 * with the box and moves on from shrinking to wrapping to cutting. Nothing is kept between calls:
 * widths and line heights come from the caller's TextMeasure.
 */
#include "platform/TextFit.h"

#include <algorithm>
#include <cmath>

#include "platform/Ui.h"

namespace pf::ui {

namespace {

// Decodes one UTF-8 sequence at s[i]; stray bytes read as themselves.
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t& len) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  len = std::min(len, s.size() - i);
  if (len == 1) return c;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E4
  // B8 AD gives 4, then 0x138, then 0x4E2D.
  char32_t cp = c & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

// Where the last whole character before `end` starts.
std::size_t PreviousCharacter(std::string_view s, std::size_t end) {
  // Stepping over the continuation bytes (10xxxxxx) to the lead byte keeps a cut from splitting a
  // character.
  std::size_t i = end;
  while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
  return i > 0 ? i - 1 : 0;
}

struct Layout {
  std::vector<std::string> lines;
  int widest = 0;
};

Layout LayOut(std::string_view plain, int pixelSize, bool bold, int wrapWidth, TextMeasure& measure) {
  Layout out;
  auto width = [&](std::string_view s) { return measure.Width(s, pixelSize, bold); };
  out.lines = BreakLines(plain, wrapWidth, width);
  for (const std::string& line : out.lines) out.widest = std::max(out.widest, width(line));
  return out;
}

// The line with characters dropped from its end until it and the ellipsis fit `boxWidth`.
std::string CutLine(std::string line, int boxWidth, const std::function<int(std::string_view)>& width) {
  while (!line.empty() && width(line + std::string(kEllipsis)) > boxWidth) line.erase(PreviousCharacter(line, line.size()));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + std::string(kEllipsis);
}

}  // namespace

int MinFontSizeOf(const Text& label) {
  // With no minimum of its own, a fontSize of 40 gives 24 and one of 18 gives 18.
  const int wanted = label.minFontSize > 0 ? label.minFontSize : kMinFontSize;
  return std::max(1, std::min(wanted, label.fontSize));
}

std::vector<std::string> BreakLines(std::string_view s, int wrapWidth,
                                    const std::function<int(std::string_view)>& width) {
  // Starts with one empty line, so an empty text still yields a line.
  std::vector<std::string> lines(1);
  int x = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    // The next piece: a line break, a stretch of spaces, a CJK character or a word.
    std::size_t len = 1;
    char32_t cp = DecodeAt(s, i, len);
    if (cp == '\r') {
      i += len;
      continue;
    }
    if (cp == '\n') {
      lines.emplace_back();
      x = 0;
      i += len;
      continue;
    }
    const bool space = cp == ' ' || cp == '\t';
    std::size_t end = i + len;
    // A character from 0x1100 up stays a piece of its own, so a line may break on either side of
    // it.
    if (cp < 0x1100) {
      while (end < s.size()) {
        std::size_t l = 1;
        char32_t next = DecodeAt(s, end, l);
        const bool nextSpace = next == ' ' || next == '\t';
        if (next == '\n' || next == '\r' || next >= 0x1100 || nextSpace != space) break;
        end += l;
      }
    }
    std::string_view piece = s.substr(i, end - i);
    i = end;
    const int w = width(piece);
    // x sums the piece widths, trailing spaces included. Widths 60, 10 and 60 at a wrapWidth of
    // 100 reach 70, then 130, so the second word opens a new line. The x > 0 test keeps an
    // overwide word from leaving an empty line before it.
    if (wrapWidth > 0 && !space && x > 0 && x + w > wrapWidth) {
      while (!lines.back().empty() && lines.back().back() == ' ') lines.back().pop_back();
      lines.emplace_back();
      x = 0;
    }
    if (space && x == 0 && lines.size() > 1 && wrapWidth > 0) continue;  // no indent after a wrap
    lines.back().append(piece);
    x += w;
  }
  return lines;
}

TextFit FitText(const Text& label, Vec2 box, float pixelsPerUnit, TextMeasure& measure) {
  const int size0 = std::max(1, static_cast<int>(std::lround(static_cast<float>(label.fontSize) * pixelsPerUnit)));
  TextFit fit{size0, 1, false, false, {}};
  const int boxWidth = static_cast<int>(std::floor(box.x));
  if (boxWidth <= 0) return fit;
  const std::string plain = label.richText ? Text::StripTags(label.text()) : label.text();
  if (plain.empty()) return fit;
  const int boxHeight = box.y > 0 ? static_cast<int>(std::ceil(box.y)) : 0;
  const int minSize = std::min(
      size0, std::max(1, static_cast<int>(std::lround(static_cast<float>(MinFontSizeOf(label)) * pixelsPerUnit))));
  // Decided once, at the full size: with a line height of 30, a box 64 high is a paragraph and one
  // 50 high is not.
  const bool paragraph = boxHeight <= 0 || boxHeight >= 2 * measure.LineHeight(size0);

  auto fits = [&](int size, bool wrap, Layout& layout) {
    layout = LayOut(plain, size, label.bold, wrap ? boxWidth : 0, measure);
    const int height = static_cast<int>(layout.lines.size()) * measure.LineHeight(size);
    return layout.widest <= boxWidth && (boxHeight <= 0 || height <= boxHeight);
  };
  auto result = [&](int size, const Layout& layout, bool wrap) {
    return TextFit{size, static_cast<int>(layout.lines.size()), wrap && layout.lines.size() > 1, false, {}};
  };

  Layout layout;
  // Shrink: one size at a time, but a one-line text starts at the size its width allows.
  int size = size0;
  if (fits(size, paragraph, layout)) return result(size, layout, paragraph);
  if (!paragraph && layout.lines.size() == 1 && layout.widest > 0)
    size = std::clamp(static_cast<int>(static_cast<long long>(size0) * boxWidth / layout.widest), minSize, size0 - 1);
  else size = std::max(minSize, size0 - 1);
  for (; size >= minSize && size < size0; --size)
    if (fits(size, paragraph, layout)) return result(size, layout, paragraph);
  // Wrap at the smallest size.
  if (!paragraph && fits(minSize, true, layout)) return result(minSize, layout, true);
  // Cut: the lines the box holds, the last one ended with the ellipsis.
  const int lineHeight = std::max(1, measure.LineHeight(minSize));
  // A height of 70 with lines of 30 has room for 2, and a box lower than one line still gets one.
  // Without a height, the last layout was made at minSize, so no line is dropped.
  const std::size_t room =
      boxHeight > 0 ? static_cast<std::size_t>(std::max(1, boxHeight / lineHeight)) : layout.lines.size();
  std::vector<std::string> lines = LayOut(plain, minSize, label.bold, boxWidth, measure).lines;
  auto width = [&](std::string_view s) { return measure.Width(s, minSize, label.bold); };
  const bool dropped = lines.size() > room;
  if (dropped) lines.resize(room);
  // Wrapping can leave a single word wider than the box on any line, so each width is checked, not
  // just the last.
  for (std::size_t k = 0; k < lines.size(); ++k)
    if ((dropped && k + 1 == lines.size()) || width(lines[k]) > boxWidth) lines[k] = CutLine(lines[k], boxWidth, width);
  fit = {minSize, static_cast<int>(lines.size()), lines.size() > 1, true, {}};
  for (std::size_t k = 0; k < lines.size(); ++k) fit.shown += (k ? "\n" : "") + lines[k];
  return fit;
}

}  // namespace pf::ui
