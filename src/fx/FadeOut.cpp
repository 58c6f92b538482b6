/*
 * Runs a fragment in one of two modes, chosen by m_bMoveToInit: flying out while it fades, or
 * flying back to the local position recorded at creation. Both entry calls enable the component,
 * and the tick disables it when its mode ends.
 */
#include "fx/FadeOut.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace cg {

namespace {
constexpr float c_backSpeed = 48.0f;
constexpr float c_arriveDistanceSqr = 0.04f;
}  // namespace

void FadeOut::onCreate() {
  m_spriteRenderer = getComponent<platform::SpriteRenderer>();
  m_initPos = glm::vec2(transform().localPosition());
}

// Leaves m_offset alone, so the velocity of the last flight stays until the caller sets a new one.
void FadeOut::resetInfo() {
  transform().setLocalPosition(glm::vec3(m_initPos, 0.0f));
  m_startTime = engine().clock().gameTime();
  if (m_spriteRenderer) m_spriteRenderer->setColor(glm::vec4(1.0f));
  m_bMoveToInit = false;
  setEnabled(true);
}

void FadeOut::moveToInitPos() {
  m_bMoveToInit = true;
  setEnabled(true);
}

void FadeOut::arrive() {
  transform().setLocalPosition(glm::vec3(m_initPos, 0.0f));
  if (m_spriteRenderer) m_spriteRenderer->setColor(glm::vec4(1.0f));
  setEnabled(false);
  m_bMoveToInit = false;
}

void FadeOut::onFrameTick(float deltaTime) {
  if (m_bMoveToInit) {
    const glm::vec3 local = transform().localPosition();
    const glm::vec2 d = m_initPos - glm::vec2(local);
    const float distSqr = glm::dot(d, d);
    // Within 0.2 units counts as home; this also keeps a zero vector away from normalize.
    if (distSqr < c_arriveDistanceSqr) {
      arrive();
      return;
    }
    const glm::vec2 step = glm::normalize(d) * deltaTime * c_backSpeed;
    // Compares squared lengths so that a long frame cannot overshoot: a step that would reach or
    // pass home snaps there.
    if (glm::dot(step, step) < distSqr) {
      transform().setLocalPosition(glm::vec3(glm::vec2(local) + step, local.z));
    } else {
      arrive();
    }
    return;
  }

  const double elapsed = engine().clock().gameTime() - m_startTime;
  // A quarter cosine wave: with delaySecond at 5, alpha falls below 0.65 after about 2.75 seconds
  // and below 0.5 after about 3.33.
  const float a = static_cast<float>(std::cos(elapsed / delaySecond * std::numbers::pi * 0.5));
  if (m_spriteRenderer) {
    // Every channel takes the current red, so a tinted fragment fades as the shatter left it.
    const float r = m_spriteRenderer->color().r;
    m_spriteRenderer->setColor(glm::vec4(r, r, r, a));
  }
  if (a < 0.5f) {
    setEnabled(false);
  } else if (a < 0.65f && deltaTime > 0.0f) {  // a paused frame is no frame of play
    m_offset *= 0.95f;
  }
  transform().setPosition(transform().position() + m_offset * deltaTime);
}

}  // namespace cg
