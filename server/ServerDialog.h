#pragma once
// A common dialog the server client asks for: texts by id, the message filled with its
// arguments ({0}, ...). The popup layer shows it; until one is wired, nothing is shown.
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ServerDialog {
  std::string titleId;
  std::string messageId;
  std::vector<std::string> messageArgs;
  // Shown as it is in place of messageId's text: the server's own words.
  std::optional<std::string> messageText{};
  std::string okId = "30114";
  bool stretched = false;  // over the whole canvas instead of at its centre
  bool okCentred = true;
  bool quitOnOk = false;                     // OK ends the application (maintenance, a new name)
  std::function<void()> okAction = nullptr;  // run by OK when it does not quit (a retry)
};
