/*
 * Plays a scripted story one numbered step at a time, takes two names on the way and sends them to
 * the server. BuildScene makes the widgets, and Start asks for a gender and plays step 0. From
 * then on TouchCheck turns presses into Conversation(num) calls. Conversation looks the step up in
 * Step, lets Stage switch the panels and hands the text to AnimText. The shared counter num moves
 * on when a text is complete or a name is accepted, so it names the step the next tap will play.
 * After the last step End submits the names, and a refusal leads through TypeNamesAgain back to
 * End.
 */
#include "story/Prologue.h"

#include <utility>

#include "core/CameraSafeArea.h"
#include "core/CommonPopupScript.h"
#include "core/ExtensionMethods.h"
#include "core/Korean.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "core/UnicodeSpace.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "server/LocalizingTexts.h"
#include "server/ServerManager.h"
#include "shop/OfferWallManager.h"

namespace {

namespace wl = window_look;

constexpr pf::Color kBackground{0.06f, 0.05f, 0.09f, 1};
constexpr pf::Color kTransparent{0, 0, 0, 0};
constexpr pf::Color kWhite{1, 1, 1, 1};
constexpr float kDim = 0.372549f;
const ui::ImageLook kPicture{{1, 1, 1, 1}, {}, false};
const ui::TextStyle kNarration{42, wl::kLight};
const ui::TextStyle kBoxText{40, wl::kInk};
const ui::TextStyle kButtonLabel{40, {1, 1, 1, 1}, true};
// The text of step i has the id 43000 + i, so step 7 reads "43007". The prompts of the two name
// steps, 6 and 42, are fetched by the same numbering as "43006" and "43042".
constexpr int kFirstTextId = 43000;
// The server takes at most 20 characters.
constexpr int kNameCharacterLimit = 20;

// Bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts alone.
std::size_t SequenceLength(unsigned char lead) {
  // Continuation bytes (0x80 to 0xBF) and leads from 0xF8 up count as one byte, so the result is
  // never 0 and a loop that steps by it comes to an end even on malformed text.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The code point at `i` (a stray byte as itself) and its length.
char32_t CodePoint(std::string_view s, std::size_t i, std::size_t& length) {
  // The length is cut to the bytes that are left, so a sequence broken off at the end of the
  // string is not read past it. The caller must pass i < s.size().
  length = std::min(SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
  const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
  const auto lead = static_cast<unsigned char>(s[i]);
  switch (length) {
    case 2:
      return (static_cast<char32_t>(lead & 0x1F) << 6) | byte(1);
    case 3:
      // The lead gives the top 4 bits and each following byte 6 more. EA B0 80 gives 0xA000 |
      // 0xC00 | 0 = 0xAC00, the first Hangul syllable.
      return (static_cast<char32_t>(lead & 0x0F) << 12) | (byte(1) << 6) | byte(2);
    case 4:
      return (static_cast<char32_t>(lead & 0x07) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
    default:
      return lead;
  }
}

// The search resumes behind the inserted text, so a replacement that contains the search string
// cannot make it loop forever. The search string must not be empty, because an empty one matches
// at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void Show(const pf::Ref<pf::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// A name entry comes up with its field taking the typing, its cursor showing.
void ShowNameEntry(const pf::Ref<pf::GameObject>& entry, const pf::Ref<pf::InputField>& field) {
  Show(entry, true);
  // The field gets the focus only if its whole parent chain is active, so a caller has to show the
  // surrounding panel before it calls this.
  if (field && field->gameObject().activeInHierarchy()) pf::Engine::Current().pointer().Focus(*field);
}

// Switches the component's whole game object, children included, not just the component. A null
// pointer is ignored, as in the overload above.
void Show(pf::Component* component, bool active) {
  if (component) component->gameObject().SetActive(active);
}

pf::InputField& NameInput(pf::GameObject& parent) {
  pf::InputField& field = ui::Input(parent, "InputField", ui::At({0, 0}, {760, 110}), {40, wl::kInk});
  field.characterLimit = kNameCharacterLimit;
  // A name is shown as typed, never read as markup.
  if (field.textComponent) field.textComponent->richText = false;
  return field;
}

// A name entry: prompt, field and OK.
pf::GameObject& NameBox(pf::GameObject& parent, const std::string& name, Prologue& prologue, int index,
                        int promptText, int okText) {
  // Fills the slots of the Prologue that SaveName and Stage use later: index is 0 for the player
  // and 1 for the sister, and the two text numbers are the prompt and the button label. The entry
  // starts hidden until its step comes.
  pf::GameObject& entry = ui::Node(parent, name, ui::At({0, -420}, {960, 560}));
  ui::AddImage(entry, ui::ImageLook{wl::kPanel});
  prologue.text[promptText] = &ui::Label(entry, "Prompt", ui::At({0, 190}, {900, 120}), kBoxText);
  prologue.inputField[index] = &NameInput(entry);
  ui::ButtonNode ok = ui::Button(entry, "OK", ui::At({0, -190}, {360, 110}), wl::kBar, kButtonLabel);
  prologue.text[okText] = &ok.label;
  prologue.button[index] = &ok.button;
  entry.SetActive(false);
  return entry;
}

pf::Image& ArrowImage(pf::GameObject& parent, pf::Vec2 at) {
  pf::Image& arrow = ui::Image(parent, "Arrow", ui::At(at, {48, 48}), ui::ImageLook{wl::kLight, {}, false});
  arrow.gameObject().SetActive(false);
  return arrow;
}

}  // namespace

// ---- the steps ----

Prologue::StepInfo Prologue::Step(int i) {
  using F = Field;
  using S = Speaker;
  using T = Tint;
  // The result depends on nothing but i, so Conversation, StepText and SaveName can each ask about
  // a step without changing the state of the story.
  StepInfo s;
  auto field = [&](F f) {
    s.field = f;
    // Gives the field the arrow in its own box: 0 narration, 1 caption, 2 dialogue, 3 picture. A
    // step may override it afterwards.
    s.arrow = f == F::Narration ? 0 : f == F::Caption ? 1 : f == F::Line ? 2 : 3;
  };
  auto talk = [&](S speaker, T tint = T::None) {
    field(F::Line);
    s.speaker = speaker;
    s.tint = tint;
  };
  switch (i) {
    case 0: case 2: case 4: case 8: field(F::Narration); break;
    case 1: case 3: case 5: field(F::Caption); break;
    // The name steps set the field directly, without the helper, since they type no text and so
    // need no arrow.
    case 6: s.field = F::PlayerName; break;
    case 7: field(F::Caption); s.player = true; break;
    // The text is typed in the caption box, but the arrow that blinks is the narration's, so the
    // override has to come after field().
    case 9: field(F::Caption); s.arrow = 0; break;
    case 10: case 11: field(F::Narration); s.player = true; break;
    case 12: talk(S::Npc0); s.player = true; break;
    case 13: case 16: talk(S::Player, T::Dim); break;
    case 14: talk(S::Npc0, T::Lit); break;
    case 15: case 24: case 28: case 29: case 51: talk(S::None); break;
    case 17: case 18: case 19: case 20: case 31: field(F::Picture); break;
    case 21: case 38: field(F::Picture); s.player = true; break;
    case 22: talk(S::Npc1); break;
    case 23: case 26: case 30: case 37: case 40: case 44: case 50: talk(S::Npc0, T::Lit); break;
    case 25: case 27: talk(S::Npc1, T::Dim); break;
    case 32: talk(S::Npc0); break;
    case 33: talk(S::Unknown, T::Dim); break;
    case 34: case 36: case 41: case 39: case 49: talk(S::Player, T::Dim); break;
    case 35: case 46: talk(S::Npc0, T::Lit); s.player = true; break;
    case 42: s.field = F::SisterName; break;
    case 43: talk(S::Player); s.sister = true; break;
    case 45: talk(S::Npc2, T::Dim); break;
    case 47: talk(S::None); s.player = true; s.fixParticles = false; break;
    case 48: talk(S::None); s.player = true; break;
    case 52: field(F::Narration); s.sister = true; break;
    case 53: field(F::Narration); s.player = s.sister = true; break;
    case 54: field(F::Narration); s.player = true; break;
    // Any number outside 0 to 54 ends the story. Adding a step means adding a case here, a text
    // under the matching id and, if the screen changes, a case in Stage.
    default: s.field = F::End; break;
  }
  return s;
}

// Builds the finished text of a step. A missing translation gives an empty string, which AnimText
// still accepts as a step.
std::string Prologue::StepText(int i) const {
  const StepInfo s = Step(i);
  std::string full = ExtensionMethods::GetLocalizingText(std::to_string(kFirstTextId + i)).value_or("");
  // The names go in guarded: no markup or format of theirs reaches the texts.
  if (s.player) ReplaceAll(full, "43237", gamedata::GuardedName(Name[0], false));
  if (s.sister) ReplaceAll(full, "43236", gamedata::GuardedName(Name[1], false));
  // Runs after the names are in place, because the form of a Korean particle depends on the sound
  // that ends the word before it. Step 47 opts out through fixParticles.
  if ((s.player || s.sister) && s.fixParticles) full = Korean::ReplaceJosa(full);
  return full;
}

// Measures a name for the limit in IsAcceptableName. Hangul syllables and characters above U+FFFF
// count 2, the rest 1: one Hangul syllable followed by "ab" weighs 2 + 1 + 1 = 4, though it takes
// 5 bytes.
int Prologue::NameWeight(std::string_view name) {
  int weight = 0;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t length = 1;
    const char32_t c = CodePoint(name, i, length);
    i += length;
    if (c >= 0xAC00 && c <= 0xD7A3)
      weight += 2;
    else
      weight += c > 0xFFFF ? 2 : 1;  // two UTF-16 units
  }
  return weight;
}

bool Prologue::IsAcceptableName(std::string_view name) {
  if (name.empty() || unicode::IsBlank(name) || NameWeight(name) > kNameWeightLimit) return false;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t length = 1;
    const char32_t c = CodePoint(name, i, length);
    i += length;
    // Refuses the control characters U+0000 to U+001F and U+007F to U+009F. A stray byte such as
    // 0x85 comes back from CodePoint as itself, so it falls into the second range and is refused
    // too.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
  }
  return true;
}

// ---- the scene ----

void Prologue::BuildScene(pf::Scene& scene) {
  ui::MainCamera(scene).AddComponent<CameraSafeArea>();
  SpriteManager::Create(scene);  // every scene has its own atlases
  auto& root = ui::RootCanvas(scene);
  pf::GameObject& host = ui::Node(root, "Prologue", ui::Fill());
  ui::AddImage(host, kBackground);
  auto& p = host.AddComponent<Prologue>();
  p.canvas = &root;

  // Screen 0: narration, the caption box and the player's name.
  pf::GameObject& narration = ui::Node(host, "Narration", ui::Fill());
  // The slot numbers given here are fixed by use elsewhere. Conversation writes to text 0, 1, 5, 6
  // and 9, Stage switches panels 0 to 2 and boxes 0 to 3, and SaveName expects the name entries in
  // boxes 1 and 3. Renumbering one means changing them all.
  p.panel[0] = &narration;
  p.text[0] = &ui::Label(narration, "Text", ui::At({0, 200}, {960, 900}), kNarration);
  p.text[0]->gameObject().SetActive(false);
  p.Arrow[0] = &ArrowImage(narration, {440, -300});
  pf::GameObject& caption = ui::Node(narration, "Caption", ui::At({0, -620}, {1000, 360}));
  ui::AddImage(caption, ui::ImageLook{wl::kPanel, {}, false});
  p.box[0] = &caption;
  p.text[1] = &ui::Label(caption, "Text", ui::At({0, 0}, {920, 300}), kBoxText);
  p.Arrow[1] = &ArrowImage(caption, {450, -140});
  caption.SetActive(false);
  p.box[1] = &NameBox(narration, "PlayerName", p, 0, 2, 3);

  // Screen 1: the dialogue with the NPC, and the sister's name.
  pf::GameObject& dialogue = ui::Node(host, "Dialogue", ui::Fill());
  p.panel[1] = &dialogue;
  // The background and the portrait start with alpha 0. They stay invisible until FadeIn raises
  // them at step 12.
  p.BG[0] = &ui::Image(dialogue, "BG", ui::Fill(), ui::ImageLook{{1, 1, 1, 0}, {}, false});
  p.Npc = &ui::Image(dialogue, "Npc", ui::At({0, 150}, {700, 1100}), ui::ImageLook{{1, 1, 1, 0}, {}, false});
  pf::GameObject& talk = ui::Node(dialogue, "Box", ui::At({0, -640}, {1000, 440}));
  ui::AddImage(talk, ui::ImageLook{wl::kPanel, {}, false});
  p.box[2] = &talk;
  p.text[5] = &ui::Label(talk, "Speaker", ui::At({0, 160}, {920, 70}), {42, wl::kBar, true});
  p.text[6] = &ui::Label(talk, "Text", ui::At({0, -40}, {920, 320}), kBoxText);
  p.Arrow[2] = &ArrowImage(talk, {450, -180});
  talk.SetActive(false);
  p.box[3] = &NameBox(dialogue, "SisterName", p, 1, 7, 8);
  dialogue.SetActive(false);

  // Screen 2: narration over a picture.
  pf::GameObject& picture = ui::Node(host, "Picture", ui::Fill());
  ui::AddImage(picture, kBackground);
  p.panel[2] = &picture;
  p.BG[1] = &ui::Image(picture, "Picture", ui::At({355, 150}, {1800, 1200}), kPicture);
  p.text[9] = &ui::Label(picture, "Text", ui::At({0, -650}, {960, 420}), kNarration);
  p.Arrow[3] = &ArrowImage(picture, {440, -860});
  picture.SetActive(false);

  pf::GameObject& title = ui::Node(host, "Title", ui::At({0, 0}, {900, 300}));
  ui::AddLabel(title, {72, wl::kLight, true}, "TAVIX");
  p.Title = &title;
  title.SetActive(false);
  p.prologueAtlas = pf::Engine::Current().resources().Atlas(kAtlasName);
}

void Prologue::Start() {
  if (OfferWallManager* offerWall = OfferWallManager::instance()) offerWall->AllowPushNotifications();
  ObjectSet();
  BtnChack();
  ExtensionMethods::_isAction = true;
  CommonPopupScript* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
  // The popup may call this long after Start has returned, so it is copied into both button
  // handlers and holds a Ref that is checked before use. The touchStarted_ flag keeps a repeated
  // call from starting a second tap loop, which would handle each press twice.
  auto begin = [self = pf::Ref<Prologue>(this)](const char* gender) {
    if (!self) return;
    self->PlayerGender = gender;
    self->Conversation(0);
    if (!self->touchStarted_) {
      self->touchStarted_ = true;
      self->StartCoroutine(self->TouchCheck());
    }
  };
  // Without a popup there is nobody to ask, so the story starts at once with "MAN".
  if (!dialog) {
    begin("MAN");
    return;
  }
  dialog->SetPopup(Localized("65794"), Localized("65795"), Localized("65184"), [begin] { begin("MAN"); },
                   Localized("65185"), [begin] { begin("WOMAN"); }, true, true);
}

// The order matters: entries 0, 1 and 2 are the names Conversation shows for Npc0, Npc1 and Npc2.
void Prologue::ObjectSet() { NpcName = {Localized("20012"), Localized("43096"), Localized("43095")}; }

void Prologue::BtnChack() {
  if (button[0]) ui::OnClick(*button[0], this, [this] { SaveName(0); });
  if (button[1]) ui::OnClick(*button[1], this, [this] { SaveName(1); });
}

pf::Routine Prologue::TouchCheck() {
  pf::Engine& engine = pf::Engine::Current();
  // The press that answered the gender question is not a tap on the story.
  const std::int64_t startFrame = engine.time().frameCount;
  for (;;) {
    co_await pf::NextFrame{};
    const std::int64_t frame = engine.time().frameCount;
    // A press in the frame in which SaveName accepted a name is ignored as well. It would
    // otherwise reach Conversation again and complete the text that had just begun to type.
    if (!engine.input().GetMouseButtonDown() || frame == startFrame || frame == nameTakenFrame_) continue;
    // Has to come before Conversation: the name steps return without calling Showarrow, and a
    // blink still running would switch on again the arrow that Stage has just hidden.
    StopArrows();
    Conversation(num);
  }
}

// ---- a step ----

void Prologue::Conversation(int i) {
  if (BG[1]) BG[1]->color = kWhite;
  // Taps do nothing once the story has ended or while refused names are being typed again. In both
  // cases num is already past the last step, and another pass would call End a second time.
  if (isFinishAllPrologueConversation || retyping_) return;
  // The first tap during typing completes the text, and the next one moves on. In step 3 the first
  // tap shows the whole text and raises num to 4, and the second plays step 4.
  if (isActiveConversation) {
    SkipConversation();
    return;
  }
  const StepInfo s = Step(i);
  Stage(i);
  if (s.field == Field::End) {
    End();
    return;
  }
  if (s.field == Field::PlayerName || s.field == Field::SisterName) return;  // waits for a valid name
  // A step without a speaker leaves the label as it was, so step 15 still shows the name that step
  // 14 set.
  if (s.speaker != Speaker::None && text[5]) {
    switch (s.speaker) {
      case Speaker::Npc0: text[5]->SetText(NpcName[0]); break;
      case Speaker::Npc1: text[5]->SetText(NpcName[1]); break;
      case Speaker::Npc2: text[5]->SetText(NpcName[2]); break;
      case Speaker::Player: text[5]->SetText(Name[0]); break;
      case Speaker::Unknown: text[5]->SetText("???"); break;
      case Speaker::None: break;
    }
  }
  Colorchange(s.tint);
  const int field = s.field == Field::Narration ? 0 : s.field == Field::Caption ? 1 : s.field == Field::Line ? 6 : 9;
  AnimText(text[field], StepText(i), s.arrow);
}

// Makes just the changes a step needs compared with the one before. What it leaves alone carries
// over, so the steps have to run in order: step 38, for instance, shows the picture panel with the
// image step 31 put there.
void Prologue::Stage(int i) {
  auto hidePanel = [this](int a, int b) {
    Show(panel[a], false);
    Show(panel[b], true);
  };
  switch (i) {
    case 0: Show(text[0].Get(), true); break;
    case 1:
      Show(box[0], true);
      Show(text[1].Get(), true);
      break;
    case 6:
      // The caption and the narration make room for the name entry. The caption returns at step 7
      // and the narration text at step 8.
      Show(box[0], false);
      Show(text[0].Get(), false);
      Show(Arrow[1].Get(), false);
      ShowNameEntry(box[1], inputField[0]);
      Show(text[2].Get(), true);
      if (text[2]) text[2]->SetText(Localized("43006"));
      if (text[3]) text[3]->SetText(Localized("30114"));
      break;
    case 7:
      Show(box[1], false);
      Show(box[0], true);
      break;
    case 8: Show(text[0].Get(), true); break;
    case 10: Show(box[0], false); break;
    case 12:
      hidePanel(0, 1);
      FadeIn();
      Show(box[2], true);
      break;
    // Sizes the picture to its sprite. Steps 20 and 21 pass false and so keep the size set here.
    case 17: hidePanel(1, 2); Slide("prologue_WorldMap", {355, 150, 0}, -35, 15, true); break;
    case 20: Slide("prologue_slaughter", {355, 150, 0}, -55, 5, false); break;
    case 21: Slide("prologue_Bellaa", {355, 150, 0}, -55, 5, false); break;
    case 22:
      hidePanel(2, 1);
      if (BG[0]) BG[0]->sprite = Picture("prologue_ruins");
      break;
    case 31:
      hidePanel(1, 2);
      Slide("prologue_child", {0, 150, 0}, 0, 0, true);
      break;
    case 32: case 39: hidePanel(2, 1); break;
    case 38: hidePanel(1, 2); break;
    case 42:
      Show(Npc.Get(), false);
      Show(box[2], false);
      Show(Arrow[2].Get(), false);
      ShowNameEntry(box[3], inputField[1]);
      if (text[7]) text[7]->SetText(Localized("43042"));
      if (text[8]) text[8]->SetText(Localized("30114"));
      break;
    case 43:
      Show(box[3], false);
      Show(box[2], true);
      Show(Npc.Get(), true);
      break;
    case 52: hidePanel(1, 0); break;
    default: break;
  }
}

void Prologue::Slide(std::string_view sprite, pf::Vec3 from, float toX, double seconds, bool nativeSize) {
  pf::Image* picture = BG[1].Get();
  if (!picture) return;
  picture->sprite = Picture(sprite);
  if (nativeSize && picture->sprite) picture->SetNativeSize();
  pf::Transform& t = picture->gameObject().transform();
  // The slide of step 17 runs for 15 seconds and may still be moving when step 20 begins, so it is
  // ended before the new start position is set. Otherwise the old tween would go on pulling the
  // picture away.
  pf::tween::KillAll(t);
  t.localPosition = from;
  // Only x moves, and zero seconds leaves the picture still, as at step 31. Step 20 covers 355 to
  // -55, which is 410 units in 5 seconds.
  if (seconds > 0) pf::tween::MoveLocalX(t, toX, seconds);
}

pf::SpriteRef Prologue::Picture(std::string_view name) const {
  return prologueAtlas ? prologueAtlas->GetSprite(name) : nullptr;
}

// Darkens the portrait while somebody else speaks and lights it again for Npc0. Tint::None keeps
// the tint of the step before.
void Prologue::Colorchange(Tint tint) {
  if (!Npc || tint == Tint::None) return;
  // The colour only: a fade of the portrait still running keeps going.
  const float a = Npc->color.a;
  Npc->color = tint == Tint::Dim ? pf::Color{kDim, kDim, kDim, 1} : kWhite;
  Npc->color.a = a;
}

void Prologue::FadeIn() {
  if (BG[0]) pf::tween::Fade(*BG[0], 1, 1);
  if (Npc) pf::tween::Fade(*Npc, 1, 1);
}

void Prologue::End() {
  ExtensionMethods::_isAction = false;
  isFinishAllPrologueConversation = true;
  Show(text[0].Get(), false);
  Show(Title, true);
  pf::tween::DelayedCall(gameObject(), 0.3, [self = pf::Ref<Prologue>(this), name = Name, gender = PlayerGender] {
    ServerManager& server = *ServerManager::Instance();
    // Names the server refuses are typed again (its message says why).
    server.StartCoroutine(server.setNickName(name[0], name[1], gender, [self] {
      // The answer can arrive after this component is gone, hence the check.
      if (self) self->TypeNamesAgain();
    }));
  }).SetUpdate(true);
}

// Reopens the player's name entry after a refusal. While retyping_ is set, Conversation ignores
// taps and SaveName leads through both entries without touching num.
void Prologue::TypeNamesAgain() {
  ExtensionMethods::_isAction = true;
  isFinishAllPrologueConversation = false;
  retyping_ = true;
  Show(Title, false);
  // The panel is shown before the entry, since ShowNameEntry focuses only a field that is active
  // in the hierarchy.
  Show(panel[0], true);
  Show(box[0], false);
  ShowNameEntry(box[1], inputField[0]);
  Show(text[2].Get(), true);
  if (text[2]) text[2]->SetText(Localized("43006"));
  if (text[3]) text[3]->SetText(Localized("30114"));
}

// ---- typing ----

void Prologue::AnimText(pf::Ref<pf::Text> target, std::string full, int arrow) {
  // Set before the coroutine starts, because textChange clears it at its end, and an empty text
  // reaches that end without a single wait.
  isActiveConversation = true;
  Showarrow(arrow);
  if (target) target->SetText("");
  eventTargetText = target;
  // Kept so that SkipConversation can show the whole text at once. It must be stored before full
  // is moved into the coroutine.
  eventLastContext = full;
  eventCoroutine = StartCoroutine(textChange(target, std::move(full)));
}

// Both parameters are taken by value because the coroutine outlives the call that started it, and
// a reference into the caller would dangle after the first wait.
pf::Routine Prologue::textChange(pf::Ref<pf::Text> target, std::string full) {
  std::string shown;
  for (std::size_t i = 0; i < full.size();) {
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(full[i])), full.size() - i);
    // Adds whole UTF-8 sequences, so the label is not handed half a character of well-formed text.
    shown.append(full, i, length);
    i += length;
    if (target) target->SetText(shown);
    // A character beyond the first plane is two UTF-16 units: two ticks.
    for (int u = 0; u < (length == 4 ? 2 : 1); ++u) {
      if (SoundManager* sound = SoundManager::instance()) sound->SetTextSource();
      co_await pf::WaitForSecondsRealtime(kTypingSeconds);
    }
  }
  isActiveConversation = false;
  ++num;
}

void Prologue::SkipConversation() {
  // Stopping comes first. A coroutine left running would overwrite the full text and raise num a
  // second time, which would drop a step.
  eventCoroutine.Stop();
  if (eventTargetText) eventTargetText->SetText(eventLastContext);
  isActiveConversation = false;
  ++num;
  eventTargetText = nullptr;
  eventLastContext.clear();
}

void Prologue::Showarrow(int i) {
  // The old blink is stopped before the arrows are hidden, or it could bring its own arrow back
  // beside the new one.
  StopArrows();
  for (auto& arrow : Arrow) Show(arrow.Get(), false);
  arrows_.push_back(StartCoroutine(Blink(i)));
}

pf::Routine Prologue::Blink(int i) {
  pf::Ref<pf::Image> arrow = Arrow[i];
  for (;;) {
    Show(arrow.Get(), true);
    co_await pf::WaitForSeconds(0.5);
    Show(arrow.Get(), false);
    co_await pf::WaitForSeconds(0.5);
  }
}

void Prologue::StopArrows() {
  // Ends the blinking but leaves the arrow as it stands, visible or not. Hiding it is up to
  // Showarrow or Stage.
  for (auto& handle : arrows_) handle.Stop();
  arrows_.clear();
}

// ---- names ----

void Prologue::SaveName(int i) {
  if (!inputField[i] || isFinishAllPrologueConversation) return;
  // Only the entry being shown takes a name.
  if (!box[i == 0 ? 1 : 3] || !box[i == 0 ? 1 : 3]->activeInHierarchy()) return;
  // Outside retyping the current step must be the one that asks for this name. During retyping num
  // already lies past the end, so the check is left out.
  if (!retyping_ && Step(num).field != (i == 0 ? Field::PlayerName : Field::SisterName)) return;
  Name[i] = inputField[i]->text();
  // A name that is not acceptable skips this branch and reaches the popup below, in retyping too.
  // The entry stays open and num unchanged, so the player can try again.
  if (retyping_ && IsAcceptableName(Name[i])) {
    // After a refusal: the player's name, then the sister's, then they go to the server again.
    if (i == 0) {
      Show(box[1], false);
      Show(panel[0], false);
      Show(panel[1], true);
      // Step 43 left the portrait and the dialogue box switched on inside this panel, so they are
      // hidden before the sister's entry appears.
      Show(Npc.Get(), false);
      Show(box[2], false);
      ShowNameEntry(box[3], inputField[1]);
      if (text[7]) text[7]->SetText(Localized("43042"));
      if (text[8]) text[8]->SetText(Localized("30114"));
    } else {
      Show(box[3], false);
      Show(panel[1], false);
      Show(panel[0], true);
      retyping_ = false;
      End();
    }
    return;
  }
  if (IsAcceptableName(Name[i])) {
    nameTakenFrame_ = pf::Engine::Current().time().frameCount;
    // A name step types no text that would advance num, so it is done here: 6 becomes 7, or 42
    // becomes 43, and that step plays at once.
    ++num;
    Conversation(num);
    return;
  }
  if (CommonPopupScript* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true))
    dialog->SetPopup(Localized("65328"), Localized("65234"), Localized("30114"), nullptr, std::nullopt, nullptr, true,
                     false);
}
