/*
 * Keeps the holder's maximum attack raised in step with its missing health. Each update works out
 * the whole bonus anew but adds only the difference to the last one, which m_currAddAD remembers
 * for onStop to take back.
 */
#include "combat/BuffEffect_Anger.h"

#include "actors/RoleBev.h"
#include "config/BuffConfig.h"

#include <algorithm>

namespace cg {

using Level = RoleData::AttrLevelType;
using Attr = RoleData::AttrType;

BuffEffect_Anger::BuffEffect_Anger(const BuffType& buffType, platform::SceneObject* fromGameObj,
                                   platform::SceneObject* selfGameObj)
    : BaseBuffEffect(buffType, fromGameObj, selfGameObj),
      m_scaleValue(buffType.m_effectValueContainer.getFloatByPercent(ValueContainer::BuffKey_EffectValue, true)) {}

int BuffEffect_Anger::bonusFor(float scale, int hp, int maxHp, int baseAd) {
  if (maxHp <= 0) return 0;
  // Overhealed or below zero still reads as a share of the maximum between none and all.
  const double lost = std::clamp(1.0 - static_cast<double>(hp) / static_cast<double>(maxHp), 0.0, 1.0);
  // The cast drops the fraction: a loss of 0.7 at scale 0.5 on 25 attack is 8.75 and gives 8.
  return static_cast<int>(static_cast<double>(scale) * lost * static_cast<double>(baseAd));
}

void BuffEffect_Anger::onUpdate() {
  RoleBev* role = holder();
  if (!role) return;
  const int p = m_currAddAD;
  // The attack read here includes the present bonus p, so p comes off first or the bonus would
  // feed on itself. With 175 attack, p at 75 and half health at scale 1, n is 50 and the attack
  // changes by -25.
  const int n = bonusFor(m_scaleValue, role->getRoleAttrValue(Level::CURR, Attr::HP),
                         role->getRoleAttrValue(Level::MAX, Attr::HP), role->getRoleAttrValue(Level::MAX, Attr::AD) - p);
  if (n != p) role->addRoleAttrValue(Level::MAX, Attr::AD, n - p);
  m_currAddAD = n;
}

void BuffEffect_Anger::onStop() {
  if (RoleBev* role = holder(); role && m_currAddAD != 0) role->addRoleAttrValue(Level::MAX, Attr::AD, -m_currAddAD);
  m_currAddAD = 0;
}

}  // namespace cg
