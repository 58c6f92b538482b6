#pragma once
// The whole game scene, one frame in (the main menu shown), with helpers to reach the
// level state and to place the run at a given level and crystal level.

#include "GameFixture.h"

#include <glm/vec2.hpp>

#include <optional>
#include <unordered_map>

namespace cg {
class HandlerCheckpoint;
}

namespace cg::test {

class LevelFixture : public GameFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  HandlerCheckpoint& checkpoint();
  /// Puts the run after level `lastLevel` with crystal level `crystalLevel`, as a
  /// restored run would be (the crystal stands, no portal is open).
  void restoreRun(int lastLevel, int crystalLevel);
  /// Installs a gold purse backed by `m_gold` (user id -> gold).
  void installPurse();

  std::unordered_map<int, int> m_gold;
};

/// Distance of a scene object's world position from the origin.
float distanceFromOrigin(const platform::SceneObject& object);

}  // namespace cg::test
