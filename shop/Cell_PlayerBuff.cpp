/*
 * Lays out one buff row, from left to right icon, texts, remaining time and buy button, and leaves
 * its contents to the caller.
 */
#include "shop/Cell_PlayerBuff.h"

#include "core/ScreenKit.h"

namespace {
using namespace window_look;
}  // namespace

pf::GameObject& Cell_PlayerBuff::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Image(parent, "Cell_PlayerBuff", ui::At({0, 0}, {960, 128}), kCellPaper).gameObject();
  auto& cell = root.AddComponent<Cell_PlayerBuff>();
  cell.IconImage = &ui::Image(root, "Icon", ui::At({-420, 0}, {96, 96}), ui::ImageLook{kLight, nullptr, false});
  cell.TitleText = &ui::Label(root, "Title", ui::At({-130, 28}, {460, 44}), {28, kInk, true});
  cell.Context = &ui::Label(root, "Context", ui::At({-130, -24}, {460, 40}), {24, kInk});
  cell.ItemLimitTimeText = &ui::Label(root, "LimitTime", ui::At({215, 0}, {210, 90}), {24, kInk, true});
  // Covers x 325 to 465. The time before it ends at 320 and the row at 480, so a wider button
  // would run into the time.
  ui::ButtonNode buy = ui::Button(root, "Buy", ui::At({395, 0}, {140, 80}), kOrangeButton, {24, kLight, true});
  cell.ItemBuyBtn = &buy.button;
  cell.ItemBuyText = &buy.label;
  return root;
}
