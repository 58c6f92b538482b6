#include "combat/SkillControlEffectCtrl.h"

#include "combat/SkillControlEffects.h"

#include <algorithm>

namespace cg {

bool SkillControlEffectCtrl::addSkillControlEffect(std::shared_ptr<BaseSkillControlEffect> skillAction) {
  if (!skillAction || m_bImmunityControl) return false;
  if (!skillAction->onStart()) return false;
  m_listSkillControlAction.push_back(std::move(skillAction));
  return true;
}

bool SkillControlEffectCtrl::addRepel(platform::SceneObject* fromGameObj, const glm::vec3& repelDir, float repelSpeed) {
  return addSkillControlEffect(
      std::make_unique<SkillControlEffect_Repel>(fromGameObj, &gameObject(), repelDir, repelSpeed));
}

void SkillControlEffectCtrl::stopAllSkillControlEffect() {
  // Moved out first: a stop action may offer a new effect.
  auto list = std::move(m_listSkillControlAction);
  m_listSkillControlAction.clear();
  for (auto& e : list) e->onStop();
}

void SkillControlEffectCtrl::setImmunityControl() {
  m_bImmunityControl = true;
  stopAllSkillControlEffect();
}

void SkillControlEffectCtrl::onFrameTick(float) {
  // Every role has one and most have nothing to update: the idle tick stays a test and a return.
  if (!m_listSkillControlAction.empty()) updateEffects();
}

[[gnu::noinline]] void SkillControlEffectCtrl::updateEffects() {
  // A copy: effects added meanwhile join the list but are first updated next frame.
  m_listWalk.assign(m_listSkillControlAction.begin(), m_listSkillControlAction.end());
  for (auto& e : m_listWalk) {
    const auto it = std::find(m_listSkillControlAction.begin(), m_listSkillControlAction.end(), e);
    if (it == m_listSkillControlAction.end()) continue;  // stopped by an earlier one
    e->onUpdate();
    if (e->isEnd()) {
      m_listSkillControlAction.erase(std::find(m_listSkillControlAction.begin(), m_listSkillControlAction.end(), e));
      e->onStop();
    }
  }
  m_listWalk.clear();
}

}  // namespace cg
