/*
 * Builds a cache key; only the first "{0}" is replaced, and a pattern without one comes back
 * unchanged.
 */
#include "persist/CacheKey.h"

namespace cg {

std::string CacheKey::make(std::string_view pattern, int id) {
  std::string key(pattern);
  if (const auto at = key.find("{0}"); at != std::string::npos) key.replace(at, 3, std::to_string(id));
  return key;
}

}  // namespace cg
