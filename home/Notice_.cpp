/*
 * Builds the notice window and fills it once, in Start, from the notices already held by
 * DataManager. Build prepares a fixed set of cells; Start shows one per notice, stacks them by a
 * running offset taken from each notice's own height, and sizes the scroll content to match. A
 * cell gets its texts at once, while its picture arrives later through a coroutine, so the layout
 * never depends on the download.
 */
#include "home/Notice_.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/RectTransformExtensions.h"
#include "core/ScreenKit.h"
#include "core/UnicodeSpace.h"
#include "platform/Engine.h"
#include "platform/ImageFile.h"
#include "platform/Task.h"

namespace {

using namespace window_look;

constexpr pf::Color kCell{0.93f, 0.89f, 0.83f, 1};
constexpr float kBoardWidth = 920;
// The two texts sit on the banner's lower edge, from its bottom.
constexpr pf::Vec2 kTitlePosition{0, 40};
constexpr pf::Vec2 kContextPosition{0, 12};

bool Blank(const std::string& text) { return unicode::IsBlank(std::string_view(text)); }

// The request is taken by value and lives in the coroutine, but the client is only referenced and
// must outlive the exchange.
pf::Task<pf::HttpResponse> FetchPicture(pf::HttpClient& client, pf::HttpRequest request) {
  auto exchange = pf::SendAsync(client, std::move(request));
  pf::HttpResponse response = co_await exchange;
  co_return response;
}

}  // namespace

// ---- Cell_NoticeEvent ----

pf::GameObject& Cell_NoticeEvent::Build(pf::GameObject& parent, int index) {
  // Hangs from the top of the list, so its local y is how far down it starts.
  const ui::Place place = ui::At({0, 0}, {kBoardWidth, 300}).Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1});
  pf::GameObject& root = ui::Node(parent, "Cell" + std::to_string(index), place);
  ui::AddImage(root, kCell);
  auto& cell = root.AddComponent<Cell_NoticeEvent>();
  const ui::Place bannerPlace = ui::At({0, 0}, {kBoardWidth, 300}).Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1});
  pf::Image& banner = ui::Image(root, "Banner", bannerPlace, ui::ImageLook{{0, 0, 0, 0}});
  // The button starts without an action; Setting adds one only for a notice that has a callback
  // address.
  banner.gameObject().AddComponent<pf::Button>();
  cell.bannerImg = &banner;
  cell._rectTransform = &banner.gameObject();
  const ui::Place titlePlace = ui::At(kTitlePosition, {kBoardWidth - 40, 56}).Anchors({0.5f, 0}, {0.5f, 0});
  // Notice titles are the server's: shown as sent, never read as markup.
  cell.titleText = &ui::Label(root, "Title", titlePlace, {34, kInk, true});
  cell.titleText->richText = false;
  cell.contextText = &ui::Label(
      root, "Context", ui::At(kContextPosition, {kBoardWidth - 40, 36}).Anchors({0.5f, 0}, {0.5f, 0}), {26, kInk});
  return root;
}

void Cell_NoticeEvent::Setting(const PlayerRecordTypes::NoticeEventClass& noticeEventClass) {
  // Clear until LoadImage has a picture, so an image without a sprite does not show as a plain
  // block.
  if (bannerImg) bannerImg->color = {0, 0, 0, 0};
  if (!Blank(noticeEventClass.EVENT_IMAGE_URL)) StartCoroutine(LoadImage(noticeEventClass.EVENT_IMAGE_URL));
  if (titleText) titleText->SetText(noticeEventClass.EVENT_TITLE);
  if (contextText) contextText->SetText("");
  // Without an address the context line stays empty and a tap on the banner does nothing.
  if (Blank(noticeEventClass.EVENT_CALLBACK_URL) || !bannerImg) return;
  if (contextText) contextText->SetText(Localized("65687"));
  if (auto* button = bannerImg->GetComponent<pf::Button>()) {
    // The server's page is opened as it gives it.
    ui::OnClick(*button, this, [url = noticeEventClass.EVENT_CALLBACK_URL] {
      if (pf::AppServices* app = pf::Engine::Current().services().app) app->OpenURL(url);
    });
  }
}

// Both texts are anchored to the cell's lower edge. Called after Start has set the cell's height,
// this puts them back at 40 and 12 units from the new bottom.
void Cell_NoticeEvent::KeepTextsAtTheBottom() {
  if (titleText) titleText->transform().SetAnchoredPosition(kTitlePosition);
  if (contextText) contextText->transform().SetAnchoredPosition(kContextPosition);
}

pf::Routine Cell_NoticeEvent::LoadImage(std::string loadImageUrl) {
  // A picture from an address of the server's choice goes out through the engine's plain
  // client: the game server's session token is not sent with it.
  pf::HttpClient* client = pf::Engine::Current().services().http;
  if (!client) co_return;
  pf::HttpRequest request;
  request.url = loadImageUrl;
  request.method = "GET";
  auto fetching = FetchPicture(*client, std::move(request));
  pf::HttpResponse response = co_await fetching;
  // A picture that does not come, or is none, leaves the banner clear.
  if (!response.hasResponse || response.status != 200) co_return;
  pf::SpriteRef sprite = pf::SpriteFromImageFile(std::move(response.body), loadImageUrl);
  // The banner is tested again because it may have gone while the download was running.
  if (!sprite || !bannerImg) co_return;
  bannerImg->sprite = sprite;
  // The native size comes first, then the pivot at the top centre, so the picture hangs from the
  // cell's upper edge at its final size. The colour turns opaque last, when everything is in
  // place.
  bannerImg->SetNativeSize();
  RectTransformExtensions::SetPivot(bannerImg->transform(), PivotPresets::TopCenter, 0, pf::Ease::Linear);
  bannerImg->color = {1, 1, 1, 1};
}

// ---- Notice_ ----

pf::GameObject& Notice_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Notice", ui::Fill());
  ui::AddImage(root, kDim);
  auto& board = root.AddComponent<Notice_>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1500}), kPanel).gameObject();
  board.NameBarText = &ui::Label(panel, "NameBar", ui::At({0, 680}, {800, 90}), {48, kInk, true});
  ui::ScrollList list = ui::Scroll(panel, "List", ui::At({0, 0}, {kBoardWidth + 40, 1180}), 0);
  board.GameNoticeEventViewContent = &list.content;
  // These cells are all there will be: Start makes no more, so notices beyond kCellCount are not
  // shown.
  for (int i = 0; i < kCellCount; ++i)
    board.CellNoticeEvents.push_back(Cell_NoticeEvent::Build(list.content, i).GetComponent<Cell_NoticeEvent>());
  ui::ButtonNode ok = ui::Button(panel, "OK", ui::At({0, -670}, {320, 110}), kButton, {40, kLight, true});
  board.GameNoticeEvent_OKBtnGameObject = &ok.gameObject();
  board.GameNoticeEvent_OKBtnText = &ok.label;
  root.SetActive(false);
  return root;
}

// Over whatever the home scene has put on its canvas since it was built.
void Notice_::OnEnable() { transform().SetAsLastSibling(); }

void Notice_::Start() {
  if (NameBarText) NameBarText->SetText(Localized("65704"));
  if (GameNoticeEvent_OKBtnText) GameNoticeEvent_OKBtnText->SetText(Localized("30114"));
  if (GameNoticeEvent_OKBtnGameObject) {
    if (auto* ok = GameNoticeEvent_OKBtnGameObject->GetComponent<pf::Button>())
      ui::OnClick(*ok, this, [this] { gameObject().SetActive(false); });
  }
  // All cells are hidden first, so those without a notice stay out of the list.
  for (auto& cell : CellNoticeEvents)
    if (cell) cell->gameObject().SetActive(false);
  DataManager* dm = DataManager::instance();
  const std::size_t notices = dm ? dm->NoticeEventClasses.size() : 0;
  // With nothing to show the window closes itself. The rest still runs, with n at 0, and only sets
  // the content height to 0.
  if (notices == 0) gameObject().SetActive(false);
  // A missing DataManager also gives 0 here, which keeps the loop from using the null pointer.
  const std::size_t n = std::min(notices, CellNoticeEvents.size());
  float offset = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Cell_NoticeEvent* cell = CellNoticeEvents[i].Get();
    const auto& notice = dm->NoticeEventClasses[i];
    // A skipped entry does not move the offset, so it leaves no gap between its neighbours.
    if (!cell || !notice) continue;
    cell->gameObject().SetActive(true);
    cell->Setting(*notice);
    pf::Transform& t = cell->transform();
    // Cells hang from the top, so further down means a more negative y. With heights 300 and 200
    // the first sits at 0, the second at -(300 + kBannerStep), and the content ends up 500 + 2 *
    // kBannerStep high.
    t.SetAnchoredPosition({t.anchoredPosition().x, -offset});
    t.sizeDelta.y = static_cast<float>(notice->EVENT_HEIGHT) + kBannerMargin;
    cell->KeepTextsAtTheBottom();
    offset += static_cast<float>(notice->EVENT_HEIGHT) + kBannerStep;
  }
  if (GameNoticeEventViewContent) GameNoticeEventViewContent->transform().sizeDelta.y = offset;
}
