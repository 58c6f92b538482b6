#pragma once
// Split on death: when the mob is killed by a hit, the configured mobs spawn next to its
// body. Casting the skill only arms it; an armed split is cooling down for the rest of
// the mob's life rather than casting, so it never keeps the mob from its other skills.

#include "combat/SkillShowBase.h"

#include <string>
#include <vector>

namespace cg {

class MobSkill_SelfFission : public SkillShowBase {
 public:
  void loadSkillData() override;
  CastRes castSkill() override;
  /// Spawns the split mobs around the body (the mob's death action).
  void split();

  std::vector<int> m_arrayMobId;
  std::string m_strFissionEffect;

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;
};

}  // namespace cg
