#pragma once
// What the main menu's shops share: the next purchase of a thing bought level by level
// with crystals, and the payment, which comes before anything is written.

namespace cg {

enum class ShopOffer { UNLOCK, UPGRADE, MAX_LEVEL, NONE };

/// True for an offer that can be bought.
inline bool buyable(ShopOffer offer) { return offer == ShopOffer::UNLOCK || offer == ShopOffer::UPGRADE; }

/// Takes `price` crystals from the inventory. False, nothing taken, when there is no
/// inventory or too few crystals.
bool payCrystals(int price);

}  // namespace cg
