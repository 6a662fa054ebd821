#pragma once
// A dialog as the game shows one: a dimmed screen, a panel with a title, a message and an OK
// button. Stands in for the common dialog until it exists; the tests only use these handles.
#include <functional>
#include <string>

#include "platform/Ui.h"

namespace pf::testing {

struct SampleDialog {
  GameObject* root = nullptr;
  Image* panel = nullptr;
  Text* title = nullptr;
  Text* message = nullptr;
  Button* ok = nullptr;
};

SampleDialog BuildSampleDialog(GameObject& canvas, const std::string& title, const std::string& message,
                               std::function<void()> onOk);

}  // namespace pf::testing
