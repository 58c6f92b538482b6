/*
 * Turns a level number into portal ids, then gives each id a place and a mob queue. Randomness
 * comes from the generator passed in, so the order of the draws is part of the result: moving,
 * adding or dropping one changes everything drawn after it. The tally of mobs reads the finished
 * queues and draws nothing.
 */
#include "levels/LevelPlan.h"

#include "config/PortalSpawnMobConfig.h"
#include "core/base/BattleState.h"
#include "platform/random/Random.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace cg {

namespace {

/// An extra portal takes the level's own configuration or a neighbour's, never one
/// across a boss level.
int extraPortalId(int a, float x) {
  // Level 19 stays at 19 instead of reaching boss level 20; the last line likewise keeps 21 from
  // falling back to 20.
  if (x < 0.3f) return a % 10 == 9 ? a : a + 1;
  if (x < 0.7f) return a;
  return a % 10 == 1 ? a : a - 1;
}

}  // namespace

std::vector<int> LevelPlan::portalIds(int a, platform::Random& random) {
  std::vector<int> ids;
  if (a < 1 || a > BattleState::c_lastLevel) return ids;
  if (a == 1) {
    ids = {1, 1};
  } else if (a == BattleState::c_lastLevel) {
    switch (random.range(1, 4)) {
      case 1:
        ids = {31, 20, 30};
        break;
      case 2:
        ids = {32, 10, 30};
        break;
      default:
        ids = {33, 10, 20};
        break;
    }
    ids.push_back(30 - random.range(1, 10));
    ids.push_back(30 - random.range(1, 10));
  } else if (isBossLevel(a)) {
    ids.push_back(a);
    for (int i = 0; i < 3; ++i) ids.push_back(a - random.range(1, 10));
    if (random.value() > 0.5f) ids.push_back(a - random.range(1, 10));
  } else {
    ids = {a, a};
    // Level 25 thus has four portals of its own id, and one or two extra ones follow.
    if (a >= 10) ids.push_back(a);
    if (a >= 20) ids.push_back(a);
    ids.push_back(extraPortalId(a, random.range(0.0f, 1.0f)));
    // On levels such as 11 or 21 the test stops at its first half, so no number is drawn for the
    // second extra portal.
    if (a % 10 != 1 && random.value() > 0.5f) ids.push_back(extraPortalId(a, random.range(0.0f, 1.0f)));
  }
  return ids;
}

LevelPlan LevelPlan::plan(int a, float defRange, platform::Random& random) {
  LevelPlan result;
  const std::vector<int> ids = portalIds(a, random);
  if (ids.empty()) return result;
  result.m_level = a;
  result.m_bBoss = isBossLevel(a);
  result.m_portals.reserve(ids.size());
  const PortalSpawnMobConfig& spawns = PortalSpawnMobConfig::Instance();
  for (const int id : ids) {
    PortalPlan& portal = result.m_portals.emplace_back();
    portal.m_portalSpawnMobId = id;
    const float outside = random.range(2.0f, 6.0f);
    // With a defence radius of 10, ordinary portals stand 12 to 16 from the centre and boss
    // portals between 4 and 10. The distance outside is drawn on boss levels too, although unused
    // there.
    const float radius = result.m_bBoss ? random.range(4.0f, defRange) : defRange + outside;
    // The whole number is used as an angle in radians, so directions cluster on 360
    // fixed points spread unevenly around the circle.
    const float angle = static_cast<float>(random.range(0, 360));
    portal.m_position = glm::normalize(glm::vec2(std::cos(angle), std::sin(angle))) * radius;
    if (const PortalSpawnMobType* type = spawns.findPortalSpawnMobType(id)) portal.m_queue = type->getMobSapwnQueue(random);
  }
  return result;
}

std::vector<std::pair<int, int>> LevelPlan::mobCounts() const {
  std::vector<std::pair<int, int>> counts;
  for (const PortalPlan& portal : m_portals) {
    for (const int mobId : portal.m_queue) {
      const auto it = std::find_if(counts.begin(), counts.end(), [mobId](const auto& c) { return c.first == mobId; });
      if (it == counts.end()) {
        counts.emplace_back(mobId, 1);
      } else {
        ++it->second;
      }
    }
  }
  return counts;
}

}  // namespace cg
