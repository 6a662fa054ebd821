/*
 * Builds two kinds of shop cell, one for rubies and one for items bought with rubies, and stores
 * references to their parts in the component on the root. The cells hold no prices, texts or
 * listeners of their own; the shop's tab methods fill these in through the references afterwards.
 */
#include "shop/Cashshop_RubyCell.h"

#include "core/ScreenKit.h"

namespace {
using namespace window_look;
constexpr pf::Color kBonus{0.90f, 0.25f, 0.25f, 1};
}  // namespace

pf::GameObject& Cashshop_RubyCell::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Image(parent, "RubyCell", ui::At({0, 0}, {330, 330}), kCellPaper).gameObject();
  auto& cell = root.AddComponent<Cashshop_RubyCell>();
  cell.RubySlotObject = &root;
  cell.BonusPanel = &ui::Image(root, "BonusPanel", ui::At({0, 130}, {310, 56}), ui::ImageLook{kBonus, nullptr, false});
  // Has the same centre as the bonus panel, so the two need to be moved together.
  cell.PackageNameText = &ui::Label(root, "PackageName", ui::At({0, 130}, {300, 50}), {26, kInk, true});
  cell.Icon = &ui::Image(root, "Icon", ui::At({0, 45}, {100, 100}), ui::ImageLook{kLight, nullptr, false});
  cell.ConfigText = &ui::Label(root, "Config", ui::At({0, -30}, {310, 40}), {26, kInk});
  cell.TotalRewardText = &ui::Label(root, "TotalReward", ui::At({0, -70}, {310, 40}), {28, kInk, true});
  // Spans y -158 to -98 and so ends 7 units above the cell's lower edge at -165.
  ui::ButtonNode buy = ui::Button(root, "Buy", ui::At({0, -128}, {290, 60}), kOrangeButton, {26, kLight, true});
  cell.BuyButton = &buy.button;
  cell.PriceText = &buy.label;
  return root;
}

pf::GameObject& Cashshop_ItemCell::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Image(parent, "ItemCell", ui::At({0, 0}, {330, 300}), kCellPaper).gameObject();
  auto& cell = root.AddComponent<Cashshop_ItemCell>();
  cell.ItemTitleText = &ui::Label(root, "ItemTitle", ui::At({0, 115}, {310, 50}), {28, kInk, true});
  cell.Icon = &ui::Image(root, "Icon", ui::At({0, 20}, {110, 110}), ui::ImageLook{kLight, nullptr, false});
  // Reaches over the icon's lower right corner, and its right edge at 150 stays inside the cell's
  // 165.
  cell.ItemCountText = &ui::Label(root, "ItemCount", ui::At({90, -20}, {120, 40}), {26, kInk, true});
  ui::ButtonNode buy = ui::Button(root, "Buy", ui::At({0, -110}, {290, 60}), kOrangeButton, {28, kLight, true});
  cell.BuyButton = &buy.button;
  cell.PriceText = &buy.label;
  return root;
}
