/*
 * Checks a parsed run part by part and stops at the first problem, whose text goes to the caller.
 * Presence of the four parts comes first, then level and crystal, the player, the props and the
 * battle time. The order matters: the prop checks rely on the crystal level having been found in
 * the configuration. The cache itself is not changed.
 */
#include "persist/BattleCacheCheck.h"

#include "PBHandlerBattleCache.pb.h"
#include "config/BuffConfig.h"
#include "config/CryStalLevelConfig.h"
#include "config/HeroAttrConfig.h"
#include "config/HeroConfig.h"
#include "config/PlayerPropsConfig.h"
#include "config/SkillConfig.h"
#include "core/base/BattleState.h"

#include <fmt/format.h>

#include <cmath>
#include <set>
#include <utility>

namespace cg {

namespace {
// Returns false in every case, so that each check can set the message and leave in one statement.
bool fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}
}  // namespace

bool checkBattleCache(const MsgPB::AllHandlerCache& cache, std::string& error) {
  // Reading an absent part through its accessor would yield default values rather than an error,
  // so presence is tested before anything is read.
  if (!cache.has_checkpointcache()) return fail(error, "it has no checkPointCache");
  if (!cache.has_playercache()) return fail(error, "it has no playerCache");
  if (!cache.has_propscache()) return fail(error, "it has no propsCache");
  if (!cache.has_othercache()) return fail(error, "it has no otherCache");

  const auto& checkpoint = cache.checkpointcache();
  if (checkpoint.checkpointlevel() < 1)
    return fail(error, fmt::format("checkPointlevel {0} is below 1", checkpoint.checkpointlevel()));
  // A run is saved between two levels: the last level ends the run instead.
  if (checkpoint.checkpointlevel() >= BattleState::c_lastLevel)
    return fail(error, fmt::format("checkPointlevel {0} leaves no level to play (the last is {1})",
                                   checkpoint.checkpointlevel(), BattleState::c_lastLevel));
  if (!CryStalLevelConfig::Instance().findCryStalLevelType(checkpoint.crystallevel()))
    return fail(error, fmt::format("crystallevel {0} has no crystal level record", checkpoint.crystallevel()));

  const auto& player = cache.playercache();
  if (!HeroConfig::Instance().findHeroType(player.gunid()))
    return fail(error, fmt::format("gunID {0} has no hero record", player.gunid()));
  const auto levels = HeroAttrConfig::Instance().findHeroAttr(player.gunid());
  // The test for values below 1 has to come first, since a negative level cast to an unsigned size
  // would become huge. The number of records for the gun is its highest level.
  if (player.gunlevel() < 1 || static_cast<std::size_t>(player.gunlevel()) > levels.size())
    return fail(error, fmt::format("gunLevel {0} is not a level of gun {1} (1 to {2})", player.gunlevel(),
                                   player.gunid(), levels.size()));
  if (!SkillConfig::Instance().findSkillType(player.attachskillid()))
    return fail(error, fmt::format("attachSkillID {0} has no skill record", player.attachskillid()));
  // The same buff may be listed several times; only its record is checked.
  for (const int buff : player.buffs()) {
    if (!BuffConfig::Instance().findBuffType(buff))
      return fail(error, fmt::format("buff {0} has no buff record", buff));
  }
  if (player.goldcount() < 0) return fail(error, fmt::format("goldCount {0} is negative", player.goldcount()));
  if (player.kills() < 0) return fail(error, fmt::format("kills {0} is negative", player.kills()));

  // Props stand on free cells inside the saved crystal level's defence radius, never on
  // the nine cells of the crystal itself.
  const long long range = CryStalLevelConfig::Instance().findCryStalLevelType(checkpoint.crystallevel())->m_defRange;
  std::set<std::pair<int, int>> cells;
  for (const auto& prop : cache.propscache().propsinfos()) {
    if (!PlayerPropsConfig::Instance().findPlayerPropsType(prop.propsid()))
      return fail(error, fmt::format("prop {0} has no prop record", prop.propsid()));
    // Without this test a missing cell would read as (0, 0) and be reported as standing on the
    // crystal.
    if (!prop.has_pos()) return fail(error, fmt::format("prop {0} has no cell", prop.propsid()));
    const int x = prop.pos().x();
    const int y = prop.pos().y();
    if (x >= -1 && x <= 1 && y >= -1 && y <= 1)
      return fail(error, fmt::format("prop {0} stands on the crystal's cell ({1}, {2})", prop.propsid(), x, y));
    // Compares squared distances, the edge included: with a range of 5, cell (3, 4) gives 25 and
    // passes, while (4, 4) gives 32 and fails.
    if (static_cast<long long>(x) * x + static_cast<long long>(y) * y > range * range)
      return fail(error, fmt::format("prop {0} on cell ({1}, {2}) is outside the defence range {3}", prop.propsid(), x,
                                     y, range));
    // Inserting reports whether the pair was new, so the second prop on a cell is the one that
    // fails.
    if (!cells.emplace(x, y).second) return fail(error, fmt::format("two props stand on cell ({0}, {1})", x, y));
  }

  const float time = cache.othercache().battletime();
  // NaN compares false with everything and would slip past the sign test alone; infinity would
  // too.
  if (!std::isfinite(time) || time < 0.0f) return fail(error, fmt::format("battleTime {0} is not a duration", time));
  return true;
}

}  // namespace cg
