/*
 * Builds item records keyed by ID and hands them out by value, so a caller's copy survives a
 * configuration reload.
 */
#include "config/ItemConfig.h"

#include "platform/log/Log.h"

namespace cg {

void ItemConfig::initConfig(const ConfigPB::Table& table) {
  for (const auto& row : table.itemconfig()) {
    auto item = std::make_unique<ItemType>();
    item->m_id = row.id();
    item->m_name = row.name();
    item->m_des = row.des();
    item->m_icon = row.icon();
    item->m_dropObj = row.dropobj();
    item->m_canSuperimpose = row.cansuperimpose();
    item->m_subEnum = row.itemsumtype();
    item->m_quality = row.quality();
    item->m_storeSellPriceDatum = row.storesellpricedatum();
    // NONE is also the record's default type. The error names the item ID so the row can be found,
    // and loading carries on.
    if (item->m_subEnum == ConfigPB::ITEM_TYPE_ENUM_NONE) {
      platform::log::error("item{0} m_subEnum == ConfigPB.ItemSumTypeEnum.ItemTypeEnumNone", item->m_id);
    }
    dicItemType.add(row.id(), std::move(item));
  }
}

std::optional<ItemType> ItemConfig::findItemType(int id) const {
  const ItemType* item = dicItemType.find(id);
  if (item == nullptr) return std::nullopt;
  return *item;
}

}  // namespace cg
