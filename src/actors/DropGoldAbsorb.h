#pragma once
// One frame of the crystal pulling in the gold that lies on the floor at the end of a
// level: every piece moves toward the origin and, within one unit of it, pays out to the
// player and goes back to the object pool. The crystal owns the list and runs this each
// frame of its collection routine until it reports the list empty.

#include "platform/scene/Ref.h"

#include <vector>

namespace cg::platform {
class SceneObject;
}

namespace cg {

class PlayerBev;

class DropGoldAbsorb {
 public:
  /// Units per second at which a piece flies to the crystal.
  static constexpr float c_absorbSpeed = 15.0f;
  /// Gold paid for one piece; levels above c_bonusFromLevel pay c_bonusGold more.
  static constexpr int c_pieceGold = 32;
  static constexpr int c_bonusGold = 16;
  static constexpr int c_bonusFromLevel = 20;

  /// The gold one piece pays on level `currLevel`.
  static int pieceValue(int currLevel);
  /// Moves every piece of `listGolds` toward the origin by `deltaTime` seconds and
  /// collects those that arrive (adding their gold to `player`'s tally when there is a
  /// player). Pieces that no longer exist are dropped from the list. True when the list
  /// was already empty on entry (the collection is over), false otherwise.
  static bool absorbStep(std::vector<platform::Ref<platform::SceneObject>>& listGolds, float deltaTime, int currLevel,
                         PlayerBev* player);
};

}  // namespace cg
