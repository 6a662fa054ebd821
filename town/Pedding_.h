#pragma once
// The peddler of the home scene: in the months that have a peddling row it sells that row's
// goods one unit at a time for gold, each cell counting down what is left. The list is built
// for a calendar month and kept while that month lasts.
#include <string_view>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "server/ScreenListeners.h"

class ServerManager;
class Cell_P;

class Pedding_ : public Singleton<Pedding_>, public PeddlerListener {
 public:
  static constexpr std::string_view kPath = "Prefabs/Pedding";
  static pf::GameObject& Build(pf::GameObject& parent);

  pf::Ref<pf::Text> Title, text;
  pf::Ref<pf::Button> BackBtn;
  int Year = 0, Month = 0;
  pf::Ref<pf::GameObject> content;
  pf::Ref<pf::GameObject> BG;
  pf::Ref<pf::GameObject> Complete_BG, Complete;
  pf::Ref<pf::Text> CompleteText;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void Setting();
  void ShowItemPopup(pf::Ref<Cell_P> targetObject, int Count);
  void Buy_Complete(pf::Ref<pf::GameObject> cell, int count) override;
  void Back();

 private:
  // The calendar month the list was built for (0: none yet).
  int builtYear_ = 0, builtMonth_ = 0;
  pf::Ref<ServerManager> server_;
};
