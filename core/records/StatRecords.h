#pragma once
// The sister's statistics and the equipment lists. These are nested types of DataManager
// (DataManager::PlayerStatClass ...); they live in this holder so that records elsewhere can
// use them without the whole game state.
#include <memory>
#include <string>
#include <vector>

#include "core/Reflect.h"

#define TAVIX_PLAYER_STAT_FIELDS(X)                                                                                 \
  X(Health)                                                                                                         \
  X(Strength)                                                                                                       \
  X(Int) X(Elegance) X(Allure) X(Morality) X(Faith) X(Artistic) X(Sensibility) X(Sociability) X(Talk) X(Technology) \
      X(Ambition) X(Karma) X(Cooking) X(HouseKeeping) X(Character) X(Power) X(Armor) X(Luck) X(MagicAttack)         \
          X(MagicDefense) X(Warrior_E) X(Magical_E) X(Social_E) X(Artistic_E) X(Household_E) X(Educational_E)       \
              X(Stress) X(Malady) X(TestType_1)

struct StatRecordTypes {
  // The 31 statistics, addressed by exact field name.
  struct PlayerStatClass {
    using Self = PlayerStatClass;
#define TAVIX_X(name) int name = 0;
    TAVIX_PLAYER_STAT_FIELDS(TAVIX_X)
#undef TAVIX_X
#define TAVIX_X(name) TAVIX_FIELD(name),
    static constexpr auto Fields() { return std::tuple{TAVIX_PLAYER_STAT_FIELDS(TAVIX_X)}; }
#undef TAVIX_X

    // The statistic of that exact name, or nullptr: a name that is none of the 31 addresses nothing.
    int* Find(std::string_view statName) {
      auto member = reflect::MemberByName<PlayerStatClass>(statName);
      return member ? &(this->*member) : nullptr;
    }
    const int* Find(std::string_view statName) const {
      auto member = reflect::MemberByName<PlayerStatClass>(statName);
      return member ? &(this->*member) : nullptr;
    }
    static const std::vector<std::string_view>& Names() { return reflect::FieldNames<PlayerStatClass>(); }
    std::shared_ptr<PlayerStatClass> Clone() const { return std::make_shared<PlayerStatClass>(*this); }
  };

  // One equipped or mounted item.
  struct EquipmentListClass {
    using Self = EquipmentListClass;
    std::string Type;
    int itemId = 0;
    TAVIX_FIELDS(TAVIX_FIELD(Type), TAVIX_FIELD(itemId))
    std::shared_ptr<EquipmentListClass> Clone() const { return std::make_shared<EquipmentListClass>(*this); }
  };

  // The mounts as the server stores them.
  struct PlayerEquipmentServerData {
    using Self = PlayerEquipmentServerData;
    std::string Type;
    int itemId = 0;
    TAVIX_FIELDS(TAVIX_FIELD(Type), TAVIX_FIELD(itemId))
  };

  struct ListPlayerEquipmentServerDataClass {
    using Self = ListPlayerEquipmentServerDataClass;
    std::vector<std::shared_ptr<PlayerEquipmentServerData>> PlayerEquipmentServerDatas;
    TAVIX_FIELDS(TAVIX_FIELD(PlayerEquipmentServerDatas))
  };
};
