#pragma once
// The manager of the home scene ("mainScene"), on its object "GameManager"; it lives and dies
// with each load of the scene. This build is the stand-in that shows the home is reached: the
// header (the sister's name, the calendar and the age) and the money, from the game state, with
// a line for the player's name.
#include <array>
#include <string_view>

#include "core/Singleton.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

class GameManger : public Singleton<GameManger> {
 public:
  using Singleton<GameManger>::instance;
  static constexpr std::string_view kSceneName = "mainScene";
  static constexpr std::string_view kObjectName = "GameManager";

  // Header: 0 the sister's name, 1 year, 2 month name, 3 weekday name, 4 day, 5 "Age " and age.
  std::array<pf::Ref<pf::Text>, 6> CharInfo;
  // 0 gold, 1 points, 2 rubies.
  std::array<pf::Ref<pf::Text>, 3> num;
  pf::Ref<pf::Text> playerNameText;

  // The scene: camera, canvas, and the manager with its screen.
  static void BuildScene(pf::Scene& scene);
  void Start() override;
};
