#pragma once
// The prologue of a new player ("prologueScene"). This build is the stand-in that keeps the
// prologue's contract: Start sets the busy flag and Conversation clears it; then the player
// names themselves and the sister and chooses a gender, and OK hands the three values to the
// server client's setNickName, which saves them and starts the game.
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

class Prologue : public pf::Component {
 public:
  static constexpr std::string_view kSceneName = "prologueScene";

  pf::Ref<pf::GameObject> namePanel;
  pf::Ref<pf::InputField> playerNameInput, sisterNameInput;
  pf::Ref<pf::Image> manButton, womanButton;
  // Why OK was refused; empty until it was.
  pf::Ref<pf::Text> reasonText;
  // "MAN" or "WOMAN" once a gender button was pressed; empty before.
  std::string gender;

  // The scene: camera, canvas and the prologue with its naming panel.
  static void BuildScene(pf::Scene& scene);

  void Start() override;
  // The prologue's lines are over: the busy flag is cleared and the names are asked for.
  void Conversation();
  void OnMan();
  void OnWoman();
  // Both names filled in and a gender chosen: they go to the server, once. Otherwise the
  // panel says what is missing.
  void OnOK();
  // What the panel says for a missing name or gender, in the text language ("kr", "jp", "ch";
  // any other code takes English). The game's data has no such lines.
  static std::string_view EmptyNameReason(std::string_view language);
  static std::string_view NoGenderReason(std::string_view language);

 private:
  void ChooseGender(std::string chosen);
  bool sent_ = false;
};
