#pragma once
// The title screen of the local run: checks the server, takes the shipped archive as the
// downloaded one and loads the game data with the progress line. The login and the player-data
// load that follow on the real title screen are not part of this build yet.
#include <filesystem>
#include <string>

#include "platform/GameObject.h"
#include "platform/Task.h"
#include "platform/Ui.h"

class TitleFlow : public pf::Component {
 public:
  std::filesystem::path shippedArchive;  // the build's BALANCE_DATA.zip
  std::string balanceVersion = "1";
  pf::Ref<pf::Text> progressText;
  pf::Ref<pf::Text> versionText;
  pf::Ref<pf::Image> progressBar;

  void Start() override;
  // Builds the title screen under the canvas and returns its flow.
  static TitleFlow& Build(pf::GameObject& canvas);

 private:
  pf::Task<> Run();
};
