#pragma once
// Keyboard play: W A S D move (D beats A, S beats W; diagonals are not shortened), J
// attacks and K casts the attached skill while held. Every frame tick it also aims at the
// nearest visible mob, so on a touch device only the aiming has an effect.
//
// Gamepad play: the left stick moves as the on-screen stick does (the same dead zone,
// never longer than 1, aiming 2 units ahead when no mob is in sight), the south button
// attacks and the east button casts the attached skill while held. While a screen has
// the keyboard focus (between levels, a menu over the battle) those two buttons belong
// to the focus instead. The keys win over the stick when both move. Keys and buttons are
// the player's bindings (`InputBindings`); the ones named here are the defaults.

#include "platform/scene/Component.h"

namespace cg {

class PCInput : public platform::Component {
 public:
  /// The keyboard component of the game scene, creating it (top level, "PCInput") once.
  static PCInput* ensure(platform::Scene& scene);

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;

 private:
  bool m_bHasMoving = false;
  float m_padDeadZone = 0.1f;  // the on-screen stick's, read at start when the HUD has one
  unsigned m_palyerBallCollisionLayer = 0;
};

}  // namespace cg
