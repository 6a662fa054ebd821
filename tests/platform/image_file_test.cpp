/*
 * Builds small PNG and JPEG byte strings by hand and checks the size ReadImageSize finds in them,
 * and that SpriteFromImageFile keeps the file with that size. The helpers make single pieces,
 * which the table joins into whole, cut or odd files. None holds pixel data, so the headers alone
 * must be enough.
 */
#include "platform/ImageFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Building byte by byte keeps zero bytes, at which a plain string literal would end.
std::string Bytes(std::initializer_list<int> values) {
  std::string b;
  for (int v : values) b.push_back(static_cast<char>(v));
  return b;
}

// Signature, then the IHDR chunk: length 13, type, width and height as four bytes each, high byte
// first, and five more. A width of 640 becomes 0, 0, 2, 128.
std::string Png(unsigned w, unsigned h) {
  std::string b = Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
  for (unsigned v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xff));
  return b + Bytes({8, 6, 0, 0, 0});
}

// A frame header of the given kind: length 17, precision 8, height, width, three components.
std::string Frame(int marker, int w, int h) {
  // Height comes before width, and 300 is written as 1, 44. The nine zeros stand for three
  // components of three bytes.
  return Bytes({0xff, marker, 0, 17, 8, h >> 8, h & 0xff, w >> 8, w & 0xff, 3}) + std::string(9, '\0');
}
const std::string kSoi = Bytes({0xff, 0xd8});
// A segment length counts its own two bytes: 16 is 2 plus the 14 filler bytes.
const std::string kApp0 = Bytes({0xff, 0xe0, 0, 16}) + std::string(14, 'j');
// Huffman tables share the 0xC_ range with the frame headers but are none.
const std::string kHuffman = Bytes({0xff, 0xc4, 0, 5, 1, 2, 3});

TEST(ImageFile, SizesOfPngAndJpegFilesAndNoneForAnythingElse) {
  struct Case {
    const char* name;
    std::string bytes;
    int width, height;  // 0: none
  };
  // The cut PNG keeps 20 bytes and so ends between width and height; the cut JPEG frame ends after
  // the first byte of its height.
  const Case cases[] = {
      {"png", Png(640, 200), 640, 200},
      {"png cut in its header", Png(640, 200).substr(0, 20), 0, 0},
      {"png of no pixels", Png(0, 5), 0, 0},
      {"baseline jpeg after an app segment", kSoi + kApp0 + Frame(0xc0, 300, 150), 300, 150},
      {"progressive jpeg", kSoi + Frame(0xc2, 1024, 768), 1024, 768},
      {"huffman tables before the frame", kSoi + kHuffman + Frame(0xc0, 64, 32), 64, 32},
      {"fill bytes between segments", kSoi + Bytes({0xff, 0xff}) + Frame(0xc1, 8, 9), 8, 9},
      {"jpeg without a frame header", kSoi + kApp0 + Bytes({0xff, 0xd9}), 0, 0},
      {"jpeg cut inside its frame header", kSoi + Frame(0xc0, 300, 150).substr(0, 6), 0, 0},
      {"segment length running past the end", kSoi + Bytes({0xff, 0xe1, 0xff, 0xff, 1}), 0, 0},
      {"an error page", "<html>not found</html>", 0, 0},
      {"nothing", "", 0, 0},
  };
  for (const auto& c : cases) {
    const auto size = pf::ReadImageSize(c.bytes);
    if (c.width == 0) {
      EXPECT_FALSE(size.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(size.has_value()) << c.name;
    EXPECT_EQ(size->width, c.width) << c.name;
    EXPECT_EQ(size->height, c.height) << c.name;
  }
}

TEST(ImageFile, ASpriteKeepsTheFileAndItsSize) {
  const std::string file = Png(12, 34);
  const pf::SpriteRef sprite = pf::SpriteFromImageFile(file, "https://example.test/b.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name, "https://example.test/b.png");
  EXPECT_EQ(sprite->width, 12);
  EXPECT_EQ(sprite->height, 34);
  ASSERT_NE(sprite->imageFile, nullptr);
  EXPECT_EQ(*sprite->imageFile, file);
  // A format that is not recognised gives a null sprite, not one without a size.
  EXPECT_EQ(pf::SpriteFromImageFile("GIF89a", "g"), nullptr);
}

}  // namespace
