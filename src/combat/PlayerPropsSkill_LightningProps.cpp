/*
 * Zaps what is within range of the object, one target per prepared arc. onStart hangs an inactive
 * arc on the muzzles of the owner's render object, and the number of arcs caps how many targets
 * one frame can serve. While the battle flag is set, the tick calls lightning, which queries the
 * circle, points arc i at target i and asks the hit cache whether that target is due a hit.
 */
#include "combat/PlayerPropsSkill_LightningProps.h"

#include "actors/MobBev.h"
#include "actors/RoleRender.h"
#include "combat/CombatVisuals.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "fx/ResPool.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <memory>

namespace cg {

namespace {

/// Which life of its object a target is in: a pooled mob counts its spawns, anything
/// else has one life.
std::uint64_t lifeOf(const platform::SceneObject& target) {
  const auto* mob = target.getComponent<MobBev>();
  return mob ? mob->spawnSequence() : 0;
}

}  // namespace

void PlayerPropsSkill_LightningProps::loadSkillData() {
  if (!m_skillType) return;
  const int layer = m_skillType->getInt(ValueContainer::SkillKey_CollideLayer, true);
  const platform::PhysicsWorld* world = platform::PhysicsWorld::current();
  // The mask is worked out once at load time, so the physics world must exist by then; without it
  // the mask is 0.
  m_layerMask = world ? static_cast<int>(world->collisionMask(layer)) : 0;
  m_checkRange = static_cast<float>(m_skillType->getInt(ValueContainer::SkillKey_CollideRange, true)) * 0.01f;
  m_arcRes = m_skillType->getStr(ValueContainer::SkillKey_BulletRes, true);
}

void PlayerPropsSkill_LightningProps::onCreate() {
  m_listLightningBev.clear();
  m_dicHitCache.clear();
}

void PlayerPropsSkill_LightningProps::onStart() {
  SkillShowBase::onStart();
  const RoleBev* owner = selfRoleBev();
  const RoleRender* render = owner ? owner->m_roleRender.get() : nullptr;
  const auto* muzzles = render ? render->getComponent<ManyMuzzleInfo>() : nullptr;
  ResPool* pool = ResPool::Instance();
  // Without muzzles, a pool or a resource there are no arcs, and lightning then hits nothing
  // because the arc count caps the targets.
  if (!muzzles || !pool || m_arcRes.empty()) return;
  for (const ManyMuzzleInfo::MuzzleInfo& muzzle : muzzles->m_listMuzzleInfo) {
    platform::SceneObject* at = muzzle.getMuzzleGameObj();
    platform::SceneObject* obj = at ? pool->createObj(m_arcRes, at) : nullptr;
    if (!obj) continue;
    obj->transform().setLocalPosition(glm::vec3(0.0f));
    obj->setActive(false);
    m_listLightningBev.emplace_back(obj->getComponent<LightningEffectBev>());
  }
}

void PlayerPropsSkill_LightningProps::reset() {
  SkillShowBase::reset();
  for (const auto& arc : m_listLightningBev) {
    if (LightningEffectBev* bev = arc.get()) bev->gameObject().setActive(false);
  }
}

void PlayerPropsSkill_LightningProps::onFrameTick(float deltaTime) {
  if (m_bCheck) lightning(deltaTime);
}

void PlayerPropsSkill_LightningProps::hit(platform::SceneObject& target) {
  auto dic = std::make_shared<HitValueDic>();
  setHitValue(*dic, HitValues::c_keyAtkDir, glm::vec2(0.0f));
  setHitValue(*dic, HitValues::c_keyHitPos, glm::vec2(target.transform().position()));
  doHitEffect(&target, std::move(dic));
}

void PlayerPropsSkill_LightningProps::lightning(float deltaTime) {
  platform::PhysicsWorld* world = platform::PhysicsWorld::current();
  if (!world) return;
  m_listFound.clear();
  world->overlapCircle(glm::vec2(transform().position()), m_checkRange, static_cast<platform::LayerMask>(m_layerMask),
                       m_listFound);
  // With two arcs and five colliders found, only the first two in query order are handled.
  const std::size_t n = std::min(m_listFound.size(), m_listLightningBev.size());
  // A hit can destroy objects further down the list, so Refs replace the raw collider pointers
  // before the first one.
  std::vector<platform::Ref<platform::SceneObject>> targets;
  targets.reserve(n);
  for (std::size_t i = 0; i < n; ++i) targets.emplace_back(&m_listFound[i]->gameObject());
  m_listFound.clear();
  const platform::Ref<PlayerPropsSkill_LightningProps> self(this);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    platform::SceneObject* t = targets[i].get();
    if (!t) continue;
    if (LightningEffectBev* arc = m_listLightningBev[i].get()) arc->setTargetGB(t);
    const std::uint64_t life = lifeOf(*t);
    const auto it = std::find_if(m_dicHitCache.begin(), m_dicHitCache.end(),
                                 [&](const HitCacheEntry& e) { return e.m_target.get() == t; });
    if (it != m_dicHitCache.end() && it->m_life == life) {
      it->m_seconds += deltaTime;
      if (it->m_seconds <= c_hitInterval) continue;
      // Contact of 0.08 s plus a 0.03 s frame gives 0.11, over the limit of 0.1: one hit is due
      // and 0.01 is carried over, so the surplus of a frame is not lost.
      it->m_seconds -= c_hitInterval;
    } else if (it != m_dicHitCache.end()) {
      // The object came back from the pool as another mob: a new target.
      it->m_life = life;
      // This branch still reaches the hit below, so the new mob is struck on first contact.
      it->m_seconds = 0.0f;
    } else {
      m_dicHitCache.push_back({platform::Ref<platform::SceneObject>(t), life, 0.0f});
    }
    hit(*t);
    if (!self) return;
  }
}

}  // namespace cg
