/*
 * Turns move requests into the velocity of the player's physics body. startMove and endMove write
 * a velocity once and set a flag; the frame tick then leaves that velocity alone, replaces it with
 * the knock-back speed or zeroes it, depending on the role's special state. Without role data,
 * requests and ticks leave the body untouched.
 */
#include "actors/PlayerMoveBev.h"

#include "actors/PlayerBev.h"
#include "actors/RoleData.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/scene/SceneObject.h"

#include <glm/geometric.hpp>

namespace cg {

namespace {

using Special = RoleData::SpecialStateType;
using Normal = RoleData::NormalStateType;

bool mayAct(Special s) { return s == Special::NONE || s == Special::LEVEL_UP || s == Special::CORROSION; }

}  // namespace

bool PlayerMoveBev::checkCanMove() const {
  if (!m_roleData) return false;
  const Normal n = m_roleData->getStateValue();
  return mayAct(m_roleData->getSpecialStateType()) && (n == Normal::MOVE || n == Normal::IDLE);
}

void PlayerMoveBev::startMove(glm::vec2 dir) {
  if (!checkCanMove()) return;
  m_bMoving = true;
  // A zero vector (a finger resting in the stick's dead zone) stands still; the last
  // direction is kept so that MoveDir stays a unit vector.
  if (glm::dot(dir, dir) <= 1e-12f) {
    setVelocity(glm::vec2(0.0f));
    return;
  }
  m_moveDir = glm::normalize(dir);
  const int speed = m_roleData->getAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::MOVE_SPEED);
  // MOVE_SPEED counts hundredths of a unit per second, so 450 gives a body speed of 4.5. It is
  // read only here: a changed attribute takes effect at the next startMove.
  setVelocity(m_moveDir * static_cast<float>(speed) * 0.01f);
}

void PlayerMoveBev::endMove() {
  m_bMoving = false;
  ++m_endMoveCount;
  if (checkCanMove()) setVelocity(glm::vec2(0.0f));
}

bool PlayerMoveBev::isMoving() const {
  return (m_roleData && m_roleData->getSpecialStateType() == Special::REPEL) || m_bMoving;
}

void PlayerMoveBev::teleportPos(glm::vec2 pos) { transform().setPosition(glm::vec3(pos, 0.0f)); }

void PlayerMoveBev::onFrameTick(float) {
  if (!m_roleData) return;
  const Special s = m_roleData->getSpecialStateType();
  if (s == Special::REPEL) {
    setVelocity(m_playerBev && m_playerBev->isInSpecialMoving() ? m_playerBev->getSpecialSpeed() : glm::vec2(0.0f));
  } else if (mayAct(s) && m_bMoving) {
    // keep the velocity startMove set
  } else {
    // The flag may still be set here, after a freeze for example, but the velocity is gone; this
    // class sets it again only at the next startMove.
    setVelocity(glm::vec2(0.0f));
  }
}

void PlayerMoveBev::setVelocity(glm::vec2 velocity) {
  if (auto* body = getComponent<platform::RigidBody2D>()) body->setVelocity(velocity);
}

}  // namespace cg
