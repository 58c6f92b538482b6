#pragma once
// A circle collider. Its world radius is the radius times the larger of the object's
// world x and y scales.

#include "platform/physics/Collider2D.h"

namespace cg::platform {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return m_radius; }
  /// Negative values count as 0.
  void setRadius(float radius);

  ColliderShape shape() const override;

 private:
  friend void registerPhysicsComponents(class ComponentRegistry&);
  float m_radius = 0.5f;
};

}  // namespace cg::platform
