/*
 * Copies table rows whole, then empties one field; a list edited through a copy changes the
 * original's too.
 */
#include "core/records/TableRecords.h"

std::shared_ptr<TableRecordTypes::MonsterRewardClass> TableRecordTypes::MonsterRewardClass::Clone() const {
  auto copy = std::make_shared<MonsterRewardClass>(*this);
  copy->shortCode.clear();
  return copy;
}

std::shared_ptr<TableRecordTypes::RelicClass> TableRecordTypes::RelicClass::Clone() const {
  auto copy = std::make_shared<RelicClass>(*this);
  copy->PercentValue.clear();
  return copy;
}
