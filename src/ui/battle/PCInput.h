#pragma once
// Keyboard play: W A S D move (D beats A, S beats W; diagonals are not shortened), J
// attacks and K casts the attached skill while held. Every frame tick it also aims at the
// nearest visible mob, so on a touch device only the aiming has an effect.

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
  unsigned m_palyerBallCollisionLayer = 0;
};

}  // namespace cg
