/*
 * Builds and runs a quest map screen: a grid of zone buttons, a list of quest slots and a hint box
 * that explains one quest. Build makes the whole widget tree first, then Start fills the slots
 * from the event table and marks the finished ones. Pressing a zone button filters the slots, and
 * pressing a slot calls MapHint, which refills the hint box. MapHint also stores what the box's
 * buttons should do in links_, so those buttons are wired once in Build and look up their action
 * when pressed. The screen is opened and closed by moving its root sideways, and the field's
 * joystick is switched the opposite way.
 */
#include "adventure/BattleMinimapManager.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "adventure/ActionManager.h"
#include "core/AutoHidePopUp.h"
#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/Reflect.h"
#include "core/ScreenKit.h"
#include "items/InventoryPopup.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace {

using namespace window_look;
// Compared with showSceneName in the event table, so both strings must match the data exactly.
// Rows with the first fill the slots; a quest with the second gets only a toast from MapHint.
constexpr std::string_view kAdventure = "모험";
constexpr std::string_view kHome = "메인";
constexpr pf::Color kDone{0, 0, 1, 1};
constexpr pf::Color kNotDone{1, 0, 0, 1};
constexpr ui::TextStyle kSmall{26, kInk, false};
constexpr ui::TextStyle kSmallLight{26, kLight, false};

// Ties a set of zones to one picture in the battle atlas, which the slots of those zones show.
struct ZoneGroup {
  std::string_view name;
  std::string_view picture;
  std::vector<int> zones;
};
// The five lists together cover zones 1 to 30, each exactly once, so the order of the groups does
// not affect a lookup. A zone added to the event data needs an entry here, or its slots get no
// picture.
const std::array<ZoneGroup, 5>& Groups() {
  static const std::array<ZoneGroup, 5> groups{{
      {"사막지역", "UI_14", {1, 2, 3, 4, 9, 10, 16}},
      {"암흑지역", "UI_10", {5, 6, 11, 12}},
      {"수풀지역", "UI_13", {7, 8, 13, 14, 15, 19, 20, 21, 22}},
      {"유적지역", "UI_12", {17, 18, 23, 24}},
      {"해안지역", "UI_11", {25, 26, 27, 28, 29, 30}},
  }};
  return groups;
}

// Turns a file name into an atlas name: "a.png" becomes "a", while a name without that exact
// lower-case ending comes back unchanged. The size test keeps the subtraction from wrapping on
// names shorter than four characters.
std::string WithoutPng(std::string name) {
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.resize(name.size() - 4);
  return name;
}

// Takes a pointer to member so that the atlas is read from the current field at the time of the
// call. With no field or no atlas loaded the result is an empty sprite.
pf::SpriteRef FromAtlas(std::shared_ptr<pf::SpriteAtlas> ActionManager::*atlas, std::string_view name) {
  ActionManager* field = ActionManager::instance();
  return field && field->*atlas ? (field->*atlas)->GetSprite(name) : pf::SpriteRef{};
}

// Fill of a bar from 0 to 1: 30 of 40 gives 0.75, and 50 of 40 is held at 1. A need of zero counts
// as met, which also avoids the division by zero.
float Gauge(double have, double need) {
  if (need == 0) return 1;
  return static_cast<float>(std::clamp(have / need, 0.0, 1.0));
}

}  // namespace

// ---- the slot ---------------------------------------------------------------------------------

pf::GameObject& Cell_BattleMinimapQuestSlot::Build(pf::GameObject& parent) {
  ui::ButtonNode b = ui::Button(parent, "QuestSlot", ui::At({0, 0}, {440, 110}), kDim, kSmallLight);
  pf::GameObject& root = b.gameObject();
  auto& cell = root.AddComponent<Cell_BattleMinimapQuestSlot>();
  cell.btn = &b.button;
  cell.mapImage = &ui::Image(root, "MapImage", ui::At({-170, 0}, {90, 90}), ui::ImageLook{kLight, nullptr, false});
  cell.QuestName = &ui::Label(root, "QuestName", ui::At({50, 22}, {320, 44}), kSmallLight);
  cell.ZoneName = &ui::Label(root, "ZoneName", ui::At({50, -24}, {320, 44}), kSmallLight);
  pf::GameObject& mark = ui::Image(root, "Complete", ui::At({140, 0}, {150, 60}), ui::ImageLook{kDone, nullptr, false})
                             .gameObject();
  cell.CompleteGameObject = &mark;
  cell.CompleteText = &ui::Label(mark, "Text", ui::Fill(), {24, kLight, true});
  return root;
}

// Hides the mark that Build leaves visible. It has to run before SetEventComplete, or it would
// hide the mark of a finished quest again.
void Cell_BattleMinimapQuestSlot::Awake() {
  if (CompleteText) CompleteText->SetText("COMPLETE");
  if (CompleteGameObject) CompleteGameObject->SetActive(false);
}

// One way only: nothing in the slot takes the mark off again.
void Cell_BattleMinimapQuestSlot::SetEventComplete() {
  if (CompleteGameObject) CompleteGameObject->SetActive(true);
}

// ---- the screen -------------------------------------------------------------------------------

std::pair<std::string_view, std::string_view> BattleMinimapManager::GroupOf(int zone) {
  for (const ZoneGroup& g : Groups())
    if (std::ranges::find(g.zones, zone) != g.zones.end()) return {g.name, g.picture};
  return {};
}

// Creates the screen under the canvas, wires every button and leaves the screen out of view. The
// click handlers hold a reference to the component and read links_ when pressed, so Build can wire
// them before any quest is chosen.
BattleMinimapManager& BattleMinimapManager::Build(pf::GameObject& canvas) {
  pf::GameObject& root = ui::Node(canvas, "Minimap", ui::Fill());
  ui::AddImage(root, kDim);
  auto& minimap = root.AddComponent<BattleMinimapManager>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1040, 1760}), kPanel).gameObject();
  ui::Image(panel, "Bar", ui::At({0, 820}, {1040, 110}), kBar);
  ui::Label(panel, "Title", ui::At({0, 820}, {700, 100}), {44, kLight, true}, "QUEST MAP");
  ui::ButtonNode close = ui::Button(panel, "CloseButton", ui::At({440, 820}, {120, 100}), kBar, {44, kLight, true}, "X");
  ui::OnClick(close.button, &minimap, [&minimap] { minimap.SetActiveGameObject(false); });

  // The zones' map: six columns of five, zone 1 at the top left.
  pf::GameObject& map = ui::Image(panel, "Map", ui::At({0, 450}, {980, 600}), kDim).gameObject();
  minimap.minimapGameObject = &map;
  for (int z = 1; z <= kZoneButtons; ++z) {
    // Zones count from 1 and the grid from 0, hence the z - 1. Zone 8 lands in column 1, row 1, at
    // x = -400 + 160 = -240 and y = 240 - 120 = 120.
    const int col = (z - 1) % 6, row = (z - 1) / 6;
    ui::ButtonNode b = ui::Button(map, "Zone" + std::to_string(z), ui::At({-400.f + 160.f * col, 240.f - 120.f * row}, {140, 100}),
                                  kButton, {30, kLight, true}, std::to_string(z));
    minimap.btnQuestObject.emplace_back(&b.button);
    // z is captured by value because the loop variable is gone by the time the button is pressed.
    ui::OnClick(b.button, &minimap, [&minimap, z] { minimap.showingTargetMap(z); });
  }
  // A child of the map like the zone buttons, so SetActiveGameObject can copy a button's local
  // position to it directly. Being created after them, it is also a later sibling.
  minimap.playerPosObject = &ui::Image(map, "Player", ui::At({0, 0}, {60, 60}), ui::ImageLook{{1, 0.2f, 0.2f, 1}, nullptr, false});

  // The quest slots, two columns.
  ui::ScrollList list = ui::Scroll(panel, "Quests", ui::At({0, -420}, {980, 1040}), 0);
  auto& grid = list.content.AddComponent<pf::GridLayoutGroup>();
  grid.cellSize = {460, 110};
  grid.spacing = {20, 14};
  grid.constraintCount = 2;
  for (int i = 0; i < kQuestSlots; ++i)
    minimap._CellBattleMinimap.emplace_back(&ui::Row<Cell_BattleMinimapQuestSlot>(list.content, "Slot" + std::to_string(i)));

  // The hint box, over the quest list.
  auto& info = minimap._MinimapInformationClass;
  pf::GameObject& box = ui::Image(panel, "Hint", ui::At({0, -300}, {1000, 1180}), kPanel).gameObject();
  info.InformGameObject = &box;
  info.titleText = &ui::Label(box, "Title", ui::At({0, 540}, {800, 70}), {40, kInk, true});
  info.npcImage = &ui::Image(box, "NpcImage", ui::At({-360, 400}, {180, 180}), ui::ImageLook{kLight, nullptr, false});
  info.npcName = &ui::Label(box, "NpcName", ui::At({-360, 285}, {260, 50}), kSmall);
  ui::ButtonNode before = ui::Button(box, "Before", ui::At({150, 450}, {600, 70}), kDim, kSmallLight);
  info.eventCorrelationBtn = &before.button;
  info.eventCorrelationText = &before.label;
  // Calls a copy of the link. The stored function calls MapHint, which resets links_ and would
  // otherwise destroy the function while it is still running.
  ui::OnClick(before.button, &minimap, [&minimap] {
    if (minimap.links_.before) std::function<void()>(minimap.links_.before)();
  });
  ui::ButtonNode after = ui::Button(box, "After", ui::At({150, 360}, {600, 70}), kDim, kSmallLight);
  info.afterEventCorrelationBtn = &after.button;
  info.afterEventCorrelationText = &after.label;
  // Copied before the call for the same reason as the link to the earlier quest.
  ui::OnClick(after.button, &minimap, [&minimap] {
    if (minimap.links_.after) std::function<void()>(minimap.links_.after)();
  });
  info.possibleEventCount = &ui::Label(box, "Count", ui::At({150, 290}, {600, 40}), kSmall);
  // Rows are stacked downwards 62 apart: y = 220, 158, 96 and so on. They are filled from the top
  // by Row and hidden again at each MapHint.
  for (int i = 0; i < kRequireRows; ++i) {
    pf::GameObject& row = ui::Node(box, "Require" + std::to_string(i), ui::At({0, 220.f - 62.f * i}, {900, 54}));
    ui::Image(row, "Back", ui::Fill(), ui::ImageLook{kDim, nullptr, false});
    miniMapRequireStatClass r;
    r.slotObject = &row;
    r.slotGuage = &ui::Image(row, "Gauge", ui::Fill(), ui::ImageLook{{0.3f, 0.7f, 0.3f, 0.8f}, nullptr, false});
    r.requireContext = &ui::Label(row, "Text", ui::Fill(), kSmallLight);
    info._RequireEtc.push_back(r);
  }
  // Builds one item slot and wires its icon. The reward argument selects the link: -1 means the
  // required item, 0 and up an index into links_.rewards.
  auto itemSlot = [&](pf::GameObject& parent, const std::string& name, pf::Vec2 at, int reward) {
    pf::GameObject& slot = ui::Node(parent, name, ui::At(at, {220, 230}));
    miniMapDisplayItemClass s;
    s.slotGameobject = &slot;
    ui::ButtonNode icon = ui::Button(slot, "Icon", ui::At({0, 40}, {130, 130}), kLight, kSmall);
    s.slotItemImageIcon = icon.gameObject().GetComponent<pf::Image>();
    s.slotItemImageButton = &icon.button;
    ui::OnClick(icon.button, &minimap, [&minimap, reward] {
      // The rewards list is only as long as the quest has item rewards, so the index is checked at
      // each press. A slot without a link yields an empty function and the press does nothing.
      const auto& l = minimap.links_;
      std::function<void()> action =
          reward < 0 ? l.requireItem : reward < static_cast<int>(l.rewards.size()) ? l.rewards[reward] : nullptr;
      if (action) action();
    });
    s.itemNameText = &ui::Label(slot, "Name", ui::At({0, -55}, {220, 40}), kSmall);
    s.itemCountText = &ui::Label(slot, "Count", ui::At({0, -95}, {220, 40}), kSmall);
    return s;
  };
  info.requireItemText = &ui::Label(box, "RequireCaption", ui::At({-390, -170}, {220, 50}), {30, kInk, true});
  info._requireItemList = itemSlot(box, "RequireItem", {-390, -330}, -1);
  info.rewardItemText = &ui::Label(box, "RewardCaption", ui::At({100, -170}, {700, 50}), {30, kInk, true});
  for (int i = 0; i < kRewardSlots; ++i)
    info._rewardItemList.push_back(itemSlot(box, "Reward" + std::to_string(i), {-150.f + 250.f * i, -330}, i));
  ui::ButtonNode back = ui::Button(box, "Back", ui::At({-200, -530}, {300, 90}), kButton, {32, kLight});
  back.label.SetText("BACK");
  info.backBtn = &back.button;
  // Closes only the hint box and returns to the quest list, whereas OK closes the whole screen.
  ui::OnClick(back.button, &minimap, [&minimap] {
    if (auto& b = minimap._MinimapInformationClass.InformGameObject) b->SetActive(false);
  });
  ui::ButtonNode ok = ui::Button(box, "OK", ui::At({200, -530}, {300, 90}), kButton, {32, kLight});
  info.okBtn = &ok.button;
  info.okBtnText = &ok.label;
  ui::OnClick(ok.button, &minimap, [&minimap] { minimap.SetActiveGameObject(false); });
  box.SetActive(false);

  // Starts out of view but still active. SetActiveGameObject shows the screen by setting x to 0,
  // so position, not the active flag, decides whether it is open.
  root.transform().localPosition = {-9999, 0, 0};
  return minimap;
}

// Logs first, because the move into reportedInfo leaves the string unusable afterwards.
void BattleMinimapManager::ReportInfo(std::string message) {
  pf::debuglog::Write(pf::LogLevel::Info, message);
  reportedInfo.push_back(std::move(message));
}

// Sets the fixed texts, then gives each adventure quest a slot. It works on the cells made by
// Build, and without a DataManager it stops with every slot hidden.
void BattleMinimapManager::Start() {
  auto& info = _MinimapInformationClass;
  if (info.requireItemText) info.requireItemText->SetText(Localized("65728"));
  if (info.rewardItemText) info.rewardItemText->SetText(Localized("65729"));
  if (info.okBtnText) info.okBtnText->SetText(Localized("30114"));
  for (const auto& cell : _CellBattleMinimap)
    if (cell) cell->gameObject().SetActive(false);
  // Quests whose hint stays closed: MapHint answers these ids with a toast instead of opening the
  // box.
  protectedQuestNo = {134, 135, 136, 137, 138, 139, 140, 141};
  // Blinks the player marker for as long as it exists, half a second out and half a second back.
  if (playerPosObject)
    pf::tween::Fade(*playerPosObject, 0, 0.5).SetEase(pf::Ease::Linear).SetLoops(pf::kLoopForever, pf::LoopType::Yoyo);

  DataManager* dm = DataManager::instance();
  if (!dm) return;
  std::vector<const EventClass*> quests;
  for (const auto& row : dm->EventClasses)
    if (row && row->showSceneName == kAdventure) quests.push_back(row.get());
  // Sorting by zone is stable, so quests of one zone keep their table order. The cut to the number
  // of slots comes after it, so any surplus is dropped from the highest zones.
  std::ranges::stable_sort(quests, {}, [](const EventClass* e) { return e->spawnZone; });
  if (quests.size() > _CellBattleMinimap.size()) quests.resize(_CellBattleMinimap.size());

  // Collects the finished event ids under their zone's id. The key is text, which is why the
  // lookup below converts spawnZone with to_string.
  finished_.clear();
  for (const auto& zone : dm->battleMapData->battleMapClasses)
    if (zone)
      for (const auto& record : zone->battleEventClasses)
        if (record) finished_[zone->zoneId].push_back(record->eventId);

  for (std::size_t i = 0; i < quests.size(); ++i) {
    Cell_BattleMinimapQuestSlot* cell = _CellBattleMinimap[i].Get();
    if (!cell) continue;
    const EventClass& q = *quests[i];
    cell->eventId = q.Id;
    // Marks the cell as holding a quest. showingTargetMap and MarkComplete skip cells without this
    // flag, so unused slots never appear.
    cell->isPossibleShowing = true;
    const int id = q.Id;
    // Captures the id rather than the row, so the press looks the quest up again through MapHint.
    if (cell->btn) ui::OnClick(*cell->btn, this, [this, id] { MapHint(id); });
    cell->gameObject().SetActive(true);
    if (cell->QuestName) cell->QuestName->SetText(CompositeFormat::Format("QuestID : {0}", q.Id));
    if (cell->ZoneName) cell->ZoneName->SetText(CompositeFormat::Format("Zone : {0}", q.spawnZone));
    if (auto [group, picture] = GroupOf(q.spawnZone); !group.empty()) {
      if (cell->mapImage) cell->mapImage->sprite = FromAtlas(&ActionManager::Battle_Atlas, picture);
    } else {
      ReportInfo(CompositeFormat::Format("이 맵 추가 안됨. - {0}", q.spawnZone));
    }
    // Only a record stored under the quest's own zone sets the mark here. Done is broader: it
    // accepts a record from any zone and also the general event list.
    if (auto it = finished_.find(std::to_string(q.spawnZone));
        it != finished_.end() && std::ranges::find(it->second, q.Id) != it->second.end())
      cell->SetEventComplete();
  }
  // A number outside the zone grid: as long as no adventure quest carries it, the filter finds
  // nothing and all filled slots are shown.
  showingTargetMap(9999);
}

// Updates a slot after Start without rebuilding the list. An id that has no slot is ignored.
void BattleMinimapManager::MarkComplete(int eventId) {
  for (const auto& cell : _CellBattleMinimap)
    if (cell && cell->isPossibleShowing && cell->eventId == eventId) cell->SetEventComplete();
}

// Shows the slots of one zone. If the zone has no adventure quest, the filter is dropped and every
// filled slot is shown, so pressing an empty zone works as a reset.
void BattleMinimapManager::showingTargetMap(int mapNumber) {
  DataManager* dm = DataManager::instance();
  for (const auto& cell : _CellBattleMinimap)
    if (cell) cell->gameObject().SetActive(false);
  // Gathered from the whole event table, not from the slots, so a zone counts as having quests
  // even if they were cut off in Start.
  std::vector<int> ids;
  if (dm)
    for (const auto& row : dm->EventClasses)
      if (row && row->showSceneName == kAdventure && row->spawnZone == mapNumber) ids.push_back(row->Id);
  for (const auto& cell : _CellBattleMinimap) {
    if (!cell) continue;
    const bool shown = ids.empty() ? cell->isPossibleShowing
                                   : cell->isPossibleShowing && std::ranges::find(ids, cell->eventId) != ids.end();
    cell->gameObject().SetActive(shown);
  }
}

// Activates just the map inside the panel; it does not bring the screen into view.
void BattleMinimapManager::SetActiveMiniMap() {
  if (minimapGameObject) minimapGameObject->SetActive(true);
}

// Opens or closes the screen and switches the joystick the opposite way, so the player cannot
// steer while the map is open.
void BattleMinimapManager::SetActiveGameObject(bool active) {
  ActionManager* field = ActionManager::instance();
  pf::Transform& t = gameObject().transform();
  t.localPosition.x = active ? 0.f : -9999.f;
  if (active) {
    // The marker is placed only on opening. A map type of "13" picks button index 12, in column 0
    // of row 2, at (-400, 0). Text that is not a number becomes 0, fails the range test and leaves
    // the marker where it was.
    int zone = 0;
    if (field) zone = std::atoi(field->_nowMapType.c_str());
    if (zone >= 1 && zone <= static_cast<int>(btnQuestObject.size()) && btnQuestObject[zone - 1] && playerPosObject)
      playerPosObject->transform().localPosition = btnQuestObject[zone - 1]->transform().localPosition;
  }
  if (field) field->JoyStickControlActive(!active);
}

// Linear search by id. The pointer refers to a row of the event table and is null when the id is
// unknown, which callers must test.
const EventClass* BattleMinimapManager::Quest(int id) const {
  DataManager* dm = DataManager::instance();
  if (!dm) return nullptr;
  for (const auto& row : dm->EventClasses)
    if (row && row->Id == id) return row.get();
  return nullptr;
}

// Finished events are kept in two places, the records of each battle zone and the general event
// list, and a hit in either is enough.
bool BattleMinimapManager::Done(int eventId) const {
  DataManager* dm = DataManager::instance();
  if (!dm) return false;
  for (const auto& zone : dm->battleMapData->battleMapClasses)
    if (zone)
      for (const auto& r : zone->battleEventClasses)
        if (r && r->eventId == eventId) return true;
  for (const auto& r : dm->eventData->eventClasses)
    if (r && r->eventId == eventId) return true;
  return false;
}

// Colours a linked quest's line blue when done and red when not, and appends the matching state
// word in square brackets.
void BattleMinimapManager::SetLink(pf::Text& text, bool done, const std::string& base) {
  text.color = done ? kDone : kNotDone;
  text.SetText(base + " [" + Localized(done ? "65811" : "65812") + "]");
}

// Shows a short message under a common title. If the popup cannot be created or lacks its script,
// nothing is shown.
void BattleMinimapManager::Toast(std::string_view messageId) {
  if (pf::GameObject* toast = AutoHidePopUp::ShowPopup(AutoHidePopUp::kPath))
    if (auto* popup = toast->GetComponent<AutoHidePopUp>()) popup->SetPopup(Localized("167"), Localized(messageId), 1);
}

// Fills one requirement line. Callers may keep counting past the last row, because the range test
// drops the excess.
void BattleMinimapManager::Row(int index, const std::string& text, float fill) {
  auto& rows = _MinimapInformationClass._RequireEtc;
  // More requirements than the box has rows: the rest are left out.
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  rows[index].slotObject->SetActive(true);
  rows[index].requireContext->SetText(text);
  rows[index].slotGuage->fillAmount = fill;
}

// Adds a row for each stat bound of the quest, starting at the given index, and returns the next
// free index so the caller can continue below.
int BattleMinimapManager::requireStatCheck(const EventClass& targetEvent, int _specialRequireIdx) {
  DataManager* dm = DataManager::instance();
  if (!dm) return _specialRequireIdx;
  // The bounds and the player's stats are separate structures joined by field name. A name found
  // in only one of them produces no row, so renaming a field on one side silently removes its
  // requirement.
  std::unordered_map<std::string_view, const EventStatClass*> bounds;
  reflect::ForEachField(targetEvent.eventPossibleStat,
                        [&](std::string_view name, const EventStatClass& b) { bounds[name] = &b; });
  int idx = _specialRequireIdx;
  reflect::ForEachField(*dm->PlayerStat, [&](std::string_view name, const int& v) {
    auto it = bounds.find(name);
    if (it == bounds.end()) return;
    // A missing bound and a bound of 0 both mean no requirement. A stat with both bounds set takes
    // two rows.
    const int l = it->second->LOWER_VALUE.value_or(0);
    const int u = it->second->UPPER_VALUE.value_or(0);
    const std::string label = Localized(name);
    // With a lower bound of 40 and a stat of 30 the bar is 0.75 full, and it is full once the
    // bound is met. For the upper bound below, a full bar means instead that the stat has reached
    // its limit.
    if (l != 0) Row(idx++, CompositeFormat::Format("{0} {1}/{2} ", label, l, v), Gauge(v, l));
    if (u != 0) Row(idx++, CompositeFormat::Format("{0} {1}/{2}", label, v, u), Gauge(v, u));
  });
  return idx;
}

// Also makes the slot visible, since MapHint hides all slots before filling the ones it needs.
void BattleMinimapManager::ShowItemSlot(miniMapDisplayItemClass& slot, const ServerBaseItemClass& item,
                                        const std::string& count) {
  slot.slotGameobject->SetActive(true);
  slot.slotItemImageIcon->sprite = FromAtlas(&ActionManager::Icon_Atlas, item.IconID);
  slot.itemNameText->SetText(Localized(item.name));
  slot.itemCountText->SetText(count);
}

// Rebuilds the hint box for quest q. The order matters: the checks that refuse a quest come first,
// then everything left from the previous quest is hidden, and only then are texts, links and slots
// filled. The links to neighbouring quests call this method again, so the player can walk along a
// chain inside the same box.
void BattleMinimapManager::MapHint(int q) {
  auto& info = _MinimapInformationClass;
  const EventClass* quest = Quest(q);
  DataManager* dm = DataManager::instance();
  if (!quest || !dm) return;  // a link to a quest the table lacks opens nothing
  if (quest->showSceneName == kHome) {
    Toast("65725");
    info.InformGameObject->SetActive(false);
    return;
  }
  if (std::ranges::find(protectedQuestNo, q) != protectedQuestNo.end()) {
    Toast("65726");
    info.InformGameObject->SetActive(false);
    return;
  }
  info.InformGameObject->SetActive(true);
  info.titleText->SetText({});
  // The previous quest may have used more rows or slots than this one, so all are hidden before
  // any is filled.
  for (auto& row : info._RequireEtc) row.slotObject->SetActive(false);
  info._requireItemList.slotGameobject->SetActive(false);
  for (auto& slot : info._rewardItemList) slot.slotGameobject->SetActive(false);
  // Drops the previous quest's actions, so that a button this quest does not set does nothing.
  links_ = {};

  info.titleText->SetText(CompositeFormat::Format("QUEST ID : {0}", q));
  info.npcImage->sprite = FromAtlas(&ActionManager::Battle_Atlas, WithoutPng(quest->npcImage));
  info.npcName->SetText(quest->npcName);

  // eventCorrelation holds the id of the quest that comes before this one. Without it the link
  // button is hidden.
  if (quest->eventCorrelation) {
    const int p = *quest->eventCorrelation;
    info.eventCorrelationBtn->gameObject().SetActive(true);
    SetLink(*info.eventCorrelationText, Done(p), CompositeFormat::Format(Localized("65730"), p));
    links_.before = [this, p] { MapHint(p); };
  } else {
    info.eventCorrelationBtn->gameObject().SetActive(false);
  }

  // The reverse link is not stored, so the table is searched for quests that name this one as
  // their predecessor. A row without a predecessor never equals q.
  std::vector<int> after;
  for (const auto& row : dm->EventClasses)
    if (row && row->eventCorrelation == q) after.push_back(row->Id);
  if (after.empty()) {
    info.afterEventCorrelationText->SetText({});
    info.afterEventCorrelationBtn->gameObject().SetActive(false);
  } else {
    std::string joined;
    // The comma goes before every id but the first, so 12 and 15 become "12,15".
    for (int id : after) joined += (joined.empty() ? "" : ",") + std::to_string(id);
    const std::string base = CompositeFormat::Format(Localized("65731"), joined);
    info.afterEventCorrelationBtn->gameObject().SetActive(true);
    // A single follower can be opened directly and shows its state. With several there is no one
    // target, so the ids are listed and a press only shows a toast.
    if (after.size() == 1) {
      const int next = after[0];
      SetLink(*info.afterEventCorrelationText, Done(next), base);
      links_.after = [this, next] { MapHint(next); };
    } else {
      info.afterEventCorrelationText->SetText(base);
      links_.after = [this] { Toast("65733"); };
    }
  }

  // Next free requirement row. The kill count takes row 0 only when the quest asks for kills;
  // otherwise the stats start there.
  int idx = 0;
  if (quest->MonsterkillCount && *quest->MonsterkillCount != 0) {
    const int m = *quest->MonsterkillCount;
    // Kills count across all battle zones, not just the quest's own.
    int k = 0;
    for (const auto& zone : dm->battleMapData->battleMapClasses)
      if (zone) k += zone->killCount;
    Row(0, CompositeFormat::Format("{0} {1}/{2}", Localized("65747"), k, m), Gauge(k, m));
    idx = 1;
  }
  info.possibleEventCount->SetText({});
  idx = requireStatCheck(*quest, idx);
  // Follows the last stat row, and is left out when the quest needs no gold.
  if (const int g = quest->PossessionGold; g != 0)
    Row(idx++, CompositeFormat::Format("{0} {1}/{2}", Localized("65225"), dm->Gold, g), Gauge(dm->Gold, g));

  // The box has one slot for a required item, so only the first entry of takeItem is shown, and
  // only if the item table knows it.
  if (!quest->takeItem.empty() && quest->takeItem[0].itemId)
    if (auto item = dm->serverBaseItemClasses.Find(*quest->takeItem[0].itemId)) {
      const auto& count = quest->takeItem[0].itemCount;
      // A count of 9999 is shown as "ALL", 3 as "X3", and a missing count as a bare "X".
      ShowItemSlot(info._requireItemList, *item,
                   count && *count == 9999 ? std::string("ALL")
                                           : count ? CompositeFormat::Format("X{0}", *count) : std::string("X"));
      links_.requireItem = [item] { InventoryPopup::ShowItem(*item); };
    }
  // slot moves on only after an item is shown, so unknown items leave no gap: of three gifts whose
  // second is unknown, the first and third fill slots 0 and 1.
  std::size_t slot = 0;
  for (const itemClass& give : quest->giveItem) {
    if (slot >= info._rewardItemList.size()) break;
    auto item = give.itemId ? dm->serverBaseItemClasses.Find(*give.itemId) : nullptr;
    if (!item) continue;
    ShowItemSlot(info._rewardItemList[slot], *item,
                 give.itemCount ? CompositeFormat::Format("X{0}", *give.itemCount) : std::string("X"));
    // Keeps the link at the same index as the slot, because the icon button looks it up by that
    // number.
    links_.rewards.resize(slot + 1);
    links_.rewards[slot] = [item] { InventoryPopup::ShowItem(*item); };
    ++slot;
  }
  // Gold takes the next slot after the items, if one is left. It gets no entry in links_.rewards,
  // so its index lies past the end of the list and pressing the icon does nothing.
  if (quest->Gold != 0 && slot < info._rewardItemList.size()) {
    auto& s = info._rewardItemList[slot];
    s.slotGameobject->SetActive(true);
    s.slotItemImageIcon->sprite = FromAtlas(&ActionManager::Icon_Atlas, "Icon_Gold");
    s.itemNameText->SetText("Gold");
    s.itemCountText->SetText(CompositeFormat::Format("{0}G", quest->Gold));
  }
}
