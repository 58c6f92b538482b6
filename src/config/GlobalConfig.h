#pragma once
// Global tuning values by name.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ConfigPB {
class Table;
}

namespace cg {

class GlobalConfig : public ConfigBase, public ConfigInstance<GlobalConfig> {
 public:
  static constexpr std::string_view Key_CheckGetItemRange = "check_get_item_range";
  static constexpr std::string_view Key_MobBirthWarningTime = "mob_birth_warning_time";
  static constexpr std::string_view Key_HeroReviveCoinNum = "hero_revive_coin_num";
  static constexpr std::string_view Key_PlayerSmokeInterval = "player_smoke_interval";

  /// Builds the map from the GlobalConfig rows (a repeated key keeps its first value).
  void initConfig(const ConfigPB::Table& table);
  /// The value of `key`; 0 when the key is absent.
  std::int64_t findGlobalValue(std::string_view key) const;

 private:
  std::unordered_map<std::string, std::int64_t, StringHash, std::equal_to<>> m_dicKeyValue;
};

}  // namespace cg
