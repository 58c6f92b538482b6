/*
 * Ties a collider to the physics world: enabling adds it, disabling or destroying removes it, and
 * a changed property is reported through shapeChanged. Outside a world, setters only store the
 * value.
 */
#include "platform/physics/Collider2D.h"

#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <glm/common.hpp>

namespace cg::platform {

glm::vec2 Bounds::closestPoint(const glm::vec2& p) const { return glm::clamp(p, min, max); }

Collider2D::~Collider2D() {
  if (m_world) m_world->removeCollider(*this);
}

void Collider2D::onEnable() {
  if (PhysicsWorld* world = PhysicsWorld::forComponent(*this)) world->addCollider(*this);
}

void Collider2D::onDisable() {
  if (m_world) m_world->removeCollider(*this);
}

void Collider2D::setTrigger(bool trigger) {
  if (m_bTrigger == trigger) return;
  m_bTrigger = trigger;
  shapeChanged();
}

void Collider2D::setOffset(const glm::vec2& offset) {
  if (m_offset == offset) return;
  m_offset = offset;
  shapeChanged();
}

void Collider2D::shapeChanged() {
  if (m_world) m_world->colliderChanged(*this);
}

Bounds Collider2D::bounds() const {
  // Without a fixture the box has zero size and ignores the offset.
  if (!m_fixture) {
    const glm::vec3 p = transform().position();
    return {glm::vec2(p), glm::vec2(p)};
  }
  b2AABB box;
  // Child index 0 is enough: circles and boxes are single-child shapes in Box2D.
  m_fixture->GetShape()->ComputeAABB(&box, m_fixture->GetBody()->GetTransform(), 0);
  return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

}  // namespace cg::platform
