#pragma once
// The persistent preference store: string and integer values by key, kept in one SQLite
// database. Reads and writes go to memory; `save()` writes every change since the last
// save in one transaction, so a crash or power loss leaves either the old or the new
// values, never a mix. The engine saves at the end of every frame.
//
// A database that cannot be opened or read is moved aside with a timestamp (never
// overwritten), the problem is logged, and the store starts empty.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace cg::platform {

class PrefsStore {
 public:
  PrefsStore();
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// Opens (or creates) the database file. Returns false only when not even a fresh
  /// database could be created; the store then works in memory and saves nothing.
  bool open(const std::filesystem::path& file);
  /// Saves pending changes and closes the database.
  void close();
  bool isOpen() const { return m_db != nullptr; }
  const std::filesystem::path& file() const { return m_file; }
  /// Where a damaged database was moved at the last `open`, if it was.
  const std::optional<std::filesystem::path>& movedAside() const { return m_movedAside; }

  bool hasKey(std::string_view key) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
  std::int64_t getInt(std::string_view key, std::int64_t defaultValue = 0) const;
  void setString(std::string_view key, std::string_view value);
  void setInt(std::string_view key, std::int64_t value);
  void deleteKey(std::string_view key);
  void deleteAll();

  /// True when something changed since the last save.
  bool dirty() const { return !m_pending.empty() || m_clearAll; }
  /// Writes every pending change in one transaction. Returns false (and logs) when the
  /// write failed; the changes then stay pending and are tried again on the next save.
  bool save();

  /// The store of the running game.
  static PrefsStore& shared();

 private:
  using Value = std::variant<std::string, std::int64_t>;
  bool openExisting(const std::filesystem::path& file);
  bool loadAll();
  void moveAside(const std::string& reason);

  sqlite3* m_db = nullptr;
  std::filesystem::path m_file;
  std::optional<std::filesystem::path> m_movedAside;
  std::map<std::string, Value, std::less<>> m_values;
  // Key → new value, or none for a deletion. Applied in one transaction by save().
  std::map<std::string, std::optional<Value>, std::less<>> m_pending;
  bool m_clearAll = false;
};

}  // namespace cg::platform
