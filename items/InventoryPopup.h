#pragma once
// The one dialog that shows an item: its name, icon, a line previewing what it does to the
// sister's statistics, its description, and one or two buttons the caller fills. Callers open
// it at "Prefabs/Inventorypop" through the popup factory and fill it with SetPopup. Its title,
// description and buttons follow the common dialog's rules, so it is one with a picture and a
// preview line more.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CommonPopupScript.h"
#include "core/records/SharedRecords.h"
#include "core/records/TableRecords.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

class InventoryPopup : public CommonPopupScript {
 public:
  using PreviewEntry = TableRecordTypes::ScheduleCoreData;
  static constexpr std::string_view kPath = "Prefabs/Inventorypop";
  static pf::GameObject& Build(pf::GameObject& parent);

  pf::Ref<pf::Image> Icon;
  pf::Ref<pf::Text> stat;

  void SetPopup(OptionalText title, pf::SpriteRef image, const std::shared_ptr<ServerBasicItem>& stat,
                OptionalText message, OptionalText okText, std::function<void()> okCallback, OptionalText cancel,
                std::function<void()> cancelCallback, bool autoDestoryObeject, bool alignAutoCenter,
                bool isMainInventory);
  // One entry per statistic of the sister the item changes (a bound of 0 changes nothing).
  static std::vector<PreviewEntry> StatCheck(const std::shared_ptr<ServerBasicItem>& stat);
  // The same for any statistic record (a special item's, in the shop's popup).
  static std::vector<PreviewEntry> StatCheck(const ItemStatClass& stats);
  // The entries as one rich-text line: a loss in red, a gain in green with its sign.
  static std::string PreviewLine(const std::vector<PreviewEntry>& entries);
  void SetText(OptionalText title, pf::SpriteRef icon, const std::shared_ptr<ServerBasicItem>& stat,
               OptionalText message);

  // The usual way to show a catalogue item with a single OK that does nothing: its name, icon,
  // basic item and description. None when the dialog cannot be made.
  static InventoryPopup* ShowItem(const ServerBaseItemClass& item);
};
