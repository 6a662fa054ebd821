/*
 * Gives the field's map objects their behaviour and runs the camp and the teleport dialog.
 * AttachFieldObjects puts a script on each event zone, treasure box and teleporter, and each
 * script's Bind hooks the collider's trigger; the handlers react only to the sister. An event zone
 * leaves its event ids in FieldEvents, where CampStart looks for an event when the camp is broken
 * up. A teleporter opens the dialog through ActionManager, whose _isShowPopup stays set until OK
 * or Cancel. A box's opened state is kept in the zone's record, not in the box.
 */
#include "adventure/FieldObjects.h"

#include <charconv>

#include "adventure/ActionManager.h"
#include "adventure/BattleInventory_.h"
#include "adventure/BattleManager.h"
#include "adventure/FieldEvents.h"
#include "adventure/FieldMaps.h"
#include "adventure/PlayerControllerScript.h"
#include "core/AutoHidePopUp.h"
#include "core/CommonPopupScript.h"
#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "platform/Engine.h"
#include "platform/Physics2D.h"
#include "platform/Tween.h"

namespace {

using namespace window_look;
// The lid's height when open, in the box's units.
constexpr float kLidOpenY = 0.6f;

// Reads a comma list and skips the parts that do not begin with a number: "12, 40,x" gives 12 and
// 40. Empty text gives an empty list.
std::vector<int> ReadInts(std::string_view text) {
  std::vector<int> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(',', at);
    if (end == std::string_view::npos) end = text.size();
    // from_chars does not skip blanks, so the leading ones are cut off first.
    std::string_view part = text.substr(at, end - at);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    int v = 0;
    if (std::from_chars(part.data(), part.data() + part.size(), v).ec == std::errc{}) out.push_back(v);
    at = end + 1;
  }
  return out;
}

// Null when there is no data manager or no record for the zone, so callers must test it. The
// record stays owned by the data manager's list.
DataManager::battleMapClass* ZoneRecord(const std::string& zone) {
  DataManager* dm = DataManager::instance();
  if (!dm) return nullptr;
  for (const auto& z : dm->battleMapData->battleMapClasses)
    if (z && z->zoneId == zone) return z.get();
  return nullptr;
}

void Toast(const std::string& title, const std::string& message, float seconds) {
  if (pf::GameObject* toast = AutoHidePopUp::ShowPopup(AutoHidePopUp::kPath))
    if (auto* popup = toast->GetComponent<AutoHidePopUp>()) popup->SetPopup(title, message, seconds);
}

// The camp borrows the battle flag: CampStart raises it when the camp is pitched and lowers it
// when it is broken up.
void SetBusy(bool on) {
  if (BattleManager* battle = BattleManager::instance()) battle->isBattle = on;
}

}  // namespace

// Tells her by her controller component. All three trigger handlers below ask this first, so other
// bodies set nothing off.
bool IsSister(const pf::BoxCollider2D& body) {
  return body.gameObject().GetComponent<PlayerControllerScript>() != nullptr;
}

// ---- the event zone ---------------------------------------------------------------------------

void CampZoneScript::Bind(FieldObject& object) {
  if (auto events = object.data.Property("events")) mapNum = ReadInts(*events);
  ui::Listen(object.collider->onTriggerEnter, this, &CampZoneScript::OnEnter);
  ui::Listen(object.collider->onTriggerExit, this, &CampZoneScript::OnExit);
}

void CampZoneScript::OnEnter(pf::BoxCollider2D& other) {
  ActionManager* field = ActionManager::instance();
  FieldEvents* events = FieldEvents::instance();
  if (!IsSister(other) || !field || !events) return;
  field->_possibleCampEventStatus = true;
  // The ids must be in place before CampEventCheck, which picks from the current zone's
  // candidates. This call only asks whether something could fire; the event itself is played from
  // CampStart.
  events->_possibleCampEventNumList = mapNum;
  EventClass* e = events->CampEventCheck(nullptr, false);
  if (!e) {
    // Three outcomes: no event shows this toast, a real event switches on the camp effect and its
    // sound, and the used-up marker row does neither.
    Toast("EVENT ZONE", Localized("65301"), 1.2f);
  } else if (e->Id != FieldEvents::kExhaustedId) {
    if (field->CampCanvasUIEffectGameObject) field->CampCanvasUIEffectGameObject->SetActive(true);
    if (SoundManager* sound = SoundManager::instance()) sound->EventZoneSound();
  }
}

void CampZoneScript::OnExit(pf::BoxCollider2D& other) {
  ActionManager* field = ActionManager::instance();
  if (!IsSister(other) || !field) return;
  if (field->CampCanvasUIEffectGameObject) field->CampCanvasUIEffectGameObject->SetActive(false);
  field->_possibleCampEventStatus = false;
  // Without this, a camp pitched outside the zone would still be offered its events.
  if (FieldEvents* events = FieldEvents::instance()) events->_possibleCampEventNumList = {};
}

// ---- the treasure box -------------------------------------------------------------------------

void ReadBoxReward(const FieldMapObject& data, TreasureBox& box) {
  // Cleared first, so reading again replaces the list instead of adding to it. "12x3,40" gives
  // three of item 12 and one of item 40. Blanks are not trimmed, so an entry with one before its
  // id is dropped.
  box._boxReward.clear();
  if (auto items = data.Property("items")) {
    std::string_view text = *items;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find(',', at);
      if (end == std::string_view::npos) end = text.size();
      std::string_view part = text.substr(at, end - at);
      const std::size_t x = part.find('x');
      int id = 0, count = 1;
      const bool idOk = std::from_chars(part.data(), part.data() + (x == std::string_view::npos ? part.size() : x), id).ec ==
                        std::errc{};
      // from_chars leaves count alone when it finds no number, so "12x" still means one. An
      // explicit "12x0" is dropped by the test below.
      if (x != std::string_view::npos) std::from_chars(part.data() + x + 1, part.data() + part.size(), count);
      if (idOk && count > 0) box._boxReward.push_back({id, count});
      at = end + 1;
    }
  }
  box.RewardGold = 0;
  // Gold stays 0 when the property is missing or unreadable, and OnEnter then leaves out the gold
  // line.
  if (auto gold = data.Property("gold")) std::from_chars(gold->data(), gold->data() + gold->size(), box.RewardGold);
}

void TreasureBox::Bind(FieldObject& object, std::string zone) {
  // OnEnable and OnEnter both work with the zone id, the collider and the lid that are filled in
  // here.
  zoneId = std::move(zone);
  collider_ = object.collider;
  ReadBoxReward(object.data, *this);
  pf::GameObject& node = object.gameObject();
  treasureBox_Bottom = &ui::Image(node, "Bottom", ui::At({0, -0.15f}, {1, 0.7f}), pf::Color{0.55f, 0.33f, 0.1f, 1})
                            .gameObject();
  treasureBox_Top = &ui::Image(node, "Top", ui::At({0, 0.3f}, {1.05f, 0.35f}), pf::Color{0.85f, 0.65f, 0.2f, 1})
                         .gameObject();
  // The two pictures are decoration and must not catch pointer input.
  treasureBox_Bottom->GetComponent<pf::Image>()->raycastTarget = false;
  treasureBox_Top->GetComponent<pf::Image>()->raycastTarget = false;
  ui::Listen(object.collider->onTriggerEnter, this, &TreasureBox::OnEnter);
}

void TreasureBox::OnEnable() {
  // Runs once per box, so switching the object off and on again does not start a second rocking
  // tween.
  if (placed_) return;
  placed_ = true;
  DataManager::battleMapClass* zone = ZoneRecord(zoneId);
  // Opened on an earlier visit: the lid is put straight into the pose that OnEnter's animation
  // ends in, and the collider is no trigger, so the box cannot pay again.
  if (zone && zone->_isShowHiddenBox) {
    if (collider_) collider_->isTrigger = false;
    if (treasureBox_Top) {
      pf::Transform& lid = treasureBox_Top->transform();
      lid.localPosition.y = kLidOpenY;
      lid.localEulerAngles = {0, 0, -27};
    }
  } else {
    if (collider_) collider_->isTrigger = true;
    // A shut box rocks to and fro, two seconds each way, until OnEnter kills the tween.
    pf::tween::RotateLocal(transform(), {10, 0, 10}, 2)
        .SetEase(pf::Ease::Linear)
        .SetLoops(pf::kLoopForever, pf::LoopType::Yoyo);
  }
}

void TreasureBox::OnEnter(pf::BoxCollider2D& other) {
  // Only the sister opens it; a monster or anything else walking in leaves it shut.
  if (!IsSister(other)) return;
  DataManager* dm = DataManager::instance();
  DataManager::battleMapClass* zone = ZoneRecord(zoneId);
  if (collider_) collider_->isTrigger = false;
  // The endless tween has to go before the angle is reset, or it would go on turning the box.
  pf::tween::KillAll(transform());
  transform().localEulerAngles = {0, 0, 0};
  // Without a zone record there is nowhere to remember the opening, so nothing is paid.
  if (!zone || !dm || zone->_isShowHiddenBox) return;
  if (SoundManager* sound = SoundManager::instance()) sound->gachaSecond2Sound();
  // Set before anything is paid: a further entry stops at the test above, and OnEnable shows the
  // box open when the field is built again.
  zone->_isShowHiddenBox = true;
  std::string reward;
  BattleInventory_* inventory = BattleInventory_::instance();
  for (const boxRewardClass& r : _boxReward) {
    auto item = dm->serverBaseItemClasses.Find(r.itemId);
    if (!item) continue;  // an item the catalogue lacks gives nothing
    reward += CompositeFormat::Format(Localized("65302"), Localized(item->name), r.itemCount);
    // An owned item grows in its existing entry, so the inventory keeps one entry per id; only an
    // item she lacks is added to the list.
    std::shared_ptr<ServerBaseItemClass> owned;
    for (const auto& i : dm->PlayerInventoryItemClass)
      if (i && i->Id == r.itemId) {
        owned = i;
        break;
      }
    if (owned) {
      owned->itemCount += r.itemCount;
    } else {
      item->itemCount += r.itemCount;
      dm->PlayerInventoryItemClass.push_back(item);
      owned = item;
    }
    // Comes after the count has changed, so that the inventory is handed the new number.
    if (inventory) inventory->RefreshInventoryData(*owned);
    // The adventure's gains are tallied apart from the inventory. With 2 owned and 3 in the box
    // the inventory entry reads 5, while the tally grows by 3. Here too an id keeps a single row.
    bool counted = false;
    for (const auto& gain : dm->playerBattleGetItem->PurchaseItem)
      if (gain && gain->ItemId == r.itemId) {
        gain->ItemCount += r.itemCount;
        counted = true;
        break;
      }
    if (!counted)
      dm->playerBattleGetItem->PurchaseItem.push_back(
          std::make_shared<DataManager::PlayerPurchaseItem>(DataManager::PlayerPurchaseItem{r.itemId, r.itemCount}));
  }
  if (RewardGold != 0) {
    reward += CompositeFormat::Format(Localized("65303"), RewardGold);
    // With a battle manager the gold goes through it; it is added to the player's gold directly
    // only when there is none, so it is never counted twice.
    if (BattleManager* battle = BattleManager::instance()) battle->AddRefreshMoney(RewardGold);
    else dm->Gold += RewardGold;
  }
  // The reward is already booked at this point; without a lid only the animation and the dialog
  // are skipped.
  if (!treasureBox_Top) return;
  pf::Transform& lid = treasureBox_Top->transform();
  lid.localPosition.y = kLidOpenY;
  // The dialog waits for the lid's one-second turn. The text is captured by value because the
  // callback runs after this function has returned.
  pf::tween::RotateLocal(lid, {0, 0, -27}, 1).OnComplete([reward] {
    if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true))
      dialog->SetPopup(std::string(), reward, Localized("30114"), [] {}, std::nullopt, nullptr, true, true);
  });
}

// ---- the teleporter ---------------------------------------------------------------------------

void ZoneTeleporter::Bind(FieldObject& object) {
  // A target of "13" is stored as "map13"; TeleportAlertPopup takes the prefix off again.
  if (auto target = object.data.Property("target")) TargetMapName = "map" + *target;
  ui::Listen(object.collider->onTriggerEnter, this, &ZoneTeleporter::OnEnter);
}

void ZoneTeleporter::OnEnter(pf::BoxCollider2D& other) {
  ActionManager* field = ActionManager::instance();
  if (!IsSister(other) || !field) return;
  const std::int64_t frame = pf::Engine::Current().time().frameCount;
  // An entry at frame 100 blocks further ones up to and including frame 110. The limit is kept on
  // the field, so all teleporters share it, including one she is put down on after a jump.
  if (frame <= field->s_nextAllowedOnEnterFrame) return;
  field->s_nextAllowedOnEnterFrame = frame + 10;
  if (field->_isShowPopup) return;
  // Keeps a second dialog from opening over the first. TeleportOK and TeleportCancel must both
  // clear it, or no teleporter would answer again.
  field->_isShowPopup = true;
  field->TeleportAlertPopup(TargetMapName);
}

// ---- the field's side -------------------------------------------------------------------------

void ActionManager::AttachFieldObjects(MapData& map, std::vector<FieldObject*>& objects) {
  // The box needs the bare zone id, because its opened state is looked up in the zone's record by
  // that id.
  const std::string zone = FieldMaps::ZoneOf(map.map_name);
  for (FieldObject* o : objects) {
    // The scripts listen on the collider, so an object without one gets none. Walls and points
    // pass through the chain below untouched.
    if (!o || !o->collider) continue;
    if (o->data.kind == FieldMap::kCampZone) o->gameObject().AddComponent<CampZoneScript>().Bind(*o);
    else if (o->data.kind == FieldMap::kTreasureBox) o->gameObject().AddComponent<TreasureBox>().Bind(*o, zone);
    else if (o->data.kind == FieldMap::kTeleporter) o->gameObject().AddComponent<ZoneTeleporter>().Bind(*o);
  }
}

void ActionManager::BuildCampAndTeleport(pf::GameObject& canvas, ActionManager& manager) {
  // The camp stands where the sister stood, in the field's world.
  if (manager.fieldWorld) {
    pf::Image& camp = ui::Image(*manager.fieldWorld, "Camp", ui::At({0, 0}, {1.4f, 1.2f}), pf::Color{0.9f, 0.5f, 0.2f, 1});
    camp.raycastTarget = false;
    camp.gameObject().SetActive(false);
    manager.CampGameObject = &camp;
  }
  std::shared_ptr<pf::SpriteAtlas> battleAtlas = pf::Engine::Current().resources().Atlas("Battle_Atlas");
  pf::SpriteAtlas* atlas = battleAtlas.get();
  // Without the atlas six empty pictures are stored, so CampAnimation keeps its length and still
  // reaches its last step.
  for (int i = 1; i <= 6; ++i)
    manager.CampEffect.push_back(atlas ? atlas->GetSprite("Camp_Effect_" + std::to_string(i)) : pf::SpriteRef{});
  manager.CampSprite = atlas ? atlas->GetSprite("Camp") : pf::SpriteRef{};

  pf::GameObject& panel = ui::Node(canvas, "Teleport", ui::Fill());
  ui::AddImage(panel, kDim);
  pf::GameObject& box = ui::Image(panel, "Panel", ui::At({0, 0}, {900, 1100}), kPanel).gameObject();
  pf::GameObject& map = ui::Image(box, "Map", ui::At({0, 170}, {820, 620}), kDim).gameObject();
  for (int z = 1; z <= 30; ++z) {
    // Six zones to a row, numbered from the top left. Zone 8 gives col 1 and row 1, so x = -325 +
    // 130 = -195 and y = 240 - 120 = 120.
    const int col = (z - 1) % 6, row = (z - 1) / 6;
    pf::Image& mark = ui::Image(map, "Zone" + std::to_string(z), ui::At({-325.f + 130.f * col, 240.f - 120.f * row}, {90, 90}),
                                ui::ImageLook{{0.4f, 0.7f, 1, 1}, nullptr, false});
    mark.gameObject().SetActive(false);
    // Zone z lands at index z - 1; TeleportAlertPopup counts on that order.
    manager.TeleportMapPos.emplace_back(&mark);
  }
  manager.TeleportPlayerCharacter =
      &ui::Image(map, "Sister", ui::At({0, 0}, {50, 50}), ui::ImageLook{{1, 0.3f, 0.4f, 1}, nullptr, false});
  manager.TeleportConversation = &ui::Label(box, "Text", ui::At({0, -240}, {800, 120}), {38, kInk, false});
  ui::ButtonNode ok = ui::Button(box, "OK", ui::At({-200, -440}, {320, 110}), kButton, {36, kLight});
  ok.label.SetText(Localized("30114"));
  ui::ButtonNode cancel = ui::Button(box, "Cancel", ui::At({200, -440}, {320, 110}), kButton, {36, kLight});
  cancel.label.SetText(Localized("30115"));
  manager.TeleportOKBtn = &ok.button;
  manager.TeleportCancelBtn = &cancel.button;
  ui::OnClick(ok.button, &manager, &ActionManager::TeleportOK);
  ui::OnClick(cancel.button, &manager, &ActionManager::TeleportCancel);
  manager.TeleportZone = &panel;
  // Stays hidden until TeleportAlertPopup shows it.
  panel.SetActive(false);
}

void ActionManager::CampStart() {
  if (CampBtn) {
    CampBtn->SetInteractable(false);
    // The half-second lock outlasts CampAnimation's six pictures of 0.05 s, 0.3 s in all, so a
    // quick second press does not start the opposite animation over a running one.
    pf::tween::DelayedCall(gameObject(), 0.5, [this] {
      if (CampBtn) CampBtn->SetInteractable(true);
    }).SetUpdate(true);
  }
  if (SoundManager* sound = SoundManager::instance()) sound->SetCampEffectSound();
  // The same button pitches and breaks up the camp. This branch breaks it up, and only here is a
  // zone's event played, with the camp action flag set. The sister reappears when CampAnimation
  // ends.
  if (_isCamp) {
    SetBusy(false);
    StartCoroutine(CampAnimation(false), pf::StopWhen::Destroyed);
    if (_possibleCampEventStatus)
      if (FieldEvents* events = FieldEvents::instance())
        if (EventClass* e = events->CampEventCheck(nullptr, true); e && e->Id != FieldEvents::kExhaustedId)
          events->EventSetting(*e);
    _isCamp = false;
    return;
  }
  SetBusy(true);
  _isCamp = true;
  if (player) {
    // Her position is saved because the camp is drawn there, and CampAnimation uses it again for
    // the finished tent.
    campPosition_ = player->transform().localPosition;
    player->gameObject().SetActive(false);
  }
  if (CampGameObject) {
    CampGameObject->transform().localPosition = {campPosition_.x, campPosition_.y, 0};
    CampGameObject->gameObject().SetActive(true);
  }
  Toast(Localized("167"), Localized("65251"), 3);
  StartCoroutine(CampAnimation(true), pf::StopWhen::Destroyed);
  // With no full minute left there is none to pay, so the clock goes to zero and the dialog's
  // button leads to the main scene. The return skips the day change and the healing.
  if (minute <= 0) {
    // Camping in the last minute ends the adventure here.
    isCampExistGame = true;
    minute = second = 0;
    if (outTimeText) outTimeText->SetText("00:00");
    if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true))
      dialog->SetPopup(Localized("65328"), Localized("65281"), Localized("30114"), [this] { GotoMainScene(); },
                       std::nullopt, nullptr, true, true);
    return;
  }
  // Pitching costs one minute and leaves the seconds alone: 5:20 becomes 4:20. The branch above
  // makes sure minute is at least 1 here, so it cannot go below zero.
  --minute;
  if (DataManager* dm = DataManager::instance()) dm->DayUpdate();
  UpdateDay();
  // The running second was already counted when the clock last showed.
  ShowClock(minute, second, minute <= 2);
  if (BattleManager* battle = BattleManager::instance()) {
    battle->PlayerSideHealPercent(15);
    battle->PlayerSideManaHeal(15);
  }
}

// Plays the same pictures for both directions; only the ending differs. Pitching leaves the camp
// standing, breaking it up swaps the sister back in.
pf::Routine ActionManager::CampAnimation(bool pitch) {
  pf::WaitSeconds frame = pf::WaitForSecondsRealtime(0.05);
  // The loop holds iterators across each wait, so CampEffect must not be changed while this runs.
  // The camp object is tested again after every wait, since it may be gone by then.
  for (const pf::SpriteRef& picture : CampEffect) {
    if (CampGameObject) CampGameObject->sprite = picture;
    co_await frame;
  }
  if (pitch) {
    if (CampGameObject) {
      CampGameObject->sprite = CampSprite;
      // The finished camp picture sits half a unit higher than the effect pictures.
      CampGameObject->transform().localPosition = {campPosition_.x, campPosition_.y + 0.5f, 0};
    }
  } else {
    if (player) player->gameObject().SetActive(true);
    if (CampGameObject) CampGameObject->gameObject().SetActive(false);
  }
}

void ActionManager::TeleportAlertPopup(std::string_view TargetMapName) {
  const std::string number = FieldMaps::ZoneOf(TargetMapName);
  // Stays 0 when the name holds no number; the range test below then lights no mark. "map13" gives
  // 13 and lights index 12.
  int target = 0;
  std::from_chars(number.data(), number.data() + number.size(), target);
  teleportTarget_ = target;
  if (TeleportZone) TeleportZone->SetActive(true);
  // Clears the mark of an earlier dialog, so that only the new target is lit.
  for (auto& mark : TeleportMapPos)
    if (mark) mark->gameObject().SetActive(false);
  if (target >= 1 && target <= static_cast<int>(TeleportMapPos.size()) && TeleportMapPos[target - 1])
    TeleportMapPos[target - 1]->gameObject().SetActive(true);
  // atoi gives 0 for text that is no number, and the sister's marker then stays where it last was.
  const int here = std::atoi(_nowMapType.c_str());
  if (here >= 1 && here <= static_cast<int>(TeleportMapPos.size()) && TeleportMapPos[here - 1] && TeleportPlayerCharacter)
    TeleportPlayerCharacter->transform().localPosition = TeleportMapPos[here - 1]->transform().localPosition;
  if (TeleportConversation) TeleportConversation->SetText(CompositeFormat::Format(Localized("65752"), target));
}

void ActionManager::TeleportOK() {
  if (TeleportZone) TeleportZone->SetActive(false);
  if (commonPopup) commonPopup->gameObject().SetActive(false);
  // The dialog is closed and the flag cleared before the map is tried, so a failed change does not
  // leave the teleporters blocked.
  _isShowPopup = false;
  const std::string zone = std::to_string(teleportTarget_);
  // A target the field has no map of keeps her where she is.
  if (!ShowMap(zone)) return;
  // Looked up after ShowMap has succeeded. She is set down on the map's emergency escape point,
  // not on the spot where she entered the teleporter.
  if (const MapData* map = FindMap(MapName); map && player)
    player->transform().localPosition = {map->emergencyEscapePosition.x, map->emergencyEscapePosition.y, 0};
  // Reached only after a successful change, so a refused target leaves the battle manager's zone
  // as it was.
  if (BattleManager* battle = BattleManager::instance()) battle->_nowMapType = zone;
}

// The chosen target is left in place; the next TeleportAlertPopup overwrites it.
void ActionManager::TeleportCancel() {
  if (TeleportZone) TeleportZone->SetActive(false);
  _isShowPopup = false;
}
