#pragma once
// What one level will open: its portals in opening order, each with its place and the
// queue of mobs it will release. Level generation draws the plan from the game's
// generator and builds the level from it; the between-levels preview draws it from a
// copy of that generator, so it shows exactly what the next level will release without
// taking a single draw from the run.

#include <glm/vec2.hpp>

#include <utility>
#include <vector>

namespace cg::platform {
class Random;
}

namespace cg {

struct LevelPlan {
  struct PortalPlan {
    int m_portalSpawnMobId = 0;
    glm::vec2 m_position{0.0f};
    /// MobConfig ids in release order; empty for an id without a PortalSpawnMobConfig row.
    std::vector<int> m_queue;
  };

  int m_level = 0;
  bool m_bBoss = false;
  std::vector<PortalPlan> m_portals;

  /// Every MobConfig id the queues release with how many, in order of first release
  /// (portal by portal).
  std::vector<std::pair<int, int>> mobCounts() const;

  /// Level `a` (1 to the last level) with the crystal's defence radius `defRange`, drawn
  /// from `random` in the order level generation has always drawn: the portal ids, then
  /// per portal its distance, its angle and its queue. An empty plan for another level.
  static LevelPlan plan(int a, float defRange, platform::Random& random);
  /// The configuration ids of the portals of level `a` (1 to 30) in opening order.
  static std::vector<int> portalIds(int a, platform::Random& random);
  static bool isBossLevel(int a) { return a % 10 == 0; }
};

}  // namespace cg
