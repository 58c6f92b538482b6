/*
 * Builds the skill effect records, each with its effect type and its own parameters parsed from
 * "key:value" strings, and indexes them by id.
 */
#include "config/SkillEffectConfig.h"

namespace cg {

void SkillEffectConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.skilleffectconfig()) {
    auto effect = std::make_unique<SkillEffectType>();
    effect->m_id = row.id();
    effect->m_effectSumType = row.effectsumtype();
    for (const auto& value : row.valuecontainer()) effect->pushValue(value);
    m_dicSkillEffectType.add(row.id(), std::move(effect));
  }
}

}  // namespace cg
