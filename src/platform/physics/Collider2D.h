#pragma once
// The base of the 2D colliders. A collider belongs to the nearest rigid body on its
// object or an ancestor; with none it is static (it stays where its transform puts it,
// and moving the transform moves it). It takes its object's physics layer, and its
// size follows the object's world scale. A trigger collider only reports overlaps; a
// solid one also blocks. Disabling the collider, deactivating or destroying its object
// takes it out of the simulation and out of every query at once.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

#include <cstdint>

class b2Body;
class b2Fixture;

namespace cg::platform {

class PhysicsWorld;
class RigidBody2D;

/// An axis-aligned box in world units.
struct Bounds {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 center() const { return (min + max) * 0.5f; }
  /// The point of the box (its inside included) closest to `p`.
  glm::vec2 closestPoint(const glm::vec2& p) const;
};

/// The local shape of a collider, before the transform applies.
struct ColliderShape {
  enum class Kind { CIRCLE, BOX };
  Kind kind = Kind::CIRCLE;
  float radius = 0.5f;   // circles
  glm::vec2 size{1.0f};  // boxes: full width and height
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return m_bTrigger; }
  void setTrigger(bool trigger);

  /// Centre of the shape in the object's local space.
  const glm::vec2& offset() const { return m_offset; }
  void setOffset(const glm::vec2& offset);

  /// The body this collider moves with, or nullptr for a static collider (or while the
  /// nearest body is out of the simulation).
  RigidBody2D* attachedRigidBody() const { return m_attachedBody; }
  /// True while the collider takes part in the simulation and in queries.
  bool isSimulated() const { return m_fixture != nullptr; }
  /// World bounding box of the shape as simulated (empty at the object's position when
  /// not simulated).
  Bounds bounds() const;

  virtual ColliderShape shape() const = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
  /// Subclasses call this when their size changed.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend void registerPhysicsComponents(class ComponentRegistry&);

  // Template fields.
  glm::vec2 m_offset{0.0f};
  bool m_bTrigger = false;

  // Simulation state, owned by the world.
  PhysicsWorld* m_world = nullptr;
  RigidBody2D* m_attachedBody = nullptr;
  b2Body* m_staticBody = nullptr;  // own body of a static collider
  b2Fixture* m_fixture = nullptr;
  SceneObject* m_resolvedParent = nullptr;  // parent when the body was looked up
  std::uint64_t m_serial = 0;               // order of joining the world
  int m_worldIndex = -1;
  int m_filterLayer = -1;
  int m_listedLayer = -1;  // the world's list by layer that holds it, and where
  int m_listedIndex = -1;
  std::uint32_t m_queryStamp = 0;
  std::uint32_t m_generation = 0;  // bumped whenever the collider leaves the simulation
  glm::vec2 m_shapeCenter{0.0f};   // geometry in body space, as last built
  glm::vec2 m_shapeExtent{0.0f};
  float m_shapeAngle = 0.0f;
};

}  // namespace cg::platform
