/*
 * Copies each mob attribute row of the loaded table into a record owned by the RecordTable, where
 * findMobAttrType looks it up by id.
 */
#include "config/MobAttrConfig.h"

#include "table.pb.h"

namespace cg {

void MobAttrConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.mobattrconfig()) {
    auto attr = std::make_unique<MobAttrType>();
    attr->m_id = row.id();
    attr->m_name = row.name();
    attr->m_des = row.des();
    attr->m_ad = row.ad();
    attr->m_hp = row.hp();
    attr->m_dangerAngle = row.dangerangle();
    attr->m_moveSpeed = row.movespeed();
    attr->m_randomMoveSpeed = row.movespeedrandom();
    attr->m_bImmunityControl = row.immunitycontrol();
    attr->m_bIsDirectAtkCrystal = row.isdirectatkcrystal();
    // The first record of an id wins; a later duplicate is destroyed here.
    dicMobAttrType.add(row.id(), std::move(attr));
  }
}

}  // namespace cg
