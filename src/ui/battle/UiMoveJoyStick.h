#pragma once
// The movement stick of the battle HUD. While a finger is on it, every frame tick moves
// the player along the stick and, with no mob in sight, aims two units ahead; lifting
// the finger ends the move exactly once. Every frame tick it also aims at the nearest
// visible mob.

#include "ui/Joystick.h"

namespace cg {

class UiMoveJoyStick : public Joystick {
 public:
  void onPointerDown(const platform::PointerEvent& event) override;
  void onPointerUp(const platform::PointerEvent& event) override;
  bool touching() const { return m_bTouch; }

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;

 private:
  bool m_bTouch = false;
  bool m_bLastMove = false;
  unsigned m_palyerBallCollisionLayer = 0;
};

}  // namespace cg
