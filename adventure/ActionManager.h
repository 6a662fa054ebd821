#pragma once
// The adventure scene ("battleScene") and its manager: the field starts with the scene, the day
// clock spends the period's days in real time (one minute a day, paused while a fight or a field
// event runs), night falls and lifts, the field menu offers the volumes, the emergency escape,
// the button layout and the way home, and leaving the field hands the month back to home.
//
// What the rest of the adventure plugs in: the maps' objects (FieldObject, with the trigger
// signals of their colliders) by kind through `fieldObjectsBuilt`, the battle (`battle`, with the
// field as it sees it in `battleField`), and the shared field flags below.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "adventure/FieldMap.h"
#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Signal.h"
#include "platform/Tween.h"
#include "platform/Ui.h"

class BattleManager;
class CommonPopupScript;
class CustomizingBtn;
class FieldBattle;
class PlayerControllerScript;
namespace pf {
class BoxCollider2D;
}

// One object of a shown map (a wall, a camp zone, a treasure box, a teleporter) with its data
// and its box; the later field classes sit beside it and listen to the box's trigger signals.
class FieldObject : public pf::Component {
 public:
  FieldMapObject data;
  pf::Ref<pf::BoxCollider2D> collider;
};

class ActionManager : public Singleton<ActionManager> {
 public:
  using Singleton<ActionManager>::instance;
  static constexpr std::string_view kSceneName = "battleScene";
  static constexpr std::string_view kTeleportPopupName = "BATTLE_TELEPORT_COMMONPOPUP";
  static constexpr std::string_view kStartZone = "13";
  // Canvas units per field unit: a tile is this wide on the screen.
  static constexpr float kFieldScale = 100;

  enum class NowDayType { Day = 0, Night = 1 };

  struct PlayerDisplayInfo {
    pf::Ref<pf::Text> yearText, monthText, dayNameText, dayText, ageText;
  };
  struct MapData {
    std::string map_name;  // "map13"
    pf::Ref<pf::GameObject> map_bg;
    pf::Ref<pf::GameObject> map_object;
    pf::Vec2 emergencyEscapePosition;  // field units
    pf::Vec2 spawnPosition;
  };

  static void BuildScene(pf::Scene& scene);
  // The field of one map under `world`, hidden; a broken map text throws FieldMapError.
  static MapData BuildMap(pf::GameObject& world, const FieldMap& map);

  void Awake() override;
  void Start() override;

  // ---- the clock ----
  void SetPlaySetting(int time);
  void UpdateDay();
  void GotoMainScene();
  pf::Routine mapWeatherChange();
  // Whether the clock stands still now: a fight or the camp, or a field event.
  bool ClockPaused() const;
  // BattleManager.isBattle: a fight or the camp is on.
  bool IsBattle() const;

  // ---- the map ----
  // Shows the map of that zone ("map" + zone), hiding the others; false when there is none.
  bool ShowMap(std::string_view zone);
  const MapData* FindMap(std::string_view mapName) const;

  // ---- the battle ----
  // The field event's battle: the fight against the monster table's row whose picture is
  // `npcImage`, for `event` (its follow-ups are the event's success and defeat ids). The event
  // stays playing through the fight. False, with the error logged, when no monster has that
  // picture or the scene has no battle.
  bool StartEventBattle(const EventClass& event, std::string_view npcImage);
  // The buffs bought for this adventure on the figure: speed and hiding (icons 0 and 5).
  void useSpeedBuff();
  void useHideBuffItem();

  // ---- the menu ----
  void OpenMenu();
  void CloseMenu();
  void ReturnHome();
  void EmergencyEscape();
  void BGM();
  void Effect();
  void BGMon_off(float value);
  void Effecton_off(float value);
  void InventoryShow(bool _isShow);
  void ActiveDevPanel();
  void JoyStickControlActive(bool on);
  void OpenCustomizingKeySetting();
  void CloseCustomizingKeySetting();

  // ---- state of the field ----
  int playTime = 0;
  int minute = 0;
  int second = 0;
  bool isCampExistGame = false;
  NowDayType _nowDayType = NowDayType::Day;
  std::string MapName;
  // The zone shown, as text ("13"); the battle keeps its own copy when it comes.
  std::string _nowMapType = std::string(kStartZone);
  bool _isPlayEvent = false;
  bool _isShowPopup = false;
  bool _possibleCampEventStatus = false;
  bool _isWork = false;
  bool _isHideTopPanel = false;
  float _playerOriginSpeed = 2;
  // Added to the hiding roll of the encounters (the hiding buff).
  int _playerHideAddValue = 0;
  // In place of the battle's "a fight or the camp is on" (BattleManager.isBattle), for a field
  // shown without its battle.
  std::function<bool()> battleBusy;
  // Raised for each map built, with its objects: the camp zones, boxes and teleporters take
  // their behaviour from here.
  pf::Signal<MapData&, std::vector<FieldObject*>&> fieldObjectsBuilt;

  // ---- the camp and the teleporters (FieldObjects.cpp) ----
  void CampStart();
  void TeleportAlertPopup(std::string_view TargetMapName);
  void TeleportOK();
  void TeleportCancel();
  // The camp and the teleport question under the canvas; the behaviours of a map's objects.
  static void BuildCampAndTeleport(pf::GameObject& canvas, ActionManager& manager);
  static void AttachFieldObjects(MapData& map, std::vector<FieldObject*>& objects);
  bool _isCamp = false;
  pf::Ref<pf::Image> CampGameObject;
  std::vector<pf::SpriteRef> CampEffect;
  pf::SpriteRef CampSprite;
  pf::Ref<pf::Button> CampBtn;
  pf::Ref<pf::GameObject> CampCanvasUIEffectGameObject;
  pf::Ref<pf::GameObject> TeleportZone;
  std::vector<pf::Ref<pf::Image>> TeleportMapPos;
  pf::Ref<pf::Image> TeleportPlayerCharacter;
  pf::Ref<pf::Text> TeleportConversation;
  pf::Ref<pf::Button> TeleportOKBtn, TeleportCancelBtn;
  // Teleporters ignore entries up to this frame.
  std::int64_t s_nextAllowedOnEnterFrame = 0;

  // ---- set by the scene ----
  pf::Ref<pf::Text> outTimeText;
  pf::Ref<pf::Image> mapBackgroundImage;
  std::vector<MapData> _map;
  PlayerDisplayInfo displayPlayerInfo;
  pf::Ref<pf::GameObject> menuObject;
  pf::Ref<pf::Text> killCountText;
  pf::Ref<pf::Slider> BGM_Bar, Effect_Bar;
  pf::Ref<pf::GameObject> InventoryGameObject;
  pf::Ref<pf::GameObject> devPanel;
  pf::Ref<pf::GameObject> BattleMapTopPanel;
  pf::Ref<pf::GameObject> TouchManager;  // the on-screen stick
  pf::Ref<pf::GameObject> menuKeySettingObject;
  pf::Ref<pf::GameObject> fieldWorld;    // parent of the maps and the figure (field units)
  pf::Ref<PlayerControllerScript> player;
  pf::Ref<CustomizingBtn> customizingBtn;
  pf::Ref<CommonPopupScript> commonPopup;
  // The scene's battle and the field as it sees it.
  pf::Ref<BattleManager> battle;
  pf::Ref<FieldBattle> battleField;
  // The buff icons: 0 speed, 1 attack, 2 magic attack, 3 maximum HP, 4 maximum MP, 5 hiding.
  std::array<pf::Ref<pf::Image>, 6> Slot;
  std::shared_ptr<pf::SpriteAtlas> Battle_Atlas, Icon_Atlas;
  // Labels the start sequence names.
  struct Labels {
    pf::Ref<pf::Text> bgm, effect, escape, layout, returnHome, confirm;
    pf::Ref<pf::Text> layoutTitle, layoutLeft, layoutMiddle, layoutRight, layoutOk;
  } labels;

 private:
  pf::Routine PlayTime(int time);
  pf::Routine DayAndNight();
  pf::Routine ReturnToHome();
  void ShowClock(int minutes, int seconds, bool red);
  void TimeUp();
  void SetLabels();
  void PlaceStick();

  // The clock's text as last shown: the paused clock is shown again every frame.
  struct ShownClock {
    int total = -1;
    bool red = false;
    std::string text;
  } shownClock_;
  // One 1 s real-time wait for every tick of the clock.
  pf::WaitSeconds oneSecond_ = pf::WaitForSecondsRealtime(1);
  pf::WaitSeconds nightHold_ = pf::WaitForSecondsRealtime(30);
  bool leaving_ = false;
  pf::Routine CampAnimation(bool pitch);
  pf::Vec3 campPosition_;
  int teleportTarget_ = 0;
};
