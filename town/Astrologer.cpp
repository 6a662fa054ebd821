/*
 * Runs one visit to the fortune-teller as a chain of typed lines: a greeting, the payment, then
 * two lines of prediction or one refusal. Activating the popup calls Setting, which resets the
 * buttons; BuySetting asks the server for the payment, and the reply leads to Predict or
 * ShowRefusal. okStep_ says what the next tap on OK does, and line_ holds the running line so that
 * a new step can stop it. The pay and OK buttons become usable only after the line before them has
 * been typed to its end.
 */
#include "town/Astrologer.h"

#include <algorithm>
#include <utility>

#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Korean.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "platform/Tween.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "story/EndingManager.h"
#include "town/GoOutManager.h"

using EM = ExtensionMethods;

namespace {

using namespace window_look;
constexpr pf::Color kNpc{0.75f, 0.65f, 0.85f, 1};
constexpr pf::Color kPay{0.45f, 0.35f, 0.60f, 1};
constexpr float kFloatHeight = 72;

// The back key stays blocked while the payment is out; no other button is locked.
const OperationFrame kAstrologerFrame{"ASTROLOGER_EVENT", &ServerAPIController::ASTROLOGER_EVENT, FrameStyle::Callback,
                                      /*busy=*/true, /*lock=*/false, std::nullopt, std::nullopt};

void Show(const pf::Ref<pf::Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

void SetInteractable(const pf::Ref<pf::Button>& button, bool on) {
  if (button) button->SetInteractable(on);
}

// Gives the number of bytes in the UTF-8 character that starts with this byte, so that no letter
// is shown half. A Korean syllable starts with 0xEA to 0xED and gives 3; a stray continuation byte
// such as 0x80 gives 1, which keeps the caller moving forward.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

pf::GameObject& Astrologer::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "AstrologerPopup", ui::Fill());
  ui::AddImage(root, kDim);
  auto& teller = root.AddComponent<Astrologer>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {960, 1400}), kPanel).gameObject();
  teller.AstrologerNpcImage = &ui::Image(panel, "Npc", ui::At({0, 300}, {420, 560}), ui::ImageLook{kNpc, nullptr, false});
  pf::GameObject& talk = ui::Image(panel, "Talk", ui::At({0, -200}, {880, 360}), kBar).gameObject();
  teller.AstrologerConversationNpcText = &ui::Label(talk, "Name", ui::At({0, 130}, {800, 70}), {40, kLight, true});
  teller.AstrologerConversationText = &ui::Label(talk, "Line", ui::At({0, -30}, {820, 240}), {34, kLight});
  ui::ButtonNode ruby = ui::Button(panel, "BuyRuby", ui::At({-220, -520}, {380, 140}), kPay, {44, kLight, true});
  teller.buyRubyBtn = &ruby.button;
  teller.buyRubyText = &ruby.label;
  ui::OnClick(ruby.button, &teller, [&teller] { teller.BuySetting(std::string(kPayRuby)); });
  ui::ButtonNode item = ui::Button(panel, "BuyItem", ui::At({220, -520}, {380, 140}), kPay, {44, kLight, true});
  teller.buyItemBtn = &item.button;
  teller.buyItemText = &item.label;
  ui::OnClick(item.button, &teller, [&teller] { teller.BuySetting(std::string(kPayItem)); });
  // OK spans x -190 to 190 and overlaps both pay buttons, which reach from -410 to -30 and from 30
  // to 410. Setting hides it while they show, and BuySetting hides them before it can appear.
  ui::ButtonNode ok = ui::Button(panel, "BtnOk", ui::At({0, -520}, {380, 140}), kOrangeButton, {44, kLight, true});
  teller.BtnOk = &ok.button;
  teller.BtnOkText = &ok.label;
  ui::OnClick(ok.button, &teller, &Astrologer::OnOk);
  ui::ButtonNode back = ui::Button(panel, "BtnBack", ui::At({400, 620}, {120, 110}), kButton, {44, kLight, true}, "X");
  teller.BtnBack = &back.button;
  ui::OnClick(back.button, &teller, &Astrologer::CloseBtn);
  // Built hidden; switching it on starts the visit through OnEnable.
  root.SetActive(false);
  return root;
}

void Astrologer::OnEnable() { Setting(); }

void Astrologer::Setting() {
  Show(BtnBack, true);
  gameObject().SetActive(true);
  Show(BtnOk, false);
  SetInteractable(BtnOk, false);
  if (BtnOkText) BtnOkText->SetText(Localized("30114"));
  okStep_ = OkStep::None;
  Show(buyRubyBtn, true);
  Show(buyItemBtn, true);
  if (AstrologerNpcImage) {
    pf::Transform& picture = AstrologerNpcImage->transform();
    // A float left from an earlier opening would otherwise run on beside the new endless one.
    pf::tween::KillAll(picture);
    pf::tween::MoveLocalY(picture, kFloatHeight, 2).SetEase(pf::Ease::Linear).SetLoops(-1, pf::LoopType::Yoyo);
  }
  if (buyRubyText) buyRubyText->SetText(std::to_string(kRubyPrice));
  if (buyItemText) buyItemText->SetText("1");
  if (AstrologerConversationNpcText) AstrologerConversationNpcText->SetText(Localized("30275"));
  // Both stay off until the greeting has been typed; EnablePayments then decides.
  SetInteractable(buyRubyBtn, false);
  SetInteractable(buyItemBtn, false);
  line_.Stop();
  line_ = StartCoroutine(EnablePayments());
}

// Exactly 300 rubies are enough, 299 are not. For the other way to pay, one inventory entry with
// id 122 will do, and its amount is not looked at. Without a DataManager both buttons stay off.
pf::Routine Astrologer::EnablePayments() {
  auto typing = TextAnimationChange(Localized("30428"));
  co_await std::move(typing);
  DataManager* dm = DataManager::instance();
  SetInteractable(buyRubyBtn, dm && dm->Cash >= kRubyPrice);
  const bool holdsItem =
      dm && std::ranges::any_of(dm->PlayerInventoryItemClass, [](const auto& i) { return i && i->Id == kItemPrice; });
  SetInteractable(buyItemBtn, holdsItem);
}

// Types the line one character per frame, with a sound for each. The text is taken by value
// because the coroutine outlives the call and must own what it reads after each wait.
pf::Routine Astrologer::TextAnimationChange(std::string context) {
  typing_ = true;
  if (AstrologerConversationText) AstrologerConversationText->SetText("");
  std::string shown;
  for (std::size_t i = 0; i < context.size();) {
    // A character cut off at the end of the string takes just the bytes left: a lead byte asking
    // for 3 with 2 left gives 2, so i ends exactly at the size.
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(context[i])), context.size() - i);
    shown.append(context, i, length);
    i += length;
    co_await pf::WaitForEndOfFrame();
    if (AstrologerConversationText) AstrologerConversationText->SetText(shown);
    if (SoundManager* sound = SoundManager::instance()) sound->SetTextSource();
  }
  typing_ = false;
}

// The pay buttons go before the request is sent, so a second tap cannot pay again. The close
// button stays hidden until the next Setting.
void Astrologer::BuySetting(std::string type) {
  Show(BtnBack, false);
  Show(buyRubyBtn, false);
  Show(buyItemBtn, false);
  line_.Stop();
  // A stopped routine does not reach its own last line, so the flag is reset here.
  typing_ = false;
  ServerManager* server = ServerManager::Instance();
  pf::HttpRequest request =
      ServerManager::FormRequest(ServerAPIController::ASTROLOGER_EVENT(), {{"astrologer_type", std::move(type)}});
  request.timeoutSeconds = 30;
  StartCoroutine(server->RunFramed(
      kAstrologerFrame, std::move(request),
      [this](const ServerManager::FramedReply& reply) {
        const nlohmann::json& data = *reply.rsp.data;
        const std::string refusal = EM::GetString(data, "result_error").value_or("");
        // An error text ends the reply here, without the refresh below; every other answer goes on
        // to update the client's data and the town display.
        if (!refusal.empty()) return ShowRefusal();
        // A paid answer without a prediction would leave her without a way on: told as a refusal.
        if (EM::GetBoolean(data, "result"))
          line_ = StartCoroutine(Predict());
        else
          ShowRefusal();
        if (ServerManager* client = ServerManager::Instance()) client->CommonDataRefresh(data);
        if (GoOutManager* town = GoOutManager::instance()) town->SettingInformation();
      },
      // No answer at all: the same line, so that the popup never stands without a button.
      [this](ServerManager::FramedOutcome) { ShowRefusal(); }));
}

// Types the refusal and then offers OK as the way to close. It serves an error from the server, a
// missing answer and a prediction without names.
void Astrologer::ShowRefusal() {
  line_.Stop();
  okStep_ = OkStep::None;
  Show(BtnOk, false);
  // The popup comes in as a parameter, which the coroutine keeps in its own frame. A capture would
  // die with the temporary lambda at the end of this statement, while the line is still being
  // typed.
  line_ = StartCoroutine([](Astrologer* self) -> pf::Routine {
    auto typing = self->TextAnimationChange(Localized("30432"));
    co_await std::move(typing);
    self->okStep_ = OkStep::Close;
    Show(self->BtnOk, true);
    SetInteractable(self->BtnOk, true);
  }(this));
}

// Two names give "A / B", one stands alone, and an empty list gives an empty string.
std::string Astrologer::EndingNames(const std::vector<std::string>& nameIds) {
  std::string names;
  for (const std::string& id : nameIds) {
    if (!names.empty()) names += " / ";
    names += Localized(id);
  }
  return names;
}

pf::Routine Astrologer::Predict() {
  // The ending system's own choice, made on a short-lived instance of its own.
  pf::GameObject& holder = gameObject().CreateChild("EndingPrediction");
  EndingManager& ending = holder.AddComponent<EndingManager>();
  auto choosing = ending.GetWorkEnding();
  co_await std::move(choosing);
  // Copied out before the holder is destroyed; the shared pointers keep the rows alive. The single
  // chosen ending is used when the list of possible ones is empty.
  std::vector<std::shared_ptr<EndingManager::EndingClass>> endings = ending._showLastEndingClass.PossibleAllWorkEnding;
  if (endings.empty() && ending._showLastEndingClass.WorkEnding) endings.push_back(ending._showLastEndingClass.WorkEnding);
  holder.Destroy();
  std::vector<std::string> ids;
  for (const auto& row : endings)
    if (row) ids.push_back(row->localizingEndingName);
  if (ids.empty()) {
    // No ending could be chosen: nothing to tell, and the player is not left waiting.
    ShowRefusal();
    co_return;
  }
  // Kept in a member because the second line, typed after a tap on OK, uses the same names.
  names_ = EndingNames(ids);
  Show(buyRubyBtn, false);
  Show(buyItemBtn, false);
  // The names go in before the particles are settled, since a Korean particle depends on the final
  // sound of the word in front of it.
  auto typing = TextAnimationChange(Korean::ReplaceJosa(CompositeFormat::Format(Localized("30430"), names_)));
  co_await std::move(typing);
  okStep_ = OkStep::SecondLine;
  Show(BtnOk, true);
  SetInteractable(BtnOk, true);
}

void Astrologer::OnOk() {
  switch (okStep_) {
    case OkStep::None:
      return;
    case OkStep::Close:
      CloseBtn();
      return;
    case OkStep::SecondLine:
      // With None, further taps do nothing while the second line is typed. The button stays
      // visible but disabled until it can close the popup.
      okStep_ = OkStep::None;
      SetInteractable(BtnOk, false);
      line_ = StartCoroutine([](Astrologer* self) -> pf::Routine {
        auto typing =
            self->TextAnimationChange(Korean::ReplaceJosa(CompositeFormat::Format(Localized("30431"), self->names_)));
        co_await std::move(typing);
        self->okStep_ = OkStep::Close;
        SetInteractable(self->BtnOk, true);
      }(this));
      return;
  }
}

// No state is reset on closing, as Setting starts over at the next opening.
void Astrologer::CloseBtn() { gameObject().SetActive(false); }
