#pragma once
// Crystal levels: hit points, defence radius and the gold price of each level.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"

namespace ConfigPB {
class Table;
}

namespace cg {

struct CryStalLevelType {
  int m_level = 0;
  int m_hp = 0;           ///< the crystal's hit points at this level
  int m_defRange = 0;     ///< defence radius in world units
  int m_upgradeCost = 0;  ///< gold paid to reach this level from the one below
};

class CryStalLevelConfig : public ConfigBase, public ConfigInstance<CryStalLevelConfig> {
 public:
  void initConfig(const ConfigPB::Table& table);
  const CryStalLevelType* findCryStalLevelType(int level) const { return m_dicCryStalLevelType.find(level); }

 private:
  RecordTable<CryStalLevelType> m_dicCryStalLevelType;
};

}  // namespace cg
