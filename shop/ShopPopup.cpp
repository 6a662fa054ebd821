/*
 * Builds one purchase window holding the widgets of every variant, then fills it for an item, a
 * cash item, a chest, a package, rubies or a plain notice. Each public form shows and hides
 * widgets, sets the texts and ends in SetButton, which stores the two actions that OnOKButton and
 * OnCloseButton later run. The flags autoDestoryObject and alignAutoCenter are set before that
 * call, because SetButton reads the second. No form undoes everything another one showed, so each
 * counts on the starting state that Build leaves.
 */
#include "shop/ShopPopup.h"

#include <utility>

#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "items/InventoryPopup.h"
#include "platform/Engine.h"
#include "platform/Placeholder.h"
#include "shop/ShopKit.h"

namespace {

using namespace window_look;

constexpr pf::Color kCancel{0.6f, 0.6f, 0.6f, 1};

// An unset reference is passed over, so a form can name any widget without checking that it is
// there.
void Reveal(const pf::Ref<pf::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
template <class W>
void Reveal(const pf::Ref<W>& widget, bool shown) {
  if (widget) widget->gameObject().SetActive(shown);
}
void Set(const pf::Ref<pf::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}
// Depth is set to zero along with x; the height stays as Build laid it out.
void SetX(pf::GameObject& object, float x) {
  pf::Vec3 p = object.transform().localPosition;
  p.x = x;
  p.z = 0;
  object.transform().localPosition = p;
}

// Stat lines are left out for the special relics whose effect is not a statistic.
bool ScheduleRelic(const std::string& type) {
  return type == "SPECIAL_SCHEDULE_ABILITY" || type == "SPECIAL_SCHEDULE_GOLD" || type == "SPECIAL_SCHEDULE_RANDOM" ||
         type == "SPECIAL_SCHEDULE_MONTH";
}

}  // namespace

pf::GameObject& ShopPopup::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "shop_pop", ui::Fill());
  ui::AddImage(root, kDim);
  auto& popup = root.AddComponent<ShopPopup>();
  pf::GameObject& window = ui::Image(root, "Window", ui::At({0, 0}, {880, 1120}), kPanel).gameObject();
  popup.title_txt = &ui::Label(window, "Title", ui::At({-120, 480}, {600, 80}), {44, kInk, true});
  popup.Icon = &ui::Image(window, "Icon", ui::At({0, 320}, {200, 200}), ui::ImageLook{kSlotPaper, nullptr, false});
  popup.stat_txt = &ui::Label(window, "Stat", ui::At({0, 180}, {800, 70}), {30, kInk});
  popup.message = &ui::Label(window, "Message", ui::At({0, 40}, {800, 200}), {32, kInk});
  popup.GAChA_Text = &ui::Label(window, "GAChA_Text", ui::At({0, 60}, {800, 300}), {32, kInk});
  // The chest's marks of what it holds, each its own picture.
  for (int i = 0; i < 3; ++i)
    popup.Icons[i] = &ui::Image(window, "Mark" + std::to_string(i), ui::At({-200.0f + 200.0f * i, 380}, {90, 90}),
                                ui::ImageLook{kSlotPaper, shop_kit::InformationSprite("Gacha_Mark_" + std::to_string(i)),
                                              false})
                          .gameObject();
  pf::GameObject& panel = ui::Node(window, "Panel", ui::At({0, 300}, {820, 170}));
  popup.Panel = &panel;
  // Five slots, 160 apart and centred on the panel: x runs -320, -160, 0, 160, 320. SetIAP fills
  // them from the left.
  for (int i = 0; i < 5; ++i) {
    ui::ButtonNode slot = ui::Button(panel, "Slot" + std::to_string(i), ui::At({-320.0f + 160.0f * i, 0}, {140, 140}),
                                     kSlotPaper, {26, kInk, true});
    slot.label.gameObject().name = "Text";
    popup.IconObj[i] = {&slot.gameObject(), slot.button.GetComponent<pf::Image>(), &slot.button, &slot.label};
  }
  ui::ButtonNode explain = ui::Button(window, "Btn", ui::At({300, 480}, {200, 80}), kButton, {28, kLight, true});
  popup.Btn = &explain.button;
  popup.BtnText = &explain.label;
  ui::OnClick(explain.button, &popup, &ShopPopup::Explanation);
  pf::GameObject& good = ui::Node(window, "Good", ui::At({0, -200}, {600, 80}));
  popup.Good = &good;
  popup.GoodIcon = &ui::Image(good, "GoodIcon", ui::At({-160, 0}, {70, 70}), ui::ImageLook{kSlotPaper, nullptr, false});
  popup.Good_Text = &ui::Label(good, "Good_Text", ui::At({40, 0}, {300, 70}), {36, kInk, true});
  popup.IAP_Text = &ui::Label(window, "IAP_Text", ui::At({0, -290}, {700, 70}), {36, kInk, true});
  ui::ButtonNode ok = ui::Button(window, "OK", ui::At({190, -450}, {320, 110}), kOrangeButton, {38, kLight, true});
  popup.okGameObject = &ok.gameObject();
  popup.okButtonText = &ok.label;
  // The buy button's picture says "buy" where a package leaves its label empty.
  ui::StandsFor(*ok.gameObject().GetComponent<pf::Image>(), "Btn_Buy");
  ui::OnClick(ok.button, &popup, &ShopPopup::OnOKButton);
  ui::ButtonNode no = ui::Button(window, "Cancel", ui::At({-190, -450}, {320, 110}), kCancel, {38, kLight, true});
  popup.closeGameObject = &no.gameObject();
  popup.noButtonText = &no.label;
  ui::OnClick(no.button, &popup, &ShopPopup::OnCloseButton);
  // Each variant shows what it needs.
  popup.GAChA_Text->gameObject().SetActive(false);
  // The panel lies over nearly the same place as Icon, and GAChA_Text over that of message, so a
  // form that shows one of a pair has to keep the other hidden.
  panel.SetActive(false);
  explain.gameObject().SetActive(false);
  for (auto& mark : popup.Icons) mark->SetActive(false);
  for (auto& slot : popup.IconObj) slot.object->SetActive(false);
  return root;
}

ShopPopup* ShopPopup::Show() { return PopupManagerScript::Show<ShopPopup>(true, false); }

std::string ShopPopup::StatCheck(const std::shared_ptr<ServerBasicItem>& stat) {
  return InventoryPopup::PreviewLine(InventoryPopup::StatCheck(stat));
}

// A special item carries its statistics in StatClass, which may be missing; both pointers are
// checked before the dereference, and an item without them gives an empty line.
std::string ShopPopup::StatCashChack(const std::shared_ptr<ServerSpecialItem>& stat) {
  if (!stat || !stat->StatClass) return "";
  return InventoryPopup::PreviewLine(InventoryPopup::StatCheck(*stat->StatClass));
}

// The common layout of both item forms: message and stat line instead of the long GAChA_Text, with
// the price row on. The panel, its slots and the chest marks are not touched here and stay hidden
// from Build.
void ShopPopup::ShowItemForm(std::string statText) {
  Reveal(GAChA_Text, false);
  Reveal(title_txt, true);
  Reveal(message, true);
  Reveal(Icon, true);
  Reveal(stat_txt, true);
  Reveal(GoodIcon, true);
  Reveal(Good, true);
  Set(stat_txt, std::move(statText));
}

// The parameter `message` hides the label of the same name, hence the `this->` on the last line.
void ShopPopup::SetText(std::string title, pf::SpriteRef image, std::string stat, std::string message) {
  Set(title_txt, std::move(title));
  if (Icon) Icon->sprite = std::move(image);
  Set(stat_txt, std::move(stat));
  Set(this->message, std::move(message));
}

void ShopPopup::SetPopup(std::string title, pf::SpriteRef image, const std::shared_ptr<ServerBasicItem>& stat,
                         std::string message, const std::string& type, std::string iapText, std::string secondText,
                         std::string okText, Action okAction, std::string cancelText, Action cancelAction,
                         bool autoDestroy, bool centre) {
  autoDestoryObject = autoDestroy;
  alignAutoCenter = centre;
  // A schedule relic gets an empty stat line, whatever `stat` holds; any other type shows what
  // StatCheck makes of it.
  std::string lines = ScheduleRelic(type) ? "" : StatCheck(stat);
  // ShowItemForm takes a copy of `lines`; the move into SetText has to come after it, or the copy
  // would be made from a moved-from string.
  ShowItemForm(lines);
  SetText(std::move(title), std::move(image), std::move(lines), std::move(message));
  SetButton(std::move(iapText), std::move(secondText), std::move(okText), std::move(okAction), std::move(cancelText),
            std::move(cancelAction));
}

void ShopPopup::SetCashPopup(std::string title, pf::SpriteRef image, const std::shared_ptr<ServerSpecialItem>& stat,
                             std::string message, const std::string& type, std::string iapText, std::string secondText,
                             std::string okText, const std::string& currency, Action okAction, std::string cancelText,
                             Action cancelAction, bool autoDestroy, bool centre) {
  autoDestoryObject = autoDestroy;
  alignAutoCenter = centre;
  // Here "SPECIAL_ABILITY" goes without a stat line too, which the plain item form does not do.
  std::string lines = ScheduleRelic(type) || type == "SPECIAL_ABILITY" ? "" : StatCashChack(stat);
  ShowItemForm(lines);
  // The compare is exact: "Cash" picks the cash picture and every other string the point picture.
  // The chest form below tests the upper-case "CASH" and "POINT" instead.
  if (GoodIcon) GoodIcon->sprite = shop_kit::InformationSprite(currency == "Cash" ? "Icon_Cash" : "Icon_Point");
  SetText(std::move(title), std::move(image), std::move(lines), std::move(message));
  SetButton(std::move(iapText), std::move(secondText), std::move(okText), std::move(okAction), std::move(cancelText),
            std::move(cancelAction));
}

// The chest form: one long text from the relic's own strings replaces picture, stat line and
// message. It fixes both flags itself, so the popup closes after either button and OK keeps its
// place beside cancel.
void ShopPopup::SetPopup(const RelicClass& relic, const std::string& purchaseType, std::string okText, Action okAction,
                         std::string cancelText, Action cancelAction) {
  Reveal(Icon, false);
  Reveal(stat_txt, false);
  Reveal(message, false);
  Reveal(GAChA_Text, true);
  Reveal(Good, true);
  Reveal(GoodIcon, true);
  const int id = relic.PackageID;
  // The marks follow the package number. Numbers 1 to 3 show marks 1 and 2, number 4 shows mark 2
  // alone, 5 and 6 show mark 0 alone, and any other number shows none.
  Reveal(Icons[0], id == 5 || id == 6);
  Reveal(Icons[1], id >= 1 && id <= 3);
  Reveal(Icons[2], id >= 1 && id <= 4);
  if (purchaseType == "POINT" && GoodIcon) GoodIcon->sprite = shop_kit::InformationSprite("Icon_Point");
  if (purchaseType == "CASH" && GoodIcon) GoodIcon->sprite = shop_kit::InformationSprite("Icon_Cash");
  // A free chest has no currency, so the picture goes; the other two branches have left its sprite
  // as it was.
  if (purchaseType == "FREE") Reveal(GoodIcon, false);
  Set(title_txt, relic.LocalizingId);
  Set(GAChA_Text, relic.LocalizingContext);
  autoDestoryObject = true;
  alignAutoCenter = false;
  SetButton("", "", std::move(okText), std::move(okAction), std::move(cancelText), std::move(cancelAction));
}

// The notice form: a fixed title and `contents` in the long text field, with everything about
// goods and price hidden. Good is the parent of GoodIcon and Good_Text, so hiding it takes both
// off the screen.
void ShopPopup::SetNoGoods(std::string contents, std::string iapText, std::string secondText, std::string okText,
                           Action okAction, std::string cancelText, Action cancelAction, bool autoDestroy,
                           bool centre) {
  autoDestoryObject = autoDestroy;
  alignAutoCenter = centre;
  Set(title_txt, Localized("59"));
  Reveal(Icon, false);
  Reveal(stat_txt, false);
  Reveal(GoodIcon, false);
  Reveal(Good, false);
  Reveal(message, false);
  Reveal(GAChA_Text, true);
  Set(GAChA_Text, std::move(contents));
  SetButton(std::move(iapText), std::move(secondText), std::move(okText), std::move(okAction), std::move(cancelText),
            std::move(cancelAction));
}

// Hands out the panel's slots in order and shows the one it gives. `used` belongs to the caller
// and grows only when a slot was given; once they have run out the answer is null, and the caller
// must check it.
ShopPopup::Slot* ShopPopup::NextSlot(int& used) {
  if (used >= static_cast<int>(IconObj.size())) return nullptr;
  Slot& slot = IconObj[static_cast<std::size_t>(used++)];
  Reveal(slot.object, true);
  return &slot;
}

// The package name picks between two bodies: a few named packages show the row's own explanation
// with one picture, and all others get a list built from their contents. Both write to GAChA_Text
// and use the panel's slots.
void ShopPopup::SetIAP(const CashShopData& row, const IAPConfigData& config, std::string iapText,
                       std::string secondText, std::string okText, Action okAction, std::string cancelText,
                       Action cancelAction, bool autoDestroy, bool centre) {
  autoDestoryObject = autoDestroy;
  alignAutoCenter = centre;
  Reveal(Panel, true);
  Set(title_txt, row.Name);
  Reveal(message, false);
  Reveal(GoodIcon, false);
  Reveal(Btn, false);
  Reveal(GAChA_Text, true);
  Reveal(Icon, false);
  Reveal(stat_txt, false);
  const std::string& name = config.PACKAGE_NAME;
  // Uses only the first slot, as a picture. Its label is hidden because these packages have no
  // single amount to print there.
  auto explanationForm = [&] {
    Set(GAChA_Text, row.Explanation);
    Slot& first = IconObj[0];
    Reveal(first.object, true);
    if (first.image) first.image->sprite = shop_kit::IconSprite(row.Icon);
    Reveal(first.text, false);
  };
  if (name == "inapp_get_monthly") {
    explanationForm();
    Reveal(Btn, true);
    Set(BtnText, Localized("80"));
  } else if (name == "inapp_get_weekly" || name == "maintain_package" || name == "reverse_package" ||
             name == "inapp_special_package_2") {
    explanationForm();
  } else {
    std::string lines;
    int used = 0;
    auto money = [&](int amount, pf::SpriteRef sprite, std::string_view textId) {
      // An amount of zero takes neither a slot nor a line. With Gold 500, Ruby 0 and Point 20,
      // gold lands in slot 0 and points in slot 1, and the text has two lines.
      if (amount == 0) return;
      Slot* slot = NextSlot(used);
      if (!slot) return;
      if (slot->image) slot->image->sprite = std::move(sprite);
      Set(slot->text, std::to_string(amount));
      // The line is added only after a slot was found, so the text and the pictures name the same
      // things in the same order.
      lines += CompositeFormat::Format(Localized(textId), amount) + "\r\n";
    };
    money(config.Gold, shop_kit::InformationSprite("Icon_Gold"), "65351");
    money(config.Ruby, shop_kit::IconSprite("item_ruby"), "65352");
    money(config.Point, shop_kit::IconSprite("item_point"), "65353");
    DataManager* dm = DataManager::instance();
    // Items follow the money in the same row: if gold, ruby and point are all present, two of the
    // five slots are left for them. An item not found in the game data is skipped without using up
    // a slot.
    for (const auto& entry : config.ItemData) {
      auto item = dm ? dm->serverBaseItemClasses.Find(entry.Id) : nullptr;
      if (!item) continue;  // the server and the game data are expected to match
      Slot* slot = NextSlot(used);
      // With no slot left, the remaining items get neither a picture nor a line.
      if (!slot) break;
      if (slot->image) slot->image->sprite = shop_kit::IconSprite(item->IconID);
      Set(slot->text, std::to_string(entry.Count));
      if (slot->button) {
        // Old listeners are cleared first; otherwise a second fill of the same slot would open the
        // earlier item's window as well.
        slot->button->onClick.RemoveAllListeners();
        slot->button->onClick.AddListener(pf::Ref<pf::Object>(this), [item] { InventoryPopup::ShowItem(*item); });
      }
      lines += CompositeFormat::Format("{0} X{1}\r\n", Localized(item->name), entry.Count);
    }
    Set(GAChA_Text, lines);
  }
  SetButton(std::move(iapText), std::move(secondText), std::move(okText), std::move(okAction), std::move(cancelText),
            std::move(cancelAction));
}

// Rubies use the panel's first slot with the count under the picture, and the long text field for
// the message. GoodIcon is set to the cash picture and, unlike in SetIAP, not hidden.
void ShopPopup::SetRubyItem(std::string title, std::string message, std::string_view iconName, std::string count,
                            std::string iapText, std::string secondText, const std::string& /*packageName*/,
                            std::string okText, Action okAction, std::string cancelText, Action cancelAction,
                            bool autoDestroy, bool centre) {
  autoDestoryObject = autoDestroy;
  alignAutoCenter = centre;
  Reveal(Panel, true);
  Set(title_txt, std::move(title));
  Reveal(GAChA_Text, true);
  Set(GAChA_Text, std::move(message));
  Reveal(this->message, false);
  Reveal(Icon, false);
  Reveal(stat_txt, false);
  if (GoodIcon) GoodIcon->sprite = shop_kit::InformationSprite("Icon_Cash");
  Slot& first = IconObj[0];
  Reveal(first.object, true);
  if (first.image) first.image->sprite = shop_kit::IconSprite(iconName);
  Set(first.text, std::move(count));
  SetButton(std::move(iapText), std::move(secondText), std::move(okText), std::move(okAction), std::move(cancelText),
            std::move(cancelAction));
}

// The last step of every form. Each text is tested for emptiness before it is moved into its
// label, as the string can't be relied on afterwards; an empty one hides its label. For `okText`
// only the label goes, and the button itself stays.
void ShopPopup::SetButton(std::string iapText, std::string secondText, std::string okText, Action okAction,
                          std::string cancelText, Action cancelAction) {
  Reveal(IAP_Text, !iapText.empty());
  Set(IAP_Text, std::move(iapText));
  Reveal(okButtonText, !okText.empty());
  Set(okButtonText, std::move(okText));
  Reveal(Good_Text, !secondText.empty());
  Set(Good_Text, std::move(secondText));
  Set(noButtonText, std::move(cancelText));
  okCallback = std::move(okAction);
  cancelCallback = std::move(cancelAction);
  // The cancel button exists only if there is a cancel action, whatever `cancelText` says. A
  // caller that wants a button which merely closes passes an empty function, not null.
  if (!cancelCallback) {
    Reveal(closeGameObject, false);
    // Build puts the title at x -120; without a cancel button it moves to the middle, even when
    // alignAutoCenter is off.
    if (title_txt) SetX(title_txt->gameObject(), 0);
  } else {
    Reveal(closeGameObject, true);
  }
  // OK moves from x 190 to the middle only when centring was asked for and nothing stands beside
  // it. Neither this nor the title's move is taken back by a later call that does have a cancel
  // action.
  if (alignAutoCenter && !cancelCallback && okGameObject) SetX(*okGameObject, 0);
}

void ShopPopup::OnOKButton() {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
  // Taken first: the action may open a window, or the popup may go with it.
  Action action = okCallback;
  // The flag is copied and the object held by reference before the action runs, so no member is
  // read afterwards. If the action has already destroyed the popup, `self` tests false and nothing
  // more is done; with the flag off, closing is left to the action.
  const bool destroy = autoDestoryObject;
  pf::Ref<pf::GameObject> self(&gameObject());
  if (action) action();
  if (destroy && self) self->Destroy();
}

void ShopPopup::OnCloseButton() {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
  // Same order as in OnOKButton, and for the same reason: copies first, then the action, then the
  // destroy.
  Action action = cancelCallback;
  const bool destroy = autoDestoryObject;
  pf::Ref<pf::GameObject> self(&gameObject());
  if (action) action();
  if (destroy && self) self->Destroy();
}

// Build binds this to Btn, which among the forms here only SetIAP's monthly package shows.
void ShopPopup::Explanation() { pf::Engine::Current().app().OpenURL(explanationUrl); }
