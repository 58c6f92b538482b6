/*
 * Copies each crystal level row into its own record, keyed by the level number itself, so lookups
 * take a level rather than a row position.
 */
#include "config/CryStalLevelConfig.h"

#include "table.pb.h"

namespace cg {

void CryStalLevelConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.crystallevelconfig()) {
    auto level = std::make_unique<CryStalLevelType>();
    level->m_level = row.level();
    level->m_hp = row.hp();
    level->m_defRange = row.defrange();
    level->m_upgradeCost = row.upgradecost();
    m_dicCryStalLevelType.add(row.level(), std::move(level));
  }
}

}  // namespace cg
