#pragma once
// The buff status panel of the home scene: eleven fixed rows of the timed buffs, the packages
// the player has or can buy and the bonuses the server grants. Each showing asks the server for
// the buff state and rebuilds every row; five rows sell what they show.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class Cell_PlayerBuff;

class PlayerBuffStatus : public pf::Component {
 public:
  static constexpr std::string_view kPath = "Prefabs/PlayerBuffStatus";
  static constexpr int kRows = 11;
  static constexpr int kSpeedUpPrice = 1000;
  // The tree, hidden; the home scene shows it and calls ObjectOpen.
  static pf::GameObject& Build(pf::GameObject& parent);

  std::vector<pf::Ref<Cell_PlayerBuff>> CellList;
  pf::Ref<pf::Button> CloseButton;

  void OnEnable() override;
  // Registers the panel with the back key, which then closes it.
  void ObjectOpen();
  void Back();
  // One request and one rebuild of every row.
  pf::Routine Setting();

  // "~12.31(23:59:59)" of an end-time text as written (no zone change); none when unreadable.
  static std::optional<std::string> EndTimeText(std::string_view text, bool withTime);

 private:
  void Fill(const nlohmann::json& data);
  void BuySpeedUp();
  void BuyPointUp();
  void BuyPackage(const std::string& productId);
  void Rebuild();
};
