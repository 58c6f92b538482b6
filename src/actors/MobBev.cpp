/*
 * Carries a mob object through repeated lives. initMobType loads attributes, skills and health
 * bar, first clearing the previous life on a pooled object. onDie throws the drops, plays the
 * crash, switches the parts off and starts the routine that later returns the object to
 * HandlerMob. setLiveParts is the one switch for both directions, so a part turned off at death
 * must be turned back on there.
 */
#include "actors/MobBev.h"

#include "actors/Crasher.h"
#include "actors/HandlerMob.h"
#include "actors/HitValues.h"
#include "actors/IBuffEffectCtrl.h"
#include "actors/ISkillControlEffectCtrl.h"
#include "actors/MobMoveBev.h"
#include "actors/RoleRender.h"
#include "actors/SkillBevSeam.h"
#include "config/MobAttrConfig.h"
#include "config/MobConfig.h"
#include "config/MobResourcesConfig.h"
#include "platform/behaviour/BehaviorTree.h"
#include "platform/log/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "ui/HpHud.h"
#include "ui/HpHudMgr.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <utility>

namespace cg {

using platform::SceneObject;

int MobBev::s_mobIdIndex = 0;

namespace {

constexpr float c_maxSkillDistance = 64.0f;
constexpr double c_recycleSeconds = 10.0;

MobBev::DieDropHandler& dieDropHandler() {
  static MobBev::DieDropHandler s_handler;
  return s_handler;
}

}  // namespace

void MobBev::setDieDropHandler(DieDropHandler handler) { dieDropHandler() = std::move(handler); }

void MobBev::onCreate() {
  RoleBev::onCreate();
  m_mobMoveBev = getComponent<MobMoveBev>();
}

void MobBev::onStart() {
  if (SceneObject* ai = m_aiGameObj.get()) {
    // The tree sits on a child object, so it is handed the mob as a variable.
    if (auto* tree = ai->getComponent<platform::BehaviorTree>()) tree->setVariable("MobGameObj", &gameObject());
  }
}

void MobBev::initMobType(const MobType& mobType) {
  m_mobType = &mobType;
  // The id stays 0 until the first initialisation, so a non-zero id marks a reused object. It has
  // to be read before the new id is assigned at the end.
  const bool reused = m_mobID != 0;
  if (reused) {
    m_roleData->clear();
    m_roleData->initAttrValue(AttrType::MOVE_CUT_SPEED, 60);
    m_specialSpeed.clear();
    // The previous life's skills go, and so does whatever death action they installed.
    m_onDieAction = nullptr;
    destroySkills();
  }

  if (const MobAttrType* attr = mobType.m_mobAttrType) {
    m_roleData->initAttrValue(AttrType::HP, attr->m_hp);
    const int spread = attr->m_randomMoveSpeed;
    // A speed of 200 with a spread of 20 ends up at most 20 away from 200. A spread of zero or
    // less skips the draw.
    const int r = spread > 0 ? platform::Random::engine().range(-spread, spread) : 0;
    m_roleData->initAttrValue(AttrType::MOVE_SPEED, attr->m_moveSpeed + r);
    m_roleData->initAttrValue(AttrType::AD, attr->m_ad);
    if (attr->m_bImmunityControl) {
      if (auto* ctrl = getComponent<ISkillControlEffectCtrl>()) ctrl->setImmunityControl();
    }
  } else {
    platform::log::error("mob {0} has no attribute record: it spawns with no hit points", mobType.m_id);
  }

  for (const int skillId : mobType.m_selfSkills) {
    if (IActiveSkill* skill = addSkillBev(gameObject(), skillId)) {
      // The reference follows the component's lifetime while the raw pointer gives the skill
      // interface; activeSkill() needs both.
      m_listActiveSkills.push_back({platform::Ref<platform::Component>(&skill->skillComponent()), skill});
    }
  }

  if (HpHudMgr* mgr = HpHudMgr::Instance()) {
    if (HpHud* hud = mgr->createHpHud(HpHudMgr::HudType::Mob)) {
      const glm::vec3 own = transform().position();
      // The distance from the mob to the render's HUD point becomes the bar's vertical offset, or
      // 0 without a render.
      const float d = m_roleRender ? glm::distance(own, m_roleRender->getHudPOs()) : 0.0f;
      hud->initData(gameObject(), glm::vec2(0.0f, d));
      m_hpHud = hud;
    }
  }

  // Comes after the new attributes and skills are in place, and wakes the AI object before
  // restarting its tree.
  if (reused) {
    setLiveParts(true);
    if (SceneObject* ai = m_aiGameObj.get()) {
      if (auto* tree = ai->getComponent<platform::BehaviorTree>()) tree->restart();
    }
  }

  // Incremented before use, so the first id is 1 and 0 keeps meaning "never initialised".
  s_mobIdIndex += 1;
  m_mobID = s_mobIdIndex;
}

// Walks the object's components rather than m_listActiveSkills, so an active skill missing from
// the list is destroyed too. Clearing the list keeps the old skills out of later queries.
void MobBev::destroySkills() {
  for (std::size_t i = 0; i < gameObject().componentCount(); ++i) {
    platform::Component* c = gameObject().component(i);
    if (dynamic_cast<IActiveSkill*>(c) && !c->destroyPending()) c->destroy();
  }
  m_listActiveSkills.clear();
}

// Switches everything a dead mob must not use. At death, effects are stopped before their
// controllers are disabled, and the body is frozen as well as halted.
void MobBev::setLiveParts(bool alive) {
  if (m_roleRender) m_roleRender->gameObject().setActive(alive);
  if (auto* collider = getComponent<platform::Collider2D>()) collider->setEnabled(alive);
  if (auto* body = getComponent<platform::RigidBody2D>()) {
    body->setConstraints(alive ? platform::Freeze::ROTATION : platform::Freeze::ALL);
    if (!alive) body->setVelocity(glm::vec2(0.0f));
  }
  if (SceneObject* ai = m_aiGameObj.get()) ai->setActive(alive);
  if (auto* buffs = getComponent<IBuffEffectCtrl>()) {
    if (!alive) buffs->stopAllBuffEffect();
    buffs->setEnabled(alive);
  }
  if (auto* controls = getComponent<ISkillControlEffectCtrl>()) {
    if (!alive) controls->stopAllSkillControlEffect();
    controls->setEnabled(alive);
  }
  if (MobMoveBev* move = m_mobMoveBev.get()) {
    move->setEnabled(alive);
    if (alive) move->setMoveToState(MobMoveBev::MoveToState::NONE);
  }
  // Disables this component too; onDie starts the recycle routine afterwards, so recycling relies
  // on routines running on a disabled component.
  setEnabled(alive);
}

IActiveSkill* MobBev::activeSkill(std::size_t index) const {
  if (index >= m_listActiveSkills.size()) return nullptr;
  const ActiveSkill& entry = m_listActiveSkills[index];
  // m_skill alone cannot tell that its component is gone, so the pointer is handed out only while
  // the reference holds.
  return entry.m_component ? entry.m_skill : nullptr;
}

bool MobBev::hasActiveSkillCoolingComplete() const {
  // Asked by every mob's tree every frame: a straight walk over the list.
  for (const ActiveSkill& entry : m_listActiveSkills) {
    if (entry.m_skill && entry.m_component && entry.m_skill->getSkillState() == IActiveSkill::SkillState::NONE)
      return true;
  }
  return false;
}

float MobBev::getMaxSkillDistance() const {
  float distance = c_maxSkillDistance;
  for (std::size_t i = 0; i < m_listActiveSkills.size(); ++i) {
    const IActiveSkill* skill = activeSkill(i);
    if (!skill || skill->getSkillState() != IActiveSkill::SkillState::NONE) continue;
    const float d = skill->getSkillDistance();
    // Idle skills reaching 5 and 8 give 5, while a single idle skill reaching 100 leaves the cap
    // of 64.
    if (d <= distance) distance = d;
  }
  return distance;
}

// Scans the whole list before casting, because a busy skill further down must still block: with
// skill 0 idle and skill 1 casting, nothing is cast.
IActiveSkill* MobBev::doActiveSkill() {
  IActiveSkill* first = nullptr;
  for (std::size_t i = 0; i < m_listActiveSkills.size(); ++i) {
    IActiveSkill* skill = activeSkill(i);
    if (!skill) continue;
    const IActiveSkill::SkillState state = skill->getSkillState();
    if (state == IActiveSkill::SkillState::SKILL_READY || state == IActiveSkill::SkillState::SKILL_CAST) return nullptr;
    if (!first && state == IActiveSkill::SkillState::NONE) first = skill;
  }
  if (first) first->castSkill();
  return first;
}

void MobBev::doDieDrop(const glm::vec2& dir) {
  if (const DieDropHandler& handler = dieDropHandler()) handler(*this, dir);
}

float MobBev::getRadius() const {
  const platform::CircleCollider2D* found = nullptr;
  for (std::size_t i = 0; i < gameObject().componentCount(); ++i) {
    if (auto* circle = dynamic_cast<const platform::CircleCollider2D*>(gameObject().component(i))) {
      // A second circle makes the radius ambiguous, so the default is used.
      if (found) return 0.5f;
      found = circle;
    }
  }
  return found ? found->radius() : 0.5f;
}

SceneObject* MobBev::getTargetGameObj() const {
  if (MobMoveBev* move = m_mobMoveBev.get()) return move->TargetGameObj();
  return m_tempBossTargetGB.get();
}

void MobBev::onDie(const HitValues* hitValues, bool forceCrash) {
  // The base receives false whatever the caller passed; forceCrash is acted on further down.
  RoleBev::onDie(hitValues, false);

  const glm::vec2 own(transform().position());
  glm::vec2 crashPos = own;
  if (hitValues) {
    if (const auto hitPos = hitValues->hitPos()) crashPos = *hitPos;
    // Drops need a direction. The attack direction comes first, then the line from mob to hit
    // point: a mob at (2, 1) hit at (3, 1) throws along (1, 0). With neither, or without hit
    // values, nothing is thrown.
    if (const auto atkDir = hitValues->atkDir()) {
      doDieDrop(*atkDir);
    } else if (const auto hitPos = hitValues->hitPos()) {
      doDieDrop(*hitPos - own);
    }
  }

  const MobResourcesType* res = m_mobType ? m_mobType->m_mobResourcesType : nullptr;
  if ((res && res->m_bCanSplit) || forceCrash) {
    if (m_roleRender) {
      // Must run before setLiveParts(false), which deactivates the render object carrying the
      // Crasher.
      if (auto* crasher = m_roleRender->getComponent<Crasher>()) crasher->Crash(crashPos, false);
    }
  }

  setLiveParts(false);
  for (std::size_t i = 0; i < m_listActiveSkills.size(); ++i) {
    if (IActiveSkill* skill = activeSkill(i)) skill->stop();
  }
  if (HandlerMob* handler = HandlerMob::Instance()) handler->onMobDie(gameObject(), m_mobID);
  startRoutine(recycleBev());
}

// Hides the fragments and the object before handing it back. The mob keeps its id until
// initMobType runs again, so the handler receives the id of the life that ended.
platform::Routine MobBev::recycleBev() {
  co_await platform::waitSeconds(c_recycleSeconds);
  if (SceneObject* fragments = m_gbFragmentRoot.get()) fragments->setActive(false);
  gameObject().setActive(false);
  const MobResourcesType* res = m_mobType ? m_mobType->m_mobResourcesType : nullptr;
  if (HandlerMob* handler = HandlerMob::Instance()) handler->recycle(gameObject(), m_mobID, res ? res->m_id : 0);
}

}  // namespace cg
