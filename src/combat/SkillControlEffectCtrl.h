#pragma once
// The control-effect controller every actor carries: accepts or refuses new effects,
// updates the running ones each frame tick and ends them.

#include "actors/ISkillControlEffectCtrl.h"
#include "combat/BaseSkillControlEffect.h"

#include <memory>
#include <vector>

namespace cg {

class SkillControlEffectCtrl : public ISkillControlEffectCtrl {
 public:
  /// Offers an effect: dropped unseen while immune, kept when its onStart accepts it.
  /// True when it was accepted. A caller that offers the same effect again and again (a
  /// dash re-armed for every launch) keeps it shared, so that an offer allocates nothing;
  /// it must not offer it while a controller still holds it.
  bool addSkillControlEffect(std::shared_ptr<BaseSkillControlEffect> skillAction);
  /// Stops (onStop, in order) and removes every effect.
  void stopAllSkillControlEffect() override;
  /// Immune for good; what runs is stopped.
  void setImmunityControl() override;
  bool isImmunityControl() const override { return m_bImmunityControl; }
  bool addRepel(platform::SceneObject* fromGameObj, const glm::vec3& repelDir, float repelSpeed) override;
  std::size_t effectCount() const { return m_listSkillControlAction.size(); }

 protected:
  void onFrameTick(float deltaTime) override;
  void onDestroy() override { m_listSkillControlAction.clear(); }

 private:
  std::vector<std::shared_ptr<BaseSkillControlEffect>> m_listSkillControlAction;
  std::vector<std::shared_ptr<BaseSkillControlEffect>> m_listWalk;
  bool m_bImmunityControl = false;

  void updateEffects();
};

}  // namespace cg
