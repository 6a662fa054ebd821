/*
 * Shows two store products side by side and passes a tap on either to IAPManager. Build lays out
 * both boxes through BuildOffer and stores their labels in the popup's fields; Awake then fills
 * these from the catalogue, the purchase configuration and the store's price. The popup does not
 * follow the purchase itself: it puts itself into a screen slot as a listener, and Buy_Complete,
 * called from outside, plays the banner and hides it.
 */
#include "shop/Premium_popup.h"

#include <utility>

#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "shop/IAPManager.h"
#include "shop/ShopKit.h"
#include "shop/ShopScreenSlot.h"

namespace {

using namespace window_look;


// Carries the references of one box from BuildOffer to Build, which sorts them into the fields
// numbered 1 and 2.
struct Offer {
  pf::Ref<pf::Text> title, context, price;
  pf::Ref<pf::Image> icon;
};

// With n equal to 1 the box is centred at 260, otherwise at -260. At a height of 480 they cover 20
// to 500 and -500 to -20, which leaves a gap of 40 between them.
Offer BuildOffer(pf::GameObject& panel, Premium_popup& popup, int n, std::string_view product) {
  Offer offer;
  pf::GameObject& box = ui::Image(panel, "Premium" + std::to_string(n), ui::At({0, n == 1 ? 260.0f : -260.0f}, {820, 480}), kCellPaper)
                            .gameObject();
  offer.title = &ui::Label(box, "Title", ui::At({0, 190}, {760, 70}), {38, kInk, true});
  offer.icon = &ui::Image(box, "Icon", ui::At({-270, 20}, {200, 200}), ui::ImageLook{kSlotPaper, nullptr, false});
  offer.context = &ui::Label(box, "Context", ui::At({110, 20}, {520, 260}), {28, kInk});
  ui::ButtonNode buy = ui::Button(box, "Buy", ui::At({0, -180}, {360, 90}), kOrangeButton, {32, kLight, true});
  offer.price = &buy.label;
  // The id is copied into a string because the view passed in need not last until the click. The
  // bare popup pointer relies on the button being part of the popup's own tree.
  ui::OnClick(buy.button, &popup, [p = &popup, id = std::string(product)] { p->BuyProduct(id); });
  return offer;
}

// The name alone is not enough: a row of another Type with the same PackageName is passed over.
// The first match wins.
std::shared_ptr<TableRecordTypes::CashShopData> PackageRow(std::string_view name) {
  DataManager* dm = DataManager::instance();
  if (!dm) return nullptr;
  for (const auto& row : dm->CashShopList)
    if (row && row->Type == "Package" && row->PackageName == name) return row;
  return nullptr;
}

// Title and icon come from the catalogue and the price from the store, each on its own. Without a
// catalogue row title and icon are emptied, yet the price can still appear.
void Fill(std::string_view name, const pf::Ref<pf::Text>& title, const pf::Ref<pf::Image>& icon,
          const pf::Ref<pf::Text>& price, bool stripFakeTitle) {
  auto row = PackageRow(name);
  if (title) title->SetText(row ? row->Name : "");
  if (icon) icon->sprite = row ? shop_kit::IconSprite(row->Icon) : pf::SpriteRef{};
  // A product the store does not list keeps an empty price; its button still calls the store.
  if (price) price->SetText(IAPManager::PriceText(IAPManager::Instance()->Find(name, stripFakeTitle)));
}

}  // namespace

// The fields have to be set by the time Awake fills them, and Awake skips those that are empty.
pf::GameObject& Premium_popup::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Premium_popup", ui::Fill());
  ui::AddImage(root, kDim);
  auto& popup = root.AddComponent<Premium_popup>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {900, 1300}), kPanel).gameObject();
  ui::ButtonNode back = ui::Button(panel, "BackBtn", ui::At({380, 580}, {100, 90}), kButton, {36, kLight, true}, "X");
  popup.BackBtn = &back.button;
  ui::OnClick(back.button, &popup, &Premium_popup::Back);
  Offer first = BuildOffer(panel, popup, 1, kFirstProduct);
  popup.Premium1_Title = first.title;
  popup.Premium1_Icon = first.icon;
  popup.Premium1_Context = first.context;
  popup.Premium1_PriceText = first.price;
  Offer second = BuildOffer(panel, popup, 2, kSecondProduct);
  popup.Premium2_Title = second.title;
  popup.Premium2_Icon = second.icon;
  popup.Premium2_Context = second.context;
  popup.Premium2_PriceText = second.price;
  popup.IAP_HELP_TEXT = &ui::Label(panel, "IAP_HELP_TEXT", ui::At({0, -590}, {820, 60}), {26, kInk});
  pf::GameObject& completeBg = ui::Image(root, "Complete_BG", ui::Fill(), kDim).gameObject();
  popup.Complete_BG = &completeBg;
  popup.Complete = &ui::Image(completeBg, "Complete", ui::At({shop_kit::kBannerRestX, 0}, {900, 200}), kBar).gameObject();
  ui::Label(*popup.Complete, "CompleteText", ui::Fill(), {48, kLight, true}, Localized("16"));
  completeBg.SetActive(false);
  root.SetActive(false);
  return root;
}

// Gives an empty text when there is no DataManager or no configuration for the package. Gold 500,
// no points, no rubies and one item with a count of 3 give two lines: the gold line, then the
// item's name followed by "X3".
std::string Premium_popup::Contents(std::string_view packageName) {
  DataManager* dm = DataManager::instance();
  if (!dm) return "";
  std::shared_ptr<TableRecordTypes::IAPConfigData> config;
  // The loop does not stop at a match, so with several entries of one name the last is used.
  for (const auto& entry : dm->IapConfigList)
    if (entry && entry->PACKAGE_NAME == packageName) config = entry;
  if (!config) return "";
  std::string lines;
  auto money = [&](int amount, std::string_view textId) {
    // Amounts of zero add no line, so the text lists only what the package holds.
    if (amount != 0) lines += CompositeFormat::Format(Localized(textId), DataManager::ChangeGold(amount)) + "\r\n";
  };
  money(config->Gold, "65351");
  money(config->Point, "65353");
  money(config->Ruby, "65352");
  for (const auto& entry : config->ItemData) {
    // An item that is not in the catalogue keeps its line with an empty name, for example "X3".
    auto item = dm->serverBaseItemClasses.Find(entry.Id);
    lines += CompositeFormat::Format("{0}X{1}\r\n", item ? Localized(item->name) : std::string(), entry.Count);
  }
  return lines;
}

void Premium_popup::Awake() {
  Singleton<Premium_popup>::Awake();
  // Puts the popup where the server side finds its listener for Buy_Complete and IsShown.
  PutIntoSlot(&ScreenListeners::premiumPopup, *this);
  if (IAP_HELP_TEXT) IAP_HELP_TEXT->SetText(Localized("122"));
  // The two offers differ in their description: the first takes the catalogue's explanation, the
  // second is put together by Contents.
  Fill(kFirstProduct, Premium1_Title, Premium1_Icon, Premium1_PriceText, false);
  if (auto row = PackageRow(kFirstProduct); row && Premium1_Context) Premium1_Context->SetText(row->Explanation);
  Fill(kSecondProduct, Premium2_Title, Premium2_Icon, Premium2_PriceText, true);
  if (Premium2_Context) Premium2_Context->SetText(Contents(kSecondProduct));
}

// Also false when the popup itself is active but a parent is hidden.
bool Premium_popup::IsShown() const { return gameObject().activeInHierarchy(); }

void Premium_popup::BuyProduct(const std::string& productId) { IAPManager::Instance()->BuyProductID(productId); }

void Premium_popup::Back() { gameObject().SetActive(false); }

// The banner plays over time, so its closing step tests the reference before hiding the popup.
void Premium_popup::Buy_Complete() {
  StartCoroutine(shop_kit::PurchaseBanner(Complete_BG, Complete, [self = pf::Ref<Premium_popup>(this)] {
    if (self) self->gameObject().SetActive(false);
  }));
}
