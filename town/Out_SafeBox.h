#pragma once
// A read-only view of the sister's stored items in three tabs paged with two arrows: equipment,
// food and the rest. Nothing is used or moved from it. It also carries a recipe preview.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "core/records/TableRecords.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

class Cell_SafesBox : public pf::Component {
 public:
  pf::Ref<pf::Text> itemNameText;
  pf::Ref<pf::Image> itemIcon;
  pf::Ref<pf::Button> iconButton;
  pf::Ref<pf::Image> lockImage;
  void Setting(const ServerBaseItemClass& item);
};

class Out_SafeBox : public Singleton<Out_SafeBox> {
 public:
  static constexpr std::string_view kPath = "Prefabs/Out_SafeBox";
  static constexpr int kCellCount = 16;
  static constexpr int kMaterialRows = 4;
  static pf::GameObject& Build(pf::GameObject& parent);

  class TabItemList {
   public:
    int Index = 0;
    std::string Type;
    std::string KoreanType;
    std::vector<std::shared_ptr<ServerBaseItemClass>> ServerBaseItemClasses;
  };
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
    pf::Ref<pf::Text> itemName, itemContext;
    std::vector<requireItemClass> RequireItemClasses;
    pf::Ref<pf::Button> okBtn, cancelBtn;
  };

  int nowIdx = 0;
  pf::Ref<pf::Text> typeTitleText;
  pf::Ref<pf::Button> leftArrow, rightArrow;
  std::vector<pf::Ref<Cell_SafesBox>> cellSafeBoxs;
  std::vector<TabItemList> TabItemLists;
  laboratoryPopupClass LaboratoryPopup;

  void Awake() override;
  void Start() override;
  void TabConvert(std::string_view targetTab);
  void OpenSettingPopup(const TableRecordTypes::COMBINE_METADATA& combineMetadata);
  void Close();

  // The tab an item type belongs to, or none.
  static std::optional<int> TabOf(std::string_view itemType);

 private:
  void Page(int step);
  int shown_ = 0;
};
