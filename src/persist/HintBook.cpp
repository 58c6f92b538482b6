/*
 * A hint's enum value is the index of its key in `c_keys`, and the bool under that key is the
 * whole record.
 */
#include "persist/HintBook.h"

#include "persist/CacheData.h"

namespace cg {

namespace {
std::string_view keyOf(FirstRunHint hint) { return HintBook::c_keys[static_cast<std::size_t>(hint)]; }
}  // namespace

bool HintBook::shown(FirstRunHint hint) {
  const CacheData* cache = CacheData::Instance();
  return !cache || cache->getBool(keyOf(hint), false);
}

// A flag already set is not written again, so repeated calls cause no save.
void HintBook::markShown(FirstRunHint hint) {
  if (CacheData* cache = CacheData::Instance(); cache && !cache->getBool(keyOf(hint), false)) {
    cache->setBool(keyOf(hint), true);
  }
}

std::array<bool, HintBook::c_count> HintBook::shownAll() {
  std::array<bool, c_count> all{};
  // Covers values 0 to `c_count` - 1, so a new hint needs the enum, `c_count` and `c_keys`
  // extended together.
  for (std::size_t i = 0; i < c_count; ++i) all[i] = shown(static_cast<FirstRunHint>(i));
  return all;
}

}  // namespace cg
