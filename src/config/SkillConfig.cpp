/*
 * Builds the skill records from the table, converting times to seconds and parsing each row's
 * "key:value" strings into the record's own container.
 */
#include "config/SkillConfig.h"

#include "table.pb.h"

namespace cg {

void SkillConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.skillconfig()) {
    auto skill = std::make_unique<SkillType>();
    skill->m_id = row.id();
    skill->m_name = row.name();
    skill->m_icon = row.icon();
    skill->m_des = row.des();
    skill->m_costMP = row.costmp();
    skill->m_castType = row.casttype();
    // The file holds milliseconds: 1500 becomes 1.5 seconds.
    skill->m_stiff = static_cast<float>(row.stiff()) * 0.001f;
    skill->m_cd = static_cast<float>(row.cd()) * 0.001f;
    skill->m_arrayEffects.assign(row.effects().begin(), row.effects().end());
    // Order matters, since pushValue keeps the first value of a repeated key.
    for (const auto& value : row.valuecontainer()) skill->pushValue(value);
    m_dicSkillType.add(row.id(), std::move(skill));
  }
}

}  // namespace cg
