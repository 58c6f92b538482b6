/*
 * Shows the short-lived visuals of combat and clears them away. playEffectAt takes an object from
 * the pool and places it; the components age with the frame tick and then give their object back
 * through releaseObj or just hide it. Both bolts are laid by stretchBetween, but Thunder is placed
 * once per initData, while LightningEffectBev follows its target and must be aimed again and again
 * to stay visible.
 */
#include "combat/CombatVisuals.h"

#include "combat/CombatSeams.h"
#include "fx/ResPool.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace cg {

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Without a pool the object is destroyed, so a visual still ends.
void releaseObj(platform::SceneObject& obj) {
  if (ResPool* pool = ResPool::Instance()) {
    pool->delObj(&obj);
  } else {
    obj.destroy();
  }
}

/// Lays a unit-long sprite along from → to.
void stretchBetween(platform::Transform& t, const glm::vec2& from, const glm::vec2& to) {
  // The sprite is centred on the midpoint: from (0, 0) to (0, 4) it sits at (0, 2), turned by 90
  // degrees, with an x scale of 4.
  const glm::vec2 d = to - from;
  t.setPosition(glm::vec3((from + to) * 0.5f, 0.0f));
  t.setEulerAngles(glm::vec3(0.0f, 0.0f, std::atan2(d.y, d.x) * kRadToDeg));
  const glm::vec3 s = t.localScale();
  // Two ends at the same spot would give a scale of 0, so the length has a floor; y keeps the
  // sprite's thickness.
  t.setLocalScale(glm::vec3(std::max(glm::length(d), 0.01f), s.y, 1.0f));
}

}  // namespace

platform::SceneObject* playEffectAt(std::string_view path, const glm::vec2& pos, float angleDeg) {
  ResPool* pool = ResPool::Instance();
  if (path.empty() || !pool) return nullptr;
  platform::SceneObject* fx = pool->createObj(path, CombatSeams::shared().getBattleMap());
  if (!fx) return nullptr;
  if (auto* anim = fx->getComponent<platform::AnimationPlayer>()) anim->play("start");
  fx->transform().setPosition(glm::vec3(pos, 0.0f));
  fx->transform().setEulerAngles(glm::vec3(0.0f, 0.0f, angleDeg));
  return fx;
}

// ---- EffectAutoRelease

void EffectAutoRelease::onAnimationEnd(std::string_view) { release(); }

void EffectAutoRelease::onFrameTick(float deltaTime) {
  m_age += deltaTime;
  // With the default life of 0.4 s, the limit is 0.4 s when no animation is playing and 1.6 s
  // while one is.
  const auto* anim = getComponent<platform::AnimationPlayer>();
  // The animation decides when there is one; the timer is the safety net for an effect
  // without (or with a looping) animation.
  if (m_age >= (anim && anim->playing() ? m_lifeTime * 4.0f : m_lifeTime)) release();
}

void EffectAutoRelease::release() {
  m_age = 0.0f;
  releaseObj(gameObject());
}

// ---- Thunder

void Thunder::initData(platform::SceneObject* fromObj, platform::SceneObject* toObj) {
  m_age = 0.0f;
  // With an end missing the bolt keeps its present place and still times out.
  if (!fromObj || !toObj) return;
  stretchBetween(transform(), glm::vec2(fromObj->transform().position()), glm::vec2(toObj->transform().position()));
}

void Thunder::onFrameTick(float deltaTime) {
  m_age += deltaTime;
  if (auto* sprite = getComponent<platform::SpriteRenderer>()) {
    // Flicker: alternate bright and dim every 30 ms.
    const bool bright = static_cast<int>(m_age / 0.03f) % 2 == 0;
    // Only the alpha changes: at 0.02 s the step is 0 and the bolt is bright, at 0.04 s it is 1
    // and the bolt is dim.
    sprite->setColor(glm::vec4(1.0f, 1.0f, 1.0f, bright ? 1.0f : 0.45f));
  }
  if (m_age >= m_lifeTime) {
    m_age = 0.0f;
    releaseObj(gameObject());
  }
}

// ---- LightningEffectBev

void LightningEffectBev::setTargetGB(platform::SceneObject* target) {
  m_target = target;
  // Restarts the 0.1 s window, so the arc stays lit only while calls come more often than that.
  m_sinceAimed = 0.0f;
  gameObject().setActive(true);
  stretch();
}

void LightningEffectBev::stretch() {
  platform::SceneObject* target = m_target.get();
  platform::SceneObject* parent = gameObject().parent();
  if (!target) return;
  // The parent marks the fixed end of the arc, because stretchBetween moves this object itself to
  // the midpoint.
  const glm::vec2 from = parent ? glm::vec2(parent->transform().position()) : glm::vec2(transform().position());
  stretchBetween(transform(), from, glm::vec2(target->transform().position()));
}

void LightningEffectBev::onFrameTick(float deltaTime) {
  m_sinceAimed += deltaTime;
  if (m_sinceAimed > 0.1f || !m_target) {
    gameObject().setActive(false);
    return;
  }
  stretch();
  m_flicker += deltaTime;
  if (auto* sprite = getComponent<platform::SpriteRenderer>()) {
    const bool bright = static_cast<int>(m_flicker / 0.04f) % 2 == 0;
    sprite->setColor(glm::vec4(1.0f, 1.0f, 1.0f, bright ? 1.0f : 0.5f));
  }
}

// ---- ManyMuzzleInfo

glm::vec2 ManyMuzzleInfo::MuzzleInfo::getMuzzlePos() const {
  return m_muzzleGameObj ? glm::vec2(m_muzzleGameObj->transform().position()) : glm::vec2(0.0f);
}

glm::vec2 ManyMuzzleInfo::MuzzleInfo::getDir() const {
  if (!m_muzzleGameObj || !m_rootGameObj) return glm::vec2(1.0f, 0.0f);
  return glm::vec2(m_muzzleGameObj->transform().position()) - glm::vec2(m_rootGameObj->transform().position());
}

// ---- GunMuzzleEffectHideAction

void GunMuzzleEffectHideAction::onReset() {
  // Undoes what the last run left behind: the pending hide, the spent time, the grown scale and
  // the colour.
  m_nextHide = false;
  m_currWaitHideTime = m_waitHideTime;
  gameObject().setActive(true);
  transform().setLocalScale(glm::vec3(1.0f));
  if (auto* sprite = getComponent<platform::SpriteRenderer>()) sprite->setColor(glm::vec4(1.0f));
}

void GunMuzzleEffectHideAction::onFrameTick(float deltaTime) {
  // The flash ends one tick after its time ran out, so its largest size stays for a last frame.
  if (m_nextHide) {
    if (m_destorySelf) {
      releaseObj(gameObject());
    } else {
      gameObject().setActive(false);
    }
    return;
  }
  m_currWaitHideTime -= deltaTime;
  // Keeps the division below valid for a time of 0 or less. Halfway through 0.07 s the scale is 1
  // + 0.035 * 0.5 / 0.07 = 1.25.
  const float wait = m_waitHideTime > 0.0f ? m_waitHideTime : 1.0f;
  transform().setLocalScale(glm::vec3(1.0f + (m_waitHideTime - m_currWaitHideTime) * 0.5f / wait));
  if (m_currWaitHideTime < 0.0f) m_nextHide = true;
}

}  // namespace cg
