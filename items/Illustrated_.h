#pragma once
// The collection book of the home scene: the endings reached in any life and the travel
// pictures collected, each a cell that opens a large view of its picture once reached; the large
// view shares a capture of the screen. Refilled from the player's records at every showing.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/records/TableRecords.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

class Cell_Ill : public pf::Component {
 public:
  static pf::GameObject& Build(pf::GameObject& parent);
  pf::Ref<pf::Text> Num, Name;
  pf::Ref<pf::Image> BG, Img;
  pf::Ref<pf::Button> button;

  void EndingSetting(const std::shared_ptr<TableRecordTypes::EndingIll>& EndingData);
  void TravelSetting(const std::shared_ptr<TableRecordTypes::TravelIll>& Traveldata);
  void EndingClick();
  void TravelClick();

 private:
  std::shared_ptr<TableRecordTypes::EndingIll> ending_;
  std::shared_ptr<TableRecordTypes::TravelIll> travel_;
};

class Cell_IllBig : public pf::Component {
 public:
  static pf::GameObject& Build(pf::GameObject& parent, const char* name);
  // The capture shared from the large view, in the application's data folder.
  static constexpr std::string_view kScreenshotFile = "Screenshot.png";

  pf::Ref<pf::Text> Name;
  pf::Ref<pf::Image> BG, Ill;
  pf::Ref<pf::Text> ShareText, OkText;

  void OnEnable() override;
  void EndingSetting(const TableRecordTypes::EndingIll& targetEndingIll);
  void TraveSetting(const TableRecordTypes::TravelIll& targetTravelIll);
  void Share();
  void Ok();
};

class Illustrated_ : public Singleton<Illustrated_> {
 public:
  static constexpr std::string_view kPath = "Prefabs/Illustrated";
  static pf::GameObject& Build(pf::GameObject& parent);
  static constexpr int kEndingCells = 24;
  static constexpr int kTravelCells = 16;

  pf::Ref<pf::Text> Tilte;
  std::array<pf::Ref<pf::GameObject>, 2> Content;
  std::vector<pf::Ref<Cell_Ill>> _endingCellList, _travelCellList;
  pf::Ref<pf::Button> BackBtn;
  std::array<pf::Ref<pf::GameObject>, 2> Ill_View;
  std::array<pf::Ref<pf::Button>, 2> Illchange;
  std::array<pf::Ref<Cell_IllBig>, 2> illustration;
  pf::Ref<pf::GameObject> BG;

  void Awake() override;
  void OnEnable() override;
  void EndingIllSet();
  void TravelIllSet();
  void EndingIll();
  void TravelIll();
  void Endingclick(const TableRecordTypes::EndingIll& Endingdata);
  void TravelClick(const TableRecordTypes::TravelIll& Traveldata);
  void Back();

 private:
  bool setUp_ = false;
};
