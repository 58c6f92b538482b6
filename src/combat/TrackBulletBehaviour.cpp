/*
 * Turns the bullet toward its target in each physics tick and then sweeps it forward along its
 * direction. If re-targeting finds nothing, steer holds the bullet for that one tick; the target
 * reference is then empty, so later ticks skip steering and fly straight.
 */
#include "combat/TrackBulletBehaviour.h"

#include "actors/HandlerMob.h"
#include "actors/RoleBev.h"
#include "config/BulletConfig.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <numbers>

namespace cg {

namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr int kPlayerBulletLayer = 13;
}  // namespace

void TrackBulletBehaviour::initFly() {
  m_targetRoleBev = m_targetGameObj ? m_targetGameObj->getComponent<RoleBev>() : nullptr;
  m_findNew = true;
}

bool TrackBulletBehaviour::steer(float step) {
  RoleBev* target = m_targetRoleBev.get();
  if (!target || !m_bulletType || m_nowFlyTime <= 0.3f) return true;
  if (!target->isAlive() && m_findNew) {
    // Cleared before the search, so a flight gets one attempt whether or not it succeeds.
    m_findNew = false;
    platform::SceneObject* next = nullptr;
    if (m_bulletType->m_layer == kPlayerBulletLayer) {
      if (const HandlerMob* mobs = HandlerMob::Instance()) next = mobs->getRandomMob();
    }
    // Mob bullets would re-target a random placed prop; the props handler offers no
    // random pick yet, so they find nothing and fly straight on.
    RoleBev* nextRole = next ? next->getComponent<RoleBev>() : nullptr;
    m_targetRoleBev = nextRole;
    if (!nextRole) return false;
    target = nextRole;
  }
  const glm::vec2 pos(transform().position());
  m_tempDir = glm::vec2(target->transform().position()) - pos;
  const float rot = transform().eulerAngles().z;
  // The difference is folded into (-180, 180] to turn the short way round: a bearing of -170 with
  // a rotation of 170 gives -340, which becomes +20.
  float d = std::fmod(std::atan2(m_tempDir.y, m_tempDir.x) * kRadToDeg - rot, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  if (std::fabs(d) > 1.0f) {
    const float next = rot + step * static_cast<float>(m_bulletType->m_rotationSpeed) * (d > 0.0f ? 1.0f : -1.0f);
    transform().setEulerAngles(glm::vec3(0.0f, 0.0f, next));
    // The flight direction is derived from the new rotation, so sprite and path stay aligned.
    m_flyDir = glm::vec2(std::cos(next / kRadToDeg), std::sin(next / kRadToDeg));
  }
  return true;
}

void TrackBulletBehaviour::onPhysicsTick(float step) {
  if (!m_bFlying) return;
  if (!steer(step)) return;
  sweep(m_currSpeed * step);
}

}  // namespace cg
