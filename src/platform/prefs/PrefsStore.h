#pragma once
// The persistent preference store: string and integer values by key, kept in one SQLite
// database (see PrefsFile.h). Reads and writes go to memory; `save()` writes every change
// since the last save in one transaction, so a crash or power loss leaves either the old
// or the new values, never a mix. The engine saves at the end of every frame.
//
// Damage and trouble are told apart. A file that SQLite reports as not a database or
// corrupt is moved aside with a timestamp (never overwritten) and the store starts
// empty. Anything else that stops it (a full disk, an I/O error, another program's lock,
// a read-only file or folder) leaves the file where it is: the store reads what it can,
// the game goes on in memory, the problem is logged once, `state()` says so, and saving
// is tried again with a growing pause between tries (never on every frame). When a try
// succeeds, every change of the session is written.
//
// A row whose integrity check fails, or whose shape is wrong, is not served (its key
// reads as absent) and is listed in `damagedValues()`, so that its owner can keep it
// before anything writes the key again.

#include "platform/prefs/PrefsFile.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cg::platform {

class PrefsStore {
 public:
  enum class State {
    MEMORY_ONLY,  ///< never opened: nothing is read or saved (tests, tools)
    SAVING,       ///< changes reach the file
    CANNOT_SAVE,  ///< the file is kept but cannot be written now; changes wait in memory and are tried again
  };
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  /// A stored row that was not served; see the header comment.
  struct DamagedValue {
    std::string key;
    std::string text;    ///< what could be read of its value
    std::string reason;  ///< why it was not served
  };

  static constexpr int c_openBusyMs = 1000;  ///< wait for a lock at start-up (SQLite may wait twice)
  static constexpr int c_saveBusyMs = 50;    ///< wait for a lock on each save: a frame must not stall
  static constexpr std::chrono::milliseconds c_firstRetry{500};
  static constexpr std::chrono::milliseconds c_longestRetry{60000};

  PrefsStore();
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// Opens (or creates) the database file and reads it. Returns false when it cannot be
  /// saved to now (the state is then CANNOT_SAVE and saves are retried).
  bool open(const std::filesystem::path& file);
  /// Saves pending changes (one try, whatever the pause) and closes the database.
  void close();
  State state() const { return m_state; }
  /// Why the store cannot save, for the log and tests; empty while saving.
  const std::string& trouble() const { return m_trouble; }
  const std::filesystem::path& file() const { return m_file; }
  /// Where a damaged database was moved at the last `open`, if it was.
  const std::optional<std::filesystem::path>& movedAside() const { return m_movedAside; }
  /// Rows of the file that were not served, as read at the last `open`.
  const std::vector<DamagedValue>& damagedValues() const { return m_damaged; }

  bool hasKey(std::string_view key) const;
  /// Every key that holds a value, in key order.
  std::vector<std::string> keys() const;
  /// The value of either kind, or none.
  std::optional<PrefValue> value(std::string_view key) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
  std::int64_t getInt(std::string_view key, std::int64_t defaultValue = 0) const;
  void setString(std::string_view key, std::string_view value);
  void setInt(std::string_view key, std::int64_t value);
  /// Deletes the key's value, or its damaged row.
  void deleteKey(std::string_view key);
  void deleteAll();

  /// True when something changed since the last save.
  bool dirty() const { return !m_pending.empty() || m_clearAll; }
  /// Writes every pending change in one transaction. Returns false when they could not
  /// be written (now, or because the next try is not due yet); they then stay pending.
  bool save();
  /// Number of times the store tried to write to the file.
  std::uint64_t writeTries() const { return m_writeTries; }

  /// Replaces the clock that paces the retries; for tests.
  void setClockForTests(Clock clock) { m_clock = std::move(clock); }
  /// Makes the file behave as if the disk were full (true) or lifts that; for tests.
  void setDiskFullForTests(bool full) { m_dbFile.setFullForTests(full); }

  /// The store of the running game.
  static PrefsStore& shared();

 private:
  void takeRows(const std::vector<StoredRow>& rows, bool lateRead);
  bool readWhatCan();
  void enterTrouble(const FileResult& why);
  void backOff(const FileResult& why);
  void dropConnectionUnlessPassing(const FileResult& why);
  bool retry();
  FileResult writePending();
  bool moveAside(const std::string& reason, bool quiet);
  std::chrono::steady_clock::time_point now() const;

  PrefsFile m_dbFile;
  std::filesystem::path m_file;
  State m_state = State::MEMORY_ONLY;
  std::string m_trouble;
  std::optional<std::filesystem::path> m_movedAside;
  std::vector<DamagedValue> m_damaged;
  std::map<std::string, PrefValue, std::less<>> m_values;
  // Key → new value, or none for a deletion. Applied in one transaction by save().
  PrefChanges m_pending;
  bool m_clearAll = false;
  // False while the file's values have not been read this session; writing then could
  // replace progress nobody has seen.
  bool m_readValues = false;
  // Keys whose stored values were read only after this session had changed them: the
  // stored values win and the session's changes to them are not saved.
  std::set<std::string, std::less<>> m_protected;
  std::chrono::steady_clock::time_point m_nextTry{};
  std::chrono::milliseconds m_retryPause{c_firstRetry};
  std::uint64_t m_writeTries = 0;
  Clock m_clock;
};

}  // namespace cg::platform
