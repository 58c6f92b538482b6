#pragma once
// Applies the skill's effects (normally a buff) to the caster itself. No MP is spent.

#include "combat/SkillShowBase.h"

#include <string>

namespace cg {

class CommonSkill_AddBuffToSelf : public SkillShowBase {
 public:
  void loadSkillData() override;
  CastRes castSkill() override;
  float getSkillDistance() const override { return 999.0f; }

  std::string m_aniName;
};

}  // namespace cg
