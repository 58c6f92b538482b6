/*
 * The inventory is a list of entries plus a map from uuid to the same entries. Adding and
 * consuming check their input first, change list and map together, then call `changed`, which
 * stores the whole list as text in the cache and tells the listeners. `parseCacheData` goes the
 * other way and repairs entries before it builds the map. The highest uuid handed out has its own
 * cache key, so removing the newest entry does not free its number.
 */
#include "persist/HandlerItem.h"

#include "config/ItemConfig.h"
#include "core/base/HandlerTime.h"
#include "persist/CacheData.h"
#include "persist/MessageText.h"
#include "persist/UnreadableBackup.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace cg {

using platform::log::error;

void HandlerItem::onCreate() {
  publishInstance();
  parseCacheData();
}

void HandlerItem::parseCacheData() {
  // Cleared before the cache is looked for, so every failed load leaves an empty inventory rather
  // than an old one.
  m_lstItemData.Clear();
  m_dicItemData.clear();
  CacheData* cache = CacheData::Instance();
  if (!cache) {
    error("the inventory cannot load: the key-value cache does not exist yet");
    return;
  }
  const std::string text = cache->getString(c_cacheKey, "");
  // The backup goes into the same string kind as the inventory, so a single save of that kind
  // writes both.
  const auto keepOriginal = [&] {
    const std::string backup =
        persist::chooseBackupKey(c_cacheKey, text, [cache](const std::string& key) { return cache->findString(key); });
    cache->setString(backup, text);
    return backup;
  };

  std::string why;
  if (persist::readMessageText(text, m_lstItemData, why) != persist::ReadStatus::OK) {
    const std::string backup = keepOriginal();
    error("the saved inventory cannot be read: {0}; it starts empty, the unreadable text is kept under \"{1}\"", why,
          backup);
    // Replaces the unreadable text with an empty list, so the next load does not report it again.
    // The stored highest uuid is left alone, and new entries count on from it.
    saveCacheData();
    return;
  }

  // Repairs keep every copy the player owns: an entry only goes when it holds nothing.
  std::int64_t maxUuid = cache->getInt64(c_maxUuidKey, 0);
  const std::int64_t storedMax = maxUuid;
  std::unordered_set<std::int64_t> seen;
  std::vector<MsgPB::ItemData*> needUuid;
  int dropped = 0;
  auto& entries = *m_lstItemData.mutable_lstdata();
  int kept = 0;
  // With a stored highest of 5 and entries (uuid 3, count 2), (3, 1), (9, 1), (4, 0), the second
  // needs a new uuid, the third raises the highest to 9 and the last is dropped. The second then
  // becomes 10, and 10 is stored.
  for (int i = 0; i < entries.size(); ++i) {
    MsgPB::ItemData* entry = entries.Mutable(i);
    if (entry->count() < 1) {
      ++dropped;
      continue;
    }
    if (entry->uuid() < 1 || !seen.insert(entry->uuid()).second) {
      needUuid.push_back(entry);
    } else {
      maxUuid = std::max(maxUuid, entry->uuid());
    }
    if (kept != i) entries.SwapElements(kept, i);
    ++kept;
  }
  entries.DeleteSubrange(kept, entries.size() - kept);
  // New numbers are given only after the whole list was read; earlier, one could collide with a
  // uuid further down. The pointers are still good, since swapping moves no entry in memory and
  // only dropped ones were deleted.
  for (MsgPB::ItemData* entry : needUuid) entry->set_uuid(++maxUuid);
  for (MsgPB::ItemData& entry : entries) m_dicItemData.emplace(entry.uuid(), &entry);

  // The last test also catches a stored highest that lags behind otherwise sound entries. An
  // inventory in order writes nothing.
  if (dropped > 0 || !needUuid.empty() || maxUuid != storedMax) {
    const std::string backup = keepOriginal();
    error(
        "the saved inventory was repaired: {0} empty entr(ies) dropped, {1} entr(ies) given a new uuid, highest uuid "
        "{2} -> {3}; the original text is kept under \"{4}\"",
        dropped, needUuid.size(), storedMax, maxUuid, backup);
    cache->setInt64(c_maxUuidKey, maxUuid);
    saveCacheData();
  }
}

void HandlerItem::saveCacheData() {
  if (CacheData* cache = CacheData::Instance()) cache->setString(c_cacheKey, persist::writeMessageText(m_lstItemData));
}

// The cache already holds the new text when the listeners run. The item id is passed by value
// because the entry may be gone by now.
void HandlerItem::changed(int itemId) {
  saveCacheData();
  m_updateEvents.run(HandlerItemUpdateEvent{itemId});
}

void HandlerItem::addItem(int itemId, int count) {
  const auto itemType = ItemConfig::Instance().findItemType(itemId);
  if (!itemType) {
    error("addItem itemId{0} tempItemType == null", itemId);
    return;
  }
  if (count < 1) {
    error("addItem itemId {0} count {1}: nothing to add, the count must be at least 1", itemId, count);
    return;
  }
  CacheData* cache = CacheData::Instance();
  std::int64_t maxUuid = cache ? cache->getInt64(c_maxUuidKey, 0) : 0;
  const std::int64_t now = HandlerTime::getNowTime();
  // The uuid must be unused: `emplace` would leave an existing map entry in place, and the new
  // list entry could not be found by uuid.
  const auto create = [&](std::int64_t uuid, int copies) {
    MsgPB::ItemData* entry = m_lstItemData.add_lstdata();
    entry->set_uuid(uuid);
    entry->set_itemid(itemId);
    entry->set_pos(0);
    entry->set_count(copies);
    entry->set_obtaintime(now);
    m_dicItemData.emplace(uuid, entry);
  };

  if (itemType->m_canSuperimpose) {
    const auto stack = std::find_if(m_lstItemData.mutable_lstdata()->begin(), m_lstItemData.mutable_lstdata()->end(),
                                    [itemId](const MsgPB::ItemData& e) { return e.itemid() == itemId; });
    if (stack != m_lstItemData.mutable_lstdata()->end()) {
      // Summed in 64 bits because two int32 counts can overflow. With 2147483000 held and 1000
      // added, the stack stops at 2147483647 and the log reports 353 copies not added.
      const std::int64_t sum = std::int64_t{stack->count()} + count;
      if (sum > std::numeric_limits<std::int32_t>::max()) {
        error("addItem itemId {0}: the stack is full, {1} copies are not added", itemId,
              sum - std::numeric_limits<std::int32_t>::max());
      }
      stack->set_count(
          static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max())));
    } else {
      create(maxUuid + 1, count);
      maxUuid += 1;
    }
  } else {
    // With a highest uuid of 7 and a count of 3, the copies get 8, 9 and 10, and 10 becomes the
    // new highest.
    for (int i = 0; i < count; ++i) create(maxUuid + 1 + i, 1);
    maxUuid += count;
  }
  // Stored before `changed`, since a listener that adds an item itself reads the highest uuid
  // afresh.
  if (cache) cache->setInt64(c_maxUuidKey, maxUuid);
  changed(itemId);
}

void HandlerItem::removeEntry(const MsgPB::ItemData* entry) {
  // The uuid is read here because deleting from the list destroys the entry; the caller's
  // reference is dead afterwards.
  m_dicItemData.erase(entry->uuid());
  auto& entries = *m_lstItemData.mutable_lstdata();
  for (int i = 0; i < entries.size(); ++i) {
    if (&entries.Get(i) == entry) {
      entries.DeleteSubrange(i, 1);
      return;
    }
  }
}

// Neither saves nor notifies; callers do that once through `changed` when they are finished.
void HandlerItem::takeFrom(MsgPB::ItemData& entry, int count) {
  entry.set_count(entry.count() - count);
  if (entry.count() == 0) removeEntry(&entry);
}

bool HandlerItem::consumeItemByUuId(std::int64_t uuid, int count) {
  const auto it = m_dicItemData.find(uuid);
  if (it == m_dicItemData.end()) {
    error("consumeItem !m_dicItemData.ContainsKey(uuid) uuid {0}", uuid);
    return false;
  }
  MsgPB::ItemData& entry = *it->second;
  // A negative count would pass the test below and make the entry grow: 3 minus -5 is 8.
  if (count < 1) {
    error("consumeItem uuid {0}, count {1}: nothing to consume, the count must be at least 1", uuid, count);
    return false;
  }
  if (entry.count() < count) {
    error("consumeItem count > itemData.Count uuid {0}, count {1}, itemData.Count {2}", uuid, count, entry.count());
    return false;
  }
  // Copied first, as `takeFrom` may destroy the entry.
  const int itemId = entry.itemid();
  takeFrom(entry, count);
  changed(itemId);
  return true;
}

bool HandlerItem::consumeItemByItemId(int itemId, int count) {
  if (count < 1) {
    error("consumeItemByItemId itemId {0}, count {1}: nothing to consume, the count must be at least 1", itemId, count);
    return false;
  }
  const std::int32_t held = getItemCount(itemId);
  if (held < count) {
    // Taking what there is would charge the player without giving what was asked for.
    error("consumeItemByItemId itemId {0}, count {1}: only {2} held, nothing consumed", itemId, count, held);
    return false;
  }
  int remaining = count;
  auto& entries = *m_lstItemData.mutable_lstdata();
  // Since enough copies are held, the loop ends with nothing remaining. Taking 4 from entries of 2
  // and 5 empties the first, whose index then belongs to the next entry, so `i` stays; the second
  // gives 2 and keeps 3.
  for (int i = 0; i < entries.size() && remaining > 0;) {
    MsgPB::ItemData& entry = *entries.Mutable(i);
    if (entry.itemid() != itemId) {
      ++i;
      continue;
    }
    const int take = std::min(remaining, entry.count());
    remaining -= take;
    // Worked out before `takeFrom`, after which `entry` may no longer exist.
    const bool emptied = take == entry.count();
    takeFrom(entry, take);
    if (!emptied) ++i;
  }
  changed(itemId);
  return true;
}

std::int32_t HandlerItem::getItemCount(int itemId) const {
  std::int64_t sum = 0;
  for (const MsgPB::ItemData& entry : m_lstItemData.lstdata()) {
    if (entry.itemid() == itemId) sum += entry.count();
  }
  // Several entries together can exceed int32, so the total is capped instead of wrapping.
  return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

// The pointer survives additions, but not the removal of its entry or a reload.
const MsgPB::ItemData* HandlerItem::getItemDataByUuId(std::int64_t uuid) const {
  const auto it = m_dicItemData.find(uuid);
  return it == m_dicItemData.end() ? nullptr : it->second;
}

std::vector<const MsgPB::ItemData*> HandlerItem::getListItemBySumType(ConfigPB::ItemSumTypeEnum sumType) const {
  std::vector<const MsgPB::ItemData*> result;
  const ItemConfig& items = ItemConfig::Instance();
  for (const MsgPB::ItemData& entry : m_lstItemData.lstdata()) {
    const auto type = items.findItemType(entry.itemid());
    if (type && type->m_subEnum == sumType) result.push_back(&entry);
  }
  return result;
}

}  // namespace cg
