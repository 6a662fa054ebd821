/*
 * Builds the information window and fills its three tabs from the player's data. Each showing runs
 * informationSetting, which copies the fields of PlayerStat into _ablityClasses, sorted by type,
 * and then opens the first tab. Information_menu draws from that list, so switching tabs reads no
 * player data again. The two statistics tabs share one set of row cells, while the totals have
 * labels of their own that Awake writes once.
 */
#include "home/userInformation.h"

#include <algorithm>
#include <utility>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Reflect.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "home/BtnManager.h"

namespace {

using namespace window_look;

constexpr pf::Color kFill{0.85f, 0.45f, 0.55f, 1};
constexpr pf::Color kTrack{0.85f, 0.80f, 0.75f, 1};
constexpr int kRows = 24;

void Set(const pf::Ref<pf::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

pf::SpriteRef ButtonSprite(std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  return sprites && sprites->Btn_Atlas ? sprites->Btn_Atlas->GetSprite(name) : nullptr;
}

}  // namespace

// The bar is full at 1000: a value of 250 fills a quarter of it, 1400 still shows as full and a
// negative value as empty, while the number is printed unclamped. Name, Num and Bar are used
// unchecked, so they must be set before the first call, as Build does.
void If_Cell::Setting(const std::string& name, int abilityValue) {
  gameObject().SetActive(true);
  Name->SetText(name);
  Num->SetText(std::to_string(abilityValue));
  Bar->fillAmount = std::clamp(static_cast<float>(abilityValue) * 0.001f, 0.0f, 1.0f);
}

pf::GameObject& userInformation::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Information", ui::Fill());
  ui::AddImage(root, kDim);
  auto& info = root.AddComponent<userInformation>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1760}), kPanel).gameObject();
  info.BG = &panel;
  pf::GameObject& bar = ui::Image(panel, "NameBar", ui::At({0, 820}, {1000, 120}), kBar).gameObject();
  info.NameBarText = &ui::Label(bar, "Text", ui::Fill(), {46, kLight, true});
  info.BackBtn = &ui::Button(panel, "Back", ui::At({420, 820}, {120, 100}), kButton, {44, kLight, true}, "X").button;

  // Tabs: the main statistics, the other statistics, the totals.
  constexpr std::array<std::string_view, 3> tabTexts = {"65950", "65951", "65952"};
  constexpr std::array<std::string_view, 3> tabNames = {"능력치", "기타", "기록"};
  // These rows lie outside the tab objects because the first two tabs both use them; switching off
  // a tab object does not hide them, and Information_menu has to do it cell by cell.
  pf::GameObject& rows = ui::Node(panel, "Rows", ui::At({0, -80}, {1000, 1500}));
  for (int i = 0; i < 3; ++i) {
    ui::ButtonNode tab = ui::Button(panel, "Tab" + std::to_string(i), ui::At({-320.0f + 320.0f * i, 690}, {300, 100}),
                                    kButton, {34, kLight, true});
    InformationClass entry{std::string(tabNames[i]), &tab.button, &tab.label, std::string(tabTexts[i]), {}, {}};
    entry.tabObject = &ui::Node(panel, "TabObject" + std::to_string(i), ui::At({0, -80}, {1000, 1500}));
    // The press passes i, which must equal the entry's place in _Information, so the entries are
    // pushed in tab order.
    ui::OnClick(tab.button, &info, [&info, i] { info.Information_menu(i); });
    info._Information.push_back(std::move(entry));
  }
  // Rows in two columns of twelve.
  for (int i = 0; i < kRows; ++i) {
    const float x = i < kRows / 2 ? -250.0f : 250.0f;
    // Row 13 is the second of the right column: x is 250 and y is 660 - 115 * 1 = 545.
    const float y = 660.0f - 115.0f * static_cast<float>(i % (kRows / 2));
    pf::GameObject& row = ui::Node(rows, "If_Cell" + std::to_string(i), ui::At({x, y}, {480, 100}));
    auto& cell = row.AddComponent<If_Cell>();
    cell.Name = &ui::Label(row, "Name", ui::At({-120, 20}, {240, 50}), {28, kInk, true, pf::TextAnchor::MiddleLeft});
    cell.Num = &ui::Label(row, "Num", ui::At({150, 20}, {160, 50}), {28, kInk, false, pf::TextAnchor::MiddleRight});
    ui::Image(row, "Track", ui::At({0, -25}, {460, 20}), ui::ImageLook{kTrack, nullptr, false});
    cell.Bar = &ui::Image(row, "Bar", ui::At({0, -25}, {460, 20}), ui::ImageLook{kFill, nullptr, false});
    cell.Bar->type = pf::Image::Type::Filled;
    info.cellSlotList.emplace_back(&cell);
  }
  // The totals, on the third tab.
  pf::GameObject& totals = *info._Information[2].tabObject;
  for (int i = 0; i < 5; ++i) {
    const float y = 500.0f - 130.0f * static_cast<float>(i);
    info.Player_Info_Title[i] =
        &ui::Label(totals, "Title" + std::to_string(i), ui::At({-200, y}, {440, 90}), {34, kInk, true});
    info.Player_I_Text[i] = &ui::Label(totals, "Value" + std::to_string(i), ui::At({250, y}, {400, 90}), {34, kInk});
  }
  return root;
}

void userInformation::Awake() {
  Singleton<userInformation>::Awake();
  // These names are compared with the field names of PlayerStat, so the spelling must match
  // exactly; a field not listed here goes to the second tab. There are 24 names, as many as kRows,
  // so the main tab has a row for each.
  abilityList = {"Health",   "Strength", "Int",         "Elegance",    "Allure",       "Morality",
                 "Faith",    "Artistic", "Sensibility", "Sociability", "Talk",         "Technology",
                 "Ambition", "Stress",   "Karma",       "Cooking",     "HouseKeeping", "Character",
                 "Power",    "Armor",    "Luck",        "MagicAttack", "MagicDefense", "Malady"};
  // The five titles take the text keys 30045 to 30049 in order, so the values below must keep the
  // same order.
  for (std::size_t i = 0; i < Player_Info_Title.size(); ++i)
    Set(Player_Info_Title[i], Localized(std::to_string(30045 + i)));
  DataManager* dm = DataManager::instance();
  // The titles are already written at this point; without a play record only the values stay as
  // they were built.
  if (!dm || !dm->PlayerPlay) return;
  const auto& play = *dm->PlayerPlay;
  Set(Player_I_Text[0], std::to_string(play.Past_life) + " " + Localized("30043"));
  Set(Player_I_Text[1], std::to_string(play.Ending) + " " + Localized("30044"));
  Set(Player_I_Text[2], std::to_string(play.C_Point));
  Set(Player_I_Text[3], std::to_string(play.C_Work) + " " + Localized("30043"));
  Set(Player_I_Text[4], std::to_string(play.C_Learning) + " " + Localized("30043"));
}

void userInformation::Start() {
  Set(NameBarText, Localized("30004"));
  for (InformationClass& tab : _Information) Set(tab.tabtText, Localized(tab.tabLocalizingText));
  ui::OnClick(*BackBtn, this, &userInformation::Back);
}

void userInformation::OnEnable() { informationSetting(); }

void userInformation::Back() {
  gameObject().SetActive(false);
  if (BtnManager* hub = BtnManager::instance()) hub->Setable("");
}

// The list is rebuilt from nothing, so repeated showings do not pile up duplicates. Without player
// statistics it stays empty and the first tab opens with no rows.
void userInformation::informationSetting() {
  _ablityClasses.clear();
  DataManager* dm = DataManager::instance();
  if (dm && dm->PlayerStat) {
    reflect::ForEachField(*dm->PlayerStat, [this](std::string_view name, int value) {
      // The field name is stored untranslated, because it serves as the text key when the row is
      // drawn.
      const bool main = std::find(abilityList.begin(), abilityList.end(), name) != abilityList.end();
      _ablityClasses.push_back({main ? "NORMAL" : "ETC", std::string(name), value});
    });
  }
  // This field is kept off both tabs; it has to go before the tab is drawn below.
  std::erase_if(_ablityClasses, [](const AbilityClass& a) { return a.AbilityName == "TestType_1"; });
  Information_menu(0);
}

// Resets every tab before marking the chosen one, so no earlier choice has to be remembered. An
// index outside the list leaves all tabs unmarked and all contents hidden.
void userInformation::Information_menu(int menuIdx) {
  for (InformationClass& tab : _Information) {
    if (tab.tabButton) tab.tabButton->GetComponent<pf::Image>()->sprite = ButtonSprite("Btn1");
    if (tab.tabObject) tab.tabObject->SetActive(false);
  }
  if (menuIdx >= 0 && menuIdx < static_cast<int>(_Information.size())) {
    InformationClass& chosen = _Information[menuIdx];
    if (chosen.tabButton) chosen.tabButton->GetComponent<pf::Image>()->sprite = ButtonSprite("Btn2");
    if (chosen.tabObject) chosen.tabObject->SetActive(true);
  }
  // The tab drawn before may have used more rows than this one, so all cells are hidden first and
  // Setting shows again those it fills.
  for (auto& cell : cellSlotList)
    if (cell) cell->gameObject().SetActive(false);
  if (menuIdx != 0 && menuIdx != 1) return;
  const char* type = menuIdx == 0 ? "NORMAL" : "ETC";
  std::size_t row = 0;
  for (const AbilityClass& a : _ablityClasses) {
    // Type is a std::string, so this compares the text and not the pointers. Statistics beyond the
    // last cell are left out.
    if (a.Type != type || row >= cellSlotList.size()) continue;
    if (cellSlotList[row]) cellSlotList[row]->Setting(Localized(a.AbilityName), a.AbilityValue);
    // row counts the matching statistics only, so the rows close up: with entries NORMAL, ETC,
    // NORMAL the first tab fills cells 0 and 1.
    ++row;
  }
}
