/*
 * Runs the monthly talk as four boxes shown one at a time: the topics, then the three parts.
 * OnEnable closes the window if this month's talk is done, else draws one number, which Talk joins
 * to the topic's letter to find the table row. Talk_ok, MiddleSteps and Talk_end hand that row on,
 * and each OK button gets its listener anew for the part it ends. EndAction marks the month;
 * EndSteps runs the save routine and closes the window. `_isAction` is set in Talk_ok and cleared
 * in EndSteps.
 */
#include "schedule/Talk_.h"

#include <utility>

#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "items/HomeLinks.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "schedule/TalkCommon.h"
#include "server/ServerManager.h"

namespace {

constexpr pf::Color kPanel{0.12f, 0.13f, 0.18f, 0.96f};
constexpr pf::Color kBox{0.98f, 0.95f, 0.88f, 1};
constexpr pf::Color kTopic{0.35f, 0.45f, 0.70f, 1};
constexpr pf::Color kBack{0.55f, 0.30f, 0.30f, 1};
using window_look::kLight;
constexpr pf::Color kInk{0.15f, 0.12f, 0.10f, 1};

struct Topic {
  const char* key;
  const char* title;  // text id of the caption
};
constexpr Topic kTopics[] = {{"Daily", "30109"}, {"State", "30110"}, {"Future", "30111"}, {"Sermon", "30112"}};

void ClickSound() {
  if (auto* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
}

}  // namespace

Talk_& Talk_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Talk", ui::Fill());
  ui::AddImage(root, kPanel);
  auto& talk = root.AddComponent<Talk_>();
  // As wide as the talk's boxes below it.
  pf::GameObject& bar = ui::Node(root, "NameBar", ui::At({0, 800}, {900, 120}));
  ui::AddImage(bar, kTopic);
  talk.NameBarObject = &bar;
  talk.NameBarText = &ui::Label(bar, "Text", ui::Fill(), {48, kLight, true});
  ui::ButtonNode back = ui::Button(root, "Back", ui::At({-375, 800}, {130, 100}), kBack, {36, kLight, true}, "<");
  talk.BackBtn = &back.button;
  ui::OnClick(back.button, &talk, &Talk_::Back);

  pf::GameObject& choice = ui::Node(root, "Box0", ui::At({0, 0}, {900, 1200}));
  ui::AddImage(choice, kBox);
  talk.box[0] = &choice;
  talk.Question_Selected_Type_Text = &ui::Label(choice, "Question", ui::At({0, 480}, {820, 120}), {40, kInk, true});
  float y = 260;
  for (const Topic& topic : kTopics) {
    ui::ButtonNode b = ui::Button(choice, topic.key, ui::At({0, y}, {700, 150}), kTopic, {40, kLight, true});
    // The listener keeps its own copy of the key, because it runs long after this loop.
    const std::string key = topic.key;
    ui::OnClick(b.button, &talk, [&talk, key] { talk.Talk(key); });
    talk._BtnClasses.push_back({key, topic.title, &b.button, &b.label});
    // The four buttons stand at heights 260, 60, -140 and -340.
    y -= 200;
  }
  for (int i = 1; i <= 3; ++i) {
    pf::GameObject& part = ui::Node(root, "Box" + std::to_string(i), ui::At({0, 0}, {900, 1200}));
    ui::AddImage(part, kBox);
    talk.box[i] = &part;
    // The middle part has a shorter text set higher, which leaves room for the result rows below
    // it.
    const float textY = i == 2 ? 380 : 150;
    talk.text[i - 1] = &ui::Label(part, "Text", ui::At({0, textY}, {820, i == 2 ? 360.0f : 700.0f}),
                                  {38, kInk, false, pf::TextAnchor::UpperLeft});
    if (i == 2) talk.Statobj = &ui::Node(part, "Stat", ui::At({0, -150}, {560, 600}));
    ui::ButtonNode ok = ui::Button(part, "OK", ui::At({0, -500}, {320, 110}), window_look::kGreenButton, {40, kLight, true});
    talk.Btns[i - 1] = &ok.button;
    talk.btnOkText.push_back(&ok.label);
  }
  root.SetActive(false);
  return talk;
}

// An unknown key gives an empty prefix, so Talk would look for a bare number such as "5".
std::string_view Talk_::Prefix(std::string_view topicKey) {
  if (topicKey == "Daily") return "A";
  if (topicKey == "State") return "B";
  if (topicKey == "Future") return "C";
  if (topicKey == "Sermon") return "D";
  return "";
}

void Talk_::Start() {
  if (NameBarText) NameBarText->SetText(Localized("30002"));
  if (Question_Selected_Type_Text) Question_Selected_Type_Text->SetText(Localized("30113"));
  for (BtnClass& topic : _BtnClasses)
    if (topic.MenuText) topic.MenuText->SetText(Localized(topic.MenuLocalizingNumber));
  for (auto& caption : btnOkText)
    if (caption) caption->SetText(Localized("30114"));
}

void Talk_::OnEnable() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // The development editor may talk again in the same month; no other build does.
  if (!ExtensionMethods::IsEditor && dm->Last_PlayTalkDate == MonthMark(dm->Year, dm->Month)) {
    dm->Play_Talk = true;
    Close();
    return;
  }
  // Index 3 is the Sermon topic, the last in `kTopics`; it can be pressed from a Stress of 40 on.
  if (_BtnClasses.size() > 3 && _BtnClasses[3].MenuBtn)
    _BtnClasses[3].MenuBtn->SetInteractable(dm->PlayerStat && dm->PlayerStat->Stress >= 40);
  if (NameBarObject) NameBarObject->SetActive(true);
  if (BackBtn) BackBtn->gameObject().SetActive(true);
  for (std::size_t i = 0; i < box.size(); ++i)
    if (box[i]) box[i]->SetActive(i == 0);
  // Drawn once per opening, so the four topics share the number: with 3, Daily leads to row "A3"
  // and Sermon to "D3".
  randomSelectedConversationValue = pf::Engine::Current().random().RangeInclusive(1, 7);
}

void Talk_::Talk(const std::string& topicKey) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  const std::string choice = std::string(Prefix(topicKey)) + std::to_string(randomSelectedConversationValue);
  std::shared_ptr<DataManager::TalkData> row;
  for (const auto& candidate : dm->talkDatas)
    if (candidate && candidate->Choice == choice) {
      row = candidate;
      break;
    }
  if (!row) {
    // The table lacks the talk: stay on the topics rather than open an empty talk.
    pf::debuglog::Write(pf::LogLevel::Error, "talk table has no row " + choice);
    return;
  }
  if (NameBarObject) NameBarObject->SetActive(false);
  if (BackBtn) BackBtn->gameObject().SetActive(false);
  if (box[0]) box[0]->SetActive(false);
  if (box[1]) box[1]->SetActive(true);
  if (text[0]) AnimText(*text[0], Localized(row->BeforeContext), 0);
  if (Btns[0]) {
    // The window outlives a talk, so the listener of an earlier row must go, or one press would
    // continue both.
    Btns[0]->onClick.RemoveAllListeners();
    ui::OnClick(*Btns[0], this, [this, row] {
      ClickSound();
      Talk_ok(row);
    });
  }
}

void Talk_::Talk_ok(std::shared_ptr<DataManager::TalkData> row) {
  if (!row) return;
  ExtensionMethods::_isAction = true;
  if (box[1]) box[1]->SetActive(false);
  if (box[2]) box[2]->SetActive(true);
  // The button stays without a listener until MiddleSteps adds one, so a press in the first second
  // does nothing.
  if (Btns[1]) Btns[1]->onClick.RemoveAllListeners();
  StartCoroutine(MiddleSteps(std::move(row)));
}

pf::Routine Talk_::MiddleSteps(std::shared_ptr<DataManager::TalkData> row) {
  // Drawn and applied once, on entry to this part. The statistics therefore change before the talk
  // is finished and its month marked.
  const auto changes = DrawStatChanges(row->statDatas);
  if (text[1]) AnimText(*text[1], Localized(row->MiddleContext), 1);
  if (Statobj) MakeResultRows(*Statobj, changes, createEffectPrefab);
  co_await pf::WaitNextFrame();
  co_await pf::WaitForSecondsRealtime(1.0);
  if (Btns[1]) {
    ui::OnClick(*Btns[1], this, [this, row] {
      ClickSound();
      Talk_end(row);
    });
  }
}

void Talk_::Talk_end(std::shared_ptr<DataManager::TalkData> row) {
  if (!row) return;
  if (box[2]) box[2]->SetActive(false);
  if (box[3]) box[3]->SetActive(true);
  if (text[2]) AnimText(*text[2], Localized(row->AfterContext), 2);
  if (Btns[2]) {
    Btns[2]->onClick.RemoveAllListeners();
    ui::OnClick(*Btns[2], this, &Talk_::EndAction);
  }
}

void Talk_::EndAction() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  if (Btns[2]) Btns[2]->onClick.RemoveAllListeners();  // one end per talk
  dm->Play_Talk = true;
  // Set before EndSteps starts the save; OnEnable compares the same mark on the next opening.
  dm->Last_PlayTalkDate = MonthMark(dm->Year, dm->Month);
  MaybeShowInterstitialAfterTalk();
  StartCoroutine(EndSteps());
}

pf::Routine Talk_::EndSteps() {
  // The save runs on without being waited for; its reply is dropped.
  if (ServerManager* server = ServerManager::Instance()) {
    pf::Routine saving = server->SavePlayerTalk();
    co_await std::move(saving);
  }
  ExtensionMethods::_isAction = false;
  Close();
}

void Talk_::AnimText(pf::Text& target, std::string value, int button) {
  if (Btns[button]) Btns[button]->gameObject().SetActive(false);
  target.SetText("");
  // One handle serves all three parts; an earlier typing is stopped so that it cannot write on or
  // show its button.
  Talk_OneText.Stop();
  pf::Ref<pf::Button> ok = Btns[button];
  // At 0.02 s a unit, a text of 100 units takes about two seconds before OK appears.
  Talk_OneText = StartCoroutine(TypeWriter(&target, std::move(value), 0.02, [ok] {
    if (ok) ok->gameObject().SetActive(true);
  }));
}

// Leaves the month unmarked, so the talk can be opened again; Talk hides this button once a
// topic's row is found.
void Talk_::Back() { Close(); }

void Talk_::Close() {
  gameObject().SetActive(false);
  if (MenuLink* menu = MenuLink::Find()) menu->Setable("Talk");
}
