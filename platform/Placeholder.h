#pragma once
// What a picture stands for where its screen's data names no sprite (a picture the screen holds
// itself): while its image has no sprite, the window draws it as a placeholder of that name,
// as it draws a sprite without art.
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace pf {

class PlaceholderArt : public Component {
 public:
  std::string name;
};

namespace ui {

// Names the art `image` stands for; returns the image.
inline pf::Image& StandsFor(pf::Image& image, std::string_view art) {
  auto* placeholder = image.gameObject().GetComponent<PlaceholderArt>();
  if (!placeholder) placeholder = &image.gameObject().AddComponent<PlaceholderArt>();
  placeholder->name = std::string(art);
  return image;
}

}  // namespace ui
}  // namespace pf
