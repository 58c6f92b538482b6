/*
 * Channels lightning while the cast's stiffness time runs, then waits out the cooldown. castSkill
 * starts the cast and empties the hit cache; onFrameTick moves the state from cast to cooldown to
 * idle and calls lightning on the cast frames. lightning pairs the i-th collider found with the
 * i-th arc, adding arcs when targets outnumber them, and spaces the hits by the contact times in
 * the cache.
 */
#include "combat/PlayerSkill_Lightning.h"

#include "combat/CombatVisuals.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "fx/ResPool.h"
#include "platform/physics/Collider2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <memory>

namespace cg {

namespace {
constexpr int kPreparedArcs = 5;
constexpr float kHitInterval = 0.2f;
}  // namespace

void PlayerSkill_Lightning::loadSkillData() {
  if (!m_skillType) return;
  const int layer = m_skillType->getInt(ValueContainer::SkillKey_CollideLayer, true);
  const platform::PhysicsWorld* world = platform::PhysicsWorld::current();
  m_layerMask = world ? world->collisionMask(layer) : 0;
  m_checkRange = static_cast<float>(m_skillType->getInt(ValueContainer::SkillKey_CollideRange, true)) * 0.01f;
  m_arcRes = m_skillType->getStr(ValueContainer::SkillKey_BulletRes, true);
}

void PlayerSkill_Lightning::onStart() {
  SkillShowBase::onStart();
  // m_arcRes must be loaded by now; while it is empty, the slots are added but hold no arc.
  for (int i = 0; i < kPreparedArcs; ++i) createArc();
}

void PlayerSkill_Lightning::createArc() {
  ResPool* pool = ResPool::Instance();
  platform::SceneObject* obj = pool && !m_arcRes.empty() ? pool->createObj(m_arcRes, &gameObject()) : nullptr;
  LightningEffectBev* arc = obj ? obj->getComponent<LightningEffectBev>() : nullptr;
  if (obj) {
    platform::Random& rnd = platform::Random::engine();
    obj->transform().setLocalPosition(glm::vec3(rnd.range(-0.25f, 0.25f), rnd.range(-0.25f, 0.25f), 0.0f));
    obj->setActive(false);
  }
  // A missing template leaves an empty slot, so arc i still belongs to the i-th target.
  m_listLightningBev.emplace_back(arc);
}

SkillShowBase::CastRes PlayerSkill_Lightning::castSkill() {
  const CastRes r = beginStandardCast();
  // With an empty cache each target counts as a first contact, so a new cast hits at once whatever
  // time the last one left.
  if (r == CastRes::SUCCESS) m_dicHitCache.clear();
  return r;
}

void PlayerSkill_Lightning::onFrameTick(float deltaTime) {
  updateTimers(deltaTime);
  if (m_skillState == SkillState::SKILL_WAIT_CD) {
    if (m_cdWaitTime <= 0.0f) m_skillState = SkillState::NONE;
  } else if (m_skillState == SkillState::SKILL_CAST) {
    lightning(deltaTime);
    // Checked after lightning, so the frame in which the time runs out still deals its hits.
    if (m_stiffWaitTime <= 0.0f) m_skillState = SkillState::SKILL_WAIT_CD;
  }
}

void PlayerSkill_Lightning::hit(platform::SceneObject& target) {
  auto dic = std::make_shared<HitValueDic>();
  (*dic)[std::string(HitValues::c_keyAtkDir)] = glm::vec2(0.0f);
  (*dic)[std::string(HitValues::c_keyHitPos)] = glm::vec2(target.transform().position());
  doHitEffect(&target, std::move(dic));
}

void PlayerSkill_Lightning::lightning(float deltaTime) {
  platform::PhysicsWorld* world = platform::PhysicsWorld::current();
  if (!world) return;
  world->overlapCircle(glm::vec2(transform().position()), m_checkRange, static_cast<platform::LayerMask>(m_layerMask),
                       m_listFound);
  const platform::Ref<PlayerSkill_Lightning> self(this);
  for (std::size_t i = 0; i < m_listFound.size(); ++i) {
    platform::SceneObject* t = &m_listFound[i]->gameObject();
    // As i rises by one, a single new arc is enough: seven targets with five arcs add one at i = 5
    // and one at i = 6, and both stay for later frames.
    if (i == m_listLightningBev.size()) createArc();
    if (LightningEffectBev* arc = m_listLightningBev[i].get()) arc->setTargetGB(t);
    const auto it =
        std::find_if(m_dicHitCache.begin(), m_dicHitCache.end(), [&](const auto& e) { return e.first.get() == t; });
    if (it != m_dicHitCache.end()) {
      it->second += deltaTime;
      if (it->second <= kHitInterval) continue;
      // Contact of 0.19 s plus a 0.02 s frame gives 0.21: one hit, with 0.01 carried into the next
      // interval.
      it->second -= kHitInterval;
    } else {
      m_dicHitCache.emplace_back(t, 0.0f);
    }
    hit(*t);
    // A hit can destroy this skill, and its members must not be touched after that.
    if (!self) return;
  }
  m_listFound.clear();
}

}  // namespace cg
