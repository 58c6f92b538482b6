#pragma once
// What a skill does to the target it hits: damage, buffs, control effects.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"
#include "config/ValueContainer.h"
#include "table.pb.h"

namespace cg {

struct SkillEffectType : public ValueContainer {
  int m_id = 0;
  ConfigPB::SkillEffectSumTypeEnum m_effectSumType = ConfigPB::SKILL_EFFECT_ENUM_NONE;
};

class SkillEffectConfig : public ConfigBase, public ConfigInstance<SkillEffectConfig> {
 public:
  void initConfig(const ConfigPB::Table& table);
  /// The skill effect of `id`, or nullptr.
  const SkillEffectType* findSkillType(int id) const { return m_dicSkillEffectType.find(id); }

 private:
  RecordTable<SkillEffectType> m_dicSkillEffectType;
};

}  // namespace cg
