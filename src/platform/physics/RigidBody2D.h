#pragma once
// A 2D rigid body: makes its object, and every collider on it or below it (down to the
// next body), move as one Box2D body. Dynamic bodies are moved by velocities and
// contacts, kinematic ones only by their velocity, static ones not at all. Moving the
// object's transform moves the body (before the next step); each step writes the body's
// position and rotation back to the transform. The body leaves the simulation at once
// when the component is disabled, its object deactivated or destroyed, and comes back
// at rest.
// @warning A body moves at most 2 units per step (Box2D's limit: 100 units/s at 50 Hz),
// and triggers get no continuous collision: a fast trigger can pass a thin target
// within one step. Kinematic and static bodies report no contacts with each other.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

class b2Body;

namespace cg::platform {

class Collider2D;
class PhysicsWorld;

enum class BodyType : int { DYNAMIC = 0, KINEMATIC = 1, STATIC = 2 };

/// Freeze constraints, combined as bit flags.
struct Freeze {
  enum : std::uint8_t { NONE = 0, POSITION_X = 1, POSITION_Y = 2, POSITION = 3, ROTATION = 4, ALL = 7 };
};

class RigidBody2D : public Component {
 public:
  RigidBody2D() = default;
  ~RigidBody2D() override;

  BodyType bodyType() const { return m_bodyType; }
  void setBodyType(BodyType type);

  /// Linear velocity in world units per second.
  glm::vec2 velocity() const;
  /// Takes effect at once; frozen axes stay 0. Set while out of the simulation, the
  /// velocity is the one the body starts with when it joins.
  void setVelocity(const glm::vec2& velocity);
  /// Angular velocity in degrees per second (counter-clockwise about the screen axis).
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);

  /// Freeze flags (Freeze::POSITION_X, ...). A frozen axis is not moved by the
  /// simulation (velocity or contacts); moving the transform still moves it.
  std::uint8_t constraints() const;
  void setConstraints(std::uint8_t freeze);

  float mass() const { return m_mass; }
  /// Total mass of a dynamic body, whatever the size of its colliders (at least 1e-3).
  void setMass(float mass);

  /// True while the body takes part in the simulation.
  bool isSimulated() const { return m_body != nullptr; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend void registerPhysicsComponents(class ComponentRegistry&);

  // Template fields.
  BodyType m_bodyType = BodyType::DYNAMIC;
  float m_mass = 1.0f;
  float m_linearDamping = 0.0f;
  float m_angularDamping = 0.0f;
  bool m_bFreezePositionX = false;
  bool m_bFreezePositionY = false;
  bool m_bFreezeRotation = false;
  glm::vec2 m_velocity{0.0f};      // used while out of the simulation
  float m_angularVelocity = 0.0f;  // degrees per second, likewise

  // Simulation state, owned by the world.
  PhysicsWorld* m_world = nullptr;
  b2Body* m_body = nullptr;
  int m_worldIndex = -1;
  std::vector<Collider2D*> m_listColliders;  // attached colliders
  glm::vec2 m_syncedPosition{0.0f};          // pose last exchanged with the transform
  float m_syncedAngle = 0.0f;                // radians
  glm::vec2 m_frozenPosition{0.0f};          // position at the start of the step
};

}  // namespace cg::platform
