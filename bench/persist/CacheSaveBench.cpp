// The key-value cache's end-of-frame save. Most frames change nothing; a purchase or a
// settlement changes one kind, which is then written whole (a few dozen short entries).

#include "persist/CacheData.h"
#include "persist/CacheKey.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

/// A store filled like a player's after some play: guns, attached skills, selections.
void fill(cg::CacheData& cache) {
  for (int id = 1; id <= 12; ++id) {
    cache.setBool(cg::CacheKey::make(cg::CacheKey::GUN_UNLOCK, id), true);
    cache.setInt32(cg::CacheKey::make(cg::CacheKey::GUN_LEVEL, id), id % 5 + 1);
    cache.setInt32(cg::CacheKey::make(cg::CacheKey::ATTACH_SKILL_LEVEL, id), id % 3 + 1);
  }
  cache.setInt32(cg::CacheKey::LAST_SELECT_GUN_ID, 3);
  cache.setInt32(cg::CacheKey::LAST_SELECT_ATTACH_SKILL_ID, 2);
  cache.setString("HandlerItem", std::string(120, 'A'));
  cache.setInt64("HandlerItem_Max_Uuid", 42);
  cache.doSave();
}

void BM_CacheSaveOneDirtyKind(benchmark::State& state) {
  cg::platform::log::setConsoleEnabled(false);
  cg::platform::PrefsStore prefs;  // memory only: this measures the cache, not SQLite
  cg::CacheData cache(prefs);
  fill(cache);
  int level = 0;
  for (auto _ : state) {
    cache.setInt32("gun_3_level", ++level & 7);
    cache.doSave();
  }
  benchmark::DoNotOptimize(prefs.dirty());
}
BENCHMARK(BM_CacheSaveOneDirtyKind);

void BM_CacheSaveNothingChanged(benchmark::State& state) {
  cg::platform::log::setConsoleEnabled(false);
  cg::platform::PrefsStore prefs;
  cg::CacheData cache(prefs);
  fill(cache);
  for (auto _ : state) cache.doSave();
  benchmark::DoNotOptimize(cache.dirty());
}
BENCHMARK(BM_CacheSaveNothingChanged);

}  // namespace
