#pragma once
// Items: currencies (gold 1, mana 2, crystals 11) and anything else the inventory holds.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"
#include "table.pb.h"

#include <optional>
#include <string>

namespace cg {

struct ItemType {
  int m_id = 0;
  std::string m_name;
  std::string m_des;
  std::string m_icon;             ///< sprite name "atlas/sprite"
  std::string m_dropObj;          ///< resource path of the item's pick-up template
  bool m_canSuperimpose = false;  ///< copies stack in one inventory entry
  ConfigPB::ItemSumTypeEnum m_subEnum = ConfigPB::ITEM_TYPE_ENUM_NONE;
  int m_quality = 0;
  int m_storeSellPriceDatum = 0;
};

class ItemConfig : public ConfigBase, public ConfigInstance<ItemConfig> {
 public:
  static constexpr int c_itemGold = 1;
  static constexpr int c_itemMana = 2;
  static constexpr int c_itemCrystal = 11;

  /// Builds the records; an item of type NONE is logged and still added.
  void initConfig(const ConfigPB::Table& table);
  /// A copy of the item's record (the caller owns it), or none.
  std::optional<ItemType> findItemType(int id) const;

 private:
  RecordTable<ItemType> dicItemType;
};

}  // namespace cg
