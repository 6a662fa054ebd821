/*
 * Turns tagged text into runs by scanning it once with a stack of colours and a counter for bold.
 * Text gathers in a buffer that is flushed before a tag changes that state. The colour parsers
 * leave their output alone on failure, which Parse relies on when a colour is unreadable.
 */
#include "platform/sdl/RichText.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/Ui.h"

namespace pf::sdl {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool RichText::ParseHexColor(std::string_view hex, Color& out) {
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
  float channel[4] = {1, 1, 1, 1};
  // Two digits per channel: #ff8000 gives 255, 128 and 0 over 255, and alpha stays 1 because only
  // the nine-character form reaches k = 3.
  for (std::size_t i = 1, k = 0; i < hex.size(); i += 2, ++k) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channel[k] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  out = {channel[0], channel[1], channel[2], channel[3]};
  return true;
}

bool RichText::ParseColor(std::string_view value, Color& out) {
  if (value.starts_with('#')) return ParseHexColor(value, out);
  // The colour names rich text knows besides "#RRGGBB"; the game's texts use some ("red").
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kNames = {{
      {"aqua", "#00ffff"},     {"black", "#000000"},   {"blue", "#0000ff"},   {"brown", "#a52a2a"},
      {"cyan", "#00ffff"},     {"darkblue", "#0000a0"}, {"fuchsia", "#ff00ff"}, {"green", "#008000"},
      {"grey", "#808080"},     {"lightblue", "#add8e6"}, {"lime", "#00ff00"},  {"magenta", "#ff00ff"},
      {"maroon", "#800000"},   {"navy", "#000080"},    {"olive", "#808000"},  {"orange", "#ffa500"},
      {"purple", "#800080"},   {"red", "#ff0000"},     {"silver", "#c0c0c0"}, {"teal", "#008080"},
      {"white", "#ffffff"},    {"yellow", "#ffff00"},
  }};
  // Names match exactly, so "Red" is not found.
  for (const auto& [name, hex] : kNames)
    if (value == name) return ParseHexColor(hex, out);
  return false;
}

std::vector<TextRun> RichText::Parse(const std::string& s, Color base, bool bold, bool richText) {
  std::vector<TextRun> runs;
  if (!richText) {
    if (!s.empty()) runs.push_back({s, base, bold});
    return runs;
  }
  std::vector<Color> colors{base};
  int boldDepth = 0;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    Color c = colors.back();
    bool b = bold || boldDepth > 0;
    // Equal neighbours are joined, so a dropped tag such as italics does not split a run.
    if (!runs.empty() && runs.back().color == c && runs.back().bold == b) runs.back().text += pending;
    else runs.push_back({pending, c, b});
    pending.clear();
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '<') {
      auto close = s.find('>', i);
      if (close != std::string::npos) {
        std::string tag = s.substr(i, close - i + 1);
        // Only what StripTags removes is a tag; "a < b" stays text.
        if (Text::StripTags(tag).empty()) {
          flush();
          std::string_view body(tag);
          body = body.substr(1, body.size() - 2);
          if (body.starts_with("color=")) {
            Color c = colors.back();
            std::string_view value = body.substr(6);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
              value = value.substr(1, value.size() - 2);
            // An unreadable colour keeps the current one, but still pairs with its </color>.
            if (RichText::ParseColor(value, c)) c.a *= base.a;
            colors.push_back(c);
          } else if (body == "/color") {
            // The base colour stays at the bottom, so a stray closing tag cannot empty the stack
            // that flush reads.
            if (colors.size() > 1) colors.pop_back();
          } else if (body == "b") {
            ++boldDepth;
          } else if (body == "/b") {
            if (boldDepth > 0) --boldDepth;
          }
          // The loop's ++i then steps past the '>'.
          i = close;
          continue;
        }
      }
    }
    // A '<' that opens no tag is kept by itself and scanning resumes right after it, so a real tag
    // further on can still be found.
    pending += s[i];
  }
  flush();
  return runs;
}

}  // namespace pf::sdl
