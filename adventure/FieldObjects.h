#pragma once
// What the maps' objects do when the sister walks into them: an event zone offers its field
// events to the camp, a treasure box gives its zone's hidden reward once for ever, a teleporter
// asks whether to go to another zone. Each sits beside its FieldObject and listens to its box.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"

class FieldObject;
struct FieldMapObject;
namespace pf {
class BoxCollider2D;
}

// Whether the body is the sister's figure (her movement controller is on it).
bool IsSister(const pf::BoxCollider2D& body);

class CampZoneScript : public pf::Component {
 public:
  // The field events this zone offers (none listed: every event of the zone).
  std::vector<int> mapNum;
  void Bind(FieldObject& object);
  void OnEnter(pf::BoxCollider2D& other);
  void OnExit(pf::BoxCollider2D& other);
};

class TreasureBox : public pf::Component {
 public:
  struct boxRewardClass {
    int itemId = 0;
    int itemCount = 0;
  };
  std::vector<boxRewardClass> _boxReward;
  int RewardGold = 0;
  pf::Ref<pf::GameObject> treasureBox_Top, treasureBox_Bottom;
  // The zone of the box's own map: its map is shown before the field takes the zone as current.
  std::string zoneId;

  void Bind(FieldObject& object, std::string zone);
  void OnEnable() override;
  void OnEnter(pf::BoxCollider2D& other);

 private:
  pf::Ref<pf::BoxCollider2D> collider_;
  bool placed_ = false;
};

class ZoneTeleporter : public pf::Component {
 public:
  std::string TargetMapName;  // "map5"
  void Bind(FieldObject& object);
  void OnEnter(pf::BoxCollider2D& other);
};

// The rewards a map gives its box: "items" ("510x1,520x2") and "gold".
void ReadBoxReward(const FieldMapObject& data, TreasureBox& box);
