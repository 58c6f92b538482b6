/*
 * Mobs and props share two helpers that differ only in the key pattern they are given: `meet` sets
 * a bool in the cache and `met` reads it. Nothing is held here between calls.
 */
#include "persist/CodexRecord.h"

#include "persist/CacheData.h"
#include "persist/CacheKey.h"

namespace cg {

namespace {

// Without a cache the answer is false. Mob 12 is looked up as "codex_mob12".
bool met(std::string_view pattern, int id) {
  const CacheData* cache = CacheData::Instance();
  return cache && cache->getBool(CacheKey::make(pattern, id), false);
}

void meet(std::string_view pattern, int id) {
  CacheData* cache = CacheData::Instance();
  if (!cache) return;
  const std::string key = CacheKey::make(pattern, id);
  // Only the first meeting changes the cache, so a battle writes nothing more.
  if (!cache->getBool(key, false)) cache->setBool(key, true);
}

}  // namespace

void CodexRecord::meetMob(int mobId) { meet(c_mobKey, mobId); }
void CodexRecord::meetProp(int propsId) { meet(c_propKey, propsId); }
bool CodexRecord::hasMetMob(int mobId) { return met(c_mobKey, mobId); }
bool CodexRecord::hasMetProp(int propsId) { return met(c_propKey, propsId); }

}  // namespace cg
