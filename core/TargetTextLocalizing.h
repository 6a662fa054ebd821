#pragma once
// Fills the text next to it once, at start, with prefix + the localized text + suffix.
#include <string>

#include "platform/GameObject.h"

class TargetTextLocalizing : public pf::Component {
 public:
  std::string localizingText;  // text id
  std::string leftAppendText;
  std::string RightAppendText;
  void Start() override;
};
