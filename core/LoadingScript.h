#pragma once
// The loading screen: two looping frame animations and a line of text. It goes with the scene
// its caller loads next, or its caller destroys it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/Animation_seq.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

class LoadingScript : public pf::Component {
 public:
  // Text ids of the loading lines.
  static constexpr std::string_view kGameDataReloadedTextId = "65341";  // "Initializing..."
  static constexpr std::string_view kNewLifeTextId = "65349";
  static constexpr std::string_view kEndingTextId = "65350";
  static constexpr std::string_view kAdventureStartTextId = "30191";
  static constexpr std::string_view kBackHomeTextId = "30187";
  static constexpr std::string_view kShoppingStreetTextId = "65197";

  static constexpr std::string_view kPath = "Prefabs/AndroidLoading";
  // The look shown while a map loads.
  static constexpr std::string_view kMapPath = "Prefabs/mapLoadingObject";
  static pf::GameObject& Build(pf::GameObject& parent);
  static pf::GameObject& BuildMapLoading(pf::GameObject& parent);

  pf::Ref<pf::GameObject> loading;
  std::array<pf::Ref<Animation_seq>, 2> img;  // either may be empty
  pf::Ref<pf::Text> loadingText;

  void SetLoadingText(std::optional<std::string> displayText);
  void OnEnable() override;
};
