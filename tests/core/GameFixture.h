#pragma once
// The real engine with the whole game scene built as at start-up: configuration,
// handlers, UI root with every screen, and GameMgr.

#include "EngineFixture.h"
#include "platform/tween/TweenRunner.h"

#include <memory>

namespace MsgPB {
class AllHandlerCache;
}

namespace cg::test {

/// Registers every component type the game's templates and scene use.
void registerGameComponents();

class GameFixture : public EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Builds the game scene (asserting it succeeds) without running a frame.
  void buildScene();
  /// Restarts the engine on the same data folder and builds the scene again.
  void restartGame();

 private:
  // The tip fades through tweens; the game's boot installs the runner, tests do it here.
  std::unique_ptr<platform::TweenRunner> m_tweens;
};

/// A suspended run that the shipped configuration can restore: level 7, crystal level 3,
/// the first gun at level 1 with its first attached skill, one prop at (2, 3), 95.5 s.
MsgPB::AllHandlerCache makeRestorableRun();

}  // namespace cg::test
