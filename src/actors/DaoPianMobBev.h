#pragma once
// The spinning blade mob: turns its render child about the screen axis, faster while its
// blade skill attacks, and not at all while it is knocked back or frozen.

#include "platform/scene/Component.h"

namespace cg {

class RoleBev;

class DaoPianMobBev : public platform::Component {
 public:
  static constexpr int c_normalSpeed = 360;
  static constexpr int c_atkSpeed = 720;

  /// The blade skill's attack starts: 720 degrees per second.
  void startAtkSpeed() { m_currSpeed = c_atkSpeed; }
  /// And ends: back to 360.
  void endAtkSpeed() { m_currSpeed = c_normalSpeed; }
  int currSpeed() const { return m_currSpeed; }

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;

 private:
  platform::Ref<platform::SceneObject> m_gameObjRender;
  platform::Ref<RoleBev> m_roleBev;
  int m_currSpeed = c_normalSpeed;
};

}  // namespace cg
