/*
 * Runs an actor's buffs from start to stop. addBuff finds the record and hands it to addBuffType,
 * which builds the effect, lists it and starts it; the frame tick then updates the listed effects
 * and takes out those that report their end. An effect may call back into this controller from its
 * own methods, so an entry leaves the list before its onStop and a tick walks a copy of the list.
 */
#include "combat/BuffEffectCtrl.h"

#include "combat/BuffEffect_Anger.h"
#include "combat/BuffEffect_FixedAttrValue.h"
#include "combat/BuffEffect_LoopAttrValue.h"
#include "config/BuffConfig.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace cg {

std::unique_ptr<BaseBuffEffect> BuffEffectCtrl::createEffect(const BuffType& buffType,
                                                             platform::SceneObject* fromGameObj,
                                                             platform::SceneObject* selfGameObj) {
  switch (buffType.m_effectType) {
    case ConfigPB::BUFF_EFFECT_FIXED_ATTR_VALUE:
      return std::make_unique<BuffEffect_FixedAttrValue>(buffType, fromGameObj, selfGameObj);
    case ConfigPB::BUFF_EFFECT_LOOP_ATTR_VALUE:
      return std::make_unique<BuffEffect_LoopAttrValue>(buffType, fromGameObj, selfGameObj);
    case ConfigPB::BUFF_EFFECT_CTRL_ANGER:
      return std::make_unique<BuffEffect_Anger>(buffType, fromGameObj, selfGameObj);
    default:
      return nullptr;
  }
}

void BuffEffectCtrl::addBuff(int buffId, platform::SceneObject* fromGameObj, platform::SceneObject* selfGameObj,
                             const ValueContainer*) {
  const BuffType* buffType = BuffConfig::Instance().findBuffType(buffId);
  if (!buffType) {
    platform::log::error("BuffEffectCtrl::addBuff buffId{0} not find BuffType", buffId);
    return;
  }
  addBuffType(*buffType, fromGameObj, selfGameObj);
}

void BuffEffectCtrl::addBuffType(const BuffType& buffType, platform::SceneObject* fromGameObj,
                                 platform::SceneObject* selfGameObj) {
  // Tested ahead of createEffect, which also gives nullptr for this kind: the log line would be
  // lost there.
  if (buffType.m_effectType == ConfigPB::BUFF_EFFECT_NONE) {
    platform::log::error("BuffEffectCtrl::addBuff buffId{0} effectType is none", buffType.m_id);
    return;
  }
  std::shared_ptr<BaseBuffEffect> effect = createEffect(buffType, fromGameObj, selfGameObj);
  if (!effect) return;  // a control-state buff: nothing acts on it
  // Listed before it starts, so a start that calls back into the controller already finds this
  // buff. The local pointer keeps the effect alive even if that start removes it.
  m_listBuffAction.push_back(effect);
  effect->onStart();
}

void BuffEffectCtrl::removeBuff(int buffId) {
  // Finds the oldest entry with this id. When the same buff was added twice, the second runs on
  // until another call.
  const auto it = std::find_if(m_listBuffAction.begin(), m_listBuffAction.end(),
                               [buffId](const auto& e) { return e->getBuffType().m_id == buffId; });
  if (it == m_listBuffAction.end()) return;
  // Out of the list first: a stop may add or remove buffs.
  const std::shared_ptr<BaseBuffEffect> effect = *it;
  m_listBuffAction.erase(it);
  effect->onStop();
}

void BuffEffectCtrl::stopAllBuffEffect() {
  // Moved out first: a stop may add a buff, which then stays.
  auto list = std::move(m_listBuffAction);
  m_listBuffAction.clear();
  for (auto& e : list) e->onStop();
}

std::vector<const BuffType*> BuffEffectCtrl::getAllBuff() const {
  std::vector<const BuffType*> out;
  out.reserve(m_listBuffAction.size());
  // Points at the records the effects use, not at copies, in the order the buffs were added; a
  // buff added twice appears twice.
  for (const auto& e : m_listBuffAction) out.push_back(&e->getBuffType());
  return out;
}

std::vector<int> BuffEffectCtrl::getAllBuffID() const {
  std::vector<int> out;
  out.reserve(m_listBuffAction.size());
  for (const auto& e : m_listBuffAction) out.push_back(e->getBuffType().m_id);
  return out;
}

bool BuffEffectCtrl::isListed(const BaseBuffEffect* effect) const {
  return std::any_of(m_listBuffAction.begin(), m_listBuffAction.end(),
                     [effect](const auto& e) { return e.get() == effect; });
}

void BuffEffectCtrl::onFrameTick(float) {
  // Every role has one and most have nothing to update: the idle tick stays a test and a return.
  if (!m_listBuffAction.empty()) updateEffects();
}

[[gnu::noinline]] void BuffEffectCtrl::updateEffects() {
  // The copy shares ownership, so an effect removed during the walk is still valid memory when its
  // turn comes.
  m_listWalk.assign(m_listBuffAction.begin(), m_listBuffAction.end());
  for (const auto& e : m_listWalk) {
    // Stopped by an earlier entry of this walk: it has had its one onStop.
    if (!isListed(e.get())) continue;
    e->onUpdate();
    // Tested after the update, so a buff still acts in the tick that ends it: a loop buff with a 2
    // s interval and a 6 s hold applies at 0, 2, 4 and 6 s.
    if (!e->isEnd()) continue;
    m_listBuffAction.erase(std::find(m_listBuffAction.begin(), m_listBuffAction.end(), e));
    e->onStop();
  }
  // Lets go of the ended effects now instead of at the next tick.
  m_listWalk.clear();
}

}  // namespace cg
