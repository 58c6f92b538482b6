/*
 * Compares the crystal count with the price before consuming, so a shortfall takes nothing.
 */
#include "ui/battle/CrystalPurchase.h"

#include "config/ItemConfig.h"
#include "persist/HandlerItem.h"

namespace cg {

bool payCrystals(int price) {
  HandlerItem* items = HandlerItem::Instance();
  if (!items || items->getItemCount(ItemConfig::c_itemCrystal) < price) return false;
  // A zero price succeeds without consuming, but still needs an inventory.
  return price <= 0 || items->consumeItemByItemId(ItemConfig::c_itemCrystal, price);
}

}  // namespace cg
