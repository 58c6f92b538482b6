/*
 * Builds one record per mob row and resolves its attribute and resource ids to pointers, so users
 * of a mob need no further lookups.
 */
#include "config/MobConfig.h"

#include "config/MobAttrConfig.h"
#include "config/MobResourcesConfig.h"
#include "table.pb.h"

namespace cg {

void MobConfig::initConfig(const ConfigPB::Table& table, const MobAttrConfig& attrs,
                           const MobResourcesConfig& resources) {
  for (const auto& row : table.mobconfig()) {
    auto mob = std::make_unique<MobType>();
    mob->m_id = row.id();
    // Lookups happen once, here, so both tables must already be filled; an unknown id leaves
    // nullptr.
    mob->m_mobAttrType = attrs.findMobAttrType(row.mobattrid());
    mob->m_mobResourcesType = resources.findMobResourcesType(row.mobresid());
    mob->m_selfSkills.assign(row.selfskillids().begin(), row.selfskillids().end());
    mob->m_dropItems.assign(row.dropitems().begin(), row.dropitems().end());
    m_dicMobType.add(row.id(), std::move(mob));
  }
}

}  // namespace cg
