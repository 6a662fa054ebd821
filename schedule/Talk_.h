#pragma once
// The monthly talk ("Talk" under the home menu; hidden, never destroyed): four topics, a talk of
// three parts drawn from the talk table, the statistic changes shown as result rows, the month
// marked and saved.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataManager.h"
#include "core/Singleton.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class Talk_ : public Singleton<Talk_> {
 public:
  using Singleton<Talk_>::instance;

  struct BtnClass {
    std::string DisplayName;  // the topic key
    std::string MenuLocalizingNumber;
    pf::Ref<pf::Button> MenuBtn;
    pf::Ref<pf::Text> MenuText;
  };

  std::array<pf::Ref<pf::GameObject>, 4> box{};
  pf::Ref<pf::Button> BackBtn;
  pf::Ref<pf::GameObject> NameBarObject;
  pf::Ref<pf::Text> NameBarText;
  pf::Ref<pf::Text> Question_Selected_Type_Text;
  std::vector<BtnClass> _BtnClasses;
  std::array<pf::Ref<pf::Button>, 3> Btns{};
  std::array<pf::Ref<pf::Text>, 3> text{};
  std::vector<pf::Ref<pf::Text>> btnOkText;
  pf::Ref<pf::GameObject> Statobj;
  int randomSelectedConversationValue = 0;
  pf::RoutineHandle Talk_OneText;
  std::vector<pf::Ref<pf::GameObject>> createEffectPrefab;

  // "Talk" under `parent`, hidden.
  static Talk_& Build(pf::GameObject& parent);

  // The row prefix of a topic key ("Daily" "A" ... "Sermon" "D"; any other key none).
  static std::string_view Prefix(std::string_view topicKey);

  void Start() override;
  void OnEnable() override;

  void Talk(const std::string& topicKey);
  void Talk_ok(std::shared_ptr<DataManager::TalkData> row);
  void Talk_end(std::shared_ptr<DataManager::TalkData> row);
  void Back();

 private:
  void AnimText(pf::Text& target, std::string value, int button);
  void EndAction();
  pf::Routine MiddleSteps(std::shared_ptr<DataManager::TalkData> row);
  pf::Routine EndSteps();
  void Close();
};
