#pragma once
// The SQLite file behind the preference store: opening it (and bringing an older file up
// to the current schema), reading every row with its integrity check, and writing a batch
// of changes in one transaction. Every failure is classified, because only a file that
// SQLite reports as damaged may be moved aside; a full disk, an I/O error or a lock
// leave the file where it is.
//
// Each row carries the CRC-32 of its kind, key and value, written in the same statement
// as the value, so that a row that still parses but is not what was written (a flipped
// bit in its key, kind or value) is found when it is read.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace cg::platform {

using PrefValue = std::variant<std::string, std::int64_t>;

/// How an operation on the file ended.
struct FileResult {
  enum class Kind {
    OK,
    DAMAGED,  ///< SQLite says the file is not a database or is corrupt, or it is not a file at all
    TROUBLE,  ///< the file may be fine but cannot be used now: full disk, I/O error, lock, read-only, ...
  };
  Kind kind = Kind::OK;
  int code = 0;         ///< SQLite's primary result code, 0 when none applies
  std::string message;  ///< what went wrong, for the log

  bool ok() const { return kind == Kind::OK; }
  static FileResult success() { return {}; }
};

/// One stored row as read. A row whose check fails or whose shape is wrong has no value;
/// `damage` says why and `text` holds what could be read of it.
struct StoredRow {
  std::string key;
  std::optional<PrefValue> value;
  std::string damage;
  std::string text;
};

/// Key → new value, or none for a deletion.
using PrefChanges = std::map<std::string, std::optional<PrefValue>, std::less<>>;

class PrefsFile {
 public:
  PrefsFile() = default;
  ~PrefsFile();
  PrefsFile(const PrefsFile&) = delete;
  PrefsFile& operator=(const PrefsFile&) = delete;

  /// Opens `file` for reading and writing (creating it), in WAL mode with full sync,
  /// and brings its schema up to date. `busyMs` is how long to wait for another
  /// program's lock.
  FileResult open(const std::filesystem::path& file, int busyMs);
  /// Opens an existing `file` for reading only, as a last resort to read the progress
  /// when it cannot be opened for writing.
  FileResult openReadOnly(const std::filesystem::path& file, int busyMs);
  void close();
  bool isOpen() const { return m_db != nullptr; }
  bool writable() const { return m_writable; }
  /// How long later statements wait for another program's lock.
  void setBusyTimeout(int busyMs);

  /// Checks the file and reads every row into `rows` (cleared first).
  FileResult readAll(std::vector<StoredRow>& rows);
  /// Writes `changes` in one transaction; with `clearAllBut`, first deletes every row
  /// whose key is not in it.
  FileResult write(const PrefChanges& changes, const std::vector<std::string>* clearAllBut = nullptr);

  /// Caps the file at its present size, as a full disk would (true), or lifts the cap.
  /// For tests: kept across `open` and applied to every connection.
  void setFullForTests(bool full);

  /// The check stored with a row.
  static std::uint32_t rowCheck(std::string_view key, const PrefValue& value);

 private:
  FileResult fail(const char* what);
  FileResult exec(const char* sql);
  FileResult readSchema();
  FileResult migrate();
  void applyFullCap();

  sqlite3* m_db = nullptr;
  std::filesystem::path m_file;
  bool m_writable = false;
  bool m_hasCheckColumn = false;
  bool m_fullForTests = false;
};

}  // namespace cg::platform
