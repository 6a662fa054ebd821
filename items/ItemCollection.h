#pragma once
// The item album of the home scene: the whole catalogue tab by tab as a grid of icons, owned
// items framed, new ones badged, reincarnation items starred; a costume can be previewed on the
// sister. Its tabs are filled once, at the first showing; what is owned at every showing.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/SharedRecords.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

class Cell_AllCollection : public pf::Component {
 public:
  static pf::GameObject& Build(pf::GameObject& parent);
  std::optional<int> itemId;
  pf::Ref<pf::Button> item;
  pf::Ref<pf::Image> Icon, Star, New, PlayerHaveFrame;
};

class ItemCollection : public pf::Component {
 public:
  static constexpr std::string_view kPath = "Prefabs/ItemCollection";
  static pf::GameObject& Build(pf::GameObject& parent);
  // The grid's cells; a tab with more items gets more.
  static constexpr int kCells = 24;

  struct ItemCollectionTab {
    std::string type;
    std::string TabLocalizingNumber;
    pf::Ref<pf::Text> TabLocalizingText;
    std::vector<std::string> collectionListType;
    pf::Ref<pf::Image> tabImage;
    std::vector<std::shared_ptr<ServerBaseItemClass>> typeItemList;
  };
  struct PreviewClass {
    pf::Ref<pf::GameObject> mainCanvas;
    pf::Ref<pf::GameObject> PreviewObect;
    pf::Ref<pf::Button> PreviewExitButton;
    pf::Ref<pf::Text> PreviewExitText;
  };

  std::vector<ItemCollectionTab> ItemCollectionTabs;
  std::vector<pf::Ref<Cell_AllCollection>> CellAllCollections;
  pf::Ref<pf::GameObject> grid;
  pf::SpriteRef selectTabSprite, normalTabSprite;
  pf::Ref<pf::Text> NameBarText, noticeText;
  std::vector<int> playerHaveItemList;
  PreviewClass _previewClass;
  pf::Ref<pf::GameObject> touchGesture;
  std::string shownTab;

  void OnEnable() override;
  void TabConvert(std::string_view tabName);
  void SettingPreview(bool isOn);
  void BackBtn();
  // The album shows the item: its dialog, with the costume preview for costumes.
  void ShowItem(int itemId);

 private:
  void SetUp();
  void Preview(int itemId);
  bool setUp_ = false;
};
