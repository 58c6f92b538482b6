/*
 * Copies each table row into its own record and hands it over to a table keyed by id, keeping the
 * values that govern clearing apart from those that govern the effect.
 */
#include "config/BuffConfig.h"

namespace cg {

void BuffConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.buffconfig()) {
    auto buff = std::make_unique<BuffType>();
    buff->m_id = row.id();
    buff->m_level = row.level();
    buff->m_name = row.name();
    buff->m_des = row.des();
    buff->m_icon = row.icon();
    buff->m_clearType = row.cleartype();
    for (const auto& value : row.clearvaluecontainer()) buff->m_clearValueContainer.pushValue(value);
    buff->m_effectType = row.effecttype();
    for (const auto& value : row.effectvaluecontainer()) buff->m_effectValueContainer.pushValue(value);
    m_dicBuffType.add(row.id(), std::move(buff));
  }
}

}  // namespace cg
