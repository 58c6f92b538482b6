/*
 * Gathers the objects around a point for mob skills and tells which of them can still be hit.
 * find() returns a reference to its own member list, so the result lasts only until the next
 * find() on the same instance.
 */
#include "combat/MobSkillTargets.h"

#include "actors/IOnHit.h"
#include "actors/IRoleInfo.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace cg {

const std::vector<platform::Ref<platform::SceneObject>>& MobSkillTargets::find(const glm::vec2& center,
                                                                              float radius,
                                                                              platform::LayerMask mask) {
  m_listObjects.clear();
  platform::PhysicsWorld* world = platform::PhysicsWorld::current();
  if (!world || !(radius > 0.0f) || mask == 0) return m_listObjects;
  world->overlapCircle(center, radius, mask, m_listColliders);
  for (platform::Collider2D* c : m_listColliders) {
    platform::SceneObject* obj = &c->gameObject();
    // An object with several colliders in the circle is kept at its first position, so the order
    // of the overlap result survives.
    const bool seen = std::any_of(m_listObjects.begin(), m_listObjects.end(),
                                  [obj](const platform::Ref<platform::SceneObject>& r) { return r.get() == obj; });
    if (!seen) m_listObjects.emplace_back(obj);
  }
  // The raw collider pointers are dropped at once, so none outlives its collider in this list.
  m_listColliders.clear();
  return m_listObjects;
}

platform::LayerMask MobSkillTargets::maskOfLayer(int layer) {
  const platform::PhysicsWorld* world = platform::PhysicsWorld::current();
  return world ? world->collisionMask(layer) : platform::LayerMask{0};
}

// A null object, or one without an IRoleInfo, counts as not live.
bool isLiveTarget(const platform::SceneObject* obj) {
  if (!obj || !obj->getComponent<IOnHit>()) return false;
  const auto* info = obj->getComponent<IRoleInfo>();
  return info && info->isAlive();
}

}  // namespace cg
