/*
 * Gives a buff to what touches its trigger and pays for the touch with its own health. Objects
 * without a buff controller are ignored and cost nothing; the collider, switched on by the battle
 * start or a successful cast, gates the touches.
 */
#include "combat/PlayerPropsSkill_SpeedProps.h"

#include "actors/HitValues.h"
#include "actors/IBuffEffectCtrl.h"
#include "actors/IOnHit.h"
#include "actors/RoleBev.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/SceneObject.h"

namespace cg {

using Level = RoleData::AttrLevelType;
using Attr = RoleData::AttrType;

void PlayerPropsSkill_SpeedProps::loadSkillData() {
  if (m_skillType) m_buffId = m_skillType->getInt(ValueContainer::SkillKey_BuffID, true);
}

SkillShowBase::CastRes PlayerPropsSkill_SpeedProps::castSkill() {
  const CastRes r = checkCastCondition();
  if (r == CastRes::SUCCESS) setColliderEnabled(true);
  return r;
}

void PlayerPropsSkill_SpeedProps::setColliderEnabled(bool enabled) {
  if (auto* collider = getComponent<platform::Collider2D>()) collider->setEnabled(enabled);
}

void PlayerPropsSkill_SpeedProps::onTriggerEnter(const platform::Contact& contact) {
  platform::SceneObject* other = contact.otherObject;
  auto* buffs = other ? other->getComponent<IBuffEffectCtrl>() : nullptr;
  if (!buffs) return;
  // Removal comes first so that the add does not meet an old copy of the buff.
  buffs->removeBuff(m_buffId);
  buffs->addBuff(m_buffId, &gameObject(), other, nullptr);
  RoleBev* self = selfRoleBev();
  if (!self) return;
  // With 1 hit point left the pad is destroyed directly, without doDamage; the buff has been given
  // by then.
  if (self->getRoleAttrValue(Level::CURR, Attr::HP) == 1) {
    gameObject().destroy();
    return;
  }
  self->doDamage(HitValues(1));
}

}  // namespace cg
