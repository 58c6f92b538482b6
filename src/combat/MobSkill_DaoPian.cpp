/*
 * Runs a timed cutting attack through three states: a cast moves NONE to SKILL_CAST, spent
 * stiffness time moves that to SKILL_WAIT_CD, and a spent cool-down moves back to NONE. While
 * casting, the frame tick searches a circle around the mob and passes targets to doHitEffect.
 * castSkill and collisionCheck share the table of hit times, which spaces out repeated cuts on one
 * target.
 */
#include "combat/MobSkill_DaoPian.h"

#include "actors/DaoPianMobBev.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace cg {

void MobSkill_DaoPian::loadSkillData() {
  if (!m_skillType) return;
  m_radius = m_skillType->getFloatByPercent(ValueContainer::SkillKey_CollideRange, true);
  m_collisionlayer = MobSkillTargets::maskOfLayer(m_skillType->getInt(ValueContainer::SkillKey_BulletLayer, true));
  // The record's whole number is scaled by a thousandth: 250 becomes 0.25.
  m_hitIntervalTime = static_cast<float>(m_skillType->getInt(ValueContainer::SkillKey_CollideInterval, true)) * 0.001f;
}

SkillShowBase::CastRes MobSkill_DaoPian::castSkill() {
  if (m_skillState != SkillState::NONE) return CastRes::CD_NOT_REVICE;
  // Without this, a target cut late in the previous cast could still be waiting out its interval
  // when this one starts.
  m_dicHitTime.clear();
  refreshStiffWaitTime();
  refreshCdWaitTime();
  m_skillState = SkillState::SKILL_CAST;
  onCastBegin();
  return CastRes::SUCCESS;
}

void MobSkill_DaoPian::onCastBegin() {
  if (auto* blade = getComponent<DaoPianMobBev>()) blade->startAtkSpeed();
}

void MobSkill_DaoPian::onCastEnd() {
  if (auto* blade = getComponent<DaoPianMobBev>()) blade->endAtkSpeed();
}

glm::vec2 MobSkill_DaoPian::collisionCentre() const { return glm::vec2(transform().position()); }

void MobSkill_DaoPian::onFrameTick(float deltaTime) {
  updateTimers(deltaTime);
  if (m_skillState == SkillState::SKILL_WAIT_CD) {
    // Each tick makes at most one state change, so a cool-down already spent when the stiffness
    // ends still frees the skill one tick later.
    if (m_cdWaitTime <= 0.0f) m_skillState = SkillState::NONE;
  } else if (m_skillState == SkillState::SKILL_CAST) {
    if (m_stiffWaitTime <= 0.0f) {
      m_skillState = SkillState::SKILL_WAIT_CD;
      onCastEnd();
    } else {
      collisionCheck();
    }
  }
}

void MobSkill_DaoPian::collisionCheck() {
  onCollisionCheck();
  const glm::vec2 centre = collisionCentre();
  const double now = engine().clock().gameTime();
  // A hit can destroy this component, so the reference is tested before m_skillState is read
  // again.
  const platform::Ref<MobSkill_DaoPian> self(this);
  for (const platform::Ref<platform::SceneObject>& ref : m_targets.find(centre, m_radius, m_collisionlayer)) {
    platform::SceneObject* target = ref.get();
    // The live test comes first, so a dead target never reaches tryHit.
    if (!isLiveTarget(target) || !m_dicHitTime.tryHit(*target, now, m_hitIntervalTime)) continue;
    setHitValue(reusableHitDic(m_dicHitValue), HitValueKey_HitPos, glm::vec2(transform().position()));
    doHitEffect(target, m_dicHitValue);
    if (!self || m_skillState != SkillState::SKILL_CAST) return;  // the hit ended the cast
  }
}

}  // namespace cg
