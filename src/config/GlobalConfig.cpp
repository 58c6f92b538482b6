/*
 * Keeps named integers in a map; an absent key reads as 0, so callers cannot tell it from a stored
 * 0.
 */
#include "config/GlobalConfig.h"

#include "table.pb.h"

namespace cg {

void GlobalConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.globalconfig()) m_dicKeyValue.emplace(row.key(), row.value());
}

std::int64_t GlobalConfig::findGlobalValue(std::string_view key) const {
  const auto it = m_dicKeyValue.find(key);
  return it == m_dicKeyValue.end() ? 0 : it->second;
}

}  // namespace cg
