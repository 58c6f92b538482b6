#include "combat/CommonSkill_AddBuffToSelf.h"

#include "actors/RoleBev.h"
#include "actors/RoleRender.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"

namespace cg {

void CommonSkill_AddBuffToSelf::loadSkillData() {
  if (m_skillType) m_aniName = m_skillType->getStr(ValueContainer::SkillKey_AniName, false);
}

SkillShowBase::CastRes CommonSkill_AddBuffToSelf::castSkill() {
  if (m_skillState != SkillState::NONE) return CastRes::CD_NOT_REVICE;
  if (!m_aniName.empty()) {
    // The look sits on the actor's render child, not on the actor's own object.
    const RoleBev* owner = selfRoleBev();
    if (RoleRender* render = owner ? owner->m_roleRender.get() : nullptr) render->playAniByKey(m_aniName);
  }
  refreshStiffWaitTime();
  refreshCdWaitTime();
  m_skillState = SkillState::SKILL_CAST;
  doHitEffect(&gameObject(), nullptr);
  return CastRes::SUCCESS;
}

}  // namespace cg
