/*
 * Implements three timed effects that a controller drives on an actor: onStart raises a special
 * state on the role or refuses, onUpdate advances the effect, isEnd is asked after each update,
 * and onStop undoes what onStart did. The special states are counters, so an accepted onStart has
 * to be balanced by one onStop or the actor stays in that state. The role is looked up anew at
 * each step, and an actor that is gone turns the step into a refusal or a partial no-op.
 */
#include "combat/SkillControlEffects.h"

#include "actors/HitValues.h"
#include "actors/RoleRender.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>

namespace cg {

namespace {

using Special = RoleBev::SpecialStateType;

double gameTime() {
  const platform::Engine* engine = platform::Engine::current();
  return engine ? engine->clock().gameTime() : 0.0;
}

float frameDelta() {
  const platform::Engine* engine = platform::Engine::current();
  return engine ? engine->clock().deltaTime() : 0.0f;
}

RoleBev* roleOf(const platform::Ref<platform::SceneObject>& obj) {
  return obj ? obj->getComponent<RoleBev>() : nullptr;
}

platform::SpriteRenderer* spriteOf(RoleBev& role) {
  RoleRender* render = role.m_roleRender.get();
  return render ? render->getComponent<platform::SpriteRenderer>() : nullptr;
}

}  // namespace

// ---- repel

SkillControlEffect_Repel::SkillControlEffect_Repel(platform::SceneObject* fromGame, platform::SceneObject* selfGameObj,
                                                   const glm::vec3& repelDir, float repelSpeed)
    : BaseSkillControlEffect(fromGame, selfGameObj) {
  aim(repelDir, repelSpeed);
}

void SkillControlEffect_Repel::aim(const glm::vec3& repelDir, float repelSpeed) {
  m_repelSpeed = repelSpeed;
  m_bForceStop = false;
  const glm::vec2 flat(repelDir.x, repelDir.y);
  const float len = glm::length(flat);
  // A zero direction (a hit that carried none) pushes nowhere rather than producing NaN.
  m_repelDir = len > 0.0f ? glm::vec3(flat / len, 0.0f) : glm::vec3(0.0f);
  // The slowing rate is read once per aim; a later change of the attribute does not affect a push
  // already under way.
  if (RoleBev* r = role()) {
    m_lowerSpeed =
        static_cast<float>(r->getRoleAttrValue(RoleBev::AttrLevelType::CURR, RoleBev::AttrType::MOVE_CUT_SPEED));
  }
}

RoleBev* SkillControlEffect_Repel::role() const { return roleOf(m_selfGameObj); }

bool SkillControlEffect_Repel::onStart() {
  RoleBev* r = role();
  if (!r) return false;
  r->addSpecialStateValue(Special::REPEL);
  // A re-armed effect puts its old cell back on the role; only the first start asks the role for a
  // new one. The role shares the cell, so writing through it is enough to change the push.
  if (m_speedCell) {
    r->addSpecialSpeed(m_speedCell);
  } else {
    m_speedCell = r->getNewSpecialSpeed();
  }
  m_currSpeed = m_speedCell;
  *m_currSpeed = glm::vec2(m_repelDir) * m_repelSpeed;
  return true;
}

void SkillControlEffect_Repel::onUpdate() {
  m_repelSpeed -= frameDelta() * m_lowerSpeed;
  // Any overshoot becomes a tiny negative value, which satisfies the strict test in isEnd without
  // a visible push backwards. Speed 0.1 with a loss of 0.2 this frame gives -0.0001 rather than
  // -0.1, and the effect ends in the same tick.
  if (m_repelSpeed < 0.0f) m_repelSpeed = -0.0001f;
  if (m_currSpeed) *m_currSpeed = glm::vec2(m_repelDir) * m_repelSpeed;
}

void SkillControlEffect_Repel::onStop() {
  BaseSkillControlEffect::onStop();
  if (RoleBev* r = role()) {
    r->removeSpecialSpeed(m_currSpeed);
    r->delSpecialStateValue(Special::REPEL);
  }
  // Only the running reference is dropped, and only after the role has used it to find the cell;
  // m_speedCell keeps the cell for the next start.
  m_currSpeed.reset();
}

// The flag ends the push even when the slowing rate is zero. The role keeps the last speed written
// to the cell until the next onUpdate.
void SkillControlEffect_Repel::forceStop() {
  m_bForceStop = true;
  m_repelSpeed = 0.0f;
}

// ---- frozen

SkillControlEffect_Frozen::SkillControlEffect_Frozen(platform::SceneObject* fromGame,
                                                     platform::SceneObject* selfGameObj, float frozenTime)
    : BaseSkillControlEffect(fromGame, selfGameObj), m_frozenEndTime(static_cast<float>(gameTime()) + frozenTime) {}

bool SkillControlEffect_Frozen::onStart() {
  RoleBev* r = roleOf(m_selfGameObj);
  if (!r) return false;
  r->addSpecialStateValue(Special::FROZEN);
  // Only the first of several overlapping freezes shows the overlay, and the last to stop hides
  // it: with two, the count runs 1, 2, 1, 0.
  if (r->getSpecialStateValue(Special::FROZEN) == 1) {
    if (platform::SceneObject* overlay = r->m_gbFrozen.get()) {
      overlay->setActive(true);
      if (RoleRender* render = r->m_roleRender.get()) {
        overlay->transform().setRotation(render->transform().rotation());
      }
    }
  }
  return true;
}

void SkillControlEffect_Frozen::onStop() {
  BaseSkillControlEffect::onStop();
  RoleBev* r = roleOf(m_selfGameObj);
  if (!r) return;
  r->delSpecialStateValue(Special::FROZEN);
  if (r->getSpecialStateValue(Special::FROZEN) == 0) {
    if (platform::SceneObject* overlay = r->m_gbFrozen.get()) overlay->setActive(false);
  }
}

// The end is an absolute time fixed at construction, not at onStart: a 2 second freeze made at 10
// ends at the first update from 12 on.
bool SkillControlEffect_Frozen::isEnd() { return gameTime() >= m_frozenEndTime; }

// ---- corrosion

SkillControlEffect_Corrosion::SkillControlEffect_Corrosion(platform::SceneObject* fromGame,
                                                           platform::SceneObject* selfGameObj, float corrosionTime)
    : BaseSkillControlEffect(fromGame, selfGameObj),
      m_corrosionEndTime(static_cast<float>(gameTime()) + corrosionTime) {}

bool SkillControlEffect_Corrosion::onStart() {
  RoleBev* r = roleOf(m_selfGameObj);
  // Corrosion does not stack: an offer made while one runs is refused and does not extend it.
  if (!r || r->getSpecialStateValue(Special::CORROSION) == 1) return false;
  r->addSpecialStateValue(Special::CORROSION);
  if (r->getSpecialStateValue(Special::CORROSION) == 1) {
    if (auto* sprite = spriteOf(*r)) sprite->setColor(glm::vec4(0.375f, 1.0f, 0.375f, 1.0f));
  }
  // Rounding up to a whole second delays the first damage by two to three seconds: a start at 10.3
  // stores 11, so the first hit falls at 13.
  m_lastHitTime = static_cast<int>(std::ceil(gameTime()));
  return true;
}

void SkillControlEffect_Corrosion::onUpdate() {
  const double now = gameTime();
  // The cast truncates, so 1.9 seconds still counts as 1. Storing whole seconds afterwards keeps
  // late frames from adding up: a hit at 13.02 stores 13 and the next is due at 15. A long frame
  // still deals a single hit.
  if (static_cast<int>(now - m_lastHitTime) < 2) return;
  m_lastHitTime = static_cast<int>(now);
  RoleBev* r = roleOf(m_selfGameObj);
  if (!r) return;
  auto dic = std::make_shared<HitValueDic>();
  (*dic)[std::string(HitValues::c_keyHitPos)] = glm::vec2(r->transform().position());
  r->doDamage(HitValues(5, std::move(dic)));
}

void SkillControlEffect_Corrosion::onStop() {
  BaseSkillControlEffect::onStop();
  RoleBev* r = roleOf(m_selfGameObj);
  if (!r) return;
  r->delSpecialStateValue(Special::CORROSION);
  if (r->getSpecialStateValue(Special::CORROSION) == 0) {
    if (auto* sprite = spriteOf(*r)) sprite->setColor(glm::vec4(1.0f));
  }
}

bool SkillControlEffect_Corrosion::isEnd() { return gameTime() >= m_corrosionEndTime; }

}  // namespace cg
