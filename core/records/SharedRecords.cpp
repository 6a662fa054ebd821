/*
 * Clones item records shallowly: a stat value changed through a copy changes in the source record
 * too.
 */
#include "core/records/SharedRecords.h"

std::shared_ptr<ServerBasicItem> ServerBasicItem::Clone() const {
  auto copy = std::make_shared<ServerBasicItem>();
  copy->Id = Id;
  copy->shortCode = shortCode;
  copy->Resource = Resource;
  copy->StatClass = StatClass;
  return copy;
}

std::shared_ptr<ServerSpecialItem> ServerSpecialItem::Clone() const {
  auto copy = std::make_shared<ServerSpecialItem>();
  copy->Id = Id;
  copy->shortCode = shortCode;
  copy->Resource = Resource;
  copy->Group = Group;
  copy->SetEffect = SetEffect;
  copy->StatClass = StatClass;
  return copy;
}

std::shared_ptr<ServerSpecialItemUpgrade> ServerSpecialItemUpgrade::Clone() const {
  // The copy constructor picks up added fields by itself; the field-by-field clones above carry
  // over only what they name.
  return std::make_shared<ServerSpecialItemUpgrade>(*this);
}
