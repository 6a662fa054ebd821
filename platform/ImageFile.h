#pragma once
// Sprites made at run time from the bytes of an image file (a picture downloaded from the web).
// The size comes from the file's header, so the headless engine lays them out as the window
// draws them; the window back end decodes the pixels when it first draws one.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Resources.h"

namespace pf {

struct ImageSize {
  int width = 0;
  int height = 0;
};

// The pixel size of a PNG or JPEG file; none for anything else or a header that is cut short.
std::optional<ImageSize> ReadImageSize(std::string_view bytes);

// A sprite holding the file's bytes under the given name; none when the bytes are no PNG or
// JPEG image.
SpriteRef SpriteFromImageFile(std::string bytes, std::string name);

}  // namespace pf
