#include "adventure/support/FieldWorld.h"

#include "core/DataManager.h"
#include "items/HomeLinks.h"
#include "platform/Engine.h"

namespace tavix::test {
namespace {

class HomeStandIn : public pf::Component, public MonthLink {
 public:
  std::vector<HomeVisit>* visits = nullptr;
  int PlayingPeriod() const override { return 0; }
  bool IsSick() const override { return false; }
  int RunAwayMonths() const override { return 0; }
  void RegisterScheduleEndAction() override {}
  void PlayAnim(int) override {}
  void Battle() override {}
  void checkmalady() override {}
  void checkrunaway() override {}
  void CheckPedding() override {}
  void useSpeedBuffx2() override {}
  void ReturnAnimationCheck() override {
    // The values are taken at the moment of the call, so the record holds even if the day or the
    // bonuses change later.
    DataManager& dm = *DataManager::instance();
    pf::SceneManager& scenes = pf::Engine::Current().scenes();
    visits->push_back({scenes.GetActiveScene().name(), scenes.GetSceneByName(ActionManager::kSceneName) != nullptr,
                       dm.Day,
                       {dm._BonusSpeedPercent, dm._BonusAtkPercent, dm._BonusMagicAtkPercent, dm._BonusMaxHPPercent,
                        dm._BonusMaxMPPercent, dm._BonusHiddingPercent, dm._BonusEscapePercent, dm._BonusDropGoldPercent,
                        dm._BonusDropItemPercent},
                       pf::FindObject("mapLoadingObject") != nullptr});
  }
};

}  // namespace

FieldWorld::FieldWorld(int adventureDays, const std::function<void(FieldWorld&)>& setUp) {
  scenes().DontDestroyOnLoad(dm->gameObject());
  dm->Year = 1226;
  dm->Month = 1;
  dm->Day = 1;
  dm->Lastday = 31;
  dm->Age = 10;
  scenes().AddScene(std::string(MonthLink::kHomeScene), [this](pf::Scene& scene) {
    scene.Create("MainManager").AddComponent<HomeStandIn>().visits = &homeVisits;
  });
  engine().moveInput().Inject(&stick);
  stick.deviceKind = pf::InputDeviceKind::OnScreenStick;
  if (setUp) setUp(*this);
  EnterField(adventureDays);
}

// The stick is a member and dies before the base world does, so the input must let go of it first.
FieldWorld::~FieldWorld() { engine().moveInput().Inject(nullptr); }

void FieldWorld::EnterField(int adventureDays) {
  dm->AdventureDay = adventureDays;
  scenes().LoadScene(ActionManager::kSceneName);
  Frames(2);  // the load at the end of the first frame, the starts in the second
}

std::string FieldWorld::ClockText() const { return field().outTimeText->text(); }

// Counts 31 days to a month and leaves out the year: 1 February gives (2 - 1) * 31 + 1 - 1 = 31.
int FieldWorld::DaysPassed() const { return (dm->Month - 1) * 31 + dm->Day - 1; }

void FieldWorld::Walk(pf::Vec2 direction, double seconds) {
  stick.value = direction;
  Advance(seconds);
  stick.value = {};
  Frames(3);  // a step with no input: the figure stands
}

}  // namespace tavix::test
