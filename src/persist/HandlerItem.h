#pragma once
// The inventory: the items the player owns across runs (in practice crystals, item 11).
// Each entry has a uuid that is never handed out twice; a stackable item lives in one
// entry whose count grows, other items get one entry per copy. Every change is stored
// at once in the key-value cache, which writes it at the end of the frame.
//
// A stored inventory that cannot be read loads as empty; one with entries that break
// the rules (a repeated or missing uuid, a count below 1, uuids above the stored
// highest) is repaired. Either way the error is logged and the original text is kept
// in the key-value cache under "HandlerItem.unreadable" (see UnreadableBackup.h).

#include "PBItemData.pb.h"
#include "core/base/HandlerBase.h"
#include "core/base/SingleInstance.h"
#include "platform/scene/HookList.h"
#include "table.pb.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cg {

/// Sent after every change of the inventory.
struct HandlerItemUpdateEvent {
  std::int32_t m_itemId = 0;
};

class HandlerItem : public HandlerBase, public SingleInstance<HandlerItem> {
 public:
  static constexpr std::string_view c_cacheKey = "HandlerItem";
  static constexpr std::string_view c_maxUuidKey = "HandlerItem_Max_Uuid";

  /// Adds `count` copies of an item that has a configuration record; `count` below 1
  /// or an unknown item is logged and changes nothing.
  void addItem(int itemId, int count);
  /// Removes `count` copies of an item, oldest entries first. When fewer are held the
  /// inventory is left as it is and false is returned (logged).
  bool consumeItemByItemId(int itemId, int count);
  /// Removes `count` copies from one entry; the entry goes when its count reaches 0.
  /// An unknown uuid or too large a count is logged, changes nothing and gives false.
  bool consumeItemByUuId(std::int64_t uuid, int count);
  /// The copies held of an item, over all its entries.
  std::int32_t getItemCount(int itemId) const;
  /// The live entry, or nullptr.
  const MsgPB::ItemData* getItemDataByUuId(std::int64_t uuid) const;
  /// The entries whose item has this sum type, in creation order; entries of items
  /// without a configuration record are skipped.
  std::vector<const MsgPB::ItemData*> getListItemBySumType(ConfigPB::ItemSumTypeEnum sumType) const;

  /// Every entry, in creation order.
  const MsgPB::LstItemData& lstItemData() const { return m_lstItemData; }
  platform::HookList<const HandlerItemUpdateEvent&>& updateEvents() { return m_updateEvents; }

  void parseCacheData() override;
  void saveCacheData() override;

 protected:
  void onCreate() override;

 private:
  void removeEntry(const MsgPB::ItemData* entry);
  /// Takes `count` from an entry that holds at least that many.
  void takeFrom(MsgPB::ItemData& entry, int count);
  void changed(int itemId);

  MsgPB::LstItemData m_lstItemData;
  std::unordered_map<std::int64_t, MsgPB::ItemData*> m_dicItemData;
  platform::HookList<const HandlerItemUpdateEvent&> m_updateEvents;
};

}  // namespace cg
