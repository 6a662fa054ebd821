#pragma once
// What a reward row shows, slot by slot: the currencies first (gold, points, rubies; an amount of
// 0 takes no slot), then the items in their order, as many as the slots left hold. The mailbox,
// its received window and the invitation rows fill their slots from it.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/records/SharedRecords.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

struct RewardSlot {
  pf::SpriteRef icon;
  std::string text;
  std::shared_ptr<ServerBaseItemClass> item;  // the catalogue's record of an item slot; none for money
};

struct RewardItem {
  int id = 0;
  int count = 0;
};

struct RewardTexts {
  // The text of a currency amount, and of an item with its count.
  std::function<std::string(int kind, int amount)> currency;  // kind 0 gold, 1 points, 2 rubies
  std::function<std::string(const ServerBaseItemClass* item, int count)> item;
};

std::vector<RewardSlot> RewardSlots(int gold, int point, int ruby, const std::vector<RewardItem>& items,
                                    std::size_t slotCount, const RewardTexts& texts);

// The plain texts of the mail and invitation rows: amounts as "1.5K", counts in decimal.
RewardTexts PlainRewardTexts();

// One slot of a reward row on screen: its button, picture and caption.
struct RewardSlotView {
  pf::Ref<pf::Button> itemSlotObject;
  pf::Ref<pf::Image> itemIcon;
  pf::Ref<pf::Text> itemText;
};

// Hides every slot (and drops its taps), then shows the plain rewards in as many as they fill;
// a press on an item slot opens the item dialog.
void ShowRewardSlots(std::vector<RewardSlotView>& slots, int gold, int point, int ruby,
                     const std::vector<RewardItem>& items);
