#pragma once
// The guns' progress as the main menu sells it: each gun's stored level (0 while locked,
// a free gun counts as level 1), what its next purchase is (unlock, upgrade, or nothing
// at the top level) and its crystal price, and the purchase itself. The crystals are
// taken first; a purchase that cannot take them writes nothing. A stored level outside
// the gun's level table is clamped and logged, never used as an index.

#include <string_view>

#include "ui/battle/CrystalPurchase.h"

namespace cg {

class CacheData;

class GunShop {
 public:
  using Offer = ShopOffer;

  explicit GunShop(CacheData& cache) : m_cache(cache) {}

  /// The gun's level: 0 when locked, within 1 to its top level otherwise.
  int level(int gunId) const;
  bool unlocked(int gunId) const { return level(gunId) > 0; }
  /// The next purchase of the gun (NONE for a gun without level records).
  Offer offer(int gunId) const;
  /// Crystal price of the next purchase (0 when there is none).
  int price(int gunId) const;
  /// Unlocks or upgrades the gun with crystals. False (nothing written) when there is no
  /// purchase or too few crystals.
  bool buy(int gunId);

 private:
  CacheData& m_cache;
};

}  // namespace cg
