#pragma once
// The outing panel of the home scene, in four levels: the outing menu (0), the shopping street
// (1), a shop front (2) and its goods or sell list (3). The three street shops trade for gold
// through the buy and sell dialog; the three special shops open tabs of the cash shop; the
// menu's other choice leaves for the town scene. The server client calls back the completion
// steps once a trade was accepted.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "items/HomeLinks.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "server/ScreenListeners.h"

class ServerManager;
class Cell_P;

class Out_ : public Singleton<Out_>, public StreetShopListener, public StreetShopLink {
 public:
  static constexpr std::string_view kPath = "Prefabs/Out";
  static pf::GameObject& Build(pf::GameObject& parent);

  // One shop's buy-back group: the item types it buys and the owned items of those types.
  struct Inventory {
    std::string NameKorean;  // the shop key
    std::vector<std::string> Type;
    int Count = 100;
    std::vector<std::shared_ptr<ServerBasicItem>> ItemList;
  };

  // The shop keys and what each buys back.
  static const std::vector<Inventory>& BuyBackTable();
  // The label and title text of a street shop key.
  static std::string_view ShopTitleId(std::string_view shop);
  // The cash-shop tab of a special shop key; -1 for another key.
  static int SpecialTab(std::string_view special);

  std::array<pf::Ref<pf::GameObject>, 3> Box;
  std::array<pf::Ref<pf::GameObject>, 2> Sequence;
  int index = 0;
  std::array<pf::Ref<pf::Button>, 3> Menu_btn;
  std::array<pf::Ref<pf::Button>, 3> Special_Menu;
  std::array<pf::Ref<pf::Text>, 6> MenubtnText;
  std::array<pf::Ref<pf::Button>, 2> Selection;
  std::array<pf::Ref<pf::Text>, 2> Selection_Menu_Text;
  std::array<pf::Ref<pf::Button>, 2> Outing_Menu;  // the outing menu's two choices
  pf::Ref<pf::Text> TitleText, MenuConversationInfoText;
  pf::Ref<pf::Image> bg, NPC_Img;
  pf::Ref<pf::Text> NPC_Name, NPC_Conversation;
  pf::Ref<pf::Text> MenuBtnBuyText, MenuBtnCellText;
  pf::Ref<pf::Text> buy_sale_info;
  pf::Ref<pf::GameObject> content;
  pf::Ref<pf::GameObject> Buy_Sale_BG;
  pf::Ref<pf::GameObject> Buy_BG, Buyobj;
  pf::Ref<pf::Text> BuyText;
  pf::Ref<pf::GameObject> Sale_BG, Saleobj;
  pf::Ref<pf::Text> SellText;
  pf::Ref<pf::Button> BackBtn;
  std::vector<Inventory> Inventorys;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void Shop_Go();
  void HighStreet_Go();
  void GoOut(std::string_view select) override;
  void GoSpecial(std::string_view select);
  void Buy(std::string_view Type) override;
  void Sale(std::string_view Type);
  void Backnum(int i);

  void BuySetting(std::string_view Type);
  void MyInventory();
  void SaleSetting(std::string_view Type);
  void ShowItemPopup(pf::Ref<Cell_P> targetObject);
  void ShowItemSalePopup(pf::Ref<Cell_P> targetObject);

  void Buy_Complete(pf::Ref<pf::GameObject> cell, int count, const std::string& type) override;
  void Sale_Complete(pf::Ref<pf::GameObject> cell, int count, const std::string& type) override;
  void HideBuy_Sale_BG() override;

  // The cells of the list shown, in order.
  std::vector<Cell_P*> Cells() const;

 private:
  Cell_P& AddCell(const ServerBaseItemClass& item, int i);
  void ShowNothingToSell();
  pf::Routine SaleBanner(pf::Ref<pf::GameObject> cell);
  void SetBackground(std::string_view sprite);
  bool texted_ = false;
  pf::Ref<ServerManager> server_;
};
