#pragma once
// Attached skills: the player's second skill, bought and upgraded with crystals. Several
// rows share an id, one per level.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace ConfigPB {
class Table;
}

namespace cg {

struct SkillType;
class SkillConfig;

struct AttachSkillType {
  struct SkillInfo {
    const SkillType* m_skillType = nullptr;  ///< absent when the skill id has no record
    int m_cost = 0;                          ///< crystal price of this level
  };

  int m_id = 0;
  std::vector<SkillInfo> m_listSkillInfo;  ///< element k describes level k + 1
};

class AttachSkillConfig : public ConfigBase, public ConfigInstance<AttachSkillConfig> {
 public:
  /// Builds the records, linking skills of `skills`, which must outlive this object.
  void initConfig(const ConfigPB::Table& table, const SkillConfig& skills);
  const AttachSkillType* findAttachSkillType(int id) const;
  /// Every attached skill, in order of first appearance.
  std::vector<const AttachSkillType*> getListAttachSkillType() const { return m_list; }

 private:
  std::vector<std::unique_ptr<AttachSkillType>> m_owned;
  std::vector<const AttachSkillType*> m_list;
  std::unordered_map<int, AttachSkillType*> m_dicAttachSkillType;
};

}  // namespace cg
