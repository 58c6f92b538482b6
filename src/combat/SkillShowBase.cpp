/*
 * Drives a skill's cast cycle and turns its hits into damage and side effects. Each frame tick
 * counts two timers down and then moves the state, while beginStandardCast starts the cycle from
 * NONE once the MP is paid. Bullets are handed this skill along with their flight data.
 * doHitEffect walks the effects of the bound record; its hurts go through hitHurt, which sends
 * survivors on to the chance rolls and credits the owner for the dead. Damage can destroy a
 * target, so the hit path holds it in a Ref and tests that again between steps.
 */
#include "combat/SkillShowBase.h"

#include "actors/HandlerMob.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/IOnHit.h"
#include "actors/IRoleInfo.h"
#include "actors/MobBev.h"
#include "actors/PlayerPropBev.h"
#include "actors/RoleBev.h"
#include "combat/BuffEffectCtrl.h"
#include "combat/CombatSeams.h"
#include "combat/CombatVisuals.h"
#include "combat/NormalBulletBehaviour.h"
#include "combat/SkillControlEffectCtrl.h"
#include "combat/SkillControlEffects.h"
#include "config/BulletConfig.h"
#include "config/PlayerPropsConfig.h"
#include "config/SkillConfig.h"
#include "config/SkillEffectConfig.h"
#include "config/ValueContainer.h"
#include "fx/ResPool.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace cg {

namespace {

using Level = RoleBev::AttrLevelType;
using Attr = RoleBev::AttrType;

// Both components are required, so an object that takes damage but has no role info is refused
// here. hitHurt, when called directly, does accept such an object.
bool canBeHit(platform::SceneObject& target) {
  if (!target.getComponent<IOnHit>()) return false;
  const auto* info = target.getComponent<IRoleInfo>();
  return info && info->isAlive();
}

/// A draw in [0, 100) below `chance`; no draw at all for a chance of 0 or less.
bool roll(int chance) { return chance > 0 && platform::Random::engine().range(0, 100) < chance; }

/// A mob killed by a prop's skill counts for the prop's kind in the run's tally.
void countPropKill(const RoleBev& owner) {
  // The cast yields null for an owner that is not a prop, which makes the call harmless for
  // players and mobs.
  const auto* prop = dynamic_cast<const PlayerPropBev*>(&owner);
  HandlerPlayerProps* props = HandlerPlayerProps::Instance();
  if (prop && prop->m_playerPropsType && props) props->addPropKill(prop->m_playerPropsType->m_id);
}

}  // namespace

RoleBev* SkillShowBase::selfRoleBev() const { return m_selfRoleBev.get(); }

void SkillShowBase::onStart() {
  reset();
  // Until this lookup has run, selfRoleBev() is null and its users fall back: the cool-down runs
  // at speed 1 and a skill that costs MP cannot be cast.
  m_selfRoleBev = getComponent<RoleBev>();
}

void SkillShowBase::onFrameTick(float deltaTime) {
  // Timers go first, so one that runs out in this tick changes the state in the same tick.
  updateTimers(deltaTime);
  updateStandardTransitions();
}

void SkillShowBase::updateTimers(float deltaTime) {
  // Both timers run in every state and may fall below zero. The cool-down therefore already counts
  // during the stiffness: with a cool-down of 2 and a stiffness of 0.5 at speed 1, about 1.5
  // seconds of waiting remain after the cast. Only the cool-down is scaled by the owner's
  // attribute.
  m_cdWaitTime -= deltaTime * getCDSpeed();
  m_stiffWaitTime -= deltaTime;
}

void SkillShowBase::updateStandardTransitions() {
  if (m_skillState == SkillState::SKILL_WAIT_CD) {
    if (m_cdWaitTime <= 0.0f) m_skillState = SkillState::NONE;
  } else if (m_skillState == SkillState::SKILL_CAST) {
    // Even when the cool-down has already run out, the skill stays in SKILL_WAIT_CD until the next
    // tick, because the branches exclude each other.
    if (m_stiffWaitTime <= 0.0f) m_skillState = SkillState::SKILL_WAIT_CD;
  }
}

SkillShowBase::CastRes SkillShowBase::beginStandardCast() {
  // The check also takes the MP, so it must run once per cast and come last among the things that
  // can refuse one. A refusal leaves timers and state untouched.
  const CastRes r = checkCastCondition();
  if (r != CastRes::SUCCESS) return r;
  refreshStiffWaitTime();
  refreshCdWaitTime();
  m_skillState = SkillState::SKILL_CAST;
  return CastRes::SUCCESS;
}

float SkillShowBase::getCDSpeed() const {
  const RoleBev* owner = selfRoleBev();
  if (!owner || m_eSkillDesType == ESkillDesType::NONE) return 1.0f;
  const Attr attr = m_eSkillDesType == ESkillDesType::SHOOT ? Attr::SHOOT_SPEED_ADDITION : Attr::SKILL_CD_REDUCE;
  // The attribute is a percentage added to the speed, not taken off the duration: a value of 50
  // gives 1.5, so a cool-down of 3 seconds ends after 2.
  return 1.0f + static_cast<float>(owner->getRoleAttrValue(Level::CURR, attr)) * 0.01f;
}

SkillShowBase::CastRes SkillShowBase::checkCastCondition() {
  // The state is tested before the MP, so a cast refused during the cool-down costs nothing.
  if (m_skillState != SkillState::NONE) return CastRes::CD_NOT_REVICE;
  const int cost = m_skillType ? m_skillType->m_costMP : 0;
  // A free skill succeeds even without an owner. Otherwise the MP may be spent down to exactly
  // zero: 10 MP pays for a cost of 10.
  if (cost == 0) return CastRes::SUCCESS;
  RoleBev* owner = selfRoleBev();
  if (!owner || owner->getRoleAttrValue(Level::CURR, Attr::MP) < cost) return CastRes::NOT_HAS_MP;
  owner->setRoleAttrValue(Level::CURR, Attr::MP, owner->getRoleAttrValue(Level::CURR, Attr::MP) - cost);
  return CastRes::SUCCESS;
}

// Without a record both timers are set to zero and run out at the next tick.
void SkillShowBase::refreshCdWaitTime() { m_cdWaitTime = m_skillType ? m_skillType->m_cd : 0.0f; }
void SkillShowBase::refreshStiffWaitTime() { m_stiffWaitTime = m_skillType ? m_skillType->m_stiff : 0.0f; }

void SkillShowBase::setSkillTypeId(int skillId) {
  // An id of 0 or less keeps the current record, but the parameters are loaded again either way.
  if (skillId > 0) m_skillType = SkillConfig::Instance().findSkillType(skillId);
  loadSkillData();
}

void SkillShowBase::setSkillType(const SkillType* skillType) {
  m_skillType = skillType;
  loadSkillData();
}

glm::vec3 SkillShowBase::getAtkDir() const {
  const RoleBev* owner = selfRoleBev();
  return owner ? glm::vec3(owner->getAtkDir(), 0.0f) : glm::vec3(0.0f);
}

int SkillShowBase::getAd() const {
  // The component is looked up afresh instead of through m_selfRoleBev, so this does not depend on
  // onStart having run.
  const RoleBev* owner = getComponent<RoleBev>();
  return owner ? owner->getRoleAttrValue(Level::CURR, Attr::AD) : 0;
}

bool SkillShowBase::distanceCanDoSkill() const {
  const RoleBev* owner = selfRoleBev();
  const platform::SceneObject* target = owner ? owner->getTargetGameObj() : nullptr;
  if (!target) return false;
  const glm::vec2 d = glm::vec2(target->transform().position()) - glm::vec2(transform().position());
  const float range = getSkillDistance();
  // Squares are compared to spare the root, and z is ignored. With the default distance of 10 the
  // limit is 100, and a target exactly on it is in range.
  return d.x * d.x + d.y * d.y <= range * range;
}

void SkillShowBase::createBullet(int bulletId, const glm::vec2& pos, const glm::vec2& dir, float speedAddition,
                                 int reboundNumAddition, platform::SceneObject* targetGameObj) {
  const BulletType* bulletType = BulletConfig::Instance().findBulletType(bulletId);
  if (!bulletType) {
    platform::log::error("skill {0} fires bullet {1}, which has no record", m_skillType ? m_skillType->m_id : 0,
                         bulletId);
    return;
  }
  createBulletOfType(*bulletType, pos, dir, speedAddition, reboundNumAddition, targetGameObj);
}

platform::SceneObject* SkillShowBase::createBulletOfType(const BulletType& bulletType, const glm::vec2& pos,
                                                         const glm::vec2& dir, float speedAddition,
                                                         int reboundNumAddition, platform::SceneObject* targetGameObj) {
  ResPool* pool = ResPool::Instance();
  if (!pool) {
    platform::log::error("no object pool in the scene: bullet \"{0}\" not fired", bulletType.m_bulletRes);
    return nullptr;
  }
  platform::SceneObject* obj = pool->createObj(bulletType.m_bulletRes, CombatSeams::shared().getBattleMap());
  if (!obj) return nullptr;
  auto* bullet = obj->getComponent<NormalBulletBehaviour>();
  if (!bullet) {
    platform::log::error("bullet template \"{0}\" has no bullet component", bulletType.m_bulletRes);
    // The object is already taken from the pool and placed under the map, so it has to be given
    // back before leaving.
    pool->delObj(obj);
    return nullptr;
  }
  bullet->setBulletType(bulletType);
  bullet->setFlyData(this, pos, dir, speedAddition, reboundNumAddition, targetGameObj);
  return obj;
}

void SkillShowBase::doHitEffect(platform::SceneObject* targetGameObj, std::shared_ptr<const HitValueDic> dicHitValue) {
  const CombatSeams& seams = CombatSeams::shared();
  // An end index above 0 drops the hit even while the battle still counts as running.
  if (!seams.isBattleRunning() || seams.getEndIndex() > 0) return;
  if (!targetGameObj || !canBeHit(*targetGameObj) || !m_skillType) return;
  // Liveness is tested once: a hurt that kills does not stop the later effects.
  const platform::Ref<platform::SceneObject> target(targetGameObj);
  for (const int effectId : m_skillType->m_arrayEffects) {
    if (!target) return;  // destroyed by an earlier effect
    const SkillEffectType* effect = SkillEffectConfig::Instance().findSkillType(effectId);
    if (!effect) {
      platform::log::error("not find skillEffectType by SkillType{0} effectId{1}", m_skillType->m_id, effectId);
      // A missing record skips just this effect; the rest of the list still applies.
      continue;
    }
    switch (effect->m_effectSumType) {
      case ConfigPB::SKILL_EFFECT_ENUM_NONE:
        platform::log::error("skillEffectType.m_effectSumType == ConfigPB.SkillEffectSumTypeEnum.SkillEffectEnumNone");
        break;
      case ConfigPB::SKILL_EFFECT_ENUM_NORMAL_HURT:
        // The owner's AD is added here, while the fixed hurt below leaves it out: with AD 20 and
        // an attack value of 5, this deals 25 and the fixed one 5.
        hitHurt(effect, getAd() + effect->getInt(ValueContainer::SkillKey_AtkValue, true), dicHitValue, target.get());
        break;
      case ConfigPB::SKILL_EFFECT_ENUM_FIXED_HURT:
        hitHurt(effect, effect->getInt(ValueContainer::SkillKey_AtkValue, true), dicHitValue, target.get());
        break;
      case ConfigPB::SKILL_EFFECT_ENUM_ADD_BUFF:
        if (auto* buffs = target->getComponent<BuffEffectCtrl>()) {
          buffs->addBuff(effect->getInt(ValueContainer::SkillKey_BuffID, true), &gameObject(), target.get(), nullptr);
        }
        break;
      case ConfigPB::SKILL_EFFECT_ENUM_DEL_HURT:
        break;
      case ConfigPB::SKILL_EFFECT_ENUM_CONTROL_TARGET: {
        // Repel is the one control effect handled here; another key is passed over without a log
        // entry.
        if (effect->getStr(ValueContainer::SkillKey_ControlEffectKey, true) !=
            ValueContainer::SkillKey_ControlEffect_Repel)
          break;
        auto* ctrl = target->getComponent<SkillControlEffectCtrl>();
        if (!ctrl) break;
        // A hit without a direction (a self-buff, a touch) pushes nowhere.
        const std::optional<glm::vec2> dir = HitValues(0, dicHitValue).atkDir();
        ctrl->addSkillControlEffect(std::make_unique<SkillControlEffect_Repel>(
            &gameObject(), target.get(), glm::vec3(dir.value_or(glm::vec2(0.0f)), 0.0f),
            static_cast<float>(effect->getInt(ValueContainer::SkillKey_ControlEffect_RepelStartSpeed, false))));
        break;
      }
      case ConfigPB::SKILL_EFFECT_ENUM_FROZEN:
        if (auto* ctrl = target->getComponent<SkillControlEffectCtrl>()) {
          ctrl->addSkillControlEffect(std::make_unique<SkillControlEffect_Frozen>(&gameObject(), target.get(), 3.0f));
        }
        break;
      default:
        platform::log::error("skill effect {0} has an unknown sum type {1}", effect->m_id,
                             static_cast<int>(effect->m_effectSumType));
        break;
    }
  }
}

void SkillShowBase::hitHurt(const SkillEffectType* skillEffectType, int ad, std::shared_ptr<const HitValueDic> dicHitValue,
                            platform::SceneObject* targetGameObj) {
  if (!targetGameObj) return;
  auto* onHit = targetGameObj->getComponent<IOnHit>();
  if (!onHit) return;
  const platform::Ref<platform::SceneObject> target(targetGameObj);
  // Life is read before the damage, since afterwards a mob killed now looks the same as one that
  // was already dead, and a corpse would be tallied again.
  const auto* infoBefore = targetGameObj->getComponent<IRoleInfo>();
  // The kill tally counts mobs this hit killed: crates and other breakables are no kills.
  const bool killsMob =
      CombatSeams::shared().getIsMob(*targetGameObj) && (!infoBefore || infoBefore->isAlive());
  HitValues hit(ad, std::move(dicHitValue));
  // A null effect type is allowed and counts as an ordinary hurt.
  hit.m_bSpecial = skillEffectType && skillEffectType->m_effectSumType == ConfigPB::SKILL_EFFECT_ENUM_FIXED_HURT;
  onHit->doDamage(hit);
  if (!target) return;
  const auto* info = target->getComponent<IRoleInfo>();
  // Survivors get the chance rolls and nothing below. A target without role info is not taken for
  // a survivor and goes on to the tally and life steal.
  if (info && info->isAlive()) {
    tryHitSpecialEffect(target.get());
    return;
  }
  RoleBev* owner = selfRoleBev();
  if (!owner) return;
  const CombatSeams& seams = CombatSeams::shared();
  if (killsMob && seams.getIsPlayer(*owner)) seams.doAddKill(*owner);
  if (killsMob) countPropKill(*owner);
  const int suck = owner->getRoleAttrValue(Level::CURR, Attr::SUCK_BLOOD);
  const RoleBev* victim = target->getComponent<RoleBev>();
  if (suck >= 1 && victim) {
    // Life steal is a percentage of the victim's maximum HP, whatever damage was dealt, and needs
    // a RoleBev on the victim but not a mob. A value of 5 against 300 HP heals 15; 1 against 50 HP
    // rounds down to 0 and is raised to 1.
    const int x = suck * victim->getRoleAttrValue(Level::MAX, Attr::HP);
    int heal = x / 100;
    if (heal == 0) heal = 1;
    owner->addRoleAttrValue(Level::CURR, Attr::HP, heal);
  }
}

void SkillShowBase::tryHitSpecialEffect(platform::SceneObject* targetGameObj) {
  const RoleBev* owner = selfRoleBev();
  if (!targetGameObj || !owner) return;
  const platform::Ref<platform::SceneObject> target(targetGameObj);
  // The rolls are independent, so one hit can freeze, corrode and chain thunder together.
  if (roll(owner->getRoleAttrValue(Level::CURR, Attr::BULLET_FROZEN_PROBABILITY))) {
    if (auto* ctrl = target->getComponent<SkillControlEffectCtrl>()) {
      ctrl->addSkillControlEffect(std::make_unique<SkillControlEffect_Frozen>(&gameObject(), target.get(), 3.0f));
    }
  }
  if (!target) return;
  if (roll(owner->getRoleAttrValue(Level::CURR, Attr::BULLET_CORROSION_PROBABILITY))) {
    if (auto* ctrl = target->getComponent<SkillControlEffectCtrl>()) {
      ctrl->addSkillControlEffect(std::make_unique<SkillControlEffect_Corrosion>(&gameObject(), target.get(), 10.0f));
    }
  }
  // Leaving here for non-mobs also means that no thunder roll is drawn for them.
  if (!target || !target->getComponent<MobBev>()) return;
  if (roll(owner->getRoleAttrValue(Level::CURR, Attr::BULLET_THUNDER_PROBABILITY))) chainThunder(*target);
}

void SkillShowBase::chainThunder(platform::SceneObject& target) {
  HandlerMob* mobs = HandlerMob::Instance();
  if (!mobs) return;
  const glm::vec2 from(target.transform().position());
  // The list is a member so that its storage is reused from one chain to the next.
  mobs->getRangeMobs(from, 4.0f, m_listRangeScratch);
  ResPool* pool = ResPool::Instance();
  platform::SceneObject* map = CombatSeams::shared().getBattleMap();
  for (platform::SceneObject* mob : m_listRangeScratch) {
    if (mob == &target) continue;
    const platform::Ref<platform::SceneObject> victim(mob);
    if (auto* onHit = mob->getComponent<IOnHit>()) {
      auto dic = std::make_shared<HitValueDic>();
      (*dic)[std::string(HitValues::c_keyHitPos)] = glm::vec2(mob->transform().position());
      HitValues hit(4, std::move(dic));
      hit.m_bSpecial = true;
      // Damage is dealt directly rather than through hitHurt, which would roll the special effects
      // again and could re-enter this method while the list is being walked. It also means that
      // hitHurt's tally and life steal do not run for these hits.
      onHit->doDamage(hit);
    }
    // The visual alone depends on the pool and on a surviving victim; the damage has been dealt by
    // now.
    if (!victim || !pool) continue;
    if (platform::SceneObject* obj = pool->createObj(m_strThunderRes, map)) {
      if (auto* thunder = obj->getComponent<Thunder>()) thunder->initData(&target, victim.get());
    }
  }
  // Clearing keeps the capacity but leaves no raw mob pointers behind between hits.
  m_listRangeScratch.clear();
}

}  // namespace cg
