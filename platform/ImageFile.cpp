/*
 * Reads a picture's pixel size from its header bytes and wraps the unchanged bytes in a sprite,
 * without decoding pixels. ReadImageSize tries PNG, then JPEG, and SpriteFromImageFile makes a
 * sprite only when one of them yields a size. Both parsers check bounds before they read and
 * answer nullopt for a header that is malformed or cut short.
 */
#include "platform/ImageFile.h"

#include <cstdint>
#include <memory>

namespace pf {

namespace {

// Big-endian read of at most 4 bytes with no bounds check, so the caller must know they exist.
// Bytes 01 2C give 1 * 256 + 44 = 300.
std::uint32_t Big(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

std::optional<ImageSize> PngSize(std::string_view b) {
  // Signature, then the header chunk always comes first: length, "IHDR", width, height.
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR") return std::nullopt;
  const std::uint32_t w = Big(b, 16, 4), h = Big(b, 20, 4);
  // Both values become int below, so anything above its maximum is refused.
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
  return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

bool IsFrameMarker(unsigned char m) {
  // Start-of-frame markers; C4 (Huffman tables), C8 (reserved) and CC (arithmetic) are not.
  return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
}

std::optional<ImageSize> JpegSize(std::string_view b) {
  if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xff || static_cast<unsigned char>(b[1]) != 0xd8)
    return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xff) return std::nullopt;
    const auto marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // end, or scan data before any frame
    const std::uint32_t length = Big(b, at + 2, 2);
    if (length < 2) return std::nullopt;
    if (IsFrameMarker(marker)) {
      // Marker 2, length 2, precision 1, height 2 and width 2 bytes make 9.
      if (at + 9 > b.size() || length < 7) return std::nullopt;
      const std::uint32_t h = Big(b, at + 5, 2), w = Big(b, at + 7, 2);
      if (w == 0 || h == 0) return std::nullopt;
      return ImageSize{static_cast<int>(w), static_cast<int>(h)};
    }
    // The length counts its own two bytes but not the marker's: from 2 with length 16, the next
    // marker is at 20.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageSize> ReadImageSize(std::string_view bytes) {
  if (auto png = PngSize(bytes)) return png;
  return JpegSize(bytes);
}

SpriteRef SpriteFromImageFile(std::string bytes, std::string name) {
  // Has to come before bytes is moved into the sprite.
  const auto size = ReadImageSize(bytes);
  if (!size) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->width = size->width;
  sprite->height = size->height;
  sprite->imageFile = std::make_shared<const std::string>(std::move(bytes));
  return sprite;
}

}  // namespace pf
