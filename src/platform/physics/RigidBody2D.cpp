/*
 * Holds a body's settings and motion while it is out of the simulation and hands them to Box2D
 * while it is in. Enabling joins the world of the engine; disabling and destruction leave it
 * through m_world. The velocity calls work on the live body when m_body is set and on the stored
 * fields otherwise. Type, constraint and mass changes are stored first and then announced to the
 * world.
 */
#include "platform/physics/RigidBody2D.h"

#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <glm/trigonometric.hpp>

#include <algorithm>

namespace cg::platform {

RigidBody2D::~RigidBody2D() {
  if (m_world) m_world->removeBody(*this);
}

void RigidBody2D::onEnable() {
  if (PhysicsWorld* world = PhysicsWorld::forComponent(*this)) world->addBody(*this);
}

void RigidBody2D::onDisable() {
  if (m_world) m_world->removeBody(*this);
}

// Finds the world through the engine, not through m_world, so a body with no m_world is reported
// too.
void RigidBody2D::onDestroy() {
  if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->bodyDestroyed(*this);
}

void RigidBody2D::setBodyType(BodyType type) {
  if (m_bodyType == type) return;
  m_bodyType = type;
  if (m_world) m_world->bodySettingsChanged(*this);
}

glm::vec2 RigidBody2D::velocity() const {
  if (!m_body) return m_velocity;
  const b2Vec2& v = m_body->GetLinearVelocity();
  return {v.x, v.y};
}

void RigidBody2D::setVelocity(const glm::vec2& velocity) {
  glm::vec2 v = velocity;
  // Zeroed before the branch, so the stored and the live velocity both obey the freeze: with X
  // frozen, (3, 4) becomes (0, 4).
  if (m_bFreezePositionX) v.x = 0.0f;
  if (m_bFreezePositionY) v.y = 0.0f;
  if (!m_body) {
    m_velocity = v;
    return;
  }
  // Box2D ignores velocities on static bodies; so does the game.
  m_body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float RigidBody2D::angularVelocity() const {
  return m_body ? glm::degrees(m_body->GetAngularVelocity()) : m_angularVelocity;
}

void RigidBody2D::setAngularVelocity(float degreesPerSecond) {
  const float w = m_bFreezeRotation ? 0.0f : degreesPerSecond;
  if (!m_body) {
    m_angularVelocity = w;
    return;
  }
  m_body->SetAngularVelocity(glm::radians(w));
}

std::uint8_t RigidBody2D::constraints() const {
  std::uint8_t flags = Freeze::NONE;
  if (m_bFreezePositionX) flags |= Freeze::POSITION_X;
  if (m_bFreezePositionY) flags |= Freeze::POSITION_Y;
  if (m_bFreezeRotation) flags |= Freeze::ROTATION;
  return flags;
}

void RigidBody2D::setConstraints(std::uint8_t freeze) {
  m_bFreezePositionX = (freeze & Freeze::POSITION_X) != 0;
  m_bFreezePositionY = (freeze & Freeze::POSITION_Y) != 0;
  m_bFreezeRotation = (freeze & Freeze::ROTATION) != 0;
  // Clears the stored velocities, so that a body joining later does not start along a frozen axis.
  if (m_bFreezePositionX) m_velocity.x = 0.0f;
  if (m_bFreezePositionY) m_velocity.y = 0.0f;
  if (m_bFreezeRotation) m_angularVelocity = 0.0f;
  if (m_world) m_world->bodySettingsChanged(*this);
}

void RigidBody2D::setMass(float mass) {
  // Zero, negative and NaN masses all end up as 0.001.
  m_mass = std::max(1.0e-3f, mass);
  if (m_world) m_world->bodySettingsChanged(*this);
}

}  // namespace cg::platform
