#pragma once
// The town's alchemy laboratory: owned items and gold become another item by a recipe of the
// combine table. "MAKING" lists the recipes that can fail, "EXCHANGE" the sure trades; the
// server draws the outcome and sends the new gold and inventory back.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/TableRecords.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

class Cell_Laboratory : public pf::Component {
 public:
  pf::Ref<pf::Text> itemNameText, itemCountText;
  pf::Ref<pf::Image> itemIcon;
  pf::Ref<pf::Button> button;
  void Setting(const TableRecordTypes::COMBINE_METADATA& item);
};

class Out_Laboratory : public pf::Component {
 public:
  using Recipe = TableRecordTypes::COMBINE_METADATA;
  static constexpr std::string_view kPath = "Prefabs/Out_Laboratory";
  static constexpr int kCellCount = 8;
  static constexpr int kMaterialRows = 4;
  static pf::GameObject& Build(pf::GameObject& parent);

  class requireItemClass {
   public:
    pf::Ref<pf::GameObject> requireItemObject;
    pf::Ref<pf::Image> requireItemImage;
    pf::Ref<pf::Text> requireItemContext;
  };
  class laboratoryPopupClass {
   public:
    pf::Ref<pf::GameObject> laboratorypopup;
    pf::Ref<pf::Image> itemIcon;
    pf::Ref<pf::Button> backBtn;
    pf::Ref<pf::Text> itemName;
    pf::Ref<pf::Text> itemSuccessPercentTitleText, itemSuccessPercentText;
    pf::Ref<pf::Text> requireCombineGoldTitleText, requireCombineGoldText;
    pf::Ref<pf::Text> noticeText;
    pf::Ref<pf::Button> btnCombine;
    pf::Ref<pf::Text> btnCombineText;
    std::vector<requireItemClass> RequireItemClasses;
    pf::Ref<pf::GameObject> LaboratoryResultPopup;
    pf::Ref<pf::Text> LaboratoryResultText;
  };

  std::vector<pf::Ref<Cell_Laboratory>> CellLaboratories;
  pf::Ref<pf::Text> nameBarText, npcNameText, npcConversationText, makingText, exchangeText;
  pf::Ref<pf::Button> BackBtn;
  pf::Ref<pf::GameObject> ViewObject;
  laboratoryPopupClass LaboratoryPopup;

  void Start() override;

  void SettingData(std::string_view type);
  void OpenSettingPopup(std::shared_ptr<Recipe> combineMetadata);
  void LaboratoryFunction(std::string laboratoryPrimaryId);
  void Back();

  // A recipe's list: "MAKING" for those that can fail, "EXCHANGE" for sure trades, none else.
  static bool Offered(const Recipe& recipe, std::string_view type);
  // A material row's text for the owned and the needed count.
  static std::string MaterialText(const std::string& name, int owned, int needed, bool held);

 private:
  enum class BackStep { Close, FromList, HidePanel };
  void OnBackBtn();
  void CloseDialog();
  void Combine();
  void ShowItem(int itemId);
  void ShowError(const std::string& reason);
  void ShowResult(const nlohmann::json& data);
  void EnableDialogButtons();
  BackStep backStep_ = BackStep::Close;
  std::shared_ptr<Recipe> recipe_;
};
