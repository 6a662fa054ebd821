/*
 * Runs the picture book of endings and travels: two scrolling galleries of small cells, and one
 * large view for each kind. Every showing refills both galleries from the DataManager tables and
 * checks each row against the player's records to decide whether its cell can be pressed. A
 * pressed cell passes its row through the Illustrated_ singleton, which raises a shared backdrop
 * and the large view of that kind. That view's OK button lowers both again, and its share button
 * sends a capture of the screen.
 */
#include "items/Illustrated_.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "items/HomeLinks.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

using namespace window_look;
constexpr pf::Color kPicture{0.80f, 0.74f, 0.66f, 1};

// The atlas is chosen by a pointer to member, so one function serves all of them and checks the
// manager and the atlas in one place; if either is missing the picture is empty.
pf::SpriteRef AtlasSprite(std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas, std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  if (!sprites || !(sprites->*atlas)) return {};
  return (sprites->*atlas)->GetSprite(name);
}

// The EndingName in the player's records is matched against the table row's ID, not against the
// EndingName the row displays. Empty entries are skipped.
bool EndingReached(const DataManager& dm, const std::string& id) {
  if (!dm.PlayerEnding) return false;
  return std::ranges::any_of(dm.PlayerEnding->PlayerEndingDatas, [&](const auto& e) { return e && e->EndingName == id; });
}

bool TravelReached(const DataManager& dm, const std::string& flag) {
  if (!dm.PlayerTravel) return false;
  // Find gives a pointer to the flag, so an unknown flag (null) and a flag that is false both
  // count as not reached.
  const bool* reached = dm.PlayerTravel->Find(flag);
  return reached && *reached;
}

// Fills the first cells with the first rows, in table order; the other cells stay hidden.
template <class Row, class Fill>
void FillGallery(const std::vector<pf::Ref<Cell_Ill>>& cells, const std::vector<std::shared_ptr<Row>>& rows,
                 Fill fill) {
  // All cells are hidden first, so a shorter table leaves none of the earlier contents on show.
  for (const auto& cell : cells)
    if (cell) cell->gameObject().SetActive(false);
  // With 12 rows and 30 cells, cells 0 to 11 are filled; with more rows than cells, the rows past
  // the last cell are not shown.
  const std::size_t n = std::min(cells.size(), rows.size());
  for (std::size_t i = 0; i < n; ++i) {
    Cell_Ill* cell = cells[i].Get();
    // An empty row leaves its own cell hidden, and the later rows keep their places.
    if (!cell || !rows[i]) continue;
    cell->gameObject().SetActive(true);
    fill(*cell, rows[i]);
    cell->transform().localScale = {1, 1, 1};
  }
}

}  // namespace

// ---- Cell_Ill ----

pf::GameObject& Cell_Ill::Build(pf::GameObject& parent) {
  ui::ButtonNode button = ui::Button(parent, "Cell_Ill", ui::At({0, 0}, {280, 340}), kCellPaper, {20, kInk});
  pf::GameObject& root = button.gameObject();
  auto& cell = root.AddComponent<Cell_Ill>();
  cell.button = &button.button;
  cell.BG = &ui::Image(root, "BG", ui::At({0, 30}, {250, 250}), ui::ImageLook{kPicture, nullptr, false});
  cell.Img = &ui::Image(root, "Img", ui::At({0, 30}, {230, 230}), ui::ImageLook{kLight, nullptr, false});
  cell.Num = &ui::Label(root, "Num", ui::At({-100, 140}, {70, 50}), {26, kInk, true});
  cell.Name = &ui::Label(root, "Name", ui::At({0, -130}, {270, 60}), {26, kInk, true});
  // One listener serves both kinds of cell: the setting methods store one record and clear the
  // other, so at most one branch applies. A cell not yet set does nothing.
  ui::OnClick(button.button, &cell, [&cell] {
    if (cell.ending_) cell.EndingClick();
    else if (cell.travel_) cell.TravelClick();
  });
  return root;
}

// An ending cell shows its background in both states and changes only the picture in front: C_Img
// once the ending is reached, B_Img from the background atlas before that. A null row clears the
// stored record and leaves the widgets as they were.
void Cell_Ill::EndingSetting(const std::shared_ptr<TableRecordTypes::EndingIll>& EndingData) {
  ending_ = EndingData;
  travel_.reset();
  if (!EndingData) return;
  if (Num) Num->SetText(EndingData->Num);
  if (Name) Name->SetText(EndingData->EndingName);
  if (BG) {
    BG->gameObject().SetActive(true);
    BG->sprite = AtlasSprite(&SpriteManager::Bg_Atlas, EndingData->BG);
  }
  DataManager* dm = DataManager::instance();
  // Without a DataManager the ending counts as not reached, and the button is locked below.
  const bool reached = dm && EndingReached(*dm, EndingData->ID);
  if (Img) {
    Img->gameObject().SetActive(true);
    Img->sprite = reached ? AtlasSprite(&SpriteManager::Ending_Atlas, EndingData->C_Img)
                          : AtlasSprite(&SpriteManager::Bg_Atlas, EndingData->B_Img);
  }
  if (button) button->SetInteractable(reached);
}

// Unlike an ending cell, a travel cell shows just one of its two images: Img when the travel is
// reached, BG when it is not.
void Cell_Ill::TravelSetting(const std::shared_ptr<TableRecordTypes::TravelIll>& Traveldata) {
  travel_ = Traveldata;
  ending_.reset();
  if (!Traveldata) return;
  if (Num) Num->SetText(Traveldata->Num);
  if (Name) Name->SetText(Traveldata->Name);
  DataManager* dm = DataManager::instance();
  // C_Img has two uses: it is the flag looked up in the player's travel record and the name of the
  // picture in the vacation atlas. Renaming one without the other would lock the cell or lose its
  // picture.
  const bool reached = dm && TravelReached(*dm, Traveldata->C_Img);
  if (BG) {
    BG->gameObject().SetActive(!reached);
    if (!reached) BG->sprite = AtlasSprite(&SpriteManager::Bg_Atlas, Traveldata->B_Img);
  }
  if (Img) {
    Img->gameObject().SetActive(reached);
    if (reached) Img->sprite = AtlasSprite(&SpriteManager::Vacation_Atlas, Traveldata->C_Img);
  }
  if (button) button->SetInteractable(reached);
}

// The cell knows nothing of the large view; it asks the singleton for it, and without a book or a
// stored record the press has no effect.
void Cell_Ill::EndingClick() {
  if (Illustrated_* book = Illustrated_::instance(); book && ending_) book->Endingclick(*ending_);
}

void Cell_Ill::TravelClick() {
  if (Illustrated_* book = Illustrated_::instance(); book && travel_) book->TravelClick(*travel_);
}

// ---- Cell_IllBig ----

pf::GameObject& Cell_IllBig::Build(pf::GameObject& parent, const char* name) {
  pf::GameObject& root = ui::Image(parent, name, ui::At({0, 0}, {960, 1300}), kPanel).gameObject();
  auto& view = root.AddComponent<Cell_IllBig>();
  view.Name = &ui::Label(root, "Name", ui::At({0, 560}, {860, 90}), {44, kInk, true});
  view.BG = &ui::Image(root, "BG", ui::At({0, 60}, {900, 900}), ui::ImageLook{kPicture, nullptr, false});
  view.Ill = &ui::Image(root, "Ill", ui::At({0, 60}, {860, 860}), ui::ImageLook{kLight, nullptr, false});
  ui::ButtonNode share = ui::Button(root, "Share", ui::At({-200, -540}, {320, 120}), kButton, {36, kLight, true});
  view.ShareText = &share.label;
  ui::OnClick(share.button, &view, &Cell_IllBig::Share);
  ui::ButtonNode ok = ui::Button(root, "OK", ui::At({200, -540}, {320, 120}), kButton, {36, kLight, true});
  view.OkText = &ok.label;
  ui::OnClick(ok.button, &view, &Cell_IllBig::Ok);
  // Starts hidden; Illustrated_ switches it on when a cell is pressed.
  root.SetActive(false);
  return root;
}

// The button captions are looked up at each showing, while the name and pictures come from the
// setting methods.
void Cell_IllBig::OnEnable() {
  if (OkText) OkText->SetText(Localized("30114"));
  if (ShareText) ShareText->SetText(Localized("65707"));
}

void Cell_IllBig::EndingSetting(const TableRecordTypes::EndingIll& targetEndingIll) {
  if (Name) Name->SetText(targetEndingIll.EndingName);
  if (BG) BG->sprite = AtlasSprite(&SpriteManager::Bg_Atlas, targetEndingIll.BG);
  if (Ill) Ill->sprite = AtlasSprite(&SpriteManager::Ending_Atlas, targetEndingIll.C_Img);
}

// The large view takes BG as its background, where the small cell uses B_Img.
void Cell_IllBig::TraveSetting(const TableRecordTypes::TravelIll& targetTravelIll) {
  if (Name) Name->SetText(targetTravelIll.Name);
  if (BG) BG->sprite = AtlasSprite(&SpriteManager::Bg_Atlas, targetTravelIll.BG);
  if (Ill) Ill->sprite = AtlasSprite(&SpriteManager::Vacation_Atlas, targetTravelIll.C_Img);
}

void Cell_IllBig::Share() {
  pf::Engine& engine = pf::Engine::Current();
  const std::filesystem::path folder = engine.app().PersistentDataPath();
  // The rest waits for the capture's result, so a file that was not written is never shared. The
  // callback holds its own copy of the folder and no pointer to this view, so it does not depend
  // on the view still being there.
  engine.capture().toFile(folder / kScreenshotFile, [folder](bool written) {
    if (!written) {
      pf::debuglog::Write(pf::LogLevel::Warning, "Cell_IllBig: the screen capture was not written; nothing shared");
      return;
    }
    pf::Engine::Current().inviteLinks().ShareFile("file://" + folder.string() + "/" + std::string(kScreenshotFile));
  });
}

// Both large views share the book's backdrop, so closing either must lower it too; otherwise it
// would stay up over the gallery.
void Cell_IllBig::Ok() {
  if (Illustrated_* book = Illustrated_::instance(); book && book->BG) book->BG->SetActive(false);
  gameObject().SetActive(false);
}

// ---- Illustrated_ ----

pf::GameObject& Illustrated_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Illustrated", ui::Fill());
  ui::AddImage(root, kDim);
  auto& book = root.AddComponent<Illustrated_>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1700}), kPanel).gameObject();
  book.Tilte = &ui::Label(panel, "Title", ui::At({0, 790}, {700, 100}), {46, kInk, true});
  ui::ButtonNode back = ui::Button(panel, "BackBtn", ui::At({420, 790}, {120, 100}), kButton, {44, kLight, true}, "X");
  book.BackBtn = &back.button;
  const char* const views[2] = {"Endings", "Travels"};
  // Index 0 means endings and 1 means travels in every paired array here: Ill_View, Illchange,
  // Content and illustration.
  for (int v = 0; v < 2; ++v) {
    pf::GameObject& view = ui::Node(panel, views[v], ui::Fill());
    book.Ill_View[v] = &view;
    // Each view's switch leads to the other gallery.
    ui::ButtonNode change = ui::Button(view, "Illchange", ui::At({0, 660}, {400, 100}), kButton, {34, kLight, true},
                                       v == 0 ? ">" : "<");
    book.Illchange[v] = &change.button;
    if (v == 0) ui::OnClick(change.button, &book, &Illustrated_::TravelIll);
    else ui::OnClick(change.button, &book, &Illustrated_::EndingIll);
    ui::ScrollList list = ui::Scroll(view, "List", ui::At({0, -130}, {960, 1420}), 0);
    auto& grid = list.content.AddComponent<pf::GridLayoutGroup>();
    grid.cellSize = {280, 340};
    grid.spacing = {30, 30};
    grid.constraintCount = 3;
    book.Content[v] = &list.content;
    const int cells = v == 0 ? kEndingCells : kTravelCells;
    for (int i = 0; i < cells; ++i)
      (v == 0 ? book._endingCellList : book._travelCellList)
          .emplace_back(&ui::Row<Cell_Ill>(list.content, "Cell" + std::to_string(i)));
  }
  // The book first opens on the endings, which matches the title OnEnable sets the first time.
  book.Ill_View[1]->SetActive(false);
  // Added after the panel and before the large views, so it stands between them in the order of
  // root's children.
  pf::GameObject& backdrop = ui::Image(root, "BG", ui::Fill(), kDim).gameObject();
  book.BG = &backdrop;
  backdrop.SetActive(false);
  book.illustration[0] = Cell_IllBig::Build(root, "EndingIll").GetComponent<Cell_IllBig>();
  book.illustration[1] = Cell_IllBig::Build(root, "TravelIll").GetComponent<Cell_IllBig>();
  root.SetActive(false);
  return root;
}

void Illustrated_::Awake() { Singleton<Illustrated_>::Awake(); }

// The title and the back button are set up only at the first showing. Back leaves the chosen
// gallery active, so a book closed on the travels opens there again with the travel title still in
// place.
void Illustrated_::OnEnable() {
  if (!setUp_) {
    setUp_ = true;
    if (Tilte) Tilte->SetText(Localized("30100"));
    if (BackBtn) {
      // Cleared first so that a press runs Back just once.
      BackBtn->onClick.RemoveAllListeners();
      ui::OnClick(*BackBtn, this, &Illustrated_::Back);
    }
  }
  // Both galleries are refilled, the hidden one too, so switching between them needs no loading
  // and shows what the player has reached up to this showing.
  EndingIllSet();
  TravelIllSet();
}

void Illustrated_::EndingIllSet() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  FillGallery(_endingCellList, dm->EndingIllDatas,
              [](Cell_Ill& cell, const auto& row) { cell.EndingSetting(row); });
}

void Illustrated_::TravelIllSet() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  FillGallery(_travelCellList, dm->TravelIllDatas,
              [](Cell_Ill& cell, const auto& row) { cell.TravelSetting(row); });
}

// Changes only the title and the visible view; the cells were already filled by OnEnable.
void Illustrated_::EndingIll() {
  if (Tilte) Tilte->SetText(Localized("30100"));
  if (Ill_View[1]) Ill_View[1]->SetActive(false);
  if (Ill_View[0]) Ill_View[0]->SetActive(true);
}

void Illustrated_::TravelIll() {
  if (Tilte) Tilte->SetText(Localized("30101"));
  if (Ill_View[0]) Ill_View[0]->SetActive(false);
  if (Ill_View[1]) Ill_View[1]->SetActive(true);
}

void Illustrated_::Endingclick(const TableRecordTypes::EndingIll& Endingdata) {
  // The backdrop goes up even if the large view is missing.
  if (BG) BG->SetActive(true);
  if (Cell_IllBig* view = illustration[0].Get()) {
    // The row is passed by reference and used at once to set the name and pictures; the view keeps
    // no copy of it.
    view->gameObject().SetActive(true);
    view->EndingSetting(Endingdata);
  }
}

void Illustrated_::TravelClick(const TableRecordTypes::TravelIll& Traveldata) {
  if (BG) BG->SetActive(true);
  if (Cell_IllBig* view = illustration[1].Get()) {
    view->gameObject().SetActive(true);
    view->TraveSetting(Traveldata);
  }
}

// Hides the book before the menu is made usable again; where no menu is found, it only hides.
void Illustrated_::Back() {
  gameObject().SetActive(false);
  if (MenuLink* menu = MenuLink::Find()) menu->Setable("");
}
