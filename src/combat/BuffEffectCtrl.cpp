#include "combat/BuffEffectCtrl.h"

namespace cg {

// Counted only: logging here would write a line per hit of every buff-granting skill.
void BuffEffectCtrl::addBuff(int, platform::SceneObject*, const ValueContainer*) { ++m_offeredCount; }

}  // namespace cg
