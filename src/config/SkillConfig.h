#pragma once
// Skills of every actor. The cast type names the skill kind; parameters live in the
// record's own value container.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"
#include "config/ValueContainer.h"

#include <string>
#include <vector>

namespace ConfigPB {
class Table;
}

namespace cg {

struct SkillType : public ValueContainer {
  int m_id = 0;
  std::string m_name;
  std::string m_icon;
  std::string m_des;
  int m_costMP = 0;
  int m_castType = 0;
  float m_stiff = 0.0f;             ///< seconds
  float m_cd = 0.0f;                ///< seconds
  std::vector<int> m_arrayEffects;  ///< SkillEffectConfig ids
};

class SkillConfig : public ConfigBase, public ConfigInstance<SkillConfig> {
 public:
  void initConfig(const ConfigPB::Table& table);
  const SkillType* findSkillType(int id) const { return m_dicSkillType.find(id); }

 private:
  RecordTable<SkillType> m_dicSkillType;
};

}  // namespace cg
