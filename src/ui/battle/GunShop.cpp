/*
 * Derives a gun's level, next purchase and price from the cached level and the gun's level
 * records, and carries out the purchase. Nothing is kept between calls: offer() builds on level(),
 * and price() and buy() on both, so each call reads the cache afresh.
 */
#include "ui/battle/GunShop.h"

#include "config/HeroAttrConfig.h"
#include "config/HeroConfig.h"
#include "persist/CacheData.h"
#include "persist/CacheKey.h"
#include "persist/StoredLevel.h"

#include <fmt/format.h>

namespace cg {

int GunShop::level(int gunId) const {
  const HeroType* hero = HeroConfig::Instance().findHeroType(gunId);
  if (!hero) return 0;
  const auto levels = HeroAttrConfig::Instance().findHeroAttr(gunId);
  const int stored = m_cache.getInt32(CacheKey::make(CacheKey::GUN_LEVEL, gunId), 0);
  // 0 is also the default for a key never written, so a free gun needs no entry to count as level
  // 1.
  if (stored == 0) return hero->m_bFree ? 1 : 0;
  return clampStoredLevel(stored, levels.size(), fmt::format("gun {0}", gunId), hero->m_bFree ? 1 : 0);
}

GunShop::Offer GunShop::offer(int gunId) const {
  const auto levels = HeroAttrConfig::Instance().findHeroAttr(gunId);
  if (levels.empty() || !HeroConfig::Instance().findHeroType(gunId)) return Offer::NONE;
  const int l = level(gunId);
  if (l >= static_cast<int>(levels.size())) return Offer::MAX_LEVEL;
  return l > 0 ? Offer::UPGRADE : Offer::UNLOCK;
}

int GunShop::price(int gunId) const {
  const Offer o = offer(gunId);
  if (!buyable(o)) return 0;
  const auto levels = HeroAttrConfig::Instance().findHeroAttr(gunId);
  // The level doubles as the index of the next record: at level 2 the price is in levels[2], the
  // third record.
  return levels[static_cast<std::size_t>(level(gunId))]->m_upNeedGold;
}

bool GunShop::buy(int gunId) {
  const Offer o = offer(gunId);
  if (!buyable(o)) return false;
  const auto levels = HeroAttrConfig::Instance().findHeroAttr(gunId);
  // The level to store is the record's own m_heroLevel, not the old level plus one.
  const int next = levels[static_cast<std::size_t>(level(gunId))]->m_heroLevel;
  if (!payCrystals(price(gunId))) return false;
  m_cache.setInt32(CacheKey::make(CacheKey::GUN_LEVEL, gunId), next);
  if (o == Offer::UNLOCK) {
    m_cache.setBool(CacheKey::make(CacheKey::GUN_UNLOCK, gunId), true);
    m_cache.setInt32(CacheKey::LAST_SELECT_GUN_ID, gunId);
  }
  return true;
}

}  // namespace cg
