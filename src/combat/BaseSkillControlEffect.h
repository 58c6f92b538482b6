#pragma once
// One control effect on an actor (knock-back, freeze, corrosion). The actor's
// SkillControlEffectCtrl owns it from an accepted onStart until it ends.

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <functional>

namespace cg {

class BaseSkillControlEffect {
 public:
  BaseSkillControlEffect(platform::SceneObject* fromGameObj, platform::SceneObject* selfGameObj)
      : m_fromGameObj(fromGameObj), m_selfGameObj(selfGameObj) {}
  virtual ~BaseSkillControlEffect() = default;
  BaseSkillControlEffect(const BaseSkillControlEffect&) = delete;
  BaseSkillControlEffect& operator=(const BaseSkillControlEffect&) = delete;

  /// True when the effect takes hold; a refused effect is dropped without onStop.
  virtual bool onStart() { return false; }
  /// Once per controller frame tick.
  virtual void onUpdate() {}
  /// Runs exactly once for every accepted effect; the base calls the stop action.
  virtual void onStop() {
    if (m_stopAction) m_stopAction();
  }
  virtual bool isEnd() { return false; }

  platform::Ref<platform::SceneObject> m_fromGameObj;
  platform::Ref<platform::SceneObject> m_selfGameObj;
  /// Set by the creator (a sprint returns its skill to idle here).
  std::function<void()> m_stopAction;
};

}  // namespace cg
