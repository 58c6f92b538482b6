#pragma once
// The short-lived visuals of combat: the chain-thunder bolt, the lightning arc, an effect
// that goes back to the pool when its animation ends, and the list of an actor's muzzles.

#include "fx/OnResReset.h"
#include "platform/render/AnimationPlayer.h"
#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

#include <string_view>
#include <vector>

namespace cg {

/// A pooled effect from `path` under the battle map at `pos`, turned to `angleDeg`, with
/// its "start" animation playing; nullptr (nothing shown) for an empty path or no pool.
platform::SceneObject* playEffectAt(std::string_view path, const glm::vec2& pos, float angleDeg = 0.0f);

/// Returns its object to the pool when a non-looping animation ends, or after
/// m_lifeTime seconds when it has no animation (so nothing lingers either way).
class EffectAutoRelease : public platform::Component, public platform::AnimationEndReceiver, public OnResReset {
 public:
  void onAnimationEnd(std::string_view state) override;
  void onReset() override { m_age = 0.0f; }
  float m_lifeTime = 0.4f;

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  void release();
  float m_age = 0.0f;
};

/// A bolt stretched from one mob to another that flickers and releases itself.
class Thunder : public platform::Component, public OnResReset {
 public:
  /// Places the bolt between the two objects' positions.
  void initData(platform::SceneObject* fromObj, platform::SceneObject* toObj);
  void onReset() override { m_age = 0.0f; }
  float m_lifeTime = 0.3f;

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  float m_age = 0.0f;
};

/// One lightning arc of the lightning skill, from the skill's object to its target. It
/// flickers while it is aimed and hides itself 0.1 s after it was last aimed.
class LightningEffectBev : public platform::Component {
 public:
  /// Aims the arc at `target` and shows it.
  void setTargetGB(platform::SceneObject* target);
  platform::SceneObject* targetGB() const { return m_target.get(); }

 protected:
  void onFrameTick(float deltaTime) override;

 private:
  void stretch();
  platform::Ref<platform::SceneObject> m_target;
  float m_sinceAimed = 0.0f;
  float m_flicker = 0.0f;
};

/// The muzzles of an actor with several guns, set on its render object's template.
class ManyMuzzleInfo : public platform::Component {
 public:
  struct MuzzleInfo {
    platform::Ref<platform::SceneObject> m_muzzleGameObj;
    platform::Ref<platform::SceneObject> m_rootGameObj;
    glm::vec2 getMuzzlePos() const;
    /// Muzzle − root, not normalised.
    glm::vec2 getDir() const;
    platform::SceneObject* getMuzzleGameObj() const { return m_muzzleGameObj.get(); }
  };
  std::vector<MuzzleInfo> m_listMuzzleInfo;
};

/// A muzzle flash: grows from 1 to 1.5 over its time, then hides (or goes back to the
/// pool when it is a pooled object of its own).
class GunMuzzleEffectHideAction : public platform::Component, public OnResReset {
 public:
  void onReset() override;
  void WaitHideTime(float seconds) {
    m_waitHideTime = seconds;
    onReset();
  }
  float WaitHideTime() const { return m_waitHideTime; }

  float m_waitHideTime = 0.07f;
  bool m_destorySelf = false;

 protected:
  void onCreate() override { onReset(); }
  void onFrameTick(float deltaTime) override;

 private:
  float m_currWaitHideTime = 0.0f;
  bool m_nextHide = false;
};

}  // namespace cg
