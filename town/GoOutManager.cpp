/*
 * Builds the town screen, keeps its header and quick slots in step with the player's data, opens
 * its places as popups and leads back home. BuildScene lays out the nodes, stores references to
 * them on the GoOutManager component and wires the buttons to its methods. Start then caches the
 * atlases and calls SettingInformation, which copies the values out of DataManager and can be run
 * again whenever they change. The Open methods pass through OpenPlace, which raises a popup and
 * registers how it is closed. The static functions that choose a sprite or decide on sickness use
 * nothing but their arguments.
 */
#include "town/GoOutManager.h"

#include <string>

#include "core/CameraSafeArea.h"
#include "core/CorePopups.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/LoadingScript.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "shop/Roulette.h"
#include "town/Astrologer.h"
#include "town/Out_Laboratory.h"
#include "town/Out_SafeBox.h"

namespace {

using namespace window_look;
constexpr pf::Color kSky{0.70f, 0.82f, 0.92f, 1};
constexpr pf::Color kHeader{0.30f, 0.22f, 0.35f, 0.9f};
constexpr pf::Color kSlot{0.85f, 0.80f, 0.72f, 1};
constexpr pf::Color kPlace{0.55f, 0.40f, 0.25f, 1};

// Shows the loading popup and puts the given text on it. If the popup or its script can't be had,
// the text is skipped and the caller goes on to its scene change.
void ShowLoading(const char* textId) {
  pf::GameObject* loading = PopupManagerScript::ShowPopup(CorePopupPaths::mapLoadingObject, true, true);
  if (auto* script = loading ? loading->GetComponent<LoadingScript>() : nullptr) script->SetLoadingText(Localized(textId));
}

}  // namespace

void GoOutManager::BuildScene(pf::Scene& scene) {
  pf::ui::MainCamera(scene).AddComponent<CameraSafeArea>();
  // A SpriteManager may already exist from an earlier scene, so one is created only when none is
  // registered. Start needs it for the atlases.
  if (!SpriteManager::instance()) SpriteManager::Create(scene);
  pf::GameObject& canvas = pf::ui::RootCanvas(scene);
  pf::GameObject& root = ui::Node(canvas, "Town", ui::Fill());
  ui::AddImage(root, kSky);
  auto& town = scene.Create("GoOutManager").AddComponent<GoOutManager>();

  pf::GameObject& header = ui::Image(root, "Header", ui::At({0, 800}, {1040, 260}), kHeader).gameObject();
  town.sisterNameText = &ui::Label(header, "SisterName", ui::At({-250, 60}, {500, 80}), {52, kLight, true});
  // The name is data, so rich text is switched off and any markup characters in it are shown as
  // they are.
  town.sisterNameText->richText = false;
  town.ageText = &ui::Label(header, "Age", ui::At({300, 60}, {300, 80}), {40, kLight});
  town.yearText = &ui::Label(header, "Year", ui::At({-390, -50}, {200, 70}), {36, kLight});
  town.monthNameText = &ui::Label(header, "Month", ui::At({-180, -50}, {200, 70}), {36, kLight});
  town.DayNameText = &ui::Label(header, "Weekday", ui::At({30, -50}, {200, 70}), {36, kLight});
  town.DayText = &ui::Label(header, "Day", ui::At({240, -50}, {160, 70}), {36, kLight});
  pf::GameObject& money = ui::Node(root, "Money", ui::At({0, 600}, {1040, 80}));
  town.goldText = &ui::Label(money, "Gold", ui::At({-340, 0}, {320, 80}), {40, kInk, true});
  town.pointText = &ui::Label(money, "Point", ui::At({0, 0}, {320, 80}), {40, kInk, true});
  town.rubyText = &ui::Label(money, "Ruby", ui::At({340, 0}, {320, 80}), {40, kInk, true});
  pf::GameObject& slots = ui::Node(root, "QuickSlot", ui::At({0, 450}, {1040, 140}));
  const char* const slotNames[4] = {"Armor", "Weapon", "SpeedBuff", "PointBuff"};
  // The index fixes both the slot's meaning and its place: 0 to 3 give x = -390, -130, 130 and
  // 390. SettingInformation writes to these same indices, so the order of slotNames and the
  // indices used there must change together.
  for (int i = 0; i < 4; ++i)
    town.QuickSlot[i] = &ui::Image(slots, slotNames[i], ui::At({-390.0f + 260.0f * i, 0}, {130, 130}),
                                   ui::ImageLook{kSlot, nullptr, false});

  // One row per place. The pointers to members let a single loop fill the matching label and back
  // image fields and bind the matching Open method, so a new place needs its fields, its method
  // and a row here.
  struct PlaceParts {
    const char* name;
    pf::Ref<pf::Image> GoOutManager::*back;
    pf::Ref<pf::Text> GoOutManager::*label;
    void (GoOutManager::*open)();
    float y;
  };
  const PlaceParts places[3] = {
      {"Roulette", &GoOutManager::RouletteBackImage, &GoOutManager::RouletteText, &GoOutManager::OpenRoulettePopup, 150},
      {"Laboratory", &GoOutManager::LaboratoryBackImage, &GoOutManager::LaboratoryText,
       &GoOutManager::OpenLaboratoryPopup, -150},
      {"Astrologer", &GoOutManager::AstrologerBackImage, &GoOutManager::AstrologerText,
       &GoOutManager::OpenAstrologerPopup, -450},
  };
  for (const PlaceParts& place : places) {
    ui::ButtonNode button = ui::Button(root, place.name, ui::At({0, place.y}, {700, 240}), kPlace, {44, kLight, true});
    town.*place.label = &button.label;
    // A translucent white layer over the whole button. SettingInformation switches all three of
    // these off.
    town.*place.back = &ui::Image(button.gameObject(), "BackImage", ui::Fill(), pf::Color{1, 1, 1, 0.3f});
    ui::OnClick(button.button, &town, place.open);
  }
  ui::ButtonNode home = ui::Button(root, "Home", ui::At({0, -780}, {500, 160}), kGreenButton, {44, kLight, true}, "Home");
  ui::OnClick(home.button, &town, &GoOutManager::GoHome);

  // The popups are created under the canvas after the Town node, so they are its later siblings
  // and are drawn over it. One that fails to instantiate leaves its reference empty, and OpenPlace
  // then ignores the press on its button.
  pf::Resources& resources = pf::Engine::Current().resources();
  if (auto* roulette = resources.Instantiate<Roulette>(Roulette::kPath, canvas, "RoulettePopup")) {
    town.RoulettePopup = &roulette->gameObject();
    // The wheel gets the town as a RouletteTown, the interface through which it can refresh the
    // header and fetch sprites.
    roulette->town.Set(&town, town.Life());
  }
  if (auto* lab = resources.Instantiate<Out_Laboratory>(Out_Laboratory::kPath, canvas, "LaboratoryPopup"))
    town.LaboratoryPopup = &lab->gameObject();
  if (auto* teller = resources.Instantiate<Astrologer>(Astrologer::kPath, canvas, "AstrologerPopup"))
    town.AstrologerPopup = &teller->gameObject();
  if (ExtensionMethods::IsDev) {
    // The safe box has no place of its own in the town: a development control opens it.
    if (auto* safe = resources.Instantiate<Out_SafeBox>(Out_SafeBox::kPath, canvas, "SafeBoxPopup"))
      town.SafeBoxPopup = &safe->gameObject();
    ui::ButtonNode safeBox = ui::Button(root, "SafeBox", ui::At({380, -780}, {220, 160}), kPlace, {36, kLight, true}, "Safe");
    ui::OnClick(safeBox.button, &town, &GoOutManager::OpenSafeBoxPopup);
  }
}

// The loading popup goes up before the scene change is requested, so it covers the home scene
// while the town loads.
void GoOutManager::Enter() {
  ShowLoading("65197");
  pf::Engine::Current().scenes().LoadScene(kSceneName);
}

void GoOutManager::Start() {
  // The atlases have to be cached before SettingInformation runs, because Icon returns an empty
  // sprite while Icon_Atlas is null and the quick slots would be given that.
  if (SpriteManager* sprites = SpriteManager::instance()) {
    Icon_Atlas = sprites->Icon_Atlas;
    Information_Atlas = sprites->Information_Atlas;
  }
  SettingInformation();
  if (RouletteText) RouletteText->SetText(Localized("65187"));
  if (LaboratoryText) LaboratoryText->SetText(Localized("65186"));
  if (AstrologerText) AstrologerText->SetText(Localized("65189"));
}

pf::SpriteRef GoOutManager::Icon(std::string_view name) const { return Icon_Atlas ? Icon_Atlas->GetSprite(name) : pf::SpriteRef{}; }

// The x3 buff is tested first and hides x2 completely: with x3 on and cashAni 0 the answer is
// "Play_Gray", even if x2 is on and adAni is 1. With neither buff the result is empty, which the
// caller takes as leave the picture alone.
std::string_view GoOutManager::SpeedSlotSprite(bool x3, long long cashAni, bool x2, long long adAni) {
  if (x3) return cashAni != 0 ? "Play_Speedx3" : "Play_Gray";
  if (x2) return adAni != 0 ? "Play_Speedx2" : "Play_Gray";
  return "";
}

// The two bonuses combine into four pictures. A package with pointUp 0 gives "Buff_20", pointUp
// alone gives "Buff_30", both give "Buff_50", and neither gives the grey one.
std::string_view GoOutManager::PointSlotSprite(int monthlyPackage, long long pointUp) {
  if (monthlyPackage != 0) return pointUp != 0 ? "Buff_50" : "Buff_20";
  return pointUp != 0 ? "Buff_30" : "Buff_Gray";
}

bool GoOutManager::GoesHomeSick(int stress, int malady, int health) {
  // Both values become doubles before they are added, so the sum can't overflow an int and the
  // half is kept. Stress 30 and malady 10 give 60, which is sick at health 60 but not at 61.
  // Health 0 counts as sick even with no stress or malady.
  return (static_cast<double>(stress) + static_cast<double>(malady)) * 1.5 >= static_cast<double>(health);
}

void GoOutManager::SettingInformation() {
  DataManager* dm = DataManager::instance();
  // Without a DataManager nothing is touched, so the texts and pictures stay as they were.
  if (!dm) return;
  auto set = [](const pf::Ref<pf::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
  };
  set(sisterNameText, dm->SisterName);
  set(yearText, std::to_string(dm->Year));
  set(DayText, std::to_string(dm->Day));
  set(monthNameText, dm->M_name);
  set(DayNameText, dm->D_name);
  set(ageText, "Age " + std::to_string(dm->Age));
  set(goldText, dm->Gold_s);
  set(pointText, dm->Point_s);
  set(rubyText, dm->Ruby_s);
  for (const auto& back : {RouletteBackImage, LaboratoryBackImage, AstrologerBackImage})
    if (back) back->gameObject().SetActive(false);

  // Each mounted item is looked up by id in the inventory to learn its type and icon. A mount
  // whose item isn't in the inventory is passed over, and its slot keeps the present picture.
  if (dm->ListPlayerEquipmentServerData)
    for (const auto& mount : dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas) {
      if (!mount) continue;
      std::shared_ptr<ServerBaseItemClass> owned;
      for (const auto& item : dm->PlayerInventoryItemClass)
        if (item && item->Id == mount->itemId) owned = item;
      if (!owned) continue;
      // Weapon is 1 and armour is 0, following the slot order in BuildScene. Other item types get
      // -1 and have no quick slot.
      const int slot = owned->ItemType == "WEAPON" ? 1 : owned->ItemType == "ARMOR" ? 0 : -1;
      if (slot >= 0 && QuickSlot[slot]) QuickSlot[slot]->sprite = Icon(owned->IconID);
    }
  const std::string_view speed = SpeedSlotSprite(dm->_isUseSpeedBuffx3, dm->Cash_Ani, dm->_isUseSpeedBuffx2, dm->AD_Ani);
  if (!speed.empty() && QuickSlot[2]) QuickSlot[2]->sprite = Icon(speed);
  if (QuickSlot[3]) QuickSlot[3]->sprite = Icon(PointSlotSprite(dm->Monthly_Package, dm->Point_up));
}

// Popups share one parent, so the one being opened is moved to the end to be drawn over the
// others. The close function is what the back handling is given to run, which lets each place
// close in its own way.
void GoOutManager::OpenPlace(const pf::Ref<pf::GameObject>& popup, std::function<void()> close) {
  if (!popup) return;
  popup->transform().SetAsLastSibling();
  ExtensionMethods::setBackGameObject(*popup, true, std::move(close));
}

pf::SpriteRef GoOutManager::InformationSprite(std::string_view name) const {
  return Information_Atlas ? Information_Atlas->GetSprite(name) : pf::SpriteRef{};
}

void GoOutManager::OpenRoulettePopup() {
  // The component is looked up now but tested again inside the closure, since the popup may be
  // gone by the time the closure runs.
  pf::Ref<Roulette> roulette(RoulettePopup ? RoulettePopup->GetComponent<Roulette>() : nullptr);
  OpenPlace(RoulettePopup, [roulette] {
    if (roulette) roulette->Close();
  });
}
void GoOutManager::OpenLaboratoryPopup() {
  pf::Ref<Out_Laboratory> lab(LaboratoryPopup ? LaboratoryPopup->GetComponent<Out_Laboratory>() : nullptr);
  OpenPlace(LaboratoryPopup, [lab] {
    if (lab) lab->Back();
  });
}
void GoOutManager::OpenAstrologerPopup() {
  pf::Ref<Astrologer> teller(AstrologerPopup ? AstrologerPopup->GetComponent<Astrologer>() : nullptr);
  OpenPlace(AstrologerPopup, [teller] {
    if (teller) teller->CloseBtn();
  });
}
// This popup is closed by simply hiding it, where the other three call a closing method of their
// own component.
void GoOutManager::OpenSafeBoxPopup() {
  pf::Ref<pf::GameObject> popup = SafeBoxPopup;
  OpenPlace(SafeBoxPopup, [popup] {
    if (popup) popup->SetActive(false);
  });
}

void GoOutManager::CloseLaboratoryPopup() {
  if (LaboratoryPopup) LaboratoryPopup->SetActive(false);
}

void GoOutManager::GoHome() {
  ShowLoading("30187");
  DataManager* dm = DataManager::instance();
  // Worked out before the scene change is requested, from the statistics as they stand on leaving.
  // With no data or no statistics the ordinary home music is chosen.
  const bool sick = dm && dm->PlayerStat && GoesHomeSick(dm->PlayerStat->Stress, dm->PlayerStat->Malady, dm->PlayerStat->Health);
  pf::Engine::Current().scenes().LoadScene("mainScene");
  if (SoundManager* sound = SoundManager::instance())
    sound->BgmChange(sick ? SoundManager::BackgroundEnum::MainSick : SoundManager::BackgroundEnum::Main, 0.05f);
}
