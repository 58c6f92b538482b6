/*
 * Counts hit points down and breaks the crate once.
 */
#include "actors/MapWoodenBoxBev.h"

#include "actors/HitValues.h"
#include "platform/scene/SceneObject.h"

namespace cg {

void MapWoodenBoxBev::onHit(const HitValues& hitValues) {
  if (m_bBroken) return;
  m_hp -= hitValues.value;
  if (m_hp <= 0) onDie();
}

void MapWoodenBoxBev::onDie() {
  if (m_bBroken) return;
  // Set before dropping and destroying, so a nested kill returns early.
  m_bBroken = true;
  MapPropBevBase::onDie();
  gameObject().destroy();
}

}  // namespace cg
