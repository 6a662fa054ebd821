/*
 * Assembles the home scene in code, then fills it from the game state and keeps it current.
 * BuildScene creates the objects and stores references to them in the manager; Start registers
 * with the server client, dresses and equips the sister, chooses her mood and opens the popups.
 * The order within Start matters, because the notices, the mood and the side panel depend on flags
 * that other steps set or clear. The chest timer and the festival marker then run on by
 * themselves, and each is stopped before it is started again. OnDestroy stops the timer and gives
 * the server client's slots back.
 */
#include "home/GameManger.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "core/CameraSafeArea.h"
#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "core/UtcCountdown.h"
#include "home/BackgroundSensorScript.h"
#include "home/BtnManager.h"
#include "home/DisplayPlayerStatus.h"
#include "home/HomeTouchScripts.h"
#include "home/MainManager.h"
#include "home/Notice_.h"
#include "home/Recommend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Observe.h"
#include "platform/Placeholder.h"
#include "platform/Tween.h"
#include "server/GoogleServiceManager.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/DailyRewardManager.h"
#include "shop/PlayerBuffStatus.h"
#include "shop/Premium_popup.h"
#include "shop/TodayPopup.h"
#include "story/Tutorial.h"

namespace {

constexpr pf::Color kBackground{0.93f, 0.88f, 0.80f, 1};
using namespace window_look;

constexpr pf::Color kSlot{0.82f, 0.76f, 0.68f, 1};
constexpr pf::Color kModel{0.96f, 0.80f, 0.82f, 1};
constexpr pf::Color kMarker{0.90f, 0.25f, 0.25f, 1};
// Takes taps over the whole event window without hiding what is under it.
constexpr pf::Color kClear{1, 1, 1, 0.004f};

// 7 becomes "07", 12 stays "12".
std::string TwoDigits(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Missing labels are skipped here, and missing objects in Show, so the callers need no checks of
// their own.
void Set(const pf::Ref<pf::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void Show(const pf::Ref<pf::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// Later children of the canvas draw over earlier ones, so the order of the steps is also the
// stacking order: home, menu, shop, dimmer, event, ad offer, popups, attendance.
void GameManger::BuildScene(pf::Scene& scene) {
  pf::GameObject& camera = pf::ui::MainCamera(scene);
  camera.AddComponent<CameraSafeArea>();
  SpriteManager::Create(scene);  // every scene has its own atlases

  auto& canvas = pf::ui::RootCanvas(scene);
  pf::GameObject& root = ui::Node(canvas, "Home", ui::Fill());
  ui::AddImage(root, kBackground);

  auto& manager = scene.Create(std::string(kObjectName)).AddComponent<GameManger>();
  GameManger& m = manager;

  pf::GameObject& header = ui::Node(root, "Header", ui::At({0, 800}, {1040, 260}));
  ui::AddImage(header, kBar);
  // The sister's name is the player's own text: shown as typed, never read as markup.
  m.CharInfo[0] = &ui::Label(header, "SisterName", ui::At({-250, 60}, {500, 80}), {52, kLight, true});
  m.CharInfo[0]->richText = false;
  // CharInfo is addressed by position: 0 name, 1 year, 2 month, 3 weekday, 4 day, 5 age. UpdataDay
  // and Start write by the same numbers.
  m.CharInfo[5] = &ui::Label(header, "Age", ui::At({300, 60}, {300, 80}), {40, kLight});
  m.CharInfo[1] = &ui::Label(header, "Year", ui::At({-360, -50}, {220, 70}), {36, kLight});
  m.CharInfo[2] = &ui::Label(header, "Month", ui::At({-140, -50}, {220, 70}), {36, kLight});
  m.CharInfo[3] = &ui::Label(header, "Weekday", ui::At({80, -50}, {220, 70}), {36, kLight});
  m.CharInfo[4] = &ui::Label(header, "Day", ui::At({300, -50}, {220, 70}), {36, kLight});

  // The player's own name under the header; shown as typed, never read as markup.
  m.playerNameText = &ui::Label(root, "PlayerName", ui::At({0, 630}, {1000, 60}), {34, kInk});
  m.playerNameText->richText = false;
  pf::GameObject& money = ui::Node(root, "Money", ui::At({0, 560}, {1040, 80}));
  // Same order as the display strings that Start binds to num; a change here needs the same change
  // there.
  const char* const moneyNames[3] = {"Gold", "Point", "Ruby"};
  for (int i = 0; i < 3; ++i)
    m.num[i] = &ui::Label(money, moneyNames[i], ui::At({-340.0f + 340.0f * i, 0}, {320, 80}), {40, kInk, true});

  pf::GameObject& slots = ui::Node(root, "QuickSlot", ui::At({0, 420}, {1040, 140}));
  // The positions are fixed: 0 armour, 1 weapon, 2 speed buff, 3 point buff. The equipment methods
  // write to 0 and 1, BUFF to 2 and 3.
  const char* const slotNames[4] = {"Armor", "Weapon", "SpeedBuff", "PointBuff"};
  for (int i = 0; i < 4; ++i)
    m.QuickSlot[i] = &ui::StandsFor(ui::Image(slots, slotNames[i], ui::At({-390.0f + 260.0f * i, 0}, {130, 130}),
                                              ui::ImageLook{kSlot, nullptr, false}),
                                    slotNames[i]);
  m.FreeBoxTimeText = &ui::Label(root, "FreeBoxTime", ui::At({0, 310}, {1000, 70}), {34, kInk});

  // The sister: her own canvas, so a period panel can raise her draw order.
  pf::GameObject& model = ui::Node(root, "char", ui::At({0, -120}, {520, 820}));
  model.AddComponent<pf::Canvas>().overrideSorting = true;
  m.cha = &model.AddComponent<pf::SkeletonAnimation>();
  m.cha->color = kModel;

  // A period panel covers the menu; the sister (raised to 2 by some periods) stays over it.
  m.LWork = &ui::Node(root, "LWork", ui::Fill());
  m.LWork->AddComponent<pf::Canvas>().overrideSorting = true;
  m.LWork->GetComponent<pf::Canvas>()->sortingOrder = 1;
  m.LWork->SetActive(false);
  // Hidden until the server allows it; its own canvas puts it over the menu and the shop.
  if (auto* tutorial = pf::Engine::Current().resources().Instantiate<Tutorial>(Tutorial::kPath, root, "Tutorial"))
    m.tutorialObject = &tutorial->gameObject();

  BtnManager::Build(canvas);
  pf::Resources& resources = pf::Engine::Current().resources();
  // Over the menu: the shop takes the whole screen while it shows.
  if (auto* shop = resources.Instantiate<::CashShop>(::CashShop::kPath, canvas, "CashShop"))
    m.CashShop = &shop->gameObject();
  // The panel looks for the "Home" node when it builds itself, so that node has to exist by now.
  scene.Create("DisplayPlayerStatus").AddComponent<DisplayPlayerStatus>();
  // Markers just above what they point to: the planner's button, the sub-menu's arrow.
  m.MainFestival_Possible_Notice_Image = &ui::StandsFor(
      ui::Image(root, "FestivalNotice", ui::At({470, -686}, {56, 56}), ui::ImageLook{kMarker, nullptr, false}),
      "FestivalNotice");
  m.PlayerMailReceive_Possible_Notice_Image = &ui::StandsFor(
      ui::Image(root, "MailNotice", ui::At({510, -490}, {44, 44}), ui::ImageLook{kMarker, nullptr, false}),
      "MailNotice");
  m.PlayerMailReceive_Possible_Notice_Image->gameObject().SetActive(false);
  // The ending shortcut has its action in development builds only; elsewhere it is not built.
  if (ExtensionMethods::IsDev) {
    ui::ButtonNode dev =
        ui::Button(root, "DevEnding", ui::At({-430, -880}, {180, 80}), kButton, {28, kLight}, "Ending");
    m.Dev_EndingBtn = &dev.button;
  }

  m.WBG = &ui::Image(canvas, "WBG", ui::Fill(), kDim).gameObject();
  m.WBG->SetActive(false);

  // The relic event's window; the full-window button over it advances the event.
  pf::GameObject& event = ui::Node(canvas, "Event", ui::Fill());
  m.Event = &event;
  m.Event_BG = &ui::Image(event, "Event_BG", ui::At({0, 200}, {900, 900}), kPanel).gameObject();
  m.Event_BG->SetActive(false);
  m.ItemIcon = &ui::Image(event, "ItemIcon", ui::At({0, 250}, {200, 200}), ui::ImageLook{kLight, nullptr, false});
  m.Event_Char = &ui::Image(event, "Event_Char", ui::At({0, 250}, {500, 800}), ui::ImageLook{kLight, nullptr, false});
  m.Event_Char->gameObject().SetActive(false);
  m.Effect = &ui::Image(event, "Effect", ui::Fill(), ui::ImageLook{kLight, nullptr, false});
  m.Effect->gameObject().SetActive(false);
  pf::GameObject& box = ui::Image(event, "TextBox", ui::At({0, -600}, {1000, 360}), kPanel).gameObject();
  m.Event_Text = &ui::Label(box, "Event_Text", ui::At({0, 0}, {920, 300}), {38, kInk});
  pf::Image& advance = ui::Image(event, "BtnBg", ui::Fill(), kClear);
  m.BtnBg = &advance.gameObject().AddComponent<pf::Button>();
  event.SetActive(false);

  // The offer of gold for a rewarded ad.
  pf::GameObject& goldAdd = ui::Node(canvas, "Gold_Add", ui::Fill());
  ui::AddImage(goldAdd, kDim);
  m.Gold_Add = &goldAdd;
  pf::GameObject& addPanel = ui::Image(goldAdd, "Panel", ui::At({0, 0}, {860, 620}), kPanel).gameObject();
  m.Gold_Add_Name = &ui::Label(addPanel, "Name", ui::At({0, 230}, {760, 80}), {46, kInk, true});
  m.Gold_Add_Conversation = &ui::Label(addPanel, "Conversation", ui::At({0, 90}, {760, 160}), {36, kInk});
  m.Gold_Add_Reward = &ui::Label(addPanel, "Reward", ui::At({0, -50}, {760, 70}), {36, kInk, true});
  ui::ButtonNode ok = ui::Button(addPanel, "OK", ui::At({-190, -210}, {320, 110}), kButton, {40, kLight, true});
  ui::ButtonNode no = ui::Button(addPanel, "NO", ui::At({190, -210}, {320, 110}), kButton, {40, kLight, true});
  // Both buttons are kept together so that GoAdd and NoAdd can hide them as a pair. Their labels
  // stay blank until Add_Event sets the texts.
  m.Add_Btn = {&ok.gameObject(), &no.gameObject()};
  m.Add_Ok = &ok.label;
  m.Add_NO = &no.label;
  ui::OnClick(ok.button, &m, &GameManger::GoAdd);
  ui::OnClick(no.button, &m, &GameManger::NoAdd);
  goldAdd.SetActive(false);

  // The popup is handed the shop's reference, so the shop has to be made before it. A template
  // that gives no instance leaves its reference empty, and the methods that show these popups test
  // for that.
  if (auto* today = resources.Instantiate<TodayPopup>(TodayPopup::kPath, canvas, "Today_popup")) {
    today->Cash_Shop = m.CashShop;
    m.Today_popup = &today->gameObject();
  }
  if (auto* premium = resources.Instantiate<::Premium_popup>(::Premium_popup::kPath, canvas, "Premium_popup"))
    m.Premium_popup = &premium->gameObject();
  if (auto* notices = resources.Instantiate<Notice_>(Notice_::kPath, canvas))
    m.GameNoticeEventGameObject = &notices->gameObject();
  if (auto* invitations = resources.Instantiate<Recommend>(Recommend::kPath, canvas))
    if (auto* shop = m.CashShop ? m.CashShop->GetComponent<::CashShop>() : nullptr)
      shop->_RecommendPopup = &invitations->gameObject();
  // The buff panel, shown by its button beside the free chest's time.
  if (auto* buffs = resources.Instantiate<PlayerBuffStatus>(PlayerBuffStatus::kPath, canvas, "PlayerBuffStatus")) {
    m.PlayerBuffStatusObject = &buffs->gameObject();
    ui::ButtonNode open = ui::Button(root, "BuffStatusBtn", ui::At({440, 310}, {150, 70}), kButton, {30, kLight, true}, "BUFF");
    ui::OnClick(open.button, buffs, [buffs] {
      buffs->gameObject().SetActive(true);
      buffs->ObjectOpen();
    });
  }
  // Last on the canvas: the attendance draws over the menu and the day's offers.
  m.dailyRewardPopup = DailyRewardManager::Build(canvas).GetComponent<DailyRewardManager>();
  m.CashDailyRewardPopup = CashDailyRewardManager::Build(canvas).GetComponent<CashDailyRewardManager>();
  if (auto* view = camera.GetComponent<pf::Camera>()) BuildHomeTouchEffects(canvas, root, *view, *m.cha);
}

// Without a home scene or its popup nothing happens, and completeAction is not called either.
void GameManger::ShowDailyReward(std::function<void()> completeAction) {
  GameManger* manager = instance();
  if (manager && manager->dailyRewardPopup) manager->dailyRewardPopup->Setting(std::move(completeAction));
}

void GameManger::ShowCashDailyReward() {
  GameManger* manager = instance();
  if (manager && manager->CashDailyRewardPopup) manager->CashDailyRewardPopup->Setting();
}

// Without a game state this ends once the server slots are taken, and the scene keeps its empty
// texts.
void GameManger::Start() {
  // The server client tells this scene about mail, the free chest and saved equipment while it exists.
  ServerManager* server = ServerManager::Instance();
  // Kept so that OnDestroy can give back exactly what is taken here; it is null if Start never
  // ran.
  server_ = server;
  server->screens.homeScene.Set(this, Life());
  server->itemScreens.tutorial.Set(this, Life());
  // The server client may call this after the scene has gone, so the reference is tested at each
  // call.
  server->playerEquipmentDataSetting = [self = pf::Ref<GameManger>(this)] {
    if (self) self->PlayerEquipmentDataSetting();
  };
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  dm->Loadingdata();
  RefreshFreeBoxTime();
  // The money texts follow the game state's display strings from frame to frame.
  std::string DataManager::*const texts[3] = {&DataManager::Gold_s, &DataManager::Point_s, &DataManager::Ruby_s};
  for (int i = 0; i < 3; ++i) {
    // The label and the state are captured by value, as the loop variables end before the first
    // change arrives. If the state goes away the text reads as empty.
    pf::ObserveEveryValueChanged<std::string>(
        *this,
        [state = pf::Ref<DataManager>(dm), text = texts[i]] { return state ? state.Get()->*text : std::string(); },
        [label = num[i]](const std::string& value) {
          if (label) label->SetText(value);
        });
  }
  Set(CharInfo[0], dm->SisterName);
  UpdataDay();
  Set(playerNameText, dm->PlayerName);

  // The stored costume counts only if the inventory still holds it. Otherwise the sister is
  // dressed in costume 300 and ClothId is set to match, so a later ChangeCha shows the same
  // clothes.
  const bool ownsCostume = std::any_of(dm->PlayerInventoryItemClass.begin(), dm->PlayerInventoryItemClass.end(),
                                       [&](const auto& item) { return item && item->Id == dm->ClothId; });
  if (ownsCostume) {
    CharSelect(dm->Age, DataManager::ClothNum(dm->ClothId));
  } else {
    CharSelect(dm->Age, DataManager::ClothNum(300));
    dm->ClothId = 300;  // the default costume
  }
  ReEquipmentDataSetting();
  // Has to run before FirstStart is cleared, since the first start has its own idle branch, and
  // before the side panel is rebuilt, since that reads the sick flag set here.
  Select_Emotions();
  Show(CashShop, false);
  if (Dev_EndingBtn) {
    Dev_EndingBtn->onClick.AddListener(pf::Ref<pf::Object>(this), [] {
      if (!ExtensionMethods::IsDev) return;
      if (MainManager* main = MainManager::instance()) main->ShowEnding();
    });
  }
  BUFF();
  BuffStart();
  GoogleServiceManager::AccumulateAchievementClear({"Relife", "Ending"});
  // The notices open only while FirstStart is still true, so this call comes before the line that
  // clears it.
  start_Notice_popup();
  dm->FirstStart = false;
  if (DisplayPlayerStatus* status = DisplayPlayerStatus::instance()) status->GetNowWorkingStatus();
  if (server->_isCompleteFirstTalk) {
    // The paid attendance follows once the free one's reply has come without error.
    ShowDailyReward([] { ShowCashDailyReward(); });
  }
  Schedule_FestivalStatusCheck();
  if (BtnManager* menu = BtnManager::instance(); menu && menu->PeddingBtn) {
    // The peddler's button shows only in a month that has a row of the same year and month; null
    // rows are passed over.
    const bool peddler = std::any_of(dm->Peddlings.begin(), dm->Peddlings.end(), [&](const auto& row) {
      return row && row->Year == dm->Year && row->Month == dm->Month;
    });
    menu->PeddingBtn->SetActive(peddler);
  }
  // Goes out only while InviteUserId is filled and RecommendUserId is still empty, so a recorded
  // RecommendUserId ends the calls.
  if (!DataManager::InviteUserId.empty() && DataManager::RecommendUserId.empty()) server->Recommender();
  if (dm->environmentPlayerLanguage.empty()) server->SetPlayerLanguage();
}

void GameManger::OnDestroy() {
  // The timer stops even if Start never stored a server client; the early return below concerns
  // only the slots.
  freeBoxRoutine_.Stop();
  if (!server_) return;
  server_->screens.homeScene.Clear(this);
  server_->itemScreens.tutorial.Clear(this);
  server_->playerEquipmentDataSetting = nullptr;
}

void GameManger::ShowTutorialObject() { Show(tutorialObject, true); }

// Rewrites the date and age texts but not the name, which Start sets once.
void GameManger::UpdataDay() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  Set(CharInfo[1], std::to_string(dm->Year));
  Set(CharInfo[2], dm->M_name);
  Set(CharInfo[3], dm->D_name);
  Set(CharInfo[4], std::to_string(dm->Day));
  Set(CharInfo[5], "Age " + std::to_string(dm->Age));
}

// ---- model and mood ----------------------------------------------------------------------------

std::string GameManger::ModelAgeKey(int age) {
  // Each key names the youngest age of its group, except that the first takes in everything below
  // 13: 12 gives "11", 14 gives "13", 15 to 17 give "15", and 18 gives "18".
  if (age < 13) return "11";
  if (age < 15) return "13";
  if (age > 17) return "18";
  return "15";
}

// Key "13" gives "Character/13Y/13y_SkeletonData"; the capital and the small y are both part of
// the path.
std::string GameManger::ModelDataPath(const std::string& ageKey) {
  return "Character/" + ageKey + "Y/" + ageKey + "y_SkeletonData";
}

// An index outside the slots, or a slot that was not built, is ignored.
void GameManger::SetQuickSlot(int index, pf::SpriteRef picture) {
  if (index < 0 || index >= static_cast<int>(QuickSlot.size()) || !QuickSlot[index]) return;
  QuickSlot[index]->sprite = std::move(picture);
}

void GameManger::CharSelect(int age, int cloth) {
  if (!cha) return;
  const std::string key = ModelAgeKey(age);
  // The skeleton data is looked up again only when the age group changes. From 13 to 14 the key
  // stays "13" and only the clothes are put on anew.
  if (key != LastModelAgeString) {
    LastModelAgeString = key;
    cha->skeletonDataAsset = pf::Engine::Current().skeletons().Find(ModelDataPath(key));
  }
  cha->Initialize(true);
  // Skin names count from one while cloth counts from zero: cloth 0 wears "legs/legs_1" and
  // "top/top_1".
  const std::string n = std::to_string(cloth + 1);
  cha->SetSkin(cha->MakeSkin("Equips", {"legs/legs_" + n, "top/top_" + n}));
  // The slots go back to the setup pose after the skin is set, so that they take up the new skin's
  // attachments.
  cha->SetSlotsToSetupPose();
  cha->Apply();
}

// Dresses the model again from the current age and costume.
void GameManger::ChangeCha() {
  DataManager* dm = DataManager::instance();
  if (dm) CharSelect(dm->Age, DataManager::ClothNum(dm->ClothId));
}

// Illness is tested first and hides discontent; discontent in turn is skipped on the first start,
// which goes straight to idle.
void GameManger::Select_Emotions() {
  DataManager* dm = DataManager::instance();
  if (!dm || !cha) return;
  const auto& s = *dm->PlayerStat;
  // Example: stress 40, malady 20 and health 90 give 60 * 1.5 = 90, which already counts as ill.
  // The sums are made in double, so the half is not cut off.
  if ((static_cast<double>(s.Stress) + s.Malady) * 1.5 >= static_cast<double>(s.Health)) {
    if (MainManager* main = MainManager::instance()) main->sick = true;
    cha->ClearTrack(0);
    cha->SetAnimation(0, "09_illness_middle", true);
  } else if (!dm->FirstStart && s.Morality + s.Character <= 50) {
    cha->ClearTrack(0);
    cha->SetAnimation(0, "04_discontent_start", false);
    cha->AddAnimation(0, "04_discontent_middle", true);
    // Remembers that she is in the discontent loop, so that the next good mood first plays its
    // closing animation.
    dm->isRunWay = true;
  } else if (!dm->FirstStart) {
    // With the track cleared, the first queued animation starts at once. After a discontent spell
    // that is the closing one, with idle queued behind it; otherwise it is idle.
    cha->ClearTrack(0);
    if (dm->isRunWay) {
      cha->AddAnimation(0, "04_discontent_end", false);
      dm->isRunWay = false;
    }
    cha->AddAnimation(0, "01_idle", true);
  } else {
    cha->ClearTrack(0);
    cha->SetAnimation(0, "01_idle", true);
  }
}

// ---- equipment and buffs -----------------------------------------------------------------------

namespace {

// Ten kinds of furniture. The names are matched exactly, and any other type is handled as
// equipment or left alone.
bool IsFurniture(const std::string& type) {
  static constexpr std::string_view kinds[] = {"TABLE",   "HANGER", "WALLPAPER", "FIREPLACE",  "CARPET",
                                               "CABINET", "BED",    "DOOR",      "CHANDELIER", "FLOWERPOT"};
  return std::find(std::begin(kinds), std::end(kinds), type) != std::end(kinds);
}

bool IsScheduleRelic(const std::string& type) {
  return type == "SPECIAL_SCHEDULE_GOLD" || type == "SPECIAL_SCHEDULE_ABILITY" || type == "SPECIAL_SCHEDULE_MONTH" ||
         type == "SPECIAL_SCHEDULE_RANDOM";
}

// Returns the inventory's own object, so setting _isEquip on it marks the item in the inventory.
// Null means not owned; with duplicate ids the first one wins.
std::shared_ptr<ServerBaseItemClass> Owned(DataManager& dm, int id) {
  for (const auto& item : dm.PlayerInventoryItemClass)
    if (item && item->Id == id) return item;
  return nullptr;
}

}  // namespace

// Without the icon atlas the image keeps the picture it has.
void GameManger::SetIcon(pf::Image& image, const std::string& spriteName) {
  SpriteManager* sprites = SpriteManager::instance();
  if (sprites && sprites->Icon_Atlas) image.sprite = sprites->Icon_Atlas->GetSprite(spriteName);
}

// Works in two passes over the saved records: every bonus is taken off, then those of the items
// still owned are put back. The group counts and furniture flags are rebuilt from zero on the way,
// so that calling this again does not add to them.
void GameManger::ReEquipmentDataSetting() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  dm->Group1 = dm->Group2 = 0;
  dm->Furniture1 = dm->Furniture2 = false;
  const auto& list = dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas;
  // Off first, whatever was worn, so a second scene start applies every bonus exactly once.
  for (const auto& record : list) {
    if (!record) continue;
    // Furniture and special abilities go through Release_Furniture, the rest through
    // Release_Equipment. The second pass must route each type to the same function, or a bonus
    // would be taken off by a different one than put it on.
    const bool special = IsFurniture(record->Type) || record->Type == "SPECIAL_ABILITY";
    (dm->*(special ? &DataManager::Release_Furniture : &DataManager::Release_Equipment))(record->itemId, false, false);
  }
  for (const auto& record : list) {
    if (!record) continue;
    auto item = Owned(*dm, record->itemId);
    // A record whose item is no longer in the inventory had its bonus taken off above and does not
    // get it back.
    if (!item) continue;
    const std::string& type = item->ItemType;
    if (type == "WEAPON" || type == "ARMOR" || type == "COSTUME") {
      dm->Release_Equipment(item->Id, true, false);
      if (type == "WEAPON" && QuickSlot[1]) SetIcon(*QuickSlot[1], item->IconID);
      if (type == "ARMOR" && QuickSlot[0]) SetIcon(*QuickSlot[0], item->IconID);
    } else if (IsScheduleRelic(type)) {
      dm->Release_Equipment(item->Id, true, false);
      item->_isEquip = true;
    } else if (type == "SPECIAL_ABILITY") {
      dm->Release_Furniture(item->Id, true, false);
      item->_isEquip = true;
    } else if (IsFurniture(type)) {
      auto special = dm->serverSpecialItems.Find(item->Id);
      // Furniture without a row in serverSpecialItems has no group or picture, so it is neither
      // counted, placed nor applied.
      if (!special) continue;
      if (special->Group == 1) ++dm->Group1;
      if (special->Group == 2) ++dm->Group2;
      // The flag goes up with the tenth piece of a group; nine pieces leave it down.
      if (dm->Group1 == 10) dm->Furniture1 = true;
      else if (dm->Group2 == 10) dm->Furniture2 = true;
      if (BackgroundSensorScript* room = BackgroundSensorScript::instance()) room->FurnitureSetting(type, special->Resource);
      dm->Release_Furniture(item->Id, true, false);
    }
  }
}

// Reached through the callback that Start gives the server client. It only marks the items and
// redraws the two icons, and applies no bonus, which is the work of ReEquipmentDataSetting.
void GameManger::PlayerEquipmentDataSetting() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  for (const auto& record : dm->PlayerEquipment) {
    if (!record) continue;
    auto item = Owned(*dm, record->itemId);
    if (!item) continue;
    item->_isEquip = true;
    if (record->Type == "WEAPON" && QuickSlot[1]) SetIcon(*QuickSlot[1], item->IconID);
    if (record->Type == "ARMOR" && QuickSlot[0]) SetIcon(*QuickSlot[0], item->IconID);
  }
}

void GameManger::BUFF() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  if (QuickSlot[2]) {
    // The triple speed wins over the double one. Its icon is grey while the matching Ani value is
    // 0, and with neither speed in use the slot keeps its picture.
    if (dm->_isUseSpeedBuffx3) SetIcon(*QuickSlot[2], dm->Cash_Ani != 0 ? "Play_Speedx3" : "Play_Gray");
    else if (dm->_isUseSpeedBuffx2) SetIcon(*QuickSlot[2], dm->AD_Ani != 0 ? "Play_Speedx2" : "Play_Gray");
  }
  if (QuickSlot[3]) {
    const bool package = dm->Monthly_Package != 0, pointUp = dm->Point_up != 0;
    // Both buffs together show "Buff_50", the point buff alone "Buff_30", the package alone
    // "Buff_20", and neither the grey icon.
    SetIcon(*QuickSlot[3], package && pointUp ? "Buff_50" : pointUp ? "Buff_30" : package ? "Buff_20" : "Buff_Gray");
  }
}

void GameManger::BuffStart() {
  MainManager* main = MainManager::instance();
  if (!main) return;
  main->useSpeedBuffx2();
  main->useSpeedBuffx3();
  main->usePointUPBuff();
  main->usePackageBuff();
}

// ---- the day's popups and markers --------------------------------------------------------------

void GameManger::ShowDayPopup(pf::GameObject& popup) {
  // The reference is tested when the close runs, because the popup may be destroyed before that.
  pf::Ref<pf::GameObject> self(&popup);
  ExtensionMethods::setBackGameObject(popup, true, [self] {
    if (self) self->SetActive(false);
  });
}

void GameManger::start_Notice_popup() {
  DataManager* dm = DataManager::instance();
  // All conditions are needed: the first start, a completed first talk with the server, and a
  // notice screen that was built.
  if (dm && dm->FirstStart && ServerManager::Instance()->_isCompleteFirstTalk && GameNoticeEventGameObject)
    ShowDayPopup(*GameNoticeEventGameObject);
}

// Both ends of the range can be drawn and the popup opens for 1 to 10, so it shows in 10 of 100
// cases on average.
void GameManger::start_today_popup() { start_today_popup(pf::Engine::Current().random().RangeInclusive(1, 100)); }

void GameManger::start_today_popup(int draw) {
  if (draw <= 10 && Today_popup) ShowDayPopup(*Today_popup);
}

void GameManger::start_Premium_popup() {
  DataManager* dm = DataManager::instance();
  if (!dm || !Premium_popup) return;
  // IAPCheck matters only for the first case, age 13 in month 1; at age 15 in month 3 the popup
  // opens whatever its value.
  if ((!dm->IAPCheck && dm->Age == 13 && dm->Month == 1) || (dm->Age == 15 && dm->Month == 3))
    ShowDayPopup(*Premium_popup);
}

void GameManger::Schedule_FestivalStatusCheck() {
  DataManager* dm = DataManager::instance();
  if (!dm || !MainFestival_Possible_Notice_Image) return;
  pf::GameObject& marker = MainFestival_Possible_Notice_Image->gameObject();
  // Hidden and stilled first, so that a call in another month removes the marker and a repeated
  // call does not leave two pulses running.
  marker.SetActive(false);
  pf::tween::KillAll(marker.transform());
  if (dm->Month == 1 || dm->Month == 4 || dm->Month == 7 || dm->Month == 12) {
    marker.SetActive(true);
    ScheduleSizeChange(true);
  }
}

// Pulses by calling itself: 0.45 seconds up to 1.25, then 0.3 seconds back to 1, and over again.
// The two halves differ in length, which one yoyo tween would not give.
void GameManger::ScheduleSizeChange(bool isSizeUp) {
  if (!MainFestival_Possible_Notice_Image) return;
  pf::Transform& t = MainFestival_Possible_Notice_Image->transform();
  pf::tween::KillAll(t);
  pf::tween::Scale(t, isSizeUp ? 1.25f : 1.0f, isSizeUp ? 0.45 : 0.3)
      .OnComplete([self = pf::Ref<GameManger>(this), isSizeUp] {
        if (self) self->ScheduleSizeChange(!isSizeUp);
      });
}

void GameManger::setPossiblePlayerMailReceivedStatus(bool isPossible) {
  if (PlayerMailReceive_Possible_Notice_Image)
    PlayerMailReceive_Possible_Notice_Image->gameObject().SetActive(isPossible);
}

// ---- the free chest ----------------------------------------------------------------------------

void GameManger::RefreshFreeBoxTime() {
  // The chest counts as closed until the new timer has checked the time; its first pass runs the
  // check before any wait.
  if (DataManager* dm = DataManager::instance()) dm->POSSIBLE_FREEBOX = false;
  // The old timer is stopped first, so that two of them never write to the same text.
  freeBoxRoutine_.Stop();
  // A coroutine needs an active object to run on.
  if (gameObject().activeInHierarchy()) freeBoxRoutine_ = StartCoroutine(FreeBoxTimer());
}

pf::Routine GameManger::FreeBoxTimer() {
  for (;;) {
    // Fetched again on each round, as the game state may be gone after a minute's wait.
    DataManager* dm = DataManager::instance();
    if (!dm) co_return;
    // The next free time is universal (the server's), so the count-down runs in universal time.
    const auto left = dm->NEXT_FREEBOX_TIME ? UtcCountdown::Remaining(*dm->NEXT_FREEBOX_TIME) : std::chrono::seconds(0);
    // A missing next time counts as zero seconds left, so the chest is free at once. The timer
    // then ends, and only RefreshFreeBoxTime starts another.
    if (left <= std::chrono::seconds(0)) {
      dm->POSSIBLE_FREEBOX = true;
      Set(FreeBoxTimeText, Localized("65680"));
      co_return;
    }
    // Both values are cut, not rounded: 5 hours, 7 minutes and 30 seconds show as "05" and "07",
    // and the last minute as "00" and "00".
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(left).count() % 24;
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(left).count() % 60;
    Set(FreeBoxTimeText, CompositeFormat::Format(Localized("65325"), TwoDigits(hours), TwoDigits(minutes)));
    // Real time, so a paused or sped-up game does not change the count-down. The text and the flag
    // can lag behind the clock by up to a minute.
    co_await pf::WaitForSecondsRealtime(60);
  }
}

// ---- the offer of gold for a rewarded ad -------------------------------------------------------

void GameManger::Add_Event() {
  if (!Gold_Add) return;
  // Leaving with the back key counts as a refusal and goes through NoAdd, so the menu entry behind
  // the offer still opens.
  ExtensionMethods::setBackGameObject(*Gold_Add, true, [self = pf::Ref<GameManger>(this)] {
    if (self) self->NoAdd();
  });
  Set(Gold_Add_Name, Localized("30189"));
  Set(Gold_Add_Conversation, Localized("30190"));
  if (Gold_Add_Reward) {
    Gold_Add_Reward->gameObject().SetActive(true);
    // The amount is only display text here; GoAdd passes on the name "Gold" and no number.
    Gold_Add_Reward->SetText(Localized("137") + ": 500G");
  }
  // Shown again at each opening, because GoAdd and NoAdd hide the buttons and the reward line one
  // by one.
  for (auto& button : Add_Btn) Show(button, true);
  Set(Add_Ok, Localized("135"));
  Set(Add_NO, Localized("136"));
}

void GameManger::GoAdd() {
  // The offer is put away before the video is asked for, so it is no longer there when the player
  // comes back.
  if (Gold_Add_Reward) Gold_Add_Reward->gameObject().SetActive(false);
  for (auto& button : Add_Btn) Show(button, false);
  Show(Gold_Add, false);
  // Its reward adds the gold, saves and opens the planner.
  if (RewardedAdListener* ads = server_ ? server_->screens.rewardedAd.Get() : nullptr)
    ads->ShowRewardedVideo("Gold", nullptr);
}

// Closes the offer as GoAdd does, then goes on to main menu entry 5 without an ad.
void GameManger::NoAdd() {
  if (Gold_Add_Reward) Gold_Add_Reward->gameObject().SetActive(false);
  for (auto& button : Add_Btn) Show(button, false);
  Show(Gold_Add, false);
  if (BtnManager* menu = BtnManager::instance()) menu->Menubtn(5);
}

// Passes the order on to MainManager. LWork draws at 1, so 2 puts the sister over an open period
// panel.
void GameManger::SetSisterSortingOrder(int order) { MainManager::SetSisterSortingOrder(order); }
