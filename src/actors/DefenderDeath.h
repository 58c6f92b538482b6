#pragma once
// The one death sequence of a run. When the player or the crystal falls, the battle HUD
// hides, the game runs at a tenth of its pace for a moment, "Mission failed" shows, and
// then the revive screen opens (the first time in a run) or the settlement. Whichever
// defenders fall and in whatever order, one sequence runs: a death while a sequence or
// one of its screens is already under way joins it. A revive cancels a pending sequence
// (and the slow motion with it), so a death cannot open a screen over a revived battle;
// leaving the run cancels it too.

#include "core/base/SingleInstance.h"
#include "platform/scene/Component.h"

#include <memory>

namespace cg {

class SlowMotion;

class DefenderDeath : public platform::Component, public SingleInstance<DefenderDeath> {
 public:
  static constexpr float c_slowScale = 0.1f;
  /// Game seconds of the slow motion (1.5 s of real time at a tenth of the pace).
  static constexpr float c_slowSeconds = 0.15f;
  /// Seconds between the tip and the screen that follows.
  static constexpr float c_tipSeconds = 2.5f;

  DefenderDeath();
  ~DefenderDeath() override;

  /// A defender (the player or the crystal) has just died.
  void onDefenderDied();
  /// Stops a pending sequence and puts the game back to its normal pace.
  void cancel();
  /// A sequence is between a death and its screen.
  bool pending() const { return m_pending; }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  std::unique_ptr<SlowMotion> m_slowMotion;
  bool m_pending = false;
};

}  // namespace cg
