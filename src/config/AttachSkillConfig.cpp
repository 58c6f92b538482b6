/*
 * Gathers table rows that share an id into one record, kept in a map for lookup and in a list for
 * order.
 */
#include "config/AttachSkillConfig.h"

#include "config/SkillConfig.h"
#include "table.pb.h"

namespace cg {

void AttachSkillConfig::initConfig(const ConfigPB::Table& table, const SkillConfig& skills) {
  for (const auto& row : table.attachskillconfig()) {
    auto it = m_dicAttachSkillType.find(row.id());
    if (it == m_dicAttachSkillType.end()) {
      auto record = std::make_unique<AttachSkillType>();
      record->m_id = row.id();
      it = m_dicAttachSkillType.emplace(row.id(), record.get()).first;
      m_list.push_back(record.get());
      m_owned.push_back(std::move(record));
    }
    // The level is purely the row's position among those of its id, so reordering them in the
    // table changes which skill and price belong to a level.
    it->second->m_listSkillInfo.push_back({skills.findSkillType(row.skillid()), row.unlockcost()});
  }
}

const AttachSkillType* AttachSkillConfig::findAttachSkillType(int id) const {
  const auto it = m_dicAttachSkillType.find(id);
  return it == m_dicAttachSkillType.end() ? nullptr : it->second;
}

}  // namespace cg
