#pragma once
// What one portal releases: per mob kind a count range, and the time between releases.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"

#include <vector>

namespace ConfigPB {
class Table;
}

namespace cg::platform {
class Random;
}

namespace cg {

struct PortalSpawnMobType {
  /// How many of one mob kind a portal releases: between the two bounds, inclusive.
  struct MobCountInfo {
    int m_mobId = 0;
    int m_minCount = 0;
    int m_maxCount = 0;
  };

  /// Upper bound of one count draw, so a typo in the file cannot ask for billions of mobs.
  static constexpr int c_maxCountPerKind = 1000;

  int m_id = 0;
  int m_interval = 0;  ///< milliseconds between two releases of a portal
  std::vector<MobCountInfo> m_listMobCountInfo;

  /// A new, uniformly shuffled release queue of MobConfig ids: for each entry a count
  /// drawn in [min, max], then the shuffle; all count draws come before the shuffle draws.
  std::vector<int> getMobSapwnQueue() const;
  /// The same queue drawn from `random` (a copy of the game's generator shows what the
  /// next draw will give without taking it).
  std::vector<int> getMobSapwnQueue(platform::Random& random) const;
};

class PortalSpawnMobConfig : public ConfigBase, public ConfigInstance<PortalSpawnMobConfig> {
 public:
  /// Builds the records from the columns Mob1..Mob5 ([mob id, min, max] each). Empty
  /// columns add nothing; a column with only one or two entries is a configuration error
  /// (reported by the checker) and is left out rather than read past its end.
  void initConfig(const ConfigPB::Table& table);
  const PortalSpawnMobType* findPortalSpawnMobType(int id) const { return m_dicPortalSpawnMobType.find(id); }

 private:
  RecordTable<PortalSpawnMobType> m_dicPortalSpawnMobType;
};

}  // namespace cg
