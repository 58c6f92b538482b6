/*
 * Turns a buff's effect parameters into one attribute change and applies it to a role.
 */
#include "combat/BuffAttrChange.h"

#include "actors/RoleBev.h"
#include "config/ValueContainer.h"

namespace cg {

BuffAttrChange BuffAttrChange::read(const ValueContainer& effectValues) {
  BuffAttrChange change;
  change.m_attrLevelType =
      static_cast<RoleData::AttrLevelType>(effectValues.getInt(ValueContainer::BuffKey_AttrLevelType, true));
  change.m_attrType = static_cast<RoleData::AttrType>(effectValues.getInt(ValueContainer::BuffKey_AttrType, true));
  change.m_value = effectValues.getInt(ValueContainer::BuffKey_EffectValue, true);
  return change;
}

// The factor gives the direction: a value of 20 adds 20 with times 1 and takes 20 away with times
// -1.
void BuffAttrChange::applyTo(RoleBev& holder, int times) const {
  holder.addRoleAttrValue(m_attrLevelType, m_attrType, m_value * times);
}

}  // namespace cg
