#pragma once
// The prologue of a new player ("prologueScene"): the gender question, then the story in typed
// steps 0 to 54 with pictures, narration and a dialogue, stopping at steps 6 and 42 for the
// player's and the sister's names; at step 55 the names and the gender go to the server client's
// setNickName, which saves them and enters the home (names it refuses are typed again). Start
// sets the busy flag; the last step clears it. Nothing is stored on the device here.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

class Prologue : public pf::Component {
 public:
  static constexpr std::string_view kSceneName = "prologueScene";
  static constexpr double kTypingSeconds = 0.02;  // real time per UTF-16 unit
  static constexpr int kLastStep = 55;
  static constexpr int kNameWeightLimit = 10;

  // What a step shows: the text field it types into (0, 1, 6 or 9; a name entry or the end
  // otherwise), its arrow, its speaker label and which names go into its text.
  enum class Field { Narration, Caption, Line, Picture, PlayerName, SisterName, End };
  enum class Speaker { None, Npc0, Npc1, Npc2, Player, Unknown };
  enum class Tint { None, Dim, Lit };
  struct StepInfo {
    Field field = Field::Narration;
    Speaker speaker = Speaker::None;
    Tint tint = Tint::None;
    bool player = false;  // "43237" becomes the player's name
    bool sister = false;  // "43236" becomes the sister's name
    bool fixParticles = true;
    int arrow = 0;
  };
  static StepInfo Step(int i);
  // Characters outside the Hangul syllables weigh 1 a UTF-16 unit, syllables 2.
  static int NameWeight(std::string_view name);
  // At most kNameWeightLimit, not blank, no control character.
  static bool IsAcceptableName(std::string_view name);

  static constexpr std::string_view kAtlasName = "prologueAtlas";

  pf::Ref<pf::GameObject> canvas;
  std::shared_ptr<pf::SpriteAtlas> prologueAtlas;
  std::array<pf::Ref<pf::GameObject>, 3> panel;
  std::array<pf::Ref<pf::GameObject>, 4> box;
  std::array<pf::Ref<pf::Button>, 2> button;
  pf::Ref<pf::Image> Npc;
  pf::Ref<pf::GameObject> Title;
  std::array<pf::Ref<pf::Text>, 10> text;
  std::array<pf::Ref<pf::InputField>, 2> inputField;
  std::array<pf::Ref<pf::Image>, 2> BG;
  std::array<pf::Ref<pf::Image>, 4> Arrow;
  std::array<std::string, 2> Name;
  std::array<std::string, 3> NpcName;
  int num = 0;
  std::string PlayerGender = "MAN";
  std::string eventLastContext;
  bool isActiveConversation = false;
  bool isFinishAllPrologueConversation = false;

  // The scene: camera, canvas and the prologue's three screens.
  static void BuildScene(pf::Scene& scene);

  void Start() override;
  // Runs step i, or completes the line being typed.
  void Conversation(int i);
  // The OK button of name entry i (0 the player, 1 the sister).
  void SaveName(int i);
  // The text of step i as it is typed: its text with the names put in.
  std::string StepText(int i) const;

 private:
  void ObjectSet();
  void BtnChack();
  pf::Routine TouchCheck();
  void AnimText(pf::Ref<pf::Text> target, std::string full, int arrow);
  pf::Routine textChange(pf::Ref<pf::Text> target, std::string full);
  void SkipConversation();
  void Showarrow(int i);
  pf::Routine Blink(int i);
  void StopArrows();
  void Colorchange(Tint tint);
  void FadeIn();
  void Stage(int i);
  void End();
  // The server refused the names: both entries once more, then the names are sent again.
  void TypeNamesAgain();
  pf::SpriteRef Picture(std::string_view name) const;
  void Slide(std::string_view sprite, pf::Vec3 from, float toX, double seconds, bool nativeSize);

  pf::Ref<pf::Text> eventTargetText;
  pf::RoutineHandle eventCoroutine;
  std::vector<pf::RoutineHandle> arrows_;
  // The frame in which a name was taken: its press is not also a tap on the story.
  std::int64_t nameTakenFrame_ = -1;
  bool touchStarted_ = false;
  bool retyping_ = false;
};
