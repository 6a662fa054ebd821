#include "story/Prologue.h"

#include <utility>

#include "core/CameraSafeArea.h"
#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/UnicodeSpace.h"
#include "platform/Engine.h"
#include "platform/UiBuild.h"
#include "server/ServerManager.h"

namespace {

constexpr pf::Color kBackground{0.12f, 0.10f, 0.18f, 1};
constexpr pf::Color kPanel{0.93f, 0.88f, 0.80f, 1};
using window_look::kInk;
constexpr pf::Color kChoice{0.62f, 0.58f, 0.66f, 1};
constexpr pf::Color kChosen{0.95f, 0.62f, 0.45f, 1};
constexpr pf::Color kOk{0.45f, 0.62f, 0.95f, 1};
constexpr pf::Color kWarning{0.75f, 0.15f, 0.12f, 1};
const ui::TextStyle kButtonLabel{40, {1, 1, 1, 1}, true};

// The server takes at most 20 characters.
constexpr int kNameLimit = 20;

pf::InputField& NameInput(pf::GameObject& parent, std::string name, float y, std::string placeholder) {
  pf::InputField& field =
      ui::Input(parent, std::move(name), ui::At({0, y}, {760, 100}), {40, kInk}, std::move(placeholder));
  field.characterLimit = kNameLimit;
  // A name is shown as typed, never read as markup.
  if (field.textComponent) field.textComponent->richText = false;
  return field;
}

}  // namespace

void Prologue::BuildScene(pf::Scene& scene) {
  pf::ui::MainCamera(scene).AddComponent<CameraSafeArea>();

  auto& canvas = pf::ui::RootCanvas(scene);
  pf::GameObject& root = ui::Node(canvas, "Prologue", ui::Fill());
  ui::AddImage(root, kBackground);
  auto& prologue = root.AddComponent<Prologue>();

  pf::GameObject& panel = ui::Node(root, "Names", ui::At({0, 0}, {900, 900}));
  ui::AddImage(panel, kPanel);
  ui::Label(panel, "Title", ui::At({0, 340}, {820, 90}), {48, kInk, true}, "Who are you?");
  auto text = [](const char* id, const char* fallback) {
    return ExtensionMethods::GetLocalizingText(id).value_or(fallback);
  };
  prologue.playerNameInput = &NameInput(panel, "PlayerName", 200, text("65235", "Your name"));
  prologue.sisterNameInput = &NameInput(panel, "SisterName", 60, text("65236", "Sister's name"));
  // The player is the sister's brother or sister: the words the texts use for each.
  auto word = [](const char* id) { return ExtensionMethods::GetLocalizingText(id).value_or(id); };
  ui::ButtonNode man =
      ui::Button(panel, "Man", ui::At({-200, -90}, {340, 110}), kChoice, kButtonLabel, word("Brother"));
  ui::ButtonNode woman =
      ui::Button(panel, "Woman", ui::At({200, -90}, {340, 110}), kChoice, kButtonLabel, word("Sister"));
  prologue.manButton = man.gameObject().GetComponent<pf::Image>();
  prologue.womanButton = woman.gameObject().GetComponent<pf::Image>();
  ui::ButtonNode ok = ui::Button(panel, "OK", ui::At({0, -300}, {400, 120}), kOk, kButtonLabel,
                                 ExtensionMethods::GetLocalizingText("30114").value_or("OK"));
  prologue.reasonText = &ui::Label(panel, "Reason", ui::At({0, -190}, {820, 70}), {34, kWarning});
  ui::OnClick(man.button, &prologue, &Prologue::OnMan);
  ui::OnClick(woman.button, &prologue, &Prologue::OnWoman);
  ui::OnClick(ok.button, &prologue, &Prologue::OnOK);
  prologue.namePanel = &panel;
  panel.SetActive(false);
}

void Prologue::Start() {
  ExtensionMethods::_isAction = true;
  // The stand-in has no lines to play.
  Conversation();
}

void Prologue::Conversation() {
  ExtensionMethods::_isAction = false;
  if (namePanel) namePanel->SetActive(true);
  // The first field takes the typing at once, with its cursor showing.
  if (playerNameInput) pf::Engine::Current().pointer().Focus(*playerNameInput);
}

std::string_view Prologue::EmptyNameReason(std::string_view language) {
  if (language == "kr") return "이름을 둘 다 입력해 주세요.";
  if (language == "jp") return "二人の名前を入力してください。";
  if (language == "ch") return "請輸入兩個名字。";
  return "Please enter both names.";
}

std::string_view Prologue::NoGenderReason(std::string_view language) {
  if (language == "kr") return "오빠인지 언니인지 골라 주세요.";
  if (language == "jp") return "兄か姉かを選んでください。";
  if (language == "ch") return "請選擇哥哥或姐姐。";
  return "Please choose brother or sister.";
}

void Prologue::OnMan() { ChooseGender("MAN"); }

void Prologue::OnWoman() { ChooseGender("WOMAN"); }

void Prologue::ChooseGender(std::string chosen) {
  gender = std::move(chosen);
  if (manButton) manButton->color = gender == "MAN" ? kChosen : kChoice;
  if (womanButton) womanButton->color = gender == "WOMAN" ? kChosen : kChoice;
}

void Prologue::OnOK() {
  if (sent_ || !playerNameInput || !sisterNameInput) return;
  const std::string& playerName = playerNameInput->text();
  const std::string& sisterName = sisterNameInput->text();
  const std::string& language = ServerManager::Instance()->localizingLanguage;
  auto refuse = [this](std::string_view reason) {
    if (reasonText) reasonText->SetText(std::string(reason));
  };
  if (unicode::IsBlank(std::string_view(playerName)) || unicode::IsBlank(std::string_view(sisterName)))
    return refuse(EmptyNameReason(language));
  if (gender.empty()) return refuse(NoGenderReason(language));
  refuse("");
  sent_ = true;
  ServerManager& server = *ServerManager::Instance();
  pf::Ref<Prologue> self(this);
  // Refused names are typed again.
  server.StartCoroutine(server.setNickName(playerName, sisterName, gender, [self] {
    if (self) self->sent_ = false;
  }));
}
