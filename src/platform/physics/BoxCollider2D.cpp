/*
 * Clamps a box's size to zero or more and reports only real changes.
 */
#include "platform/physics/BoxCollider2D.h"

#include <glm/common.hpp>

namespace cg::platform {

void BoxCollider2D::setSize(const glm::vec2& size) {
  const glm::vec2 s = glm::max(size, glm::vec2(0.0f));
  if (m_size == s) return;
  m_size = s;
  shapeChanged();
}

ColliderShape BoxCollider2D::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::BOX;
  // Clamped again because templates bind m_size directly, bypassing setSize.
  s.size = glm::max(m_size, glm::vec2(0.0f));
  return s;
}

}  // namespace cg::platform
