#pragma once
// The persistent key-value store of the player's progress: four typed maps (string,
// bool, int32, int64), each kept as one list message, Base64-encoded, under its own
// preference key. Changes are made in memory; `doSave` writes the kinds that changed
// and runs once per frame after all frame ticks, so a change reaches the preference
// store in the frame it was made.
//
// Entries keep the order in which their keys were first set; the same key text may
// exist in several kinds independently; entries are never removed. Keys and string
// values must be UTF-8 (what the saved form can hold); others are logged and refused.
//
// A stored kind that cannot be read (not Base64, not its list message, an empty text)
// loads as empty: the error is logged and the text is kept under "<key>.unreadable" (see
// UnreadableBackup.h); before that, rows the preference store refused and damaged key
// names are kept the same way (StoreAudit.h). A list that repeats a key keeps the key's
// first position with its last value; the original text is kept the same way. Fields
// a newer schema added to the messages are kept and written back.

#include "PBPlayerCache.pb.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cg::platform {
class PrefsStore;
}

namespace cg {

class CacheData {
 public:
  static constexpr std::string_view c_strKey = "MsgPB.LstStrData";
  static constexpr std::string_view c_boolKey = "MsgPB.LstBoolData";
  static constexpr std::string_view c_int32Key = "MsgPB.LstInt32Data";
  static constexpr std::string_view c_int64Key = "MsgPB.LstInt64Data";

  /// Loads every kind from `prefs`, then makes sure the starting gun is unlocked and has
  /// a level (a stored level is kept). Becomes `Instance()`.
  explicit CacheData(platform::PrefsStore& prefs);
  CacheData();  ///< on the game's shared preference store
  ~CacheData();
  CacheData(const CacheData&) = delete;
  CacheData& operator=(const CacheData&) = delete;

  /// The store of the running game, or nullptr before HandlerMgr created it.
  static CacheData* Instance() { return s_instance; }

  std::string getString(std::string_view key, std::string_view defaultValue) const;
  /// The stored text, or none when the key was never set.
  std::optional<std::string> findString(std::string_view key) const;
  void setString(std::string_view key, std::string_view value);
  bool getBool(std::string_view key, bool defaultValue) const;
  void setBool(std::string_view key, bool value);
  std::int32_t getInt32(std::string_view key, std::int32_t defaultValue) const;
  void setInt32(std::string_view key, std::int32_t value);
  std::int64_t getInt64(std::string_view key, std::int64_t defaultValue) const;
  void setInt64(std::string_view key, std::int64_t value);

  /// (Re)loads the four kinds from the preference store, dropping unsaved changes.
  void readCache();
  /// Writes the kinds changed since the last save to the preference store.
  void doSave();
  /// True when some kind has changes not yet written by `doSave`.
  bool dirty() const { return m_bStrDirty || m_bBoolDirty || m_bInt32Dirty || m_bInt64Dirty; }

  const MsgPB::LstStrData& lstStrData() const { return m_lstStrData; }
  const MsgPB::LstBoolData& lstBoolData() const { return m_lstBoolData; }
  const MsgPB::LstInt32Data& lstInt32Data() const { return m_lstInt32Data; }
  const MsgPB::LstInt64Data& lstInt64Data() const { return m_lstInt64Data; }

 private:
  // Keys are views of the entries' own key text, which never changes once set.
  template <typename Entry>
  using Dic = std::unordered_map<std::string_view, Entry*>;

  template <typename List, typename Entry>
  void loadKind(const std::string& prefKey, List& list, Dic<Entry>& dic, bool& dirty);
  template <typename List>
  void saveKind(const std::string& prefKey, const List& list, bool& dirty);
  void ensureStartingGun();

  platform::PrefsStore& m_prefs;
  std::string m_strKey{c_strKey};
  std::string m_boolKey{c_boolKey};
  std::string m_int32Key{c_int32Key};
  std::string m_int64Key{c_int64Key};
  MsgPB::LstStrData m_lstStrData;
  MsgPB::LstBoolData m_lstBoolData;
  MsgPB::LstInt32Data m_lstInt32Data;
  MsgPB::LstInt64Data m_lstInt64Data;
  Dic<MsgPB::CacheStrData> m_dicStrData;
  Dic<MsgPB::CacheBoolData> m_dicBoolData;
  Dic<MsgPB::CacheInt32Data> m_dicInt32Data;
  Dic<MsgPB::CacheInt64Data> m_dicInt64Data;
  bool m_bStrDirty = false;
  bool m_bBoolDirty = false;
  bool m_bInt32Dirty = false;
  bool m_bInt64Dirty = false;
  // Reused by every save so that the per-frame write allocates as little as possible.
  std::string m_saveBytes;
  std::string m_saveText;

  static inline CacheData* s_instance = nullptr;
};

}  // namespace cg
