/*
 * Builds the settings panel and the name-change window in code, fills them and carries out what
 * their controls do. Build creates the nodes, keeps references to them in Option_ and attaches
 * part of the listeners; Start relies on those references, loads the saved values, sets the
 * localized texts and attaches the remaining listeners. From there a choice takes one of three
 * ways: volumes, language and log-in state are stored through Crypto, names, gender and coupon go
 * to ServerManager, and links and the clipboard go to the application. The push switch is held by
 * OfferWallManager, and the screen is left through BtnManager. Language and log-out are stored
 * before their dialog appears, so the choice holds even if the dialog is never answered.
 */
#include "home/Option_.h"

#include <cstdio>
#include <utility>

#include "core/AutoHidePopUp.h"
#include "core/CommonPopupScript.h"
#include "core/CompositeFormat.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "core/UnicodeSpace.h"
#include "home/BtnManager.h"
#include "home/MainCustomizing.h"
#include "platform/Engine.h"
#include "server/ServerManager.h"
#include "shop/OfferWallManager.h"

namespace {

using namespace window_look;

// Dark, so the dimmed white of an unchosen language still reads.
constexpr pf::Color kLanguage{0.18f, 0.14f, 0.24f, 1};
// The language buttons that are not chosen are dimmed to this alpha.
constexpr float kDimmedAlpha = 80.0f / 255.0f;

// These codes are stored under LanguageKey and compared with localizingLanguage to find the chosen
// button, so they must keep the spelling used there. Build pairs them with kLanguageLabels by
// index: a new language needs an entry at the same place in both arrays.
constexpr std::array<std::string_view, 4> kLanguages = {"kr", "us", "jp", "ch"};
constexpr std::array<std::string_view, 4> kLanguageLabels = {"한국어", "English", "日本語", "中文"};

// An unset label is skipped, so Start can run through whole arrays of references without checking
// each one.
void Set(const pf::Ref<pf::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void Quit() { pf::Engine::Current().app().Quit(); }

// The result can be null, which is why the callers test it before they call SetPopup.
CommonPopupScript* Dialog(bool centred, bool stretched) {
  return PopupManagerScript::Show<CommonPopupScript>(centred, stretched);
}

// Gives null when there is no sprite manager or its atlas is not set; ShowGender assigns the
// result as it is, null included.
pf::SpriteRef ButtonSprite(std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  return sprites && sprites->Btn_Atlas ? sprites->Btn_Atlas->GetSprite(name) : nullptr;
}

// One row's caption on the left of the panel.
pf::Text& RowName(pf::GameObject& panel, std::string name, float y) {
  return ui::Label(panel, std::move(name), ui::At({-300, y}, {340, 80}), {34, kInk, true, pf::TextAnchor::MiddleLeft});
}

}  // namespace

// Most buttons are made without a caption because their texts come from Localized in Start. The
// listeners of Back, NameBar, Push_btn, Coupon_btn and the language buttons are also left to
// Start.
pf::GameObject& Option_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Option", ui::Fill());
  ui::AddImage(root, kDim);
  auto& o = root.AddComponent<Option_>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1760}), kPanel).gameObject();
  const ui::TextStyle button{32, kLight, true};

  ui::ButtonNode bar = ui::Button(panel, "NameBar", ui::At({0, 820}, {1000, 120}), kBar, {46, kLight, true});
  o.NameBar = &bar.button;
  o.tilte = &bar.label;
  ui::ButtonNode back = ui::Button(panel, "Back", ui::At({420, 820}, {120, 100}), kButton, {44, kLight, true}, "X");
  o.Back = &back.button;

  // Volumes and push.
  o.Name[0] = &RowName(panel, "BGMName", 680);
  o.BGM_Bar = &ui::Slider(panel, "BGM_Bar", ui::At({180, 680}, {520, 60}), 0, 1, 1);
  o.Name[1] = &RowName(panel, "EffectName", 580);
  o.Effect_Bar = &ui::Slider(panel, "Effect_Bar", ui::At({180, 580}, {520, 60}), 0, 1, 1);
  // Each move of a slider both applies and stores the volume, through BGM and Effect. The slider's
  // number is ignored in the listener because those methods read it from the bar themselves, which
  // lets BGMon_off and Effecton_off share them.
  ui::Listen(o.BGM_Bar->onValueChanged, &o, [&o](float) { o.BGM(); });
  ui::Listen(o.Effect_Bar->onValueChanged, &o, [&o](float) { o.Effect(); });
  o.Name[2] = &RowName(panel, "PushName", 480);
  ui::ButtonNode push = ui::Button(panel, "Push_btn", ui::At({180, 480}, {300, 90}), kButton, button);
  o.Push_btn = &push.button;
  // Slot 0 is set apart from the other button texts: it changes with the push state and is written
  // by RefreshPushLabel, while Start fills slots 1 to 7 from a table.
  o.Btn_txt[0] = &push.label;

  // Languages.
  o.Name[3] = &RowName(panel, "LanguageName", 380);
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    // The four references stay empty here and are filled below, before the entry is moved into the
    // list; after that move the local entry must not be used.
    OptionLanguageClass entry{std::string(kLanguages[i]), std::string(kLanguageLabels[i]), {}, {}, {}, {}};
    // The centres fall at x = -330, -110, 110 and 330. With a width of 200 and a step of 220, a
    // gap of 20 stays between neighbours and the row is centred on the panel.
    ui::ButtonNode node = ui::Button(panel, "Language_" + entry.Type, ui::At({-330.0f + 220.0f * i, 290}, {200, 90}),
                                     kLanguage, {28, kLight, true});
    entry.SettingBtn = &node.button;
    entry.LocalizingSettingText = &node.label;
    // Moved 20 to the right to leave room for the icon, which covers x from -90 to -50 in the
    // button.
    entry.LocalizingSettingText->gameObject().transform().SetAnchoredPosition({20, 0});
    entry.LanguageIcon =
        &ui::Image(node.gameObject(), "Icon", ui::At({-70, 0}, {40, 40}), ui::ImageLook{kLight, nullptr, false});
    entry.CheckImg = &ui::Image(node.gameObject(), "Check", ui::At({80, 30}, {30, 30}),
                                ui::ImageLook{{0.3f, 0.8f, 0.3f, 1}, nullptr, false});
    o._OptionLanguageClasses.push_back(std::move(entry));
  }

  // Names and gender.
  ui::ButtonNode change = ui::Button(panel, "Change_btn", ui::At({-250, 180}, {440, 90}), kButton, button);
  o.Change_btn = &change.button;
  o.Btn_txt[6] = &change.label;
  ui::OnClick(change.button, &o, &Option_::openChangeNamePopup);
  ui::ButtonNode man = ui::Button(panel, "GenderMan", ui::At({110, 180}, {200, 90}), kButton, button, "♂");
  ui::ButtonNode woman = ui::Button(panel, "GenderWoMan", ui::At({330, 180}, {200, 90}), kButton, button, "♀");
  o.GenderMan = &man.button;
  o.GenderWoMan = &woman.button;
  // The two gender labels are the texts of the prologue's question: brother and sister.
  o.Btn_txt[4] = &man.label;
  // Start writes localized texts into slots 4 and 5, so the signs given to the two buttons above
  // are seen only until then.
  o.Btn_txt[5] = &woman.label;
  ui::OnClick(man.button, &o, &Option_::SetMan);
  ui::OnClick(woman.button, &o, &Option_::SetWoMan);

  // Coupon.
  o.CouponAreaObject = &ui::Node(panel, "CouponArea", ui::At({0, 70}, {1000, 100}));
  o.Coupon_Input = &ui::Input(*o.CouponAreaObject, "Coupon_Input", ui::At({-140, 0}, {640, 90}), {32, kInk});
  ui::ButtonNode coupon = ui::Button(*o.CouponAreaObject, "Coupon_btn", ui::At({330, 0}, {240, 90}), kButton, button);
  o.Coupon_btn = &coupon.button;
  o.Btn_txt[1] = &coupon.label;

  // Player id and version. The id is shown as the server gave it, never read as markup.
  o.Name[4] = &RowName(panel, "InfoName", -40);
  o.Info_txt = &ui::Label(panel, "Info_txt", ui::At({100, -40}, {460, 80}), {30, kInk});
  o.Info_txt->richText = false;
  ui::ButtonNode copy = ui::Button(panel, "Info_btn", ui::At({400, -40}, {160, 80}), kButton, button);
  o.Info_btn = &copy.button;
  o.Btn_txt[2] = &copy.label;
  ui::OnClick(copy.button, &o, &Option_::CopyPlayerId);
  ui::ButtonNode version =
      ui::Button(panel, "Version_btn", ui::At({0, -140}, {900, 70}), pf::Color{0, 0, 0, 0}, {30, kInk});
  o.Version_btn = &version.button;
  o.Version_txt = &version.label;

  // The room, the account and the product's pages.
  ui::ButtonNode room = ui::Button(panel, "customizingMode", ui::At({-230, -250}, {420, 90}), kButton, button);
  o.customizingMode = &room.button;
  o.customizingBtnText = &room.label;
  ui::OnClick(room.button, &o, &Option_::SetCustomizingMode);
  ui::ButtonNode logout = ui::Button(panel, "gameResetBtn", ui::At({230, -250}, {420, 90}), kButton, button);
  o.gameResetBtn = &logout.button;
  o.Btn_txt[3] = &logout.label;
  ui::OnClick(logout.button, &o, &Option_::LogOut);
  ui::ButtonNode support = ui::Button(panel, "Support_btn", ui::At({-230, -360}, {420, 90}), kButton, button);
  o.Support_btn = &support.button;
  o.supportText = &support.label;
  ui::OnClick(support.button, &o, &Option_::HelpEMail);
  ui::ButtonNode tos = ui::Button(panel, "TOS", ui::At({230, -360}, {420, 90}), kButton, button);
  o.termsText = &tos.label;
  ui::OnClick(tos.button, &o, &Option_::TOS);
  ui::ButtonNode community = ui::Button(panel, "Community", ui::At({0, -470}, {420, 90}), kButton, button);
  o.Btn_txt[7] = &community.label;
  ui::OnClick(community.button, &o, &Option_::CommunityOpen);

  // The name-change window, over the panel. The names are the player's own text: no markup.
  ChangeNickNameClass& n = o._changeNickNameClass;
  pf::GameObject& window = ui::Node(root, "ChangeNickName", ui::Fill());
  ui::AddImage(window, kDim);
  n.ChangeNickNameObject = &window;
  pf::GameObject& box = ui::Image(window, "Panel", ui::At({0, 0}, {900, 760}), kPanel).gameObject();
  n.titleText = &ui::Label(box, "Title", ui::At({0, 300}, {800, 80}), {44, kInk, true});
  n.subTitleText = &ui::Label(box, "SubTitle", ui::At({0, 210}, {800, 80}), {28, kInk});
  n.PlayerNameTitleText = &ui::Label(box, "PlayerNameTitle", ui::At({-250, 90}, {300, 80}), {32, kInk, true});
  n.PlayerNameInputField = &ui::Input(box, "PlayerName", ui::At({150, 90}, {460, 90}), {32, kInk});
  n.SisterNameTitleText = &ui::Label(box, "SisterNameTitle", ui::At({-250, -40}, {300, 80}), {32, kInk, true});
  n.SisterNameInputField = &ui::Input(box, "SisterName", ui::At({150, -40}, {460, 90}), {32, kInk});
  for (pf::InputField* field : {n.PlayerNameInputField.Get(), n.SisterNameInputField.Get()})
    if (field->textComponent) field->textComponent->richText = false;
  ui::ButtonNode ok = ui::Button(box, "OK", ui::At({-190, -260}, {320, 110}), kButton, button);
  n.ChangeNickNameOKBtnText = &ok.label;
  ui::OnClick(ok.button, &o, &Option_::changeNickName);
  ui::ButtonNode cancel = ui::Button(box, "Cancel", ui::At({190, -260}, {320, 110}), kButton, button);
  n.ChangeNickNameCancelBtnText = &cancel.label;
  ui::OnClick(cancel.button, &o, &Option_::cancelChangeNickName);
  // Hidden until openChangeNamePopup shows it. As a later child of the root than the panel, it is
  // drawn over the whole settings screen.
  window.SetActive(false);
  return root;
}

// Uses many of the references without a check, customizingMode, Back, NameBar, the two bars,
// Coupon_Input, Push_btn and Coupon_btn among them, so Build must have set them first.
void Option_::Start() {
  customizingMode->gameObject().SetActive(true);
  if (SoundManager* sound = SoundManager::instance()) {
    if (sound->backgroundAudioSource) BGM_Bar->SetValue(sound->backgroundAudioSource->volume(), false);
    if (sound->effectAudioSource) Effect_Bar->SetValue(sound->effectAudioSource->volume(), false);
  }
  ui::OnClick(*Back, this, &Option_::BackBtn);
  if (BtnManager* menu = BtnManager::instance()) menu->ObjectAddPointUpDown(*Back);
  ui::OnClick(*NameBar, this, &Option_::DeveloperShortcut);

  Set(tilte, Localized("30104"));
  Coupon_Input->SetText("", false);
  DataManager* dm = DataManager::instance();
  Set(Info_txt, dm ? dm->PlayerId : std::string());
  Set(Version_txt, ServerManager::Instance()->gameVersion.ToString());

  // The stored volumes replace the positions taken from the audio sources above. When nothing is
  // stored yet, both bars stand at 1, the upper end of their range.
  BGM_Bar->SetValue(Crypto::GetFloat("BGM_STATUS", 1), false);
  Effect_Bar->SetValue(Crypto::GetFloat("Effect_STATUS", 1), false);

  RefreshPushLabel();
  ui::OnClick(*Push_btn, this, &Option_::PushToggle);

  // The order follows the Name slots given out in Build: background volume, effects, push,
  // language, player info.
  constexpr std::array<std::string_view, 5> names = {"30150", "30151", "30159", "30152", "65183"};
  for (std::size_t i = 0; i < names.size(); ++i) Set(Name[i], Localized(names[i]));
  // Shifted by one because slot 0 belongs to the push button: labels[0] goes to Btn_txt[1], the
  // coupon button, and labels[6] to Btn_txt[7], the community button. Reordering either side puts
  // captions on the wrong buttons.
  constexpr std::array<std::string_view, 7> labels = {"30114", "30158", "30160", "65184", "65185", "65233", "65749"};
  for (std::size_t i = 0; i < labels.size(); ++i) Set(Btn_txt[i + 1], Localized(labels[i]));
  Set(supportText, Localized("65831"));
  Set(termsText, Localized("65832"));

  ui::OnClick(*Coupon_btn, this, &Option_::Coupon);
  // Anything but "WOMAN" is shown as man, and so is a run without a DataManager.
  ShowGender(dm && dm->PlayerGender == "WOMAN");
  for (OptionLanguageClass& entry : _OptionLanguageClasses)
    if (entry.SettingBtn) entry.SettingBtn->SetInteractable(true);

  Set(customizingBtnText, Localized("65723"));
  ChangeNickNameClass& n = _changeNickNameClass;
  Set(n.titleText, Localized("65233"));
  Set(n.subTitleText, Localized("65234"));
  Set(n.PlayerNameTitleText, Localized("65235"));
  Set(n.SisterNameTitleText, Localized("65236"));
  Set(n.ChangeNickNameOKBtnText, Localized("30114"));
  Set(n.ChangeNickNameCancelBtnText, Localized("30115"));
  // Besides the colours and check marks, this attaches the language buttons' click listeners, so
  // without it they would do nothing.
  RefreshLanguageButtons();
}

// The screen does not hide itself; it hands its name to the hub, as SetCustomizingMode does after
// switching the room's mode.
void Option_::BackBtn() {
  if (BtnManager* hub = BtnManager::instance()) hub->Setable("Option");
}

// ---- volumes and push ----

void Option_::BGM() {
  // Without a SoundManager nothing is heard of the change, but the value is still stored for the
  // next time Start reads it.
  if (SoundManager* sound = SoundManager::instance()) sound->BackgroundAudio(BGM_Bar->value());
  Crypto::SetFloat("BGM_STATUS", BGM_Bar->value());
}

void Option_::Effect() {
  if (SoundManager* sound = SoundManager::instance()) sound->EffectAudio(Effect_Bar->value());
  Crypto::SetFloat("Effect_STATUS", Effect_Bar->value());
}

// Sets the volume from code: the bar is moved first because BGM reads the value back from it, then
// BGM applies and stores it.
void Option_::BGMon_off(float a) {
  BGM_Bar->SetValue(a, false);
  BGM();
}

void Option_::Effecton_off(float a) {
  Effect_Bar->SetValue(a, false);
  Effect();
}

namespace {

// The offer-wall wrapper keeps the push switch; without one (no ads object in this run) the
// switch reads as on and stays so.
bool PushDisabled() {
  OfferWallManager* offerWall = OfferWallManager::instance();
  return offerWall && offerWall->pushDisabled;
}

void SetPushDisabled(bool disabled) {
  if (OfferWallManager* offerWall = OfferWallManager::instance()) offerWall->pushDisabled = disabled;
}

}  // namespace

void Option_::RefreshPushLabel() { Set(Btn_txt[0], Localized(PushDisabled() ? "30156" : "30155")); }

void Option_::PushToggle() {
  // Switching push on takes effect at once; only switching it off asks first. If that dialog
  // cannot be shown, the switch stays on.
  if (PushDisabled()) {
    SetPushDisabled(false);
    RefreshPushLabel();
    return;
  }
  CommonPopupScript* dialog = Dialog(false, true);
  if (!dialog) return;
  dialog->SetPopup(
      Localized("65328"), Localized("65230"), Localized("30114"),
      [self = pf::Ref<Option_>(this)] {
        SetPushDisabled(true);
        if (self) self->RefreshPushLabel();
      },
      Localized("30115"), [] {}, true, false);
}

// ---- languages ----

void Option_::RefreshLanguageButtons() {
  // Can be run again at any time: it derives the whole look of the row from localizingLanguage, so
  // that value must be updated before the call.
  const std::string& current = ServerManager::Instance()->localizingLanguage;
  for (OptionLanguageClass& entry : _OptionLanguageClasses) {
    Set(entry.LocalizingSettingText, entry.LocalizingText);
    const bool chosen = entry.Type == current;
    const float alpha = chosen ? 1.0f : kDimmedAlpha;
    if (entry.LanguageIcon) entry.LanguageIcon->color = {1, 1, 1, alpha};
    if (entry.LocalizingSettingText) entry.LocalizingSettingText->color = {1, 1, 1, alpha};
    if (entry.CheckImg) entry.CheckImg->gameObject().SetActive(chosen);
    if (entry.SettingBtn) {
      // The buttons get their listener on every refresh. Without the removal a second refresh
      // would leave two on each button, and one click would run ChooseLanguage twice.
      entry.SettingBtn->onClick.RemoveAllListeners();
      ui::OnClick(*entry.SettingBtn, this, [this, type = entry.Type] { ChooseLanguage(type); });
    }
  }
}

// The argument refers to the string held by the clicked button's listener, and
// RefreshLanguageButtons removes that listener. For this reason type is read only before that
// call; later code here would need its own copy.
void Option_::ChooseLanguage(const std::string& type) {
  // Compared with the stored choice, not with the language in use, so a press on the language
  // already stored brings no dialog.
  if (Crypto::GetString(ServerManager::LanguageKey, "") == type) return;
  Crypto::SetString(ServerManager::LanguageKey, type);
  ServerManager::Instance()->localizingLanguage = type;
  RefreshLanguageButtons();
  // The texts stay as they are: the next start shows the chosen language.
  if (CommonPopupScript* dialog = Dialog(true, true))
    dialog->SetPopup(Localized("65328"), Localized("65689"), Localized("30114"), Quit, std::nullopt, nullptr, true,
                     true);
}

// ---- names and gender ----

void Option_::openChangeNamePopup() {
  ChangeNickNameClass& n = _changeNickNameClass;
  // The callback checks its Ref first, so a call that comes after this component is destroyed does
  // nothing.
  ExtensionMethods::setBackGameObject(*n.ChangeNickNameObject, true, [self = pf::Ref<Option_>(this)] {
    if (self) self->cancelChangeNickName();
  });
  DataManager* dm = DataManager::instance();
  // Both fields are filled again on each opening. Cancelling only hides the window, and this is
  // what drops an abandoned edit.
  n.PlayerNameInputField->SetText(dm ? dm->PlayerName : std::string(), false);
  n.SisterNameInputField->SetText(dm ? dm->SisterName : std::string(), false);
}

void Option_::cancelChangeNickName() { _changeNickNameClass.ChangeNickNameObject->SetActive(false); }

// Decodes the UTF-8 text one character at a time and adds up the widths. "한A" gives 3: the first
// character is the three bytes ED 95 9C and counts 2, the letter counts 1. An empty text gives 0.
int Option_::NameWidth(std::string_view utf8) {
  int width = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: 5, 4 or 3 bits for lengths 2, 3 and 4. For
    // ED with length 3 it is 0x0F, leaving 0x0D; the loop then appends six bits from each
    // following byte, 0x355 and finally 0xD55C.
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    // The second condition stops at the end of the text, so a sequence cut short is not read past
    // its last byte. The index still advances by the full length, which ends the outer loop.
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    // A Hangul syllable counts double; outside the basic plane a character is two UTF-16 units.
    width += (c >= 0xAC00 && c <= 0xD7A3) ? 2 : c > 0xFFFF ? 2 : 1;
  }
  return width;
}

// "가나다라마" is 10 wide and passes; with one more letter it is 11 and fails.
bool Option_::IsValidName(std::string_view utf8) { return !unicode::IsBlank(utf8) && NameWidth(utf8) <= 10; }

void Option_::changeNickName() {
  const std::string player = _changeNickNameClass.PlayerNameInputField->text();
  const std::string sister = _changeNickNameClass.SisterNameInputField->text();
  // The names are sent together in one request, so a single invalid one holds back both and brings
  // the dialog below.
  if (IsValidName(player) && IsValidName(sister)) {
    // The window stays open; the request's success dialog ends the application.
    ServerManager& server = *ServerManager::Instance();
    // The coroutine is started on the server object, not on this component, so the request does
    // not belong to the settings screen.
    server.StartCoroutine(server.savePlayerName(player, sister));
    return;
  }
  if (CommonPopupScript* dialog = Dialog(true, true))
    dialog->SetPopup(Localized("65328"), Localized("65234"), Localized("30114"), nullptr, std::nullopt, nullptr, true,
                     true);
}

// The two sprites are swapped between the buttons, so one look marks the chosen gender: for woman,
// GenderWoMan gets "Option_Btn_1" and GenderMan "Option_Btn_2".
void Option_::ShowGender(bool woman) {
  if (GenderWoMan)
    GenderWoMan->GetComponent<pf::Image>()->sprite = ButtonSprite(woman ? "Option_Btn_1" : "Option_Btn_2");
  if (GenderMan) GenderMan->GetComponent<pf::Image>()->sprite = ButtonSprite(woman ? "Option_Btn_2" : "Option_Btn_1");
}

void Option_::SetMan() {
  // The buttons change at once, before the server has answered.
  ShowGender(false);
  ServerManager& server = *ServerManager::Instance();
  server.StartCoroutine(server.setGender("MAN"));
}

void Option_::SetWoMan() {
  ShowGender(true);
  ServerManager& server = *ServerManager::Instance();
  server.StartCoroutine(server.setGender("WOMAN"));
}

void Option_::Coupon() {
  // Runs on by itself and reports in its own dialog.
  ServerManager::Instance()->USE_COUPON(Coupon_Input->text());
}

// ---- the account and the product's pages ----

void Option_::CopyPlayerId() {
  DataManager* dm = DataManager::instance();
  // Without a DataManager an empty text is copied, and the toast is still shown.
  pf::Engine::Current().app().SetClipboard(dm ? dm->PlayerId : std::string());
  if (pf::GameObject* toast = AutoHidePopUp::ShowPopup(AutoHidePopUp::kPath))
    if (auto* popup = toast->GetComponent<AutoHidePopUp>()) popup->SetPopup(Localized("167"), "Copied.", 0.5f);
}

void Option_::LogOut() {
  // Cleared at once: the next start offers the login buttons whether or not OK is pressed.
  Crypto::SetString(ServerManager::AutoLoginKey, "");
  if (CommonPopupScript* dialog = Dialog(true, false))
    dialog->SetPopup(Localized("167"), Localized("65690"), Localized("30114"), Quit, std::nullopt, nullptr, true, true);
}

// Works on bytes, not characters, so a character outside ASCII becomes several escapes: "a é"
// gives "a%20%C3%A9".
std::string Option_::EscapeUrl(std::string_view utf8) {
  std::string out;
  for (const char ch : utf8) {
    // Taken as unsigned because a plain char may be negative: byte C3 would then reach the format
    // below as FFFFFFC3 instead of C3.
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += ch;
    } else {
      // Exactly enough for the percent sign, two hexadecimal digits and the closing zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string Option_::SupportMailAddress() {
  DataManager* dm = DataManager::instance();
  const std::string playerId = dm ? dm->PlayerId : std::string();
  // The order of the arguments is fixed by the localized text's placeholders: device model, player
  // id, operating system. The text is filled in first and escaped as a whole afterwards, so the
  // inserted values are escaped too.
  const std::string body = CompositeFormat::Format(Localized("65364"), pf::Engine::Current().app().DeviceModel(),
                                                   playerId, pf::Engine::Current().app().OperatingSystem());
  // The body carries line breaks and the device's own texts: escaped like the subject, so it
  // cannot cut the address short or add fields of its own.
  return "mailto:" + (dm ? dm->supportEmailUrl : std::string()) + "?subject=" + EscapeUrl(Localized("65363")) +
         "&body=" + EscapeUrl(body);
}

void Option_::HelpEMail() { pf::Engine::Current().app().OpenURL(SupportMailAddress()); }

void Option_::TOS() {
  DataManager* dm = DataManager::instance();
  // Decided by environmentPlayerLanguage, not by the text language chosen on this screen; every
  // value but "kr", and a missing DataManager, leads to the English page.
  const bool korean = dm && dm->environmentPlayerLanguage == "kr";
  pf::Engine::Current().app().OpenURL(korean ? kTermsKoreanUrl : kTermsEnglishUrl);
}

void Option_::CommunityOpen() { pf::Engine::Current().app().OpenURL(kCommunityUrl); }

void Option_::SetCustomizingMode() {
  if (MainCustomizing* room = MainCustomizing::instance()) room->MakeMode(true);
  if (BtnManager* hub = BtnManager::instance()) hub->Setable("Option");
}

void Option_::DeveloperShortcut() {
  // A tool of the phone's development builds only; the release and desktop builds ignore the bar.
}
