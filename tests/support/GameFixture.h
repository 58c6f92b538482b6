#pragma once
// The real engine with the whole game scene built as at start-up: configuration,
// handlers, UI root with every screen, and GameMgr.

#include "GameEngineFixture.h"

namespace MsgPB {
class AllHandlerCache;
}

namespace cg::test {

class GameFixture : public GameEngineFixture {
 protected:
  /// Builds the game scene (asserting it succeeds) without running a frame.
  void buildScene();
  /// Restarts the engine on the same data folder and builds the scene again.
  void restartGame();
  /// Stores `makeRestorableRun()` as the suspended run and restarts the game on it: the
  /// main menu then offers the last-battle button.
  void restartWithSuspendedRun();
};

/// A suspended run that the shipped configuration can restore: level 7, crystal level 3,
/// the first gun at level 1 with its first attached skill, one prop at (2, 3), 95.5 s.
MsgPB::AllHandlerCache makeRestorableRun();

}  // namespace cg::test
