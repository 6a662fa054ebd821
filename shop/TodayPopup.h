#pragma once
// Today's offer: special items for the day the server names (DataManager::today), priced in
// points or, when the points fall short, in as many rubies. It lives hidden in the home scene;
// the month end shows it now and then. A purchase slides the banner across and closes it.
#include <memory>
#include <string_view>

#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "server/ScreenListeners.h"

// One offered item: its button is the child "Btn".
class Cell_Cash : public pf::Component {
 public:
  static constexpr std::string_view kPath = "Prefabs/Cell_Cash";
  static pf::GameObject& Build(pf::GameObject& parent);

  int itemId = 0;
  pf::Ref<pf::GameObject> slotObject;
  int index = 0;
  pf::Ref<pf::Image> slotIcon;
  pf::Ref<pf::Text> slotTitle, slotContext, slotGold;
  std::shared_ptr<ServerBasicItem> slotBasicData;
  std::shared_ptr<ServerSpecialItem> slotSpecialData;
  pf::Ref<pf::Button> Btn;
};

class TodayPopup : public Singleton<TodayPopup>, public TodayPopupListener {
 public:
  static constexpr std::string_view kPath = "Prefabs/Today_popup";
  // Built hidden: the set-up runs at the first showing.
  static pf::GameObject& Build(pf::GameObject& parent);

  pf::Ref<pf::Text> NameBar;
  // The home scene's cash shop, opened at the ruby tab when rubies fall short.
  pf::Ref<pf::GameObject> Cash_Shop;
  pf::Ref<pf::GameObject> content;
  pf::Ref<pf::GameObject> Complete_BG;
  pf::Ref<pf::Text> Complete_Text;
  pf::Ref<pf::GameObject> Complete;
  pf::Ref<pf::Button> BackBtn;

  void Awake() override;
  void Start() override;
  bool IsShown() const override;
  void TodaySetting(int day);
  void ShowItemPopup_Point(pf::Ref<Cell_Cash> targetObject, int Count, int Gold);
  void ShowItemPopup_Cash(pf::Ref<Cell_Cash> targetObject, int Count, int Gold);
  void Buy_Complete() override;
  void Back();

 private:
  void ShowPurchase(const Cell_Cash& cell, int price, const std::string& currency);
};
