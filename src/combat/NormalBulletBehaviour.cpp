#include "combat/NormalBulletBehaviour.h"

#include "actors/IOnHit.h"
#include "actors/IRoleInfo.h"
#include "combat/CombatSeams.h"
#include "combat/CombatVisuals.h"
#include "combat/SkillShowBase.h"
#include "config/BulletConfig.h"
#include "fx/ResPool.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/AnimationPlayer.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cg {

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
/// Hits a bullet remembers without growing its list: the ray's target and a blast's victims.
constexpr std::size_t kHitListRoom = 8;

/// 0: pass through (a dead actor); 1: an actor to hit; 2: an obstacle.
int contactKind(platform::SceneObject& obj) {
  if (!obj.getComponent<IOnHit>()) return 2;
  const auto* info = obj.getComponent<IRoleInfo>();
  return info && info->isAlive() ? 1 : 0;
}

/// Bullets fly on through dead bodies.
struct SkipDead final : platform::RayFilter {
  bool stopsRay(platform::Collider2D& collider) const override { return contactKind(collider.gameObject()) != 0; }
};
const SkipDead s_skipDead;

}  // namespace

void NormalBulletBehaviour::onReset() {
  m_listCacheHitObj.clear();
  // The dictionary is kept from flight to flight: its values are set again before any hit
  // reads them. Only when a hit's receiver still holds it does the bullet take a new one.
  // It holds both keys from the start and the hit list has room for a few, so that a
  // bullet's first hit, like every later one, touches no heap.
  HitValueDic& dic = reusableHitDic(m_dicHitValue);
  setHitValue(dic, HitValues::c_keyAtkDir, glm::vec2(0.0f));
  setHitValue(dic, HitValues::c_keyHitPos, glm::vec2(0.0f));
  m_listCacheHitObj.reserve(kHitListRoom);
  m_bIsHit = false;
  m_nowFlyTime = 0.0f;
  m_bFlying = false;
}

void NormalBulletBehaviour::setBulletType(const BulletType& bulletType) {
  m_bulletType = &bulletType;
  gameObject().setLayer(bulletType.m_layer);
  m_reboundNum = bulletType.m_reboundNum;
}

void NormalBulletBehaviour::setFlyData(SkillShowBase* skillShow, const glm::vec2& startPos, const glm::vec2& dir,
                                       float speedAddition, int reboundNumAddition,
                                       platform::SceneObject* targetGameObj) {
  m_skillShow = skillShow;
  m_startPos = startPos;
  const float len = glm::length(dir);
  m_flyDir = len > 0.0f ? dir / len : glm::vec2(1.0f, 0.0f);
  m_targetGameObj = targetGameObj;
  m_currSpeed = (m_bulletType ? m_bulletType->m_speed : 0.0f) * speedAddition;
  m_reboundNum += reboundNumAddition;
  const float offset = m_bulletType ? m_bulletType->m_startOffset : 0.0f;
  transform().setPosition(glm::vec3(startPos + m_flyDir * offset, 0.0f));
  transform().setEulerAngles(glm::vec3(0.0f, 0.0f, std::atan2(m_flyDir.y, m_flyDir.x) * kRadToDeg));
  setHitValue(*m_dicHitValue, HitValues::c_keyAtkDir, dir);
  m_bFlying = true;
  initFly();
}

void NormalBulletBehaviour::updateBulletFly(float deltaTime) {
  if (!m_bFlying || !m_bulletType) return;
  m_nowFlyTime += deltaTime;
  if (m_nowFlyTime >= m_bulletType->m_maxFlyTime) release();
}

void NormalBulletBehaviour::onPhysicsTick(float step) {
  if (m_bFlying) sweep(m_currSpeed * step);
}

bool NormalBulletBehaviour::inCache(const platform::SceneObject* obj) const {
  return std::any_of(m_listCacheHitObj.begin(), m_listCacheHitObj.end(), [&](const auto& r) { return r.get() == obj; });
}

void NormalBulletBehaviour::sweep(float distance) {
  platform::PhysicsWorld* world = platform::PhysicsWorld::current();
  // The placement is read once for the move; the bullet keeps its depth.
  platform::Transform& placement = transform();
  const glm::vec3 at = placement.position();
  const glm::vec2 from(at);
  // A ray of no length has nothing to meet (and Box2D refuses one).
  if (!world || m_bIsHit || distance <= 1e-6f) {
    placement.setPosition(glm::vec3(from + m_flyDir * distance, at.z));
    return;
  }
  const std::optional<platform::RaycastHit> hit =
      world->raycastClosest(from, m_flyDir, distance, world->collisionMask(gameObject().layer()), &s_skipDead);
  if (!hit) {
    placement.setPosition(glm::vec3(from + m_flyDir * distance, at.z));
    return;
  }
  platform::SceneObject& obj = *hit->object;
  const platform::Ref<platform::SceneObject> self(&gameObject());
  placement.setPosition(glm::vec3(hit->point, at.z));
  if (contactKind(obj) == 1) {
    m_bIsHit = true;
    setHitValue(*m_dicHitValue, HitValues::c_keyHitPos, hit->point);
    m_listCacheHitObj.emplace_back(&obj);
    if (SkillShowBase* skill = m_skillShow.get()) skill->doHitEffect(&obj, m_dicHitValue);
  }
  if (!self) return;
  const glm::vec2 pos(transform().position());
  glm::vec2 surface = pos;
  if (hit->collider && hit->collider->isSimulated()) surface = hit->collider->bounds().closestPoint(pos);
  boomEffect(surface);
  boomHit(pos);
  release();
}

void NormalBulletBehaviour::boomEffect(const glm::vec2& boomPos) {
  if (!m_bulletType) return;
  playEffectAt(m_bulletType->getRandomBoomEffect(), boomPos, std::atan2(-m_flyDir.y, -m_flyDir.x) * kRadToDeg);
}

void NormalBulletBehaviour::boomHit(const glm::vec2& boomPos) {
  if (!m_bulletType || m_bulletType->m_rangeHitRadius == 0) return;
  platform::PhysicsWorld* world = platform::PhysicsWorld::current();
  if (!world) return;
  const int blastLayer = gameObject().childCount() > 0 ? gameObject().child(0)->layer() : gameObject().layer();
  world->overlapCircle(boomPos, static_cast<float>(m_bulletType->m_rangeHitRadius) * 0.01f,
                       world->collisionMask(blastLayer), m_listOverlap);
  // Handles: a hit may kill and recycle a victim while the list is walked.
  m_listVictims.clear();
  for (platform::Collider2D* c : m_listOverlap) m_listVictims.emplace_back(&c->gameObject());
  m_listOverlap.clear();
  std::size_t used = 0;
  for (const auto& v : m_listVictims) {
    platform::SceneObject* obj = v.get();
    if (!obj || inCache(obj) || contactKind(*obj) != 1) continue;
    const glm::vec2 victimPos(obj->transform().position());
    std::shared_ptr<HitValueDic> dic = blastDictionary(used++);
    setHitValue(*dic, HitValues::c_keyHitPos, victimPos);
    setHitValue(*dic, HitValues::c_keyAtkDir, victimPos - boomPos);
    m_listCacheHitObj.emplace_back(obj);
    if (SkillShowBase* skill = m_skillShow.get()) skill->doHitEffect(obj, std::move(dic));
  }
  m_listVictims.clear();
}

// Each victim of one blast gets a dictionary of its own (its own hit position); they are
// kept for the next blasts, and one that a receiver still holds is replaced.
std::shared_ptr<HitValueDic> NormalBulletBehaviour::blastDictionary(std::size_t index) {
  if (index >= m_listBlastDics.size()) m_listBlastDics.resize(index + 1);
  std::shared_ptr<HitValueDic>& dic = m_listBlastDics[index];
  reusableHitDic(dic);
  return dic;
}

void NormalBulletBehaviour::release() {
  m_bFlying = false;
  if (ResPool* pool = ResPool::Instance()) {
    pool->delObj(&gameObject());
  } else {
    gameObject().destroy();
  }
}

}  // namespace cg
