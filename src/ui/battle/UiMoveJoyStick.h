#pragma once
// The movement stick of the battle HUD. While a finger is on it, every frame tick moves
// the player along the stick and, with no mob in sight, aims two units ahead; lifting
// the finger ends the move exactly once. Every frame tick it also aims at the nearest
// visible mob. A stick that is disabled or enabled lets go (hiding the HUD while a finger
// is on it must not leave the player walking on by itself).

#include "ui/Joystick.h"

namespace cg {

class UiMoveJoyStick : public Joystick {
 public:
  void onPointerDown(const platform::PointerEvent& event) override;
  void onPointerUp(const platform::PointerEvent& event) override;
  bool touching() const { return m_bTouch; }

 protected:
  void onStart() override;
  void onEnable() override { letGo(); }
  void onDisable() override { letGo(); }
  void onFrameTick(float deltaTime) override;

 private:
  /// Forgets the finger and ends a move in progress.
  void letGo();

  bool m_bTouch = false;
  bool m_bLastMove = false;
  unsigned m_palyerBallCollisionLayer = 0;
};

}  // namespace cg
