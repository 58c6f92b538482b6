#pragma once
// The attached skills' progress as the attached-skill screen sells it: each skill's
// stored level (0 while not owned; a skill whose first level costs nothing counts as
// level 1 without being bought), its next purchase (unlock, upgrade, or nothing at the
// top level) with its crystal price, and the purchase itself. The crystals are taken
// first; a purchase that cannot take them writes nothing. A stored level outside the
// skill's level table is clamped and logged, never used as an index.

#include "ui/battle/CrystalPurchase.h"

namespace cg {

class CacheData;
struct AttachSkillType;

class AttachSkillShop {
 public:
  using Offer = ShopOffer;

  explicit AttachSkillShop(CacheData& cache) : m_cache(cache) {}

  /// The skill's level: 0 when not owned, within 1 to its top level otherwise.
  int level(int skillId) const;
  bool owned(int skillId) const { return level(skillId) > 0; }
  /// The next purchase of the skill (NONE for an unknown skill or one without levels).
  Offer offer(int skillId) const;
  /// Crystal price of the next purchase (0 when there is none).
  int price(int skillId) const;
  /// Unlocks or upgrades the skill with crystals. False (nothing written) when there is
  /// no purchase or too few crystals.
  bool buy(int skillId);

 private:
  static const AttachSkillType* find(int skillId);

  CacheData& m_cache;
};

}  // namespace cg
