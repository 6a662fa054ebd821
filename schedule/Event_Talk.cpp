#include "schedule/Event_Talk.h"

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SoundManager.h"
#include "home/GameManger.h"
#include "home/MainManager.h"
#include "platform/Skeleton.h"
#include "platform/UiBuild.h"

namespace ui = pf::ui;

namespace {

constexpr pf::Color kBox{0.15f, 0.12f, 0.18f, 0.92f};
constexpr pf::Color kLight{1, 1, 1, 1};
constexpr pf::Color kNext{0.45f, 0.35f, 0.60f, 1};

}  // namespace

Event_Talk& Event_Talk::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Event_Talk", ui::Fill());
  auto& talk = root.AddComponent<Event_Talk>();
  pf::GameObject& box = ui::Node(root, "Box", ui::At({0, -650}, {1000, 400}));
  ui::AddImage(box, kBox);
  talk.talkBox = &box;
  talk.talkText = &ui::Label(box, "Text", ui::At({0, 40}, {920, 260}), {40, kLight});
  ui::ButtonNode next = ui::Button(box, "Next", ui::At({380, -140}, {200, 90}), kNext, {36, kLight, true}, "▶");
  ui::OnClick(next.button, &talk, &Event_Talk::OnNext);
  box.SetActive(false);
  return talk;
}

void Event_Talk::ShowLine(const char* textId) {
  if (talkBox) talkBox->SetActive(true);
  if (talkText) talkText->SetText(ExtensionMethods::GetLocalizingText(textId).value_or(""));
}

void Event_Talk::Animate(const char* animation, bool loop) {
  GameManger* home = GameManger::instance();
  if (home && home->cha) home->cha->SetAnimation(0, animation, loop);
}

void Event_Talk::ShowSister(bool shown) {
  GameManger* home = GameManger::instance();
  if (home && home->cha) home->cha->gameObject().SetActive(shown);
}

void Event_Talk::CloseBox() {
  playing_ = Playing::None;
  if (talkBox) talkBox->SetActive(false);
  GameManger* home = GameManger::instance();
  if (home && home->WBG) home->WBG->SetActive(false);
}

void Event_Talk::OnNext() {
  if (playing_ == Playing::Malady) Malady_Talk();
  else if (playing_ == Playing::Runaway) Runaway_Talk();
}

void Event_Talk::Malady_Talk() {
  MainManager* main = MainManager::instance();
  if (!main) return;
  playing_ = Playing::Malady;
  const int step = Malady_num++;
  if (main->sick) {
    static constexpr const char* kSickness[] = {"150", "151", "152"};
    if (step < 3) {
      ShowLine(kSickness[step]);
      if (step == 0) Animate("09_illness_start", false);
      if (step == 1) Animate("09_illness_middle", true);
      return;
    }
  } else {
    static constexpr const char* kRecovery[] = {"153", "154"};
    if (step < 2) {
      ShowLine(kRecovery[step]);
      Animate(step == 0 ? "09_illness_end" : "01_idle", step != 0);
      return;
    }
  }
  CloseBox();
  main->checkrunaway();
}

void Event_Talk::Runaway_Talk() {
  MainManager* main = MainManager::instance();
  DataManager* dm = DataManager::instance();
  if (!main || !dm) return;
  playing_ = Playing::Runaway;
  const int step = Runaway_num++;
  const int months = main->RunAwayNum;
  if (months == 1 || months == 2) {
    switch (step) {
      case 0:
        ShowSister(false);
        ShowLine("170");
        return;
      case 1:
        ShowLine("171");
        return;
      case 2:
        dm->UpdateDay(months);
        if (GameManger* home = GameManger::instance()) home->UpdataDay();
        ShowSister(true);
        Animate("10_gloomy_middle", true);
        ShowLine(months == 1 ? "172" : "174");
        return;
      case 3:
        ShowLine(months == 1 ? "173" : "175");
        return;
      default:
        Animate("01_idle", true);
        break;
    }
  } else if (step == 0) {
    ShowLine("123");
    Animate("04_discontent_start", false);
    Animate("04_discontent_middle", true);
    dm->isRunWay = true;
    return;
  }
  CloseBox();
  Runaway_End();
}

void Event_Talk::Runaway_End() {
  GameManger* home = GameManger::instance();
  if (home && home->WBG) home->WBG->SetActive(false);
  if (MainManager* main = MainManager::instance()) main->CheckPedding();
  if (home) home->Select_Emotions();
  if (auto* sound = SoundManager::instance()) sound->BgmChange(SoundManager::BackgroundEnum::Main, 0.05f);
}
