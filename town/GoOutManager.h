#pragma once
// The town scene ("goOutScene"): a header with the sister's name, the date, her age and the
// three currencies, the four quick slots (armour, weapon, speed buff, point buff), the three
// places (roulette, laboratory, fortune-teller) as popups of the scene, and the way home.
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "shop/Roulette.h"

class GoOutManager : public Singleton<GoOutManager>, public RouletteTown {
 public:
  static constexpr std::string_view kSceneName = "goOutScene";
  static void BuildScene(pf::Scene& scene);
  // Leaves the home scene for the town: the loading popup, then the town scene.
  static void Enter();

  pf::Ref<pf::Text> sisterNameText, yearText, monthNameText, DayNameText, DayText, ageText;
  pf::Ref<pf::Text> goldText, pointText, rubyText;
  std::array<pf::Ref<pf::Image>, 4> QuickSlot;
  pf::Ref<pf::GameObject> RoulettePopup, LaboratoryPopup, AstrologerPopup;
  pf::Ref<pf::Image> RouletteBackImage, LaboratoryBackImage, AstrologerBackImage;
  pf::Ref<pf::Text> RouletteText, LaboratoryText, AstrologerText;
  std::shared_ptr<pf::SpriteAtlas> Icon_Atlas, Information_Atlas;

  void Start() override;
  void SettingInformation() override;
  pf::SpriteRef InformationSprite(std::string_view name) const override;
  pf::SpriteRef IconSprite(std::string_view name) const override { return Icon(name); }
  void OpenRoulettePopup();
  void OpenLaboratoryPopup();
  void OpenAstrologerPopup();
  void CloseLaboratoryPopup();
  // The development build's way into the safe box.
  void OpenSafeBoxPopup();
  pf::Ref<pf::GameObject> SafeBoxPopup;
  void GoHome();

  // The speed slot's picture, none to keep the one shown; the point slot's picture.
  static std::string_view SpeedSlotSprite(bool x3, long long cashAni, bool x2, long long adAni);
  static std::string_view PointSlotSprite(int monthlyPackage, long long pointUp);
  // Home is played sick when (stress + malady) x 1.5 reaches health.
  static bool GoesHomeSick(int stress, int malady, int health);

 private:
  pf::SpriteRef Icon(std::string_view name) const;
  void OpenPlace(const pf::Ref<pf::GameObject>& popup, std::function<void()> close);
};
