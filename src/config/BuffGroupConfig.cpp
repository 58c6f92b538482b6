#include "config/BuffGroupConfig.h"

#include "config/BuffConfig.h"
#include "platform/random/Random.h"
#include "table.pb.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace cg {

void BuffGroupConfig::initConfig(const ConfigPB::Table& table, const BuffConfig& buffConfig) {
  m_buffConfig = &buffConfig;
  m_listBuffGroupType.reserve(static_cast<std::size_t>(table.buffgroupconfig_size()));
  for (const auto& row : table.buffgroupconfig()) {
    BuffGroupType group;
    group.m_id = row.id();
    group.m_buffs.assign(row.buffs().begin(), row.buffs().end());
    group.m_probability = row.probability();
    m_listBuffGroupType.push_back(std::move(group));
  }
}

std::vector<const BuffType*> BuffGroupConfig::randomBuff(const std::vector<const BuffType*>& listHasBuffs) const {
  std::vector<const BuffType*> result;
  if (m_buffConfig == nullptr) return result;

  std::vector<const BuffType*> candidates;
  std::vector<int> weights;
  for (const auto& group : m_listBuffGroupType) {
    const BuffType* held = nullptr;
    for (const BuffType* buff : listHasBuffs) {
      if (buff != nullptr && std::find(group.m_buffs.begin(), group.m_buffs.end(), buff->m_id) != group.m_buffs.end()) {
        held = buff;
        break;
      }
    }
    if (held != nullptr && held->m_level == BuffType::maxLevel) continue;
    // The held buff's level is the index of the next level; anything outside the list
    // (including a nonsensical level) means this group has nothing more to offer.
    const int nextIndex = held != nullptr ? held->m_level : 0;
    if (nextIndex < 0 || nextIndex >= static_cast<int>(group.m_buffs.size())) continue;
    const BuffType* candidate = m_buffConfig->findBuffType(group.m_buffs[static_cast<std::size_t>(nextIndex)]);
    if (candidate == nullptr) continue;
    candidates.push_back(candidate);
    weights.push_back(std::max(group.m_probability, 0));
  }

  auto& random = platform::Random::engine();
  for (int draw = 0; draw < c_offerSize && !candidates.empty(); ++draw) {
    std::int64_t total = 0;
    for (int weight : weights) total += weight;
    if (total <= 0) break;
    // Weights are plain ints; a sum beyond INT_MAX is drawn on the clamped range so the
    // walk below still ends on a candidate.
    const int r = random.range(0, static_cast<int>(std::min<std::int64_t>(total, INT_MAX)));
    std::int64_t rest = r;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (rest < weights[i]) {
        result.push_back(candidates[i]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      rest -= weights[i];
    }
  }
  return result;
}

}  // namespace cg
