/*
 * Works out a skill's level, next offer and price anew on each call from the level table and the
 * cached level, so a purchase shows in the next query. Offer, price and purchase all build on the
 * level.
 */
#include "ui/battle/AttachSkillShop.h"

#include "config/AttachSkillConfig.h"
#include "persist/CacheData.h"
#include "persist/CacheKey.h"
#include "persist/StoredLevel.h"

#include <fmt/format.h>

namespace cg {

const AttachSkillType* AttachSkillShop::find(int skillId) {
  const AttachSkillType* skill = AttachSkillConfig::Instance().findAttachSkillType(skillId);
  // A skill with an empty level table counts as unknown, so callers may use front() on a non-null
  // result.
  return skill && !skill->m_listSkillInfo.empty() ? skill : nullptr;
}

int AttachSkillShop::level(int skillId) const {
  const AttachSkillType* skill = find(skillId);
  if (!skill) return 0;
  const int free = skill->m_listSkillInfo.front().m_cost == 0 ? 1 : 0;
  const int stored = m_cache.getInt32(CacheKey::make(CacheKey::ATTACH_SKILL_LEVEL, skillId), 0);
  if (stored == 0) return free;
  return clampStoredLevel(stored, skill->m_listSkillInfo.size(), fmt::format("attached skill {0}", skillId), free);
}

AttachSkillShop::Offer AttachSkillShop::offer(int skillId) const {
  const AttachSkillType* skill = find(skillId);
  if (!skill) return Offer::NONE;
  const int l = level(skillId);
  if (l >= static_cast<int>(skill->m_listSkillInfo.size())) return Offer::MAX_LEVEL;
  return l > 0 ? Offer::UPGRADE : Offer::UNLOCK;
}

int AttachSkillShop::price(int skillId) const {
  // A buyable offer means the skill exists and its level is below the table size, which keeps the
  // index below in range.
  if (!buyable(offer(skillId))) return 0;
  // Element k is level k + 1: the next level of a skill at level l is element l.
  return find(skillId)->m_listSkillInfo[static_cast<std::size_t>(level(skillId))].m_cost;
}

bool AttachSkillShop::buy(int skillId) {
  if (!buyable(offer(skillId))) return false;
  // With costs 0, 50 and 80 and nothing stored, the level is 1, the price is 50 and 2 is stored.
  const int next = level(skillId) + 1;
  if (!payCrystals(price(skillId))) return false;
  m_cache.setInt32(CacheKey::make(CacheKey::ATTACH_SKILL_LEVEL, skillId), next);
  return true;
}

}  // namespace cg
