/*
 * Loads what each portal releases and draws its release queue. Each draw first fills a pool with
 * the chosen number of ids per mob kind, then empties it in random order.
 */
#include "config/PortalSpawnMobConfig.h"

#include "platform/random/Random.h"
#include "table.pb.h"

#include <algorithm>

namespace cg {

// Advances the game's shared generator, so each call changes later draws.
std::vector<int> PortalSpawnMobType::getMobSapwnQueue() const { return getMobSapwnQueue(platform::Random::engine()); }

std::vector<int> PortalSpawnMobType::getMobSapwnQueue(platform::Random& random) const {
  std::vector<int> pool;
  for (const auto& info : m_listMobCountInfo) {
    const int upper = std::min(info.m_maxCount, c_maxCountPerKind);
    // range() excludes its maximum, so upper + 1 makes the bound inclusive.
    const int count = random.range(info.m_minCount, upper + 1);
    // A count of zero or less adds nothing; the cap is repeated because a minimum above it is not
    // limited before the draw.
    for (int i = 0; i < std::min(count, c_maxCountPerKind); ++i) pool.push_back(info.m_mobId);
  }
  std::vector<int> result;
  result.reserve(pool.size());
  while (!pool.empty()) {
    // Each remaining entry is equally likely. Erasing keeps the others in order, so the same
    // generator state gives the same queue.
    const int index = random.range(0, static_cast<int>(pool.size()));
    result.push_back(pool[static_cast<std::size_t>(index)]);
    pool.erase(pool.begin() + index);
  }
  return result;
}

void PortalSpawnMobConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.portalspawnmobconfig()) {
    auto portal = std::make_unique<PortalSpawnMobType>();
    portal->m_id = row.id();
    portal->m_interval = row.interval();
    for (const auto* column : {&row.mob1(), &row.mob2(), &row.mob3(), &row.mob4(), &row.mob5()}) {
      if (column->size() < 3) continue;
      portal->m_listMobCountInfo.push_back({column->Get(0), column->Get(1), column->Get(2)});
    }
    m_dicPortalSpawnMobType.add(row.id(), std::move(portal));
  }
}

}  // namespace cg
