/*
 * Builds and drives a panel that lists recipes, checks the chosen one against the player's
 * materials and gold, and sends it to the server. Build wires the widgets, SettingData fills the
 * list for one recipe type, and a tapped cell passes its recipe to OpenSettingPopup, which keeps
 * it in recipe_ for the dialog's buttons. Combine posts that recipe's id; the reply ends in
 * ShowResult, which refreshes the data and redraws the dialog, or in ShowError with
 * EnableDialogButtons. The header's back button follows backStep_ and is off while the dialog is
 * open, so code that closes the dialog has to switch it on again.
 */
#include "town/Out_Laboratory.h"

#include "core/CommonPopupScript.h"
#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Logger.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "items/InventoryPopup.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "town/GoOutManager.h"

using EM = ExtensionMethods;

namespace {

using namespace window_look;
constexpr pf::Color kCell{0.93f, 0.88f, 0.80f, 1};
constexpr pf::Color kChoice{0.45f, 0.35f, 0.60f, 1};
constexpr pf::Color kBanner{0.25f, 0.20f, 0.35f, 0.95f};
constexpr pf::Color kBlack{0, 0, 0, 1};
constexpr pf::Color kWhite{1, 1, 1, 1};
constexpr pf::Color kRed{1, 0, 0, 1};
// Resting distance of the result banner from the centre. At 900 wide its near edge is at 1000 -
// 450 = 550, past the panel's edge at 500.
constexpr float kBannerOut = 1000;

// The laboratory neither sets the busy flag nor locks the scene; it shows its own dialogs.
const OperationFrame kLaboratoryFrame{"LABORATORY_DATA", &ServerAPIController::LABORATORY_DATA, FrameStyle::Callback,
                                      /*busy=*/false, /*lock=*/false, std::nullopt, std::nullopt};

// Gives null without a data manager. The helpers below accept that null and yield an empty icon or
// name, so a missing catalogue entry leaves a blank cell instead of a crash.
std::shared_ptr<ServerBaseItemClass> CatalogueItem(int id) {
  DataManager* dm = DataManager::instance();
  return dm ? dm->serverBaseItemClasses.Find(id) : nullptr;
}

pf::SpriteRef IconOf(const std::shared_ptr<ServerBaseItemClass>& item) {
  SpriteManager* sprites = SpriteManager::instance();
  return item && sprites && sprites->Icon_Atlas ? sprites->Icon_Atlas->GetSprite(item->IconID) : pf::SpriteRef{};
}

std::string NameOf(const std::shared_ptr<ServerBaseItemClass>& item) { return item ? Localized(item->name) : std::string(); }

void SetText(const pf::Ref<pf::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

void SetInteractable(const pf::Ref<pf::Button>& button, bool on) {
  if (button) button->SetInteractable(on);
}

}  // namespace

// ---- Cell_Laboratory ----

void Cell_Laboratory::Setting(const TableRecordTypes::COMBINE_METADATA& item) {
  // The cell shows the recipe's result, not its materials.
  const auto result = CatalogueItem(item.RESULT_ITEM_ID);
  SetText(itemNameText, NameOf(result));
  SetText(itemCountText, CompositeFormat::Format(Localized("65355"), item.RESULT_ITEM_COUNT));
  if (itemIcon) itemIcon->sprite = IconOf(result);
  // Cells are reused between the two lists. Without this, a tap would also run the handler of the
  // recipe shown here before. SettingData has to add its own handler after this call.
  if (button) button->onClick.RemoveAllListeners();
}

// ---- the panel ----

pf::GameObject& Out_Laboratory::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "LaboratoryPopup", ui::Fill());
  ui::AddImage(root, kDim);
  auto& lab = root.AddComponent<Out_Laboratory>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1560}), kPanel).gameObject();
  ui::Image(panel, "NameBar", ui::At({0, 710}, {1000, 130}), kBar);
  lab.nameBarText = &ui::Label(panel, "NameBarText", ui::At({0, 710}, {700, 100}), {50, kLight, true});
  ui::ButtonNode back = ui::Button(panel, "BackBtn", ui::At({-420, 710}, {130, 110}), kButton, {44, kLight, true}, "<");
  lab.BackBtn = &back.button;
  ui::OnClick(back.button, &lab, &Out_Laboratory::OnBackBtn);

  // The main view: the shopkeeper and the two choices.
  ui::Image(panel, "Npc", ui::At({-280, 330}, {300, 460}), ui::ImageLook{kCell, nullptr, false});
  lab.npcNameText = &ui::Label(panel, "NpcName", ui::At({170, 500}, {560, 80}), {42, kInk, true});
  lab.npcConversationText = &ui::Label(panel, "NpcConversation", ui::At({170, 300}, {560, 300}), {34, kInk});
  ui::ButtonNode making = ui::Button(panel, "Making", ui::At({0, -120}, {640, 200}), kChoice, {44, kLight, true});
  lab.makingText = &making.label;
  // The handlers hold a reference to the component, which sits on the panel's root node.
  ui::OnClick(making.button, &lab, [&lab] { lab.SettingData("MAKING"); });
  ui::ButtonNode exchange = ui::Button(panel, "Exchange", ui::At({0, -380}, {640, 200}), kChoice, {44, kLight, true});
  lab.exchangeText = &exchange.label;
  ui::OnClick(exchange.button, &lab, [&lab] { lab.SettingData("EXCHANGE"); });

  // The recipe list, over the main view.
  pf::GameObject& view = ui::Image(panel, "View", ui::At({0, -70}, {1000, 1420}), kPanel).gameObject();
  // Covers the two choices but not the header: it reaches up to -70 + 710 = 640, while the name
  // bar starts at 645, so the back button stays in reach.
  lab.ViewObject = &view;
  for (int i = 0; i < kCellCount; ++i) {
    // Two columns, filled left to right. Cell 3 gets x = 240 and y = 500 - 320 * 1 = 180; at 290
    // high, the rows are 30 apart.
    const float x = i % 2 == 0 ? -240.0f : 240.0f;
    const float y = 500.0f - 320.0f * static_cast<float>(i / 2);
    ui::ButtonNode cellButton = ui::Button(view, "Cell" + std::to_string(i), ui::At({x, y}, {440, 290}), kCell,
                                           {32, kInk, true});
    auto& cell = cellButton.gameObject().AddComponent<Cell_Laboratory>();
    cell.button = &cellButton.button;
    cell.itemIcon = &ui::Image(cellButton.gameObject(), "Icon", ui::At({0, 50}, {130, 130}),
                               ui::ImageLook{kLight, nullptr, false});
    // The button's own label doubles as the item name and is moved down to sit under the icon.
    cell.itemNameText = &cellButton.label;
    cellButton.label.transform().localPosition = {0, -60, 0};
    cell.itemCountText = &ui::Label(cellButton.gameObject(), "Count", ui::At({0, -110}, {400, 50}), {28, kInk});
    lab.CellLaboratories.emplace_back(&cell);
  }
  view.SetActive(false);

  // The recipe dialog.
  laboratoryPopupClass& dialog = lab.LaboratoryPopup;
  pf::GameObject& popup = ui::Node(root, "RecipePopup", ui::Fill());
  ui::AddImage(popup, kDim);
  dialog.laboratorypopup = &popup;
  pf::GameObject& box = ui::Image(popup, "Panel", ui::At({0, 0}, {920, 1320}), kPanel).gameObject();
  ui::ButtonNode close = ui::Button(box, "BackBtn", ui::At({380, 580}, {110, 110}), kButton, {44, kLight, true}, "X");
  dialog.backBtn = &close.button;
  ui::OnClick(close.button, &lab, &Out_Laboratory::CloseDialog);
  ui::ButtonNode icon = ui::Button(box, "ItemIcon", ui::At({0, 470}, {170, 170}), ui::ImageLook{kLight, nullptr, true},
                                   {20, kInk});
  dialog.itemIcon = icon.gameObject().GetComponent<pf::Image>();
  // Reads recipe_ at the tap, so the one handler serves whichever recipe the dialog shows.
  ui::OnClick(icon.button, &lab, [&lab] {
    if (lab.recipe_) lab.ShowItem(lab.recipe_->RESULT_ITEM_ID);
  });
  dialog.itemName = &ui::Label(box, "ItemName", ui::At({0, 310}, {820, 120}), {38, kInk, true});
  dialog.itemSuccessPercentTitleText = &ui::Label(box, "SuccessTitle", ui::At({-200, 200}, {380, 60}), {32, kInk});
  dialog.itemSuccessPercentText = &ui::Label(box, "Success", ui::At({200, 200}, {380, 60}), {34, kInk, true});
  dialog.requireCombineGoldTitleText = &ui::Label(box, "GoldTitle", ui::At({-200, 130}, {380, 60}), {32, kInk});
  pf::GameObject& goldBack = ui::Image(box, "GoldBack", ui::At({200, 130}, {300, 60}), kBar).gameObject();
  dialog.requireCombineGoldText = &ui::Label(goldBack, "Gold", ui::Fill(), {34, kLight, true});
  for (int i = 0; i < kMaterialRows; ++i) {
    // Row 0 is centred at -330 and row 1 at -110; 210 wide rows leave a gap of 10.
    const float x = -330.0f + 220.0f * static_cast<float>(i);
    pf::GameObject& row = ui::Node(box, "Require" + std::to_string(i), ui::At({x, -90}, {210, 300}));
    requireItemClass material;
    material.requireItemObject = &row;
    ui::ButtonNode image = ui::Button(row, "Image", ui::At({0, 60}, {150, 150}), ui::ImageLook{kBlack, nullptr, true},
                                      {20, kInk});
    material.requireItemImage = image.gameObject().GetComponent<pf::Image>();
    // The row number is copied into the handler, since the loop variable is gone by the time of a
    // tap. The size check covers recipes with fewer materials than rows, whose spare rows can
    // still be tapped.
    ui::OnClick(image.button, &lab, [&lab, i] {
      if (lab.recipe_ && i < static_cast<int>(lab.recipe_->ItemClasses.size()))
        lab.ShowItem(lab.recipe_->ItemClasses[i].itemId);
    });
    material.requireItemContext = &ui::Label(row, "Context", ui::At({0, -90}, {210, 110}), {26, kInk, true});
    // Rows are stored in the order of the recipe's materials; OpenSettingPopup and the tap handler
    // pair them by index.
    dialog.RequireItemClasses.push_back(material);
  }
  dialog.noticeText = &ui::Label(box, "Notice", ui::At({0, -330}, {820, 110}), {30, kInk});
  ui::ButtonNode combine = ui::Button(box, "BtnCombine", ui::At({0, -520}, {460, 140}), kOrangeButton, {46, kLight, true});
  dialog.btnCombine = &combine.button;
  dialog.btnCombineText = &combine.label;
  ui::OnClick(combine.button, &lab, &Out_Laboratory::Combine);
  // Narrow enough to wait wholly off the screen at its resting place.
  pf::GameObject& banner = ui::Image(popup, "ResultBanner", ui::At({kBannerOut, 0}, {900, 220}), kBanner).gameObject();
  dialog.LaboratoryResultPopup = &banner;
  dialog.LaboratoryResultText = &ui::Label(banner, "Text", ui::Fill(), {48, kLight, true});
  popup.SetActive(false);
  root.SetActive(false);
  return root;
}

void Out_Laboratory::Start() {
  backStep_ = BackStep::Close;
  SetText(nameBarText, Localized("Alchemy"));
  SetText(npcNameText, Localized("65198"));
  SetText(npcConversationText, Localized("65190"));
  SetText(makingText, Localized("65191"));
  SetText(exchangeText, Localized("65192"));
}

// Sorts a recipe into a list by its success chance: 98 belongs to MAKING, 100 to EXCHANGE, and 99
// to neither. Recipes whose making status is off, and unknown types, are refused.
bool Out_Laboratory::Offered(const Recipe& recipe, std::string_view type) {
  if (!recipe.POSSIBLE_MAKING_STATUS) return false;
  if (type == "MAKING") return recipe.SUCCESS_PERCENT <= 98;
  if (type == "EXCHANGE") return recipe.SUCCESS_PERCENT == 100;
  return false;
}

// Colours the owned and needed counts by whether they suffice: 3 of 5 is red, 5 of 5 takes the
// other colour. When held is false the count is written as 0 and owned is ignored.
std::string Out_Laboratory::MaterialText(const std::string& name, int owned, int needed, bool held) {
  if (!held) return CompositeFormat::Format("{0}\r\n<color=red>(0/{1})</color>", name, needed);
  if (owned >= needed) return CompositeFormat::Format("{0}\r\n<color=#00FFFFFF>({1}/{2})</color>", name, owned, needed);
  return CompositeFormat::Format("{0}\r\n<color=red>({1}/{2})</color>", name, owned, needed);
}

// Acts on the step last recorded. Start sets Close, SettingData sets FromList, and leaving the
// list sets HidePanel, so the first press returns to the two choices and the next hides the panel.
// HidePanel then stays until a list is opened again.
void Out_Laboratory::OnBackBtn() {
  switch (backStep_) {
    case BackStep::Close:
      Back();
      break;
    case BackStep::FromList:
      SetText(nameBarText, Localized("Alchemy"));
      if (ViewObject) ViewObject->SetActive(false);
      backStep_ = BackStep::HidePanel;
      break;
    case BackStep::HidePanel:
      gameObject().SetActive(false);
      break;
  }
}

void Out_Laboratory::Back() {
  SetText(nameBarText, Localized("Alchemy"));
  if (ViewObject) ViewObject->SetActive(false);
  if (LaboratoryPopup.laboratorypopup) LaboratoryPopup.laboratorypopup->SetActive(false);
  // OpenSettingPopup turned this button off. If it stayed off, the panel would have a dead back
  // button when shown again.
  SetInteractable(BackBtn, true);
  gameObject().SetActive(false);
}

void Out_Laboratory::SettingData(std::string_view type) {
  // Clears the previous list first, because the new one may fill fewer cells.
  for (const auto& cell : CellLaboratories)
    if (cell) cell->gameObject().SetActive(false);
  if (ViewObject) ViewObject->SetActive(true);
  backStep_ = BackStep::FromList;
  // An unknown type still opens the view, but with no cells and the old header.
  if (type != "MAKING" && type != "EXCHANGE") return;
  DataManager* dm = DataManager::instance();
  std::size_t next = 0;
  if (dm)
    for (const auto& recipe : dm->CombineMetadatas) {
      if (!recipe || !Offered(*recipe, type)) continue;
      // Recipes beyond the last cell are logged and dropped. The loop goes on so that each of them
      // gets its own warning.
      if (next >= CellLaboratories.size()) {
        pf::debuglog::Write(pf::LogLevel::Warning, "Out_Laboratory: recipe " + recipe->LABORATORY_PRIMARY_ID +
                                                       " has no cell left; it is not listed");
        continue;
      }
      Cell_Laboratory* cell = CellLaboratories[next++].Get();
      if (!cell) continue;
      cell->gameObject().SetActive(true);
      cell->Setting(*recipe);
      // Has to follow Setting, which removes the cell's listeners. The handler holds its own
      // shared pointer, so the recipe outlives a change of the table.
      if (cell->button) ui::Listen(cell->button->onClick, this, [this, recipe] { OpenSettingPopup(recipe); });
    }
  const bool making = type == "MAKING";
  SetText(nameBarText, Localized(making ? "65191" : "65192"));
  // The dialog's button and notice depend on the list, not on the recipe, so they are set here
  // before a cell can open the dialog.
  SetText(LaboratoryPopup.btnCombineText, Localized(making ? "65191" : "65192"));
  SetText(LaboratoryPopup.noticeText, Localized(making ? "65196" : "65194"));
}

// Fills the dialog and decides whether the recipe can be combined. It is also run after a result,
// to show the holdings that are left.
void Out_Laboratory::OpenSettingPopup(std::shared_ptr<Recipe> combineMetadata) {
  if (!combineMetadata) return;
  recipe_ = std::move(combineMetadata);
  const Recipe& recipe = *recipe_;
  laboratoryPopupClass& dialog = LaboratoryPopup;
  SetText(nameBarText, Localized(recipe.SUCCESS_PERCENT == 100 ? "65192" : "65191"));
  SetInteractable(BackBtn, false);
  // Starts enabled; the material and gold checks below only ever turn it off, so one shortage is
  // enough and a later check cannot undo it.
  SetInteractable(dialog.btnCombine, true);
  if (dialog.laboratorypopup) dialog.laboratorypopup->SetActive(true);
  // Blanks every row, since the last recipe may have used more of them. Spare rows stay visible as
  // black squares.
  for (requireItemClass& row : dialog.RequireItemClasses) {
    if (row.requireItemObject) row.requireItemObject->SetActive(true);
    if (row.requireItemImage) {
      row.requireItemImage->sprite = {};
      row.requireItemImage->color = kBlack;
    }
    SetText(row.requireItemContext, "");
  }
  const auto result = CatalogueItem(recipe.RESULT_ITEM_ID);
  SetText(dialog.itemName,
          NameOf(result) + " \r\n" + CompositeFormat::Format(Localized("51046"), recipe.RESULT_ITEM_COUNT));
  SetText(dialog.itemSuccessPercentTitleText, Localized("65193"));
  SetText(dialog.itemSuccessPercentText, CompositeFormat::Format("{0}%", recipe.SUCCESS_PERCENT));
  SetText(dialog.requireCombineGoldTitleText, Localized("65195"));
  SetText(dialog.requireCombineGoldText, DataManager::ChangeGold(recipe.COMBINE_GOLD));
  if (dialog.itemIcon) dialog.itemIcon->sprite = IconOf(result);

  DataManager* dm = DataManager::instance();
  if (recipe.ItemClasses.size() > dialog.RequireItemClasses.size())
    pf::debuglog::Write(pf::LogLevel::Warning,
                        "Out_Laboratory: recipe " + recipe.LABORATORY_PRIMARY_ID + " needs more materials than rows");
  for (std::size_t i = 0; i < recipe.ItemClasses.size(); ++i) {
    // The last inventory entry with the material's id is the one used; counts of several entries
    // are not added together.
    const auto& need = recipe.ItemClasses[i];
    std::shared_ptr<ServerBaseItemClass> owned;
    if (dm)
      for (const auto& item : dm->PlayerInventoryItemClass)
        if (item && item->Id == need.itemId) owned = item;
    const int count = owned ? owned->itemCount : 0;
    // Comes before the row limit below, so a material without a row still blocks the button.
    // Owning 3 of a needed 5 turns it off, as does having no entry at all.
    if (!owned || count < need.itemCount) SetInteractable(dialog.btnCombine, false);
    if (i >= dialog.RequireItemClasses.size()) continue;  // checked, but not shown
    requireItemClass& row = dialog.RequireItemClasses[i];
    const auto material = CatalogueItem(need.itemId);
    if (row.requireItemImage) {
      row.requireItemImage->sprite = IconOf(material);
      row.requireItemImage->color = kWhite;
    }
    if (row.requireItemContext) {
      pf::tween::KillAll(row.requireItemContext->gameObject());
      row.requireItemContext->SetText(MaterialText(NameOf(material), count, need.itemCount, owned != nullptr));
    }
  }
  // Gold equal to the cost is enough. Without a data manager the gold counts as short.
  const bool goldShort = !dm || dm->Gold < recipe.COMBINE_GOLD;
  // Set in both cases, because the text may still be red from the recipe shown before.
  if (dialog.requireCombineGoldText) dialog.requireCombineGoldText->color = goldShort ? kRed : kWhite;
  if (goldShort) SetInteractable(dialog.btnCombine, false);
}

// Returns to the list, which stays open beneath. recipe_ is kept until another recipe is opened.
void Out_Laboratory::CloseDialog() {
  if (LaboratoryPopup.laboratorypopup) LaboratoryPopup.laboratorypopup->SetActive(false);
  SetInteractable(BackBtn, true);
  SetText(nameBarText, Localized("Alchemy"));
}

void Out_Laboratory::ShowItem(int itemId) {
  if (const auto item = CatalogueItem(itemId)) InventoryPopup::ShowItem(*item);
}

// Both dialog buttons go off until the reply, and the header's back button is already off. As the
// request's frame neither sets the busy flag nor locks the scene, this is what stops a second tap
// from sending the recipe again. Each way the request ends has to turn them back on.
void Out_Laboratory::Combine() {
  if (!recipe_) return;
  SetInteractable(LaboratoryPopup.btnCombine, false);
  SetInteractable(LaboratoryPopup.backBtn, false);
  LaboratoryFunction(recipe_->LABORATORY_PRIMARY_ID);
}

void Out_Laboratory::LaboratoryFunction(std::string laboratoryPrimaryId) {
  ServerManager* server = ServerManager::Instance();
  pf::HttpRequest request =
      ServerManager::FormRequest(ServerAPIController::LABORATORY_DATA(), {{"laboratoryPrimaryId", laboratoryPrimaryId}});
  request.timeoutSeconds = 30;
  pf::Ref<ServerManager> client(server);
  StartCoroutine(server->RunFramed(
      kLaboratoryFrame, std::move(request),
      [this](const ServerManager::FramedReply& reply) {
        // A delivered reply can still carry a refusal. A missing, empty or blank text, such as a
        // lone line break, counts as none and leads on to ShowResult.
        const auto refusal = EM::GetString(*reply.rsp.data, "result_error");
        if (refusal && !refusal->empty() && refusal->find_first_not_of(" \t\r\n") != std::string::npos) {
          ShowError(*refusal);
          EnableDialogButtons();
          return;
        }
        ShowResult(*reply.rsp.data);
      },
      [this, client, laboratoryPrimaryId](ServerManager::FramedOutcome) {
        // The client is held by a reference and tested, as it may be gone when the request ends.
        // With no failing reply the message is empty, and the error dialog is shown all the same.
        const ServerCommonRsp* failed = client ? client->FailingReply() : nullptr;
        const std::string message = failed ? failed->message : std::string();
        ShowError(message);
        Logger::ServerLogger("조합 오류 발생 - " + laboratoryPrimaryId + " " + message);
        EnableDialogButtons();
      }));
}

void Out_Laboratory::ShowError(const std::string& reason) {
  if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(CommonPopupScript::kPMCallbackPath, true, true))
    dialog->SetPopup("", CompositeFormat::Format(Localized("65362"), reason), Localized("30114"), nullptr,
                     std::nullopt, nullptr, true, true);
}

// After a failure the dialog stays as it was: only its buttons and the header come back.
void Out_Laboratory::EnableDialogButtons() {
  // No new check is needed: the button could be pressed only after OpenSettingPopup's checks, and
  // a failure does not refresh the holdings.
  SetInteractable(LaboratoryPopup.btnCombine, true);
  SetInteractable(LaboratoryPopup.backBtn, true);
  if (GoOutManager* town = GoOutManager::instance()) town->SettingInformation();
}

void Out_Laboratory::ShowResult(const nlohmann::json& data) {
  // Comes first, so that the recipe search and the redraw below read the refreshed data.
  if (ServerManager* server = ServerManager::Instance()) server->CommonDataRefresh(data);
  laboratoryPopupClass& dialog = LaboratoryPopup;
  DataManager* dm = DataManager::instance();
  std::shared_ptr<Recipe> recipe = recipe_;
  // Looks the recipe up again by id, in case the refresh replaced the table's rows. If no row
  // matches, the one already held is used.
  if (dm)
    for (const auto& row : dm->CombineMetadatas)
      if (row && recipe && row->LABORATORY_PRIMARY_ID == recipe->LABORATORY_PRIMARY_ID) recipe = row;
  const auto made = data.find("laboratory_result");
  // A missing or non-boolean result counts as a failed attempt.
  const bool success = made != data.end() && made->is_boolean() && made->get<bool>();
  // A success has its own text for recipes with a 100 percent chance, and another for the rest.
  const char* textId = !success ? "65209" : recipe && recipe->SUCCESS_PERCENT == 100 ? "65207" : "65208";
  SetText(dialog.LaboratoryResultText, Localized(textId));
  if (pf::GameObject* banner = dialog.LaboratoryResultPopup.Get()) {
    // A slide from an earlier result may still be running. It is ended and the banner put back at
    // the right, so that the new slide starts from its resting place.
    pf::tween::KillAll(banner->transform());
    EM::SetLocalPositionX(banner->transform(), kBannerOut);
    // Brings the banner in front of the dialog's box.
    banner->transform().SetAsLastSibling();
    // Slides in from 0 to 0.25 seconds, stands in the centre until 0.5, and is out on the left at
    // 0.75.
    pf::Sequence(gameObject())
        .Append(pf::tween::MoveLocalX(banner->transform(), 0, 0.25).SetUpdate(true))
        .Insert(0.5, pf::tween::MoveLocalX(banner->transform(), -kBannerOut, 0.25).SetUpdate(true))
        .Play()
        .SetUpdate(true);
  }
  // Has to come before OpenSettingPopup, whose checks may turn the button off again; the other
  // order would undo them. That method leaves the close button alone, so it is restored here.
  SetInteractable(dialog.btnCombine, true);
  SetInteractable(dialog.backBtn, true);
  // Redraws counts and gold after the attempt. If 2 of 3 needed pieces remain, the row turns red
  // and the combine button goes off.
  OpenSettingPopup(recipe);
  if (GoOutManager* town = GoOutManager::instance()) town->SettingInformation();
}
