/*
 * Supplies default reactions that breakables can override: hits are ignored, death triggers the
 * drop component.
 */
#include "actors/MapPropBevBase.h"

#include "actors/PosDropItemBev.h"
#include "platform/scene/SceneObject.h"

namespace cg {

void MapPropBevBase::onHit(const HitValues& /*hitValues*/) {}

void MapPropBevBase::onDie() {
  if (auto* drop = gameObject().getComponent<PosDropItemBev>()) drop->doDrop();
}

}  // namespace cg
