#include "combat/MobSkill_SelfRoundCollision.h"

#include "actors/RoleBev.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace cg {

void MobSkill_SelfRoundCollision::loadSkillData() {
  m_collideMask = MobSkillTargets::maskOfLayer(m_collideLayer);
  if (!m_skillType) return;
  m_collideRange = m_skillType->getFloatByPercent(ValueContainer::SkillKey_CollideRange, true);
  // Hundredths of a second in the record.
  m_Interval = m_skillType->getFloatByPercent(ValueContainer::SkillKey_CollideInterval, true);
  m_collideLayer = m_skillType->getInt(ValueContainer::SkillKey_CollideLayer, true);
  m_collideMask = MobSkillTargets::maskOfLayer(m_collideLayer);
  // The hits' dictionary gets its one key now, so that a mob's first touch in the middle
  // of a battle allocates nothing (no hit reads it before that touch sets the key).
  setHitValue(reusableHitDic(m_dicHitValue), HitValueKey_AtkDir, glm::vec2(0.0f));
}

SkillShowBase::CastRes MobSkill_SelfRoundCollision::castSkill() {
  const RoleBev* owner = selfRoleBev();
  if (m_skillState != SkillState::NONE || !owner || !owner->isAlive()) return CastRes::CD_NOT_REVICE;
  refreshStiffWaitTime();
  refreshCdWaitTime();
  m_skillState = SkillState::SKILL_CAST;
  return CastRes::SUCCESS;
}

void MobSkill_SelfRoundCollision::reset() {
  SkillShowBase::reset();
  m_collideTargetDic.clear();
}

void MobSkill_SelfRoundCollision::onFrameTick(float deltaTime) {
  updateTimers(deltaTime);
  if (m_skillState == SkillState::SKILL_CAST) {
    if (m_stiffWaitTime <= 0.0f) m_skillState = SkillState::SKILL_WAIT_CD;
  } else if (m_skillState == SkillState::SKILL_WAIT_CD && m_cdWaitTime > 0.0f) {
    // Once the cool-down has run out the contact stays off (and the skill busy-free but
    // not castable) until the mob's next life resets it.
    const platform::Ref<MobSkill_SelfRoundCollision> self(this);
    contactCheck();
    if (!self) return;
    const RoleBev* owner = selfRoleBev();
    if (!owner || !owner->isAlive()) m_skillState = SkillState::NONE;
  }
}

void MobSkill_SelfRoundCollision::contactCheck() {
  const glm::vec2 own(transform().position());
  const double now = engine().clock().gameTime();
  const platform::Ref<MobSkill_SelfRoundCollision> self(this);
  for (const platform::Ref<platform::SceneObject>& ref :
       m_targets.find(own, m_collideRange, m_collideMask)) {
    platform::SceneObject* target = ref.get();
    if (!isLiveTarget(target) || !m_collideTargetDic.tryHit(*target, now, m_Interval)) continue;
    setHitValue(reusableHitDic(m_dicHitValue), HitValueKey_AtkDir, glm::vec2(target->transform().position()) - own);
    doHitEffect(target, m_dicHitValue);
    if (!self) return;
  }
}

}  // namespace cg
