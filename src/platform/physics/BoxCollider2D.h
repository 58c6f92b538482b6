#pragma once
// A box collider: a rectangle of `size` (full width and height, local units) centred on
// the offset, turning with its object.

#include "platform/physics/Collider2D.h"

namespace cg::platform {

class BoxCollider2D : public Collider2D {
 public:
  const glm::vec2& size() const { return m_size; }
  /// Negative components count as 0.
  void setSize(const glm::vec2& size);

  ColliderShape shape() const override;

 private:
  friend void registerPhysicsComponents(class ComponentRegistry&);
  glm::vec2 m_size{1.0f};
};

}  // namespace cg::platform
