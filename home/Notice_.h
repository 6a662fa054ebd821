#pragma once
// The notice board: the server's notices as a column of banners, each with its title, a picture
// from the server's address and, when it has one, a link opened on a touch. An object of the
// home scene, shown on the first home start of a run and filled when it first starts.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/PlayerRecords.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

// One banner.
class Cell_NoticeEvent : public pf::Component {
 public:
  pf::Ref<pf::Image> bannerImg;  // with its button on the same object
  pf::Ref<pf::Text> titleText, contextText;
  pf::Ref<pf::GameObject> _rectTransform;  // the banner image's rectangle

  static pf::GameObject& Build(pf::GameObject& parent, int index);
  void Setting(const PlayerRecordTypes::NoticeEventClass& noticeEventClass);
  pf::Routine LoadImage(std::string loadImageUrl);
  // After a change of the banner's height: the texts go back to its lower edge.
  void KeepTextsAtTheBottom();
};

class Notice_ : public pf::Component {
 public:
  static constexpr std::string_view kPath = "Prefabs/Notice";
  static constexpr int kCellCount = 5;
  // The banner is this much taller than its notice's height, and the next one starts this much
  // further down.
  static constexpr float kBannerMargin = 40;
  static constexpr float kBannerStep = 50;

  pf::Ref<pf::Text> NameBarText;
  pf::Ref<pf::GameObject> GameNoticeEventViewContent;
  pf::Ref<pf::GameObject> GameNoticeEvent_OKBtnGameObject;
  pf::Ref<pf::Text> GameNoticeEvent_OKBtnText;
  std::vector<pf::Ref<Cell_NoticeEvent>> CellNoticeEvents;

  // Built hidden: the home scene shows it.
  static pf::GameObject& Build(pf::GameObject& parent);
  void OnEnable() override;
  void Start() override;
};
