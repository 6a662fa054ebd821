#pragma once
// The monthly visit ("Social" under the home menu): the neighbours of this month, a talk of three
// parts with the chosen one, the statistic changes shown as result rows, the visit counted and
// saved. The next visit to the same neighbour plays its next talk.
#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/Singleton.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class Social_ : public Singleton<Social_> {
 public:
  using Singleton<Social_>::instance;
  using Neighbour = std::shared_ptr<DataManager::NPCData>;

  struct SetNpcClass {
    pf::Ref<pf::Button> NpcConversationButton;
    pf::Ref<pf::Image> NpcSprite;
    std::string NpcNameString;
    pf::Ref<pf::Text> NpcNameText;
  };
  struct ConversationClass {
    pf::Ref<pf::GameObject> ConversationGameObject;
    pf::Ref<pf::Image> NpcImage;
    pf::Ref<pf::Text> NpcNameText;
    pf::Ref<pf::Text> NpcContextText;
    pf::Ref<pf::Text> OkBtnText;
    pf::Ref<pf::Button> NpcSocialStartBtn;
    pf::Ref<pf::GameObject> NpcConversationPopupGameObject;
  };
  struct ConversationResultClass {
    pf::Ref<pf::GameObject> ConversationResultObject;
    pf::Ref<pf::Text> ConversationResultText;
    pf::Ref<pf::GameObject> ConversationResultContext;
  };

  pf::Ref<pf::Text> npcSelectedNamebarText, npcSelectedContextText;
  pf::Ref<pf::GameObject> npcSelectGameObject;
  ConversationClass ConversationInfo;
  ConversationResultClass ConversationResultInfo;
  std::vector<SetNpcClass> socialNpcList;
  pf::Ref<pf::Button> BackBtn, OkBtn;
  pf::RoutineHandle OneText;
  std::vector<pf::Ref<pf::GameObject>> createEffectPrefab;

  // "Social" under `parent`, hidden, with four neighbour slots.
  static Social_& Build(pf::GameObject& parent);

  void Start() override;
  void OnEnable() override;

  void SetNpc();
  void PlaySocialConversation(Neighbour npc, int index);
  void PlaySocial(Neighbour npc, int index);
  void Back();

 private:
  void AnimText(pf::Text& target, std::string value);
  pf::Routine VisitSteps(Neighbour npc, int index);
  void EndAction(Neighbour npc);
  pf::Routine EndSteps();
  void Close();
};
