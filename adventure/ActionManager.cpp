/*
 * Runs the field scene from its construction until control passes back to the home scene.
 * BuildScene creates the nodes and hands their references to the manager; Start then relies on
 * those references to start the clock, show the first map and place the figure. Two coroutines run
 * side by side: one spends the adventure's days minute by minute, the other fades night in and
 * out. The time-up dialog and the way home both end in GotoMainScene, which settles the unspent
 * days once and swaps scenes. The shared flags `_isCamp`, `_isPlayEvent` and the battle's state
 * decide whether the clock moves.
 */
#include "adventure/ActionManager.h"

#include <string>

#include "adventure/AdventureCustomizing.h"
#include "adventure/BattleFontCurveTextAnimation.h"
#include "adventure/BattleInventory_.h"
#include "adventure/BattleManager.h"
#include "adventure/BattleMinimapManager.h"
#include "adventure/BattleRewardPopupScript.h"
#include "adventure/FieldBattle.h"
#include "adventure/FieldEvents.h"
#include "adventure/FieldMaps.h"
#include "adventure/PlayerControllerScript.h"
#include "core/CommonPopupScript.h"
#include "core/CompositeFormat.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/LoadingScript.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "items/HomeLinks.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"

namespace {

using window_look::kButton;
constexpr ui::TextStyle kBarLabel{34, window_look::kLight, false};  // on the top bar
constexpr ui::TextStyle kLabel{34, window_look::kInk, false};       // on a window's panel
constexpr ui::TextStyle kButtonLabel{34, window_look::kLight, false};

// Reads "#rrggbb" into channels from 0 to 1 with full alpha: "#ff8000" gives red 1, green 128/255
// (about 0.5) and blue 0. Another length, a missing '#' or text that stoul refuses gives the
// fallback, so a bad colour does not stop the map from being built.
pf::Color ParseColor(const std::string& hex, pf::Color fallback) {
  if (hex.size() != 7 || hex[0] != '#') return fallback;
  try {
    const unsigned long v = std::stoul(hex.substr(1), nullptr, 16);
    return {((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f, (v & 0xff) / 255.f, 1};
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace

// ---- the scene --------------------------------------------------------------------------------

ActionManager::MapData ActionManager::BuildMap(pf::GameObject& world, const FieldMap& map) {
  // Positions and sizes here stay in field units; the scale on the world node turns them into
  // canvas units.
  MapData data;
  data.map_name = map.name();
  data.emergencyEscapePosition = map.escapePoint;
  data.spawnPosition = map.spawnPoint;
  const pf::Vec2 size{static_cast<float>(map.width), static_cast<float>(map.height)};
  pf::GameObject& bg = ui::Node(world, data.map_name + "_bg", ui::At({0, 0}, size));
  const pf::Color ground = ParseColor(map.background, {0.24f, 0.42f, 0.23f, 1});
  ui::AddImage(bg, ground).raycastTarget = false;
  // Tiles other than the plain ground (id 1) are drawn over it, a shade lighter.
  const pf::Color path{ground.r * 1.35f, ground.g * 1.25f, ground.b * 1.1f, 1};
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) {
      // The ground is stored row by row: with a width of 20, tile (3, 2) is entry 2 * 20 + 3 = 43.
      // An empty list means plain ground throughout; otherwise it must hold width * height
      // entries.
      const int tile = map.ground.empty() ? 1 : map.ground[static_cast<std::size_t>(y) * map.width + x];
      if (tile <= 1) continue;
      ui::Image(bg, "t", ui::At(map.TileCenter(x, y), {1, 1}), path).raycastTarget = false;
    }
  pf::GameObject& objects = ui::Node(world, data.map_name + "_object", ui::At({0, 0}, size));
  for (const FieldMapObject& o : map.objects) {
    // Escape and spawn points are bare positions, already copied into `data` above, so they get no
    // node or collider.
    if (o.kind == FieldMap::kEscape || o.kind == FieldMap::kSpawn) continue;
    const bool wall = o.kind == FieldMap::kWall;
    pf::Color look = wall ? pf::Color{0.18f, 0.16f, 0.14f, 1}
                     : o.kind == FieldMap::kCampZone    ? pf::Color{0.95f, 0.85f, 0.3f, 0.25f}
                     : o.kind == FieldMap::kTreasureBox ? pf::Color{0.75f, 0.5f, 0.15f, 1}
                     : o.kind == FieldMap::kTeleporter  ? pf::Color{0.4f, 0.7f, 1, 0.6f}
                                                        : pf::Color{1, 1, 1, 0.2f};
    pf::GameObject& node = ui::Node(objects, o.name.empty() ? o.kind : o.name, ui::At(o.center, o.size));
    ui::AddImage(node, look).raycastTarget = false;
    auto& box = node.AddComponent<pf::BoxCollider2D>();
    box.size = o.size;
    // Walls block the figure. The other kinds are triggers, which it can walk into and which
    // report the contact instead of stopping it.
    box.isTrigger = !wall;
    auto& field = node.AddComponent<FieldObject>();
    // The component holds its own copy of the object's data, so it does not depend on how long
    // `map` lives.
    field.data = o;
    field.collider = &box;
  }
  // Both roots start hidden; ShowMap later turns on the pair that belongs to one zone.
  bg.SetActive(false);
  objects.SetActive(false);
  data.map_bg = &bg;
  data.map_object = &objects;
  std::vector<FieldObject*> built;
  // The search passes true because the root has just been deactivated and its objects still have
  // to be found.
  for (FieldObject* o : objects.GetComponentsInChildren<FieldObject>(true)) built.push_back(o);
  AttachFieldObjects(data, built);
  return data;
}

void ActionManager::BuildScene(pf::Scene& scene) {
  ui::MainCamera(scene);
  pf::GameObject& canvas = ui::RootCanvas(scene);
  auto& manager = scene.Create("ActionManager").AddComponent<ActionManager>();

  pf::GameObject& field = ui::Node(canvas, "Field", ui::Fill());
  ui::AddImage(field, pf::Color{0.05f, 0.07f, 0.05f, 1}).raycastTarget = false;
  pf::GameObject& world = ui::Node(field, "World", ui::At({0, 0}, {0, 0}));
  // With a scale of 100, a 1 x 1 tile covers 100 x 100 canvas units, and children of this node,
  // the figure included, keep working in field units.
  world.transform().localScale = {kFieldScale, kFieldScale, 1};
  manager.fieldWorld = &world;
  pf::Resources& resources = pf::Engine::Current().resources();
  for (const std::string& zone : FieldMaps::Zones(resources)) {
    try {
      // A zone that throws FieldMapError adds no entry to `_map`, and the loop goes on with the
      // next one. ShowMap later answers false for the zone left out.
      manager._map.push_back(BuildMap(world, FieldMaps::Load(resources, zone)));
    } catch (const FieldMapError& e) {
      pf::debuglog::Write(pf::LogLevel::Error, std::string("field map left out: ") + e.what());
    }
  }
  manager.player = &PlayerControllerScript::Build(world);
  // Created after the world node so that the tint lies over the maps and the figure. It starts
  // fully transparent; DayAndNight animates its alpha.
  pf::Image& night = ui::Image(field, "Night", ui::Fill(), pf::Color{0.02f, 0.03f, 0.12f, 0});
  night.raycastTarget = false;
  manager.mapBackgroundImage = &night;

  // The top panel: the date and the clock, and the menu button.
  // It slides as a whole (local y 0 shown, 380 away); its bar sits at the top of the screen.
  pf::GameObject& topPanel = ui::Node(canvas, "TopPanel", ui::Fill());
  manager.BattleMapTopPanel = &topPanel;
  pf::GameObject& top = ui::Node(topPanel, "Bar", ui::At({0, 860}, {1080, 200}));
  ui::AddImage(top, window_look::kBar);
  auto& info = manager.displayPlayerInfo;
  info.yearText = &ui::Label(top, "Year", ui::At({-420, 40}, {200, 60}), kBarLabel);
  info.monthText = &ui::Label(top, "Month", ui::At({-220, 40}, {200, 60}), kBarLabel);
  info.dayText = &ui::Label(top, "Day", ui::At({-60, 40}, {120, 60}), kBarLabel);
  info.dayNameText = &ui::Label(top, "DayName", ui::At({100, 40}, {200, 60}), kBarLabel);
  info.ageText = &ui::Label(top, "Age", ui::At({-320, -40}, {400, 60}), kBarLabel);
  manager.outTimeText = &ui::Label(top, "Time", ui::At({200, -40}, {240, 70}), {52, window_look::kLight, true});
  ui::ButtonNode menuButton = ui::Button(top, "MenuBtn", ui::At({430, 0}, {160, 120}), kButton, {30, window_look::kLight});
  menuButton.label.SetText("MENU");
  ui::OnClick(menuButton.button, &manager, &ActionManager::OpenMenu);
  // The icons of the buffs bought for this adventure, shown one by one as they apply; the
  // short name under each reads where the icon set has no picture.
  constexpr const char* kBuffNames[] = {"SPD", "ATK", "MAG", "HP", "MP", "HIDE"};
  for (std::size_t i = 0; i < manager.Slot.size(); ++i) {
    // The icons stand 100 units apart, from x = -480 for slot 0 to x = 20 for slot 5. The index in
    // this loop is the buff's number in `Slot`, so the order of the names above matters.
    pf::Image& icon = ui::Image(topPanel, "Buff" + std::to_string(i),
                                ui::At({-480 + 100.f * static_cast<float>(i), 700}, {80, 80}), kButton);
    icon.raycastTarget = false;
    ui::Label(icon.gameObject(), "Name", ui::Fill(), {24, window_look::kLight, true}, kBuffNames[i]);
    icon.gameObject().SetActive(false);
    manager.Slot[i] = &icon;
  }
  ui::ButtonNode mapButton = ui::Button(topPanel, "MapBtn", ui::At({430, 690}, {160, 110}), kButton, {30, window_look::kLight});
  mapButton.label.SetText("MAP");
  ui::OnClick(mapButton.button, &manager, [] {
    if (BattleMinimapManager* minimap = BattleMinimapManager::instance()) minimap->SetActiveGameObject(true);
  });

  // The HUD: the stick's area and the camp and item buttons.
  pf::GameObject& hud = ui::Node(canvas, "Hud", ui::Fill());
  pf::GameObject& stick = ui::Node(hud, "Joystick", ui::At({-300, -700}, {420, 420}));
  ui::AddImage(stick, pf::Color{1, 1, 1, 0.12f}).raycastTarget = false;
  manager.TouchManager = &stick;
  auto& layout = hud.AddComponent<CustomizingBtn>();
  ui::ButtonNode camp = ui::Button(hud, "CampBtn", ui::At({250, -780}, {180, 180}), kButton, {30, window_look::kLight});
  camp.label.SetText("CAMP");
  ui::ButtonNode item = ui::Button(hud, "ItemBtn", ui::At({70, -780}, {180, 180}), kButton, {30, window_look::kLight});
  item.label.SetText("ITEM");
  layout.CampGameObject = &camp.gameObject();
  layout.ItemBtnGameObject = &item.gameObject();
  // Must be set before AdventureCustomizing::Build runs further down, because the editor copies
  // this reference while it is being built.
  manager.customizingBtn = &layout;
  manager.CampBtn = &camp.button;
  ui::OnClick(camp.button, &manager, &ActionManager::CampStart);
  ui::OnClick(item.button, &manager, [&manager] { manager.InventoryShow(true); });
  // The exclamation on the camp button: an event waits in this zone.
  pf::GameObject& waiting = ui::Image(camp.gameObject(), "EventWaiting", ui::At({60, 60}, {60, 60}),
                                      ui::ImageLook{{0.95f, 0.2f, 0.2f, 1}, nullptr, false})
                                .gameObject();
  ui::Label(waiting, "Text", ui::Fill(), {40, window_look::kLight, true}, "!");
  waiting.SetActive(false);
  manager.CampCanvasUIEffectGameObject = &waiting;

  // The field menu.
  pf::GameObject& menu = ui::Node(canvas, "Menu", ui::Fill());
  ui::AddImage(menu, window_look::kDim);
  pf::GameObject& panel = ui::Node(menu, "Panel", ui::At({0, 0}, {860, 1200}));
  ui::AddImage(panel, window_look::kPanel);
  manager.menuObject = &menu;
  manager.killCountText = &ui::Label(panel, "KillCount", ui::At({0, 520}, {760, 70}), kLabel);
  manager.labels.bgm = &ui::Label(panel, "BgmLabel", ui::At({-250, 400}, {300, 60}), kLabel);
  manager.BGM_Bar = &ui::Slider(panel, "BGM", ui::At({150, 400}, {420, 50}), 0, 1, 1);
  manager.labels.effect = &ui::Label(panel, "EffectLabel", ui::At({-250, 300}, {300, 60}), kLabel);
  manager.Effect_Bar = &ui::Slider(panel, "Effect", ui::At({150, 300}, {420, 50}), 0, 1, 1);
  ui::Listen(manager.BGM_Bar->onValueChanged, &manager, [&manager](float) { manager.BGM(); });
  ui::Listen(manager.Effect_Bar->onValueChanged, &manager, [&manager](float) { manager.Effect(); });
  struct Entry {
    const char* name;
    float y;
    void (ActionManager::*action)();
    pf::Ref<pf::Text>* label;
  };
  // Each entry ties a button to a manager method and to the label reference that SetLabels fills
  // in. The buttons are created without their text, which arrives in Start.
  const Entry entries[] = {
      {"Escape", 150, &ActionManager::EmergencyEscape, &manager.labels.escape},
      {"Layout", 10, &ActionManager::OpenCustomizingKeySetting, &manager.labels.layout},
      {"ReturnHome", -130, &ActionManager::ReturnHome, &manager.labels.returnHome},
      {"Close", -450, &ActionManager::CloseMenu, &manager.labels.confirm},
  };
  for (const Entry& e : entries) {
    ui::ButtonNode b = ui::Button(panel, e.name, ui::At({0, e.y}, {560, 110}), kButton, kButtonLabel);
    *e.label = &b.label;
    ui::OnClick(b.button, &manager, e.action);
  }
  menu.SetActive(false);

  BuildCampAndTeleport(canvas, manager);
  FieldEvents::Build(canvas);
  // The battle screen over the field and its events, under the adventure inventory (its tools
  // are used in a fight), the layout editor, the reward popup and the digits.
  FieldBattle& battle = FieldBattle::Build(canvas, manager);
  // The battle receives the top bar's menu button, so that button has to exist before this point.
  battle.ComebackHomeObject = &menuButton.button;
  manager.InventoryGameObject = &BattleInventory_::Build(canvas).gameObject();
  BattleMinimapManager::Build(canvas);
  AdventureCustomizing::Build(canvas, manager);
  battle.battleRewardPopupScript = BattleRewardPopupScript::Build(canvas).GetComponent<BattleRewardPopupScript>();
  battle.playerDigits = &BattleFontCurveTextAnimation::Build(canvas, "PlayerDamage", {-250, -200});
  battle.monsterDigits = &BattleFontCurveTextAnimation::Build(canvas, "MonsterDamage", {250, 200});
}

// ---- the start --------------------------------------------------------------------------------

void ActionManager::Awake() {
  Singleton<ActionManager>::Awake();
  // The field's two atlases are its own: the home scene's sprite manager is gone while it runs.
  Icon_Atlas = pf::Engine::Current().resources().Atlas("Icon_Atlas");
  Battle_Atlas = pf::Engine::Current().resources().Atlas("Battle_Atlas");
}

void ActionManager::Start() {
  DataManager* dm = DataManager::instance();
  // Without a DataManager the clock gets 0 days: `minute` begins at -1, the countdown loop is
  // skipped and the time-up dialog comes at once.
  SetPlaySetting(dm ? dm->AdventureDay : 0);
  // A volume that was never stored reads as 1, the top of the slider's range.
  if (BGM_Bar) BGM_Bar->SetValue(Crypto::GetFloat("BGM_STATUS", 1), false);
  if (Effect_Bar) Effect_Bar->SetValue(Crypto::GetFloat("Effect_STATUS", 1), false);
  for (MapData& m : _map) {
    if (m.map_bg) m.map_bg->SetActive(false);
    if (m.map_object) m.map_object->SetActive(false);
  }
  // Sets `MapName`, which the spawn lookup below uses. If the start zone has no map, the name
  // stays as it was, the lookup finds nothing and the figure keeps its place.
  ShowMap(kStartZone);
  if (PlayerControllerScript* figure = player.Get()) {
    if (const MapData* map = FindMap(MapName)) figure->transform().localPosition = {map->spawnPosition.x, map->spawnPosition.y, 0};
    // The base speed has to be in place before useSpeedBuff; set afterwards, it would overwrite
    // the buffed speed.
    figure->MoveSpeed = _playerOriginSpeed = 2;
  }
  useSpeedBuff();
  useHideBuffItem();
  UpdateDay();
  pf::GameObject* canvas = pf::FindWithTag("Canvas");
  if (canvas) {
    // One popup is created ahead of time under its own name and kept hidden, so that it can be
    // reused for the teleport question.
    commonPopup = pf::Engine::Current().resources().Instantiate<CommonPopupScript>(CommonPopupScript::kPath, *canvas,
                                                                                   kTeleportPopupName);
    if (commonPopup) commonPopup->gameObject().SetActive(false);
  }
  SetLabels();
  PlaceStick();
}

// Fills the texts of the menu and of the layout editor, whose Build stored its label references in
// the same struct. References that are not set are skipped.
void ActionManager::SetLabels() {
  auto set = [](pf::Ref<pf::Text>& text, std::string_view id) {
    if (text) text->SetText(Localized(id));
  };
  set(labels.bgm, "30150");
  set(labels.effect, "30151");
  set(labels.escape, "65243");
  set(labels.layout, "65244");
  set(labels.returnHome, "30313");
  set(labels.confirm, "30114");
  set(labels.layoutTitle, "65246");
  set(labels.layoutLeft, "65247");
  set(labels.layoutMiddle, "65248");
  set(labels.layoutRight, "65249");
  set(labels.layoutOk, "30114");
}

void ActionManager::PlaceStick() {
  pf::MoveInput& input = pf::Engine::Current().moveInput();
  // The area is taken from the stick's rectangle at this moment, so it must be set again after
  // JoyStickControlActive(false) has emptied it.
  if (TouchManager) input.SetStickArea(TouchManager->transform().WorldRect(), 120);
}

bool ActionManager::ShowMap(std::string_view zone) {
  const std::string name = "map" + std::string(zone);
  // Checked before anything changes: an unknown zone leaves the current map on screen and both
  // zone names untouched.
  if (!FindMap(name)) return false;
  for (MapData& m : _map) {
    const bool shown = m.map_name == name;
    if (m.map_bg) m.map_bg->SetActive(shown);
    if (m.map_object) m.map_object->SetActive(shown);
  }
  // The zone is kept in two forms, "map13" here and plain "13" in `_nowMapType`. They must change
  // together, since EmergencyEscape rebuilds the first from the second.
  MapName = name;
  _nowMapType = std::string(zone);
  if (battle) battle->_nowMapType = _nowMapType;
  return true;
}

// Expects the full name such as "map13", not the bare zone. The result points into `_map`, so
// adding or removing maps makes it invalid; null means there is no such map.
const ActionManager::MapData* ActionManager::FindMap(std::string_view mapName) const {
  for (const MapData& m : _map)
    if (m.map_name == mapName) return &m;
  return nullptr;
}

// ---- the clock --------------------------------------------------------------------------------

void ActionManager::SetPlaySetting(int time) {
  // Both routines are tied to the manager's destruction, so they carry on into the scene change
  // that GotoMainScene starts.
  StartCoroutine(PlayTime(time), pf::StopWhen::Destroyed);
  StartCoroutine(DayAndNight(), pf::StopWhen::Destroyed);
  // The first day is charged on entry and the others as minutes run out. With 3 days, one
  // DayUpdate happens here and two in PlayTime, when `minute` goes from 2 to 1 and from 1 to 0.
  if (DataManager* dm = DataManager::instance()) dm->DayUpdate();
  UpdateDay();
}

// The open menu is not among these conditions, so time goes on while the player reads it.
bool ActionManager::ClockPaused() const { return IsBattle() || _isPlayEvent || _isCamp; }

bool ActionManager::IsBattle() const {
  // When this callback is set it decides alone, and the battle's own flag is not consulted.
  if (battleBusy) return battleBusy();
  return battle && battle->isBattle;
}

void ActionManager::ShowClock(int minutes, int seconds, bool red) {
  if (!outTimeText) return;
  // As a time span: 60 seconds read as the next whole minute.
  const int total = minutes * 60 + seconds;
  // The text is rebuilt when the time or the colour changes. Minute 2 with second 60 makes 180 in
  // total and reads "03:00"; after one tick, 179 reads "02:59".
  if (total != shownClock_.total || red != shownClock_.red) {
    std::string text = CompositeFormat::Format("{0:00}:{1:00}", total / 60, total % 60);
    shownClock_ = {total, red, red ? "<color=red>" + text + "</color>" : std::move(text)};
  }
  if (outTimeText->text() != shownClock_.text) outTimeText->SetText(shownClock_.text);
}

pf::Routine ActionManager::PlayTime(int time) {
  playTime = time;
  ShowClock(time, 0, false);
  // A minute is taken off in advance and held as 60 seconds, so `minute` counts the whole minutes
  // left after the current one. GotoMainScene relies on that meaning.
  minute = time - 1;
  second = 60;
  while (minute >= 0 && second >= 0) {
    if (ClockPaused()) {
      // While paused, the condition is checked again each frame and `second` stays put.
      co_await pf::WaitForEndOfFrame();
    } else {
      // The tick is taken before the wait and shown after it. A pause that begins during the wait
      // therefore takes hold at the next pass, and the second already running is still spent.
      --second;
      co_await oneSecond_;
    }
    ShowClock(minute, second, minute <= 2);
    // The last minute does not roll over: `second` falls below 0 and that ends the loop. With
    // `isCampExistGame` set no minute rolls over, so the countdown runs out with the current one
    // and charges no further day.
    if (minute != 0 && second == 0 && !isCampExistGame) {
      if (DataManager* dm = DataManager::instance()) dm->DayUpdate();
      UpdateDay();
      --minute;
      // Refilled at once, so a pause right after the rollover cannot meet `second == 0` again and
      // charge another day each frame.
      second = 60;
    }
  }
  if (outTimeText) outTimeText->SetText("00:00");
  // Zero minutes left means that GotoMainScene, called from the time-up dialog, has no more days
  // to charge.
  minute = second = 0;
  if (!isCampExistGame) TimeUp();
}

// The field is left through the dialog's confirm callback, not here, so the player sees the
// message first.
void ActionManager::TimeUp() {
  auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
  if (!dialog) return;
  dialog->SetPopup(Localized("65328"), Localized("65281"), Localized("30114"), [this] { GotoMainScene(); },
                   std::nullopt, nullptr, true, true);
}

// One cycle takes 60 seconds: dark at 20, held until 30, light again at 50, held until 60. It does
// not look at ClockPaused, so night falls during fights and events too.
pf::Routine ActionManager::DayAndNight() {
  for (;;) {
    if (mapBackgroundImage) {
      // `_nowDayType` changes when the fade is complete, not when it starts, so the first 20
      // seconds of dusk still count as day.
      pf::tween::Fade(*mapBackgroundImage, 0.6f, 20).SetEase(pf::Ease::Linear).OnComplete([this] {
        _nowDayType = NowDayType::Night;
      });
    }
    // The 30 second hold starts together with the 20 second fade, which leaves 10 seconds at full
    // darkness. A hold shorter than the fade would let the two tweens overlap.
    co_await nightHold_;
    if (mapBackgroundImage) {
      pf::tween::Fade(*mapBackgroundImage, 0, 20).SetEase(pf::Ease::Linear).OnComplete([this] {
        _nowDayType = NowDayType::Day;
      });
    }
    co_await nightHold_;
  }
}

// Copies the calendar's current values to the labels without advancing the date, so call it after
// DayUpdate.
void ActionManager::UpdateDay() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto& info = displayPlayerInfo;
  if (info.yearText) info.yearText->SetText(std::to_string(dm->Year));
  if (info.monthText) info.monthText->SetText(dm->M_name);
  if (info.dayNameText) info.dayNameText->SetText(dm->D_name);
  if (info.dayText) info.dayText->SetText(std::to_string(dm->Day));
  if (info.ageText) info.ageText->SetText(CompositeFormat::Format("Age : {0}", dm->Age));
}

void ActionManager::GotoMainScene() {
  // The time-up dialog, the way home and a defeat can each end the field; the first one leaves,
  // a second would spend the days again and load a second home scene.
  if (leaving_) return;
  // Set before the days are charged and stays set, since the manager goes away with this scene.
  leaving_ = true;
  // Charges the days not yet played. Leaving at 04:25 with `minute` at 4 runs DayUpdate four
  // times; the day in progress was charged when it began.
  if (DataManager* dm = DataManager::instance())
    for (int i = 0; i < minute; ++i) dm->DayUpdate();
  if (auto* loading = PopupManagerScript::Show<LoadingScript>(LoadingScript::kMapPath, true, true))
    loading->SetLoadingText(Localized(LoadingScript::kBackHomeTextId));
  StartCoroutine(ReturnToHome(), pf::StopWhen::Destroyed);
}

pf::Routine ActionManager::ReturnToHome() {
  if (DataManager* state = DataManager::instance()) {
    // The bonuses belong to one adventure. They live in the DataManager, which outlasts this
    // scene, so they would carry over into the next outing if not cleared here.
    state->_BonusSpeedPercent = state->_BonusAtkPercent = state->_BonusMagicAtkPercent = 0;
    state->_BonusMaxHPPercent = state->_BonusMaxMPPercent = state->_BonusHiddingPercent = 0;
    state->_BonusEscapePercent = state->_BonusDropGoldPercent = state->_BonusDropItemPercent = 0;
  }
  pf::SceneManager& scenes = pf::Engine::Current().scenes();
  // Loaded beside the field rather than in its place, because this coroutine belongs to an object
  // of the field scene and has to survive until the home scene is ready.
  pf::AsyncOperation load = scenes.LoadSceneAsync(MonthLink::kHomeScene, pf::LoadSceneMode::Additive);
  // Checked once a frame; a plain loop, since GCC 12 may destroy a co_await temporary twice.
  while (!load.IsDone()) co_await pf::WaitNextFrame();
  // Only a loaded scene can be made active, hence the wait above. MonthLink is looked up after it
  // for the same reason.
  scenes.SetActiveScene(MonthLink::kHomeScene);
  if (MonthLink* month = MonthLink::Find()) month->ReturnAnimationCheck();
  // Unloading destroys this manager and with it the coroutine, so nothing after the final wait can
  // be counted on to run. The music change stands before that wait.
  pf::AsyncOperation unload = scenes.UnloadSceneAsync(kSceneName);
  if (auto* sound = SoundManager::instance()) sound->BgmChange(SoundManager::BackgroundEnum::Main, 0.05f);
  while (!unload.IsDone()) co_await pf::WaitNextFrame();
}

pf::Routine ActionManager::mapWeatherChange() { co_return; }

// ---- the menu ---------------------------------------------------------------------------------

void ActionManager::OpenMenu() {
  if (menuObject) menuObject->SetActive(true);
  // Summed afresh at each opening, since fights between two openings change the counts. Zones
  // without a record are skipped.
  int kills = 0;
  if (DataManager* dm = DataManager::instance(); dm && dm->battleMapData)
    for (const auto& zone : dm->battleMapData->battleMapClasses)
      if (zone) kills += zone->killCount;
  if (killCountText) killCountText->SetText(CompositeFormat::Format(Localized("65245"), kills));
}

void ActionManager::CloseMenu() {
  if (menuObject) menuObject->SetActive(false);
}

// Two dialogs in a row: agreeing to the question opens a notice, and confirming that notice calls
// GotoMainScene. Declining the question runs an empty callback and changes nothing.
void ActionManager::ReturnHome() {
  auto* ask = PopupManagerScript::Show<CommonPopupScript>(CommonPopupScript::kPMCallbackPath, false, true);
  if (!ask) return;
  ask->SetPopup(std::string(), Localized("65250"), Localized("30313"),
                [this] {
                  auto* told = PopupManagerScript::Show<CommonPopupScript>(CommonPopupScript::kPMCallbackPath, false, true);
                  if (!told) return;
                  told->SetPopup(std::string(), Localized("30188"), Localized("30114"), [this] { GotoMainScene(); },
                                 std::nullopt, nullptr, true, true);
                },
                Localized("65369"), [] {}, true, false);
}

void ActionManager::EmergencyEscape() {
  auto* ask = PopupManagerScript::Show<CommonPopupScript>(CommonPopupScript::kPMCallbackPath, false, true);
  if (!ask) return;
  ask->SetPopup(std::string(), Localized("65282"), Localized("65283"),
                [this] {
                  // The map is looked up when the player agrees, so the escape point is that of
                  // the zone shown at that moment. Without a map or a figure, the menu just
                  // closes.
                  const MapData* map = FindMap("map" + _nowMapType);
                  if (map && player)
                    player->transform().localPosition = {map->emergencyEscapePosition.x, map->emergencyEscapePosition.y, 0};
                  CloseMenu();
                },
                Localized("30115"), [] {}, true, false);
}

// Applies the slider's value and stores it, so each change is kept for the next Start. The stored
// value is written even when there is no SoundManager.
void ActionManager::BGM() {
  if (!BGM_Bar) return;
  if (SoundManager* sound = SoundManager::instance()) sound->BackgroundAudio(BGM_Bar->value());
  Crypto::SetFloat("BGM_STATUS", BGM_Bar->value());
}

void ActionManager::Effect() {
  if (!Effect_Bar) return;
  if (SoundManager* sound = SoundManager::instance()) sound->EffectAudio(Effect_Bar->value());
  Crypto::SetFloat("Effect_STATUS", Effect_Bar->value());
}

void ActionManager::BGMon_off(float value) {
  // The slider is moved without raising its change event; the direct call below then applies and
  // stores the value exactly once.
  if (BGM_Bar) BGM_Bar->SetValue(value, false);
  BGM();
}

void ActionManager::Effecton_off(float value) {
  if (Effect_Bar) Effect_Bar->SetValue(value, false);
  Effect();
}

void ActionManager::InventoryShow(bool _isShow) {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupAudioSource();
  if (!InventoryGameObject) return;
  // The window is moved rather than deactivated, so its object stays active while out of sight.
  // Only x changes; y and z are kept.
  pf::Vec3 p = InventoryGameObject->transform().localPosition;
  p.x = _isShow ? 0.f : -9999.f;  // wholly off screen
  InventoryGameObject->transform().localPosition = p;
}

void ActionManager::ActiveDevPanel() {
  if (ExtensionMethods::IsDev() && devPanel) devPanel->SetActive(!devPanel->activeSelf());
}

void ActionManager::JoyStickControlActive(bool on) {
  if (TouchManager) TouchManager->SetActive(on);
  if (on) {
    // Placed after the stick is active again, to replace the empty area left by the branch below.
    PlaceStick();
  } else {
    pf::MoveInput& input = pf::Engine::Current().moveInput();
    // An empty area leaves no place where a touch could steer the figure while another screen is
    // open.
    input.SetStickArea({}, 1);
    input.SetOnScreenControlsEnabled(false);
  }
}

// The stick is off for as long as the editor is open. Whoever closes the editor must turn it back
// on, as CloseCustomizingKeySetting and the editor's own Hide do.
void ActionManager::OpenCustomizingKeySetting() {
  JoyStickControlActive(false);
  if (menuKeySettingObject) menuKeySettingObject->SetActive(true);
}

void ActionManager::CloseCustomizingKeySetting() {
  JoyStickControlActive(true);
  // Closing hides the editor, as its own close buttons do.
  if (menuKeySettingObject) menuKeySettingObject->SetActive(false);
}
