/*
 * Clamps a circle's radius to zero or more, both when set and when read.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>

namespace cg::platform {

void CircleCollider2D::setRadius(float radius) {
  // With 0 first, a NaN radius also becomes 0.
  radius = std::max(0.0f, radius);
  if (m_radius == radius) return;
  m_radius = radius;
  shapeChanged();
}

ColliderShape CircleCollider2D::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::CIRCLE;
  s.radius = std::max(0.0f, m_radius);
  return s;
}

}  // namespace cg::platform
