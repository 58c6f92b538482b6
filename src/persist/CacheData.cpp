/*
 * Each kind lives in two structures: a protobuf list, which fixes the order and is what gets
 * serialized, and a hash map from key text to the entry inside that list, which serves lookups.
 * Getters read through the map; setters go through `setEntry`, which updates both and raises the
 * kind's dirty flag, and `doSave` turns flagged lists into text. Loading runs the other way and
 * rebuilds the map from the parsed list. The map borrows both its keys and its values from the
 * list, so the two must change together.
 */
#include "persist/CacheData.h"

#include "persist/CacheKey.h"
#include "persist/MessageText.h"
#include "persist/StoreAudit.h"
#include "persist/UnreadableBackup.h"
#include "persist/Utf8.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <type_traits>

namespace cg {

namespace {

// A key or text that is not UTF-8 would be saved in a form that cannot be read back,
// taking every value of its kind with it; it is refused instead.
bool storable(std::string_view key, std::string_view text = {}) {
  if (persist::isValidUtf8(key) && persist::isValidUtf8(text)) return true;
  platform::log::error("key-value cache: a key or text that is not UTF-8 is not stored (key of {0} bytes)", key.size());
  return false;
}

// All four setters end here. A refused key or text leaves the list, the map and the dirty flag
// untouched, and the caller learns of it only through the log.
template <typename Entry, typename Value>
void setEntry(google::protobuf::RepeatedPtrField<Entry>& list, std::unordered_map<std::string_view, Entry*>& dic,
              bool& dirty, std::string_view key, const Value& value) {
  if constexpr (std::is_same_v<Value, std::string_view>) {
    if (!storable(key, value)) return;
  } else {
    if (!storable(key)) return;
  }
  // Set without comparing values, so storing an equal value still costs a write at the next save.
  dirty = true;
  Entry* entry = nullptr;
  if (const auto it = dic.find(key); it != dic.end()) {
    entry = it->second;
  } else {
    entry = list.Add();
    entry->set_key(key.data(), key.size());
    // The map key must view the entry's own copy: the `key` argument may be a temporary that dies
    // after the call. Growing the list moves only its pointers, so views and entry pointers taken
    // earlier stay valid.
    dic.emplace(entry->key(), entry);
  }
  if constexpr (std::is_same_v<Value, std::string_view>) {
    entry->set_data(value.data(), value.size());
  } else {
    entry->set_data(value);
  }
}

}  // namespace

CacheData::CacheData() : CacheData(platform::PrefsStore::shared()) {}

// The maps must be filled before `ensureStartingGun` looks at them; on empty maps it would take
// the gun for missing and write level 1.
CacheData::CacheData(platform::PrefsStore& prefs) : m_prefs(prefs) {
  s_instance = this;
  persist::auditStore(m_prefs);
  readCache();
  ensureStartingGun();
}

CacheData::~CacheData() {
  // A store created later has taken over `s_instance`, and destroying the older one must not
  // unpublish it. Unsaved changes are not written here, so `doSave` has to come first.
  if (s_instance == this) s_instance = nullptr;
}

template <typename List, typename Entry>
void CacheData::loadKind(const std::string& prefKey, List& list, Dic<Entry>& dic, bool& dirty) {
  // The map goes first because its keys view entries that the load below clears.
  dic.clear();
  dirty = false;
  const std::string text = m_prefs.getString(prefKey);
  std::string error;
  // A kind is written only after a setter, so its list is never empty: an empty text
  // where one was written is damage, not an empty list.
  const bool emptyWritten = text.empty() && m_prefs.hasKey(prefKey);
  // A kind that was never stored does not count as damaged: `hasKey` is false for it, so the text
  // goes on to the normal read.
  if (emptyWritten) error = "the stored text is empty, but a saved kind always holds entries";
  if (emptyWritten || persist::readMessageText(text, list, error) != persist::ReadStatus::OK) {
    // Needed on a reload of an empty text: `readMessageText` is then skipped and the list would
    // still hold the earlier entries.
    list.Clear();
    const std::string backup = persist::keepUnreadable(m_prefs, prefKey, text);
    // Deleted only after the backup was made. With the key gone and the dirty flag false, the next
    // load finds an unset kind instead of reporting the same damage again.
    m_prefs.deleteKey(prefKey);
    platform::log::error(
        "saved progress \"{0}\" cannot be read: {1}; these values start from their defaults, the unreadable text is "
        "kept under \"{2}\"",
        prefKey, error, backup);
    return;
  }
  // A repeated key keeps its first position and its last value; the list is compacted
  // so that the list and the map hold the same entries.
  auto& entries = *list.mutable_lst_data();
  int kept = 0;
  int repeated = 0;
  for (int i = 0; i < entries.size(); ++i) {
    Entry* entry = entries.Mutable(i);
    // For a=1, b=2, a=3, c=4 the third row sets the first entry to 3 and is passed over, c is
    // swapped from index 3 to 2, and the one row from `kept` = 3 on is deleted, leaving a=3, b=2,
    // c=4. Swapping exchanges pointers, so entries already in the map stay where it expects them.
    if (const auto it = dic.find(entry->key()); it != dic.end()) {
      it->second->set_data(entry->data());
      ++repeated;
      continue;
    }
    if (kept != i) entries.SwapElements(kept, i);
    Entry* placed = entries.Mutable(kept++);
    dic.emplace(placed->key(), placed);
  }
  if (repeated > 0) {
    entries.DeleteSubrange(kept, entries.size() - kept);
    const std::string backup = persist::keepUnreadable(m_prefs, prefKey, text);
    platform::log::error(
        "saved progress \"{0}\" repeats {1} key(s); each keeps its last value, the original text is kept under \"{2}\"",
        prefKey, repeated, backup);
    // Makes the next `doSave` store the compacted list, so the repeats are not met again.
    dirty = true;
  }
}

// Each kind loads by itself, so damage in one leaves the other three intact.
void CacheData::readCache() {
  loadKind(m_strKey, m_lstStrData, m_dicStrData, m_bStrDirty);
  loadKind(m_boolKey, m_lstBoolData, m_dicBoolData, m_bBoolDirty);
  loadKind(m_int32Key, m_lstInt32Data, m_dicInt32Data, m_bInt32Dirty);
  loadKind(m_int64Key, m_lstInt64Data, m_dicInt64Data, m_bInt64Dirty);
}

void CacheData::ensureStartingGun() {
  // A first run needs an unlocked gun at level 1. A level the player already raised is
  // kept: writing 1 again would throw away bought upgrades.
  const std::string unlockKey = CacheKey::make(CacheKey::GUN_UNLOCK, CacheKey::c_startingGunId);
  const std::string levelKey = CacheKey::make(CacheKey::GUN_LEVEL, CacheKey::c_startingGunId);
  if (!getBool(unlockKey, false)) setBool(unlockKey, true);
  // A missing level reads as 0, so missing, zero and negative levels all become 1, while a stored
  // 5 stays.
  if (getInt32(levelKey, 0) < 1) setInt32(levelKey, 1);
}

// A clean kind costs one flag test. The two buffers are shared by all kinds, which works because
// each kind's text is handed over before the next one is built.
template <typename List>
void CacheData::saveKind(const std::string& prefKey, const List& list, bool& dirty) {
  if (!dirty) return;
  persist::writeMessageText(list, m_saveBytes, m_saveText);
  m_prefs.setString(prefKey, m_saveText);
  dirty = false;
}

void CacheData::doSave() {
  saveKind(m_strKey, m_lstStrData, m_bStrDirty);
  saveKind(m_boolKey, m_lstBoolData, m_bBoolDirty);
  saveKind(m_int32Key, m_lstInt32Data, m_bInt32Dirty);
  saveKind(m_int64Key, m_lstInt64Data, m_bInt64Dirty);
}

std::string CacheData::getString(std::string_view key, std::string_view defaultValue) const {
  const auto it = m_dicStrData.find(key);
  return it == m_dicStrData.end() ? std::string(defaultValue) : it->second->data();
}

// Tells a key that was never set from one set to an empty text, which `getString` with an empty
// default cannot.
std::optional<std::string> CacheData::findString(std::string_view key) const {
  const auto it = m_dicStrData.find(key);
  if (it == m_dicStrData.end()) return std::nullopt;
  return it->second->data();
}

void CacheData::setString(std::string_view key, std::string_view value) {
  setEntry(*m_lstStrData.mutable_lst_data(), m_dicStrData, m_bStrDirty, key, value);
}

bool CacheData::getBool(std::string_view key, bool defaultValue) const {
  const auto it = m_dicBoolData.find(key);
  return it == m_dicBoolData.end() ? defaultValue : it->second->data();
}

void CacheData::setBool(std::string_view key, bool value) {
  setEntry(*m_lstBoolData.mutable_lst_data(), m_dicBoolData, m_bBoolDirty, key, value);
}

std::int32_t CacheData::getInt32(std::string_view key, std::int32_t defaultValue) const {
  const auto it = m_dicInt32Data.find(key);
  return it == m_dicInt32Data.end() ? defaultValue : it->second->data();
}

void CacheData::setInt32(std::string_view key, std::int32_t value) {
  setEntry(*m_lstInt32Data.mutable_lst_data(), m_dicInt32Data, m_bInt32Dirty, key, value);
}

std::int64_t CacheData::getInt64(std::string_view key, std::int64_t defaultValue) const {
  const auto it = m_dicInt64Data.find(key);
  return it == m_dicInt64Data.end() ? defaultValue : it->second->data();
}

void CacheData::setInt64(std::string_view key, std::int64_t value) {
  setEntry(*m_lstInt64Data.mutable_lst_data(), m_dicInt64Data, m_bInt64Dirty, key, value);
}

}  // namespace cg
