#include "combat/PlayerSkill_Sprint.h"

#include "actors/RoleBev.h"
#include "combat/CombatSeams.h"
#include "combat/SkillControlEffectCtrl.h"
#include "combat/SkillControlEffects.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"

namespace cg {

void PlayerSkill_Sprint::loadSkillData() {
  if (!m_skillType) return;
  m_sprintLength = static_cast<float>(m_skillType->getInt(ValueContainer::SkillKey_SprintDistance, true)) * 0.01f;
  m_sprintSpeed = static_cast<float>(m_skillType->getInt(ValueContainer::SkillKey_SprintSpeed, true)) * 0.01f;
}

SkillShowBase::CastRes PlayerSkill_Sprint::castSkill() {
  if (m_skillState != SkillState::NONE) return CastRes::CD_NOT_REVICE;
  m_playerGameObj = &gameObject();
  m_playerBev = getComponent<RoleBev>();
  RoleBev* player = m_playerBev.get();
  if (auto* ctrl = getComponent<SkillControlEffectCtrl>(); ctrl && player) {
    const glm::vec2 dir = CombatSeams::shared().getMoveDir(*player);
    const float speed = m_sprintSpeed + static_cast<float>(player->getRoleAttrValue(RoleBev::AttrLevelType::CURR,
                                                                                    RoleBev::AttrType::MOVE_SPEED)) *
                                            0.01f;
    auto repel = std::make_unique<SkillControlEffect_Repel>(&gameObject(), &gameObject(), glm::vec3(dir, 0.0f), speed);
    const platform::Ref<PlayerSkill_Sprint> self(this);
    repel->m_stopAction = [self] {
      if (PlayerSkill_Sprint* s = self.get()) s->setSkillState(SkillState::NONE);
    };
    m_skillState = SkillState::SKILL_CAST;
    // A refused dash (an immune player) never runs its stop action: the skill must not
    // wait for it, or it would stay busy for good.
    if (!ctrl->addSkillControlEffect(std::move(repel))) m_skillState = SkillState::NONE;
    return CastRes::SUCCESS;
  }
  // No controller, no dash; likewise the skill stays castable.
  return CastRes::SUCCESS;
}

}  // namespace cg
