/*
 * Leads the player from choosing a contest to its stage. OnEnable resets the panel and draws the
 * contest the sister wishes for; a tap on a cell goes through ConfirmSetting to FestivalSelect,
 * and FestivalReady either starts the contest or first shows her plea. FestivalStart switches to
 * the stage and, for the tournament, plays an opening story event before the fight takes over.
 * _NowSelectedFestivalSelectedEnum carries the choice through these steps, while _FestivalEvents
 * decides which contests can be confirmed; BuildEntries enters the tournament alone.
 */
#include "town/Festival_.h"

#include <array>
#include <utility>

#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "items/HomeLinks.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "schedule/MainEventManager.h"
#include "town/Festival_Fight.h"

namespace {

using namespace window_look;
using Kind = Festival_::FestivalSelectedEnum;

constexpr pf::Color kCell{0.86f, 0.82f, 0.74f, 1};
constexpr pf::Color kLeave{0.45f, 0.45f, 0.50f, 1};
constexpr pf::Color kGo{0.70f, 0.30f, 0.25f, 1};
constexpr pf::Color kSpeech{1, 1, 1, 0.95f};
// The order fixes the places on the screen, and BuildEntries takes the first cell as the
// tournament's, so FightFestival has to stay in front.
constexpr std::array<Kind, 4> kContests = {Kind::FightFestival, Kind::왕국예술제, Kind::댄스대회, Kind::요리대회};

void SetText(const pf::Ref<pf::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

void Show(const pf::Ref<pf::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

// Picks the picture by the highest age step reached: 14 gives the one for 13, and 20 the one for
// 17. Anything below 13, such as the 0 used without a DataManager, gives the one for 11.
std::string SisterStand(int age) {
  if (age >= 17) return "Event_Stand_17";
  if (age >= 15) return "Event_Stand_15";
  if (age >= 13) return "Event_Stand_13";
  return "Event_Stand_11";
}

}  // namespace

// Serves both the cells and the sister's plea; None and values outside the enum give an empty
// string.
std::string Festival_::DisplayName(FestivalSelectedEnum kind) {
  switch (kind) {
    case Kind::FightFestival: return "무투회";
    case Kind::왕국예술제: return "왕국예술제";
    case Kind::댄스대회: return "댄스대회";
    case Kind::요리대회: return "요리대회";
    case Kind::None: break;
  }
  return "";
}

// RegisterSkeletons files the animations under these names and FestivalSelect plays them by the
// same ones, so both must keep using this function.
std::string_view Festival_::AnimationName(FestivalSelectedEnum kind) {
  switch (kind) {
    case Kind::FightFestival: return "1_cherch";
    case Kind::왕국예술제: return "4_wizadry";
    case Kind::댄스대회: return "2_museum";
    case Kind::요리대회: return "3_academy";
    case Kind::None: break;
  }
  return "";
}

// Build looks the skeleton up by kSkeletonPath, so this has to run before it for the animation to
// be found.
void Festival_::RegisterSkeletons(pf::Engine& engine) {
  // A placeholder until the art exists: the four contests' animations.
  pf::SkeletonData data;
  data.name = std::string(kSkeletonPath);
  for (Kind kind : kContests) data.animations.push_back({std::string(AnimationName(kind)), 2});
  engine.skeletons().Add(std::move(data));
}

// ---- the screen --------------------------------------------------------------------------------

Festival_& Festival_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Festival", ui::Fill());
  ui::AddImage(root, kDim);
  auto& festival = root.AddComponent<Festival_>();

  // The selection popup.
  FestivalSelectClass& select = festival._FestivalSelect;
  pf::GameObject& popup = ui::Image(root, "Select", ui::At({0, 0}, {1000, 1600}), kPanel).gameObject();
  select.popupObject = &popup;
  select.FestivalTitleText = &ui::Label(popup, "Title", ui::At({0, 720}, {900, 100}), {52, kInk, true});
  pf::GameObject& cells = ui::Node(popup, "Cells", ui::At({0, 340}, {940, 620}));
  for (std::size_t i = 0; i < kContests.size(); ++i) {
    // Two columns filled row by row: index 0 lands at (-235, 155), 1 at (235, 155), 2 at (-235,
    // -155) and 3 at (235, -155).
    const float x = i % 2 == 0 ? -235.0f : 235.0f;
    const float y = i < 2 ? 155.0f : -155.0f;
    Cell_Festival& cell = Cell_Festival::Build(cells, "Cell" + std::to_string(i), kContests[i]);
    cell.transform().localPosition = {x, y, 0};
    cell.festival = &festival;
    festival.festivalCellList.push_back(&cell);
  }
  auto& animation = ui::Node(popup, "Animation", ui::At({0, -120}, {600, 300})).AddComponent<pf::SkeletonAnimation>();
  animation.color = kLight;
  animation.skeletonDataAsset = pf::Engine::Current().skeletons().Find(kSkeletonPath);
  animation.Initialize(true);
  select.skeletonAnimation = &animation;
  select.FestivalSelectedContext =
      &ui::Label(popup, "Info", ui::At({0, -370}, {900, 160}), {32, kInk, false, pf::TextAnchor::UpperCenter});

  pf::GameObject& leave = ui::Node(popup, "Close", ui::At({0, -620}, {900, 260}));
  select.CloseGameObject = &leave;
  select.CloseTitleText = &ui::Label(leave, "Title", ui::At({0, 70}, {900, 80}), {34, kInk});
  ui::ButtonNode leaveButton = ui::Button(leave, "Leave", ui::At({0, -50}, {600, 120}), kLeave, {34, kLight, true});
  select.CloseBtnTitleText = &leaveButton.label;
  ui::OnClick(leaveButton.button, &festival, &Festival_::CloseFestivalGameObject);

  // Takes the same place as the Close group above. OnEnable, FestivalSelect and
  // FestivalReadyCancel therefore show one of the two and hide the other.
  pf::GameObject& ready = ui::Node(popup, "Ready", ui::At({0, -620}, {900, 260}));
  select.ReadyGameObject = &ready;
  ui::ButtonNode readyButton = ui::Button(ready, "Start", ui::At({0, 0}, {800, 140}), kGo, {34, kLight, true});
  select.ReadyTitleText = &readyButton.label;
  ui::OnClick(readyButton.button, &festival, &Festival_::FestivalReady);

  // The sister's plea.
  selectedInvaildSisterClass& plea = festival._selectedInvaildSisterClass;
  pf::GameObject& invalid = ui::Image(root, "Invalid", ui::At({0, 0}, {1000, 1600}), kPanel).gameObject();
  plea.InvalidGameObject = &invalid;
  plea.skeletonAnimation =
      &ui::Node(invalid, "Animation", ui::At({0, 600}, {10, 10})).AddComponent<pf::SkeletonAnimation>();
  ui::ImageLook stand{kLight, nullptr, false};
  stand.preserveAspect = true;
  plea.SisterStandImage = &ui::Image(invalid, "Sister", ui::At({0, 280}, {560, 900}), stand);
  pf::GameObject& speech = ui::Image(invalid, "Speech", ui::At({0, -300}, {900, 260}), kSpeech).gameObject();
  plea.SisterConversationText =
      &ui::Label(speech, "Text", ui::At({0, 0}, {860, 230}), {34, kInk, false, pf::TextAnchor::MiddleLeft});
  plea.StartText = &ui::Label(invalid, "StartText", ui::At({0, -470}, {900, 60}), {30, kInk});
  ui::ButtonNode goOn = ui::Button(invalid, "Start", ui::At({0, -560}, {900, 110}), kGo, {32, kLight, true});
  plea.ReadyTitleText = &goOn.label;
  ui::OnClick(goOn.button, &festival, &Festival_::FestivalIgnoreStart);
  ui::ButtonNode cancel = ui::Button(invalid, "Cancel", ui::At({0, -690}, {900, 110}), kButton, {32, kLight, true});
  plea.CancelText = &cancel.label;
  ui::OnClick(cancel.button, &festival, &Festival_::FestivalReadyCancel);
  invalid.SetActive(false);

  // The contest stage, with the tournament on it.
  pf::GameObject& contest = ui::Node(root, "Stage", ui::Fill());
  festival._FestivalStartClass.FestivalGameObject = &contest;
  Festival_Fight& fight = Festival_Fight::Build(contest);
  fight.festival = &festival;
  festival._FestivalStartClass.FightObject = &fight;
  contest.SetActive(false);

  // Left switched off; OnEnable sets up the first view each time the panel is opened.
  root.SetActive(false);
  return festival;
}

void Festival_::Awake() {
  Singleton<Festival_>::Awake();
  BuildEntries();
  SetText(_FestivalSelect.FestivalTitleText, "대회");
  SetText(_FestivalSelect.CloseTitleText, "뒤로가서 정비를 다시 하시겠습니까?");
  SetText(_FestivalSelect.CloseBtnTitleText, "정비를 다시 하겠습니다.");
  // Only a starting caption: FestivalReady replaces it with a question that names the chosen
  // contest.
  SetText(_selectedInvaildSisterClass.ReadyTitleText, "그대로 진행함.");
  SetText(_selectedInvaildSisterClass.CancelText, "동생의 선택을 존중함.");
  if (_FestivalSelect.skeletonAnimation) _FestivalSelect.skeletonAnimation->gameObject().SetActive(false);
}

// Rebuilds the table from nothing, so a repeated call leaves no double entry. A contest without a
// row here can be tapped but not confirmed.
void Festival_::BuildEntries() {
  _FestivalEvents.clear();
  FestivalEvent fight;
  fight._TargetFestival = Kind::FightFestival;
  if (!festivalCellList.empty()) fight.FestivalCell = festivalCellList.front();
  fight._TargetSelectedInfoText = "무술가들과 승패를 다투어 우승을 노린다.\r\n"
                                  "승리시 500G 및 이게 전투? 이벤트 실행 가능, 패배시 200G, 스트레스+30";
  // Carried as the contest's data; no step pays it (the texts above speak of other sums).
  fight._VictoryGold = 10000;
  fight.VictoryStatList = {{"Health", 30}, {"Int", 20}, {"Knowledge", 100}};
  fight._VictoryRewardItemList = {{303, 1}, {302, 1}, {301, 1}};
  fight._RoseGold = -1000;
  fight._RoseStatList = {{"Health", -30}, {"Int", -20}, {"Knowledge", -100}};
  fight._RoseItemList = fight._VictoryRewardItemList;
  // Counts under event id 99999: the first call adds a record with count 1, the second finds that
  // record and makes it 2. It captures nothing and fetches the DataManager when called, so one
  // function can serve both outcomes below.
  auto countEvent = [] {
    DataManager* dm = DataManager::instance();
    if (!dm) return;
    for (const auto& record : dm->eventData->eventClasses)
      if (record && record->eventId == 99999) {
        ++record->eventCount;
        return;
      }
    auto record = std::make_shared<DataManager::MainEventClass>();
    record->eventId = 99999;
    record->eventCount = 1;
    dm->eventData->eventClasses.push_back(record);
  };
  fight.VictoryCustomAction = countEvent;
  fight.RoseCustomAction = countEvent;
  if (fight.FestivalCell) fight.FestivalCell->Setting(Kind::FightFestival);
  // The entry is moved away here, so its cell had to be set up before this line.
  _FestivalEvents.push_back(std::move(fight));
}

void Festival_::OnEnable() {
  // Cleared so that the first tap counts, since FestivalSelect ignores a contest that is already
  // selected.
  _NowSelectedFestivalSelectedEnum = Kind::None;
  SetText(_FestivalSelect.FestivalSelectedContext, "");
  if (_FestivalSelect.skeletonAnimation) _FestivalSelect.skeletonAnimation->gameObject().SetActive(false);
  Show(_FestivalSelect.popupObject, true);
  Show(_FestivalSelect.CloseGameObject, true);
  Show(_FestivalSelect.ReadyGameObject, false);
  // A panel closed during the plea opens on the selection again.
  Show(_selectedInvaildSisterClass.InvalidGameObject, false);
  Show(_FestivalStartClass.FestivalGameObject, false);
  if (_FestivalStartClass.FightObject) _FestivalStartClass.FightObject->gameObject().SetActive(false);
  // Drawn anew at each opening with both ends included, so five results are possible, the same
  // range that FestivalSelect accepts. A dice object set on the panel takes the place of the
  // engine's random numbers, which lets its owner control the wish.
  const int wish = dice ? dice->RangeInclusive(0, 4) : pf::Engine::Current().random().RangeInclusive(0, 4);
  _sisterWantedFestivalName = static_cast<Kind>(wish);
}

// ---- choosing ----------------------------------------------------------------------------------

void Festival_::FestivalSelect(FestivalSelectedEnum kind) {
  // A second tap on the same contest changes nothing, so its animation does not start over.
  if (kind == _NowSelectedFestivalSelectedEnum) return;
  const int value = static_cast<int>(kind);
  // Checked before the choice is stored, so a number outside 0 to 4 leaves the former selection in
  // place.
  if (value < 0 || value > 4) {
    pf::debuglog::Write(pf::LogLevel::Error, "어..?선택할 수 없는 대회");
    return;
  }
  _NowSelectedFestivalSelectedEnum = kind;
  if (pf::SkeletonAnimation* animation = _FestivalSelect.skeletonAnimation.Get()) {
    // None has no animation, so the node is hidden rather than left playing the contest chosen
    // before.
    animation->gameObject().SetActive(kind != Kind::None);
    if (kind != Kind::None)
      if (auto entry = animation->SetAnimation(0, AnimationName(kind), true)) entry->timeScale = 3;
  }
  if (kind == Kind::FightFestival) SetText(_FestivalSelect.ReadyTitleText, "무투회를 정말 실행하시겠습니까??? 진짜?");

  const FestivalEvent* entry = nullptr;
  for (const FestivalEvent& candidate : _FestivalEvents)
    if (candidate._TargetFestival == kind) entry = &candidate;
  if (!entry) {
    // A contest without rules offers nothing to confirm, whatever was chosen before it.
    Show(_FestivalSelect.ReadyGameObject, false);
    Show(_FestivalSelect.CloseGameObject, true);
    return;
  }
  // Reached only with a row in the table; the way to leave now gives its place to the start
  // button.
  SetText(_FestivalSelect.FestivalSelectedContext, entry->_TargetSelectedInfoText);
  Show(_FestivalSelect.CloseGameObject, false);
  Show(_FestivalSelect.ReadyGameObject, true);
}

// Starts at once when she has no wish or the choice matches it; otherwise her plea comes first. If
// she wants the dance contest and the tournament is chosen, the player has to go on against her
// wish or cancel.
void Festival_::FestivalReady() {
  const Kind wish = _sisterWantedFestivalName;
  const Kind choice = _NowSelectedFestivalSelectedEnum;
  if (wish == Kind::None || wish == choice) {
    FestivalStart();
    return;
  }
  selectedInvaildSisterClass& plea = _selectedInvaildSisterClass;
  Show(_FestivalSelect.popupObject, false);
  Show(plea.InvalidGameObject, true);
  SetText(plea.ReadyTitleText, "선택하신 " + DisplayName(choice) + " 대회를 그대로 진행하시겠습니까?");
  DataManager* dm = DataManager::instance();
  if (plea.SisterStandImage) {
    SpriteManager* sprites = SpriteManager::instance();
    // Without the sprite manager or its atlas the picture is emptied, so no earlier one stays
    // behind.
    plea.SisterStandImage->sprite = sprites && sprites->NPC_Atlas
                                        ? sprites->NPC_Atlas->GetSprite(SisterStand(dm ? dm->Age : 0))
                                        : nullptr;
  }
  if (pf::Text* line = plea.SisterConversationText.Get()) {
    line->richText = true;
    // Emptied first so that the typing starts from a blank line and not from an earlier plea.
    line->SetText("");
    pf::tween::TypeText(*line,
                        Localized("65182") + ", 나는 " + DisplayName(choice) + "도 좋지만 " + DisplayName(wish) +
                            "을 하고싶어. 바꿔줄 수 있을까?",
                        kPleaTypingSeconds);
  }
}

// Goes back to the selection with the choice dropped; otherwise FestivalSelect would ignore a tap
// on the same contest. Her wish stays as drawn until the panel is opened again.
void Festival_::FestivalReadyCancel() {
  _NowSelectedFestivalSelectedEnum = Kind::None;
  Show(_FestivalSelect.popupObject, true);
  if (_FestivalSelect.skeletonAnimation) _FestivalSelect.skeletonAnimation->gameObject().SetActive(false);
  SetText(_FestivalSelect.FestivalSelectedContext, "");
  SetText(_FestivalSelect.ReadyTitleText, "");
  Show(_FestivalSelect.CloseGameObject, true);
  Show(_FestivalSelect.ReadyGameObject, false);
  Show(_selectedInvaildSisterClass.InvalidGameObject, false);
}

// The choice stays as it was; a story event comes between the plea and the start. The callback
// checks its reference because the panel may be gone by the time it is called.
void Festival_::FestivalIgnoreStart() {
  RunEvent(kPleaEvent, [self = pf::Ref<Festival_>(this)] {
    if (self) self->FestivalStart();
  });
}

void Festival_::FestivalStart() {
  Show(_FestivalSelect.popupObject, false);
  Show(_selectedInvaildSisterClass.InvalidGameObject, false);
  Show(_FestivalStartClass.FestivalGameObject, true);
  // The fight stays hidden while the opening event plays; the callback below switches it on and
  // sets it up.
  if (_FestivalStartClass.FightObject) _FestivalStartClass.FightObject->gameObject().SetActive(false);
  if (_NowSelectedFestivalSelectedEnum != Kind::FightFestival) return;
  RunEvent(kFightOpeningEvent, [self = pf::Ref<Festival_>(this)] {
    if (!self || !self->_FestivalStartClass.FightObject) return;
    Festival_Fight& fight = *self->_FestivalStartClass.FightObject;
    fight.gameObject().SetActive(true);
    fight.FirstSetting();
  });
}

void Festival_::CloseFestivalGameObject() {
  if (MenuLink* menu = MenuLink::Find()) menu->Setable("");
  gameObject().SetActive(false);
}

// Plays the story event with this id and hands it the next step as its after-event action. Without
// the row or the event manager that step runs at once, before this method returns, so a caller
// must be ready for both. An empty step is allowed.
void Festival_::RunEvent(int id, std::function<void()> then) {
  DataManager* dm = DataManager::instance();
  std::shared_ptr<EventClass> row;
  if (dm)
    for (const auto& candidate : dm->EventClasses)
      if (candidate && candidate->Id == id) {
        row = candidate;
        break;
      }
  MainEventManager* events = MainEventManager::instance();
  if (!row || !events) {
    // The contest goes on without its story: a missing row must not leave the panel stuck.
    pf::debuglog::Write(pf::LogLevel::Error, "Festival_: no story event " + std::to_string(id) + " to play");
    if (then) then();
    return;
  }
  // The changes go into a copy because the table's row is shared; it would otherwise keep this
  // callback and the changed flag for later plays of the same event.
  auto run = std::make_shared<EventClass>(*row);
  run->handBackToMonthEnd = false;
  run->afterEventAction = std::move(then);
  events->EventStart(run, 0);
}

// ---- a contest cell ----------------------------------------------------------------------------

Cell_Festival& Cell_Festival::Build(pf::GameObject& parent, std::string name, Festival_::FestivalSelectedEnum kind) {
  ui::ButtonNode root = ui::Button(parent, std::move(name), ui::At({0, 0}, {440, 290}), kCell, {30, kInk});
  // The button's own caption is switched off, as the cell brings separate texts for name, class
  // and gold.
  root.label.gameObject().SetActive(false);
  auto& cell = root.gameObject().AddComponent<Cell_Festival>();
  cell.Icon = &ui::Image(root.gameObject(), "Icon", ui::At({-150, 60}, {110, 110}), ui::ImageLook{kLight, nullptr, false});
  cell.Name = &ui::Label(root.gameObject(), "Name", ui::At({50, 90}, {300, 60}), {36, kInk, true});
  cell.Class = &ui::Label(root.gameObject(), "Class", ui::At({50, 35}, {300, 50}), {28, kInk});
  cell.Gold = &ui::Label(root.gameObject(), "Gold", ui::At({50, -10}, {300, 40}), {26, kInk});
  pf::GameObject& box = ui::Image(root.gameObject(), "Textbox", ui::At({0, -80}, {400, 80}), kPanel).gameObject();
  cell.Textbox = &box;
  cell.SubText = &ui::Label(box, "SubText", ui::Fill(), {24, kInk});
  box.SetActive(false);
  cell.Age = &ui::Label(root.gameObject(), "Age", ui::At({0, -130}, {400, 30}), {22, kInk});
  // As laid out for its contest; Setting gives a contest with rules its own texts.
  cell._Selected = kind;
  cell.Name->SetText(Festival_::DisplayName(kind));
  ui::OnClick(root.button, &cell, &Cell_Festival::ConfirmSetting);
  return cell;
}

// Gold is emptied for every kind, but only the tournament gets its texts here. Other kinds keep
// the name given in Build, and their text box stays hidden.
void Cell_Festival::Setting(Festival_::FestivalSelectedEnum kind) {
  _Selected = kind;
  SetText(Gold, "");
  if (kind != Festival_::FestivalSelectedEnum::FightFestival) return;
  if (Icon) Icon->sprite = nullptr;
  SetText(Name, "무투회");
  SetText(Class, "대회");
  if (Textbox) Textbox->SetActive(true);
  SetText(SubText, "우승시 500G, 왕국의징표 +1");
}

// Passes the tap to the panel, which Festival_::Build enters in festival after creating the cell.
// A cell without a panel ignores the tap.
void Cell_Festival::ConfirmSetting() {
  if (festival) festival->FestivalSelect(_Selected);
}
