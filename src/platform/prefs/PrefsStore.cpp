/*
 * Keeps the session's values in one map and the unsaved changes in a second, and moves them to and
 * from SQLite through `PrefsFile`. Setters and deletions touch only the maps; `save()` hands the
 * pending changes over, directly while saving works and through `retry()` once it has failed. The
 * first failure enters the trouble state and later ones lengthen the pause. Rows of the file must
 * have been read before anything is written over them, so `retry()` reads first, and keys that
 * clash with the session are protected.
 */
#include "platform/prefs/PrefsStore.h"

#include "platform/host/DataSync.h"
#include "platform/log/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <system_error>

namespace cg::platform {
namespace {

// UTC, so a change of time zone or summer time does not reorder the names built from it.
std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

/// What a player or maintainer can do something about, then SQLite's own words.
std::string describe(const FileResult& why) {
  std::string cause;
  // The low byte of an SQLite result is its primary code: an extended code such as 1034 (10 + 4 *
  // 256) masks to 10, `SQLITE_IOERR`. Code 0 falls through to the default text.
  switch (why.code & 0xFF) {
    case SQLITE_FULL: cause = "the disk is full"; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: cause = "another program holds the store's lock"; break;
    case SQLITE_READONLY: cause = "the file cannot be written"; break;
    case SQLITE_IOERR: cause = "an input/output error"; break;
    case SQLITE_CANTOPEN: cause = "the file cannot be opened"; break;
    case SQLITE_PERM:
    case SQLITE_AUTH: cause = "permission denied"; break;
    default: cause = "the database reported a problem"; break;
  }
  return cause + " (" + why.message + ")";
}

bool folderWritable(const std::filesystem::path& file) {
  // A bare file name has an empty parent path, so the current folder is tested instead.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  return access(folder.c_str(), W_OK) == 0;
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() { close(); }

// The steady clock does not jump when the system time is set, so a pending retry is neither
// hurried nor held back by it.
std::chrono::steady_clock::time_point PrefsStore::now() const {
  return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

bool PrefsStore::open(const std::filesystem::path& file) {
  // Must come first: it writes the previous file's pending changes, using the path and maps that
  // are reset below. Changes made before any file was opened are dropped here.
  close();
  m_values.clear();
  m_pending.clear();
  m_clearAll = false;
  m_movedAside.reset();
  m_damaged.clear();
  m_protected.clear();
  m_readValues = false;
  m_trouble.clear();
  m_retryPause = c_firstRetry;
  m_file = file;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

  std::vector<StoredRow> rows;
  FileResult result = m_dbFile.open(file, c_openBusyMs);
  if (result.ok()) result = m_dbFile.readAll(rows);
  if (result.kind == FileResult::Kind::DAMAGED) {
    // Not a store SQLite can read: keep it for the player, start afresh beside it.
    m_dbFile.close();
    // The connection is closed before the rename, and the second open then creates a new file
    // under the old name. If the move fails, `result` stays DAMAGED and the store ends up in the
    // trouble state.
    if (moveAside(result.message, false)) {
      result = m_dbFile.open(file, c_openBusyMs);
      if (result.ok()) result = m_dbFile.readAll(rows);
    }
  }
  if (result.ok()) {
    takeRows(rows, false);
    m_readValues = true;
    // Start-up can afford the long wait for a lock; from here on a save may run in every frame.
    m_dbFile.setBusyTimeout(c_saveBusyMs);
    m_state = State::SAVING;
    return true;
  }
  m_dbFile.close();
  // Comes before `enterTrouble`, which words its message by whether the values could be read.
  m_readValues = readWhatCan();
  enterTrouble(result);
  return false;
}

bool PrefsStore::readWhatCan() {
  std::error_code ec;
  // An absent file leaves `ec` clear and counts as read. If the check itself fails, the file may
  // exist with values in it, so it counts as unread.
  if (!std::filesystem::exists(m_file, ec)) return !ec;  // nothing stored yet: nothing to lose
  if (m_movedAside) return true;                          // the damaged file is kept aside; this one is new
  std::vector<StoredRow> rows;
  FileResult result = m_dbFile.openReadOnly(m_file, c_saveBusyMs);
  if (result.ok()) result = m_dbFile.readAll(rows);
  m_dbFile.close();
  if (!result.ok()) return false;
  takeRows(rows, false);
  return true;
}

// With `lateRead` the session has already run without the file's values. For example, if it set
// "gold" to 5 and the file holds 90, "gold" becomes protected: memory keeps 5 and the file keeps
// 90. Untouched sound rows are served as in a normal read.
void PrefsStore::takeRows(const std::vector<StoredRow>& rows, bool lateRead) {
  std::vector<std::string> kept;
  for (const StoredRow& row : rows) {
    // After a clear, every stored row counts as changed: unseen progress is not deleted.
    const bool touched = m_clearAll || m_values.count(row.key) > 0 || m_pending.count(row.key) > 0;
    // A late row that is damaged is also protected, rather than listed as damaged, so its stored
    // bytes survive this session's writes.
    if (lateRead && (touched || !row.value)) {
      m_protected.insert(row.key);
      kept.push_back(row.key);
      continue;
    }
    if (row.value) {
      m_values[row.key] = *row.value;
    } else {
      m_damaged.push_back({row.key, row.text, row.damage});
    }
  }
  if (!kept.empty()) {
    std::string names;
    for (const std::string& key : kept) names += (names.empty() ? "\"" : ", \"") + key + "\"";
    log::error(
        "preference store: {0} could be read only now; the stored values of {1} key(s) this session had already "
        "changed (or could not read) are kept, and this session's changes to them are not saved: {2}",
        m_file.string(), kept.size(), names);
  }
}

// Runs on the first failure only, which is why it logs; `backOff` handles the failed retries
// silently.
void PrefsStore::enterTrouble(const FileResult& why) {
  m_state = State::CANNOT_SAVE;
  m_trouble = describe(why);
  m_retryPause = c_firstRetry;
  m_nextTry = now() + m_retryPause;
  std::error_code ec;
  // Checked separately because SQLite's own error would not point to the folder. It applies only
  // when the values were read, as the message says the file is healthy.
  if (m_readValues && std::filesystem::exists(m_file, ec) && !folderWritable(m_file)) {
    m_trouble = "its folder is read-only";
    log::error(
        "preference store: {0} is healthy, but its folder {1} is read-only, and the store must write its journal "
        "beside the file; the progress was read, and it cannot be saved until the folder can be written",
        m_file.string(), m_file.parent_path().string());
    return;
  }
  log::error("preference store: progress cannot be saved right now: {0}; {1} stays as it is, the game goes on {2}, "
             "and saving is tried again",
             m_trouble, m_file.string(),
             m_readValues ? "with the progress in memory" : "without the stored progress, which could not be read");
}

void PrefsStore::backOff(const FileResult& why) {
  m_trouble = describe(why);
  // The pause starts at 500 ms and doubles with each failed retry: 1000, 2000, and so on to 32000,
  // then 60000 instead of 64000.
  m_retryPause = std::min(m_retryPause * 2, c_longestRetry);
  m_nextTry = now() + m_retryPause;
  dropConnectionUnlessPassing(why);
}

void PrefsStore::dropConnectionUnlessPassing(const FileResult& why) {
  // A lock or a full disk may pass with the connection kept; anything else reopens.
  const int primary = why.code & 0xFF;
  // A closed connection makes the next `retry()` open the file again; a kept one goes straight to
  // the write.
  if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED && primary != SQLITE_FULL) m_dbFile.close();
}

bool PrefsStore::moveAside(const std::string& reason, bool quiet) {
  std::filesystem::path target = m_file;
  target += ".damaged-" + timestamp();
  // Two moves within one second get the same timestamp, so "-1", "-2" and so on is added until the
  // name is free; a rename could otherwise replace an earlier kept file.
  for (int n = 1; std::filesystem::exists(target); ++n) {
    target = m_file;
    target += ".damaged-" + timestamp() + "-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(m_file, target, ec);
  // The write-ahead log can hold commits that are not yet in the main file, so it goes along under
  // the matching name. Left behind, it would sit beside the new database of the same name.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = m_file;
    side += suffix;
    std::filesystem::path sideTarget = target;
    sideTarget += suffix;
    std::error_code sideEc;
    if (!ec && std::filesystem::exists(side, sideEc)) std::filesystem::rename(side, sideTarget, ec);
  }
  if (ec) {
    if (!quiet) {
      log::error("preference store: {0} is damaged ({1}) and could not be moved aside: {2}", m_file.string(), reason,
                 ec.message());
    }
    return false;
  }
  m_movedAside = target;
  log::error("preference store: {0} is damaged ({1}); kept as {2}, starting with defaults", m_file.string(), reason,
             target.string());
  return true;
}

// Calls `retry()` directly because `save()` would refuse while the pause lasts. Ending in
// MEMORY_ONLY makes a second call, such as the destructor's, write nothing.
void PrefsStore::close() {
  if (m_state != State::MEMORY_ONLY) {
    if (dirty()) {
      // The last chance of this session, whatever the pause.
      if (m_state == State::CANNOT_SAVE) {
        retry();
      } else {
        save();
      }
    }
    if (dirty()) {
      // A pending clear counts as one change: `deleteAll()` followed by two new values reports 3.
      log::error("preference store: {0} change(s) of this session could not be saved to {1}: {2}",
                 m_pending.size() + (m_clearAll ? 1 : 0), m_file.string(), m_trouble);
    }
  }
  m_dbFile.close();
  m_state = State::MEMORY_ONLY;
}

bool PrefsStore::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

std::vector<std::string> PrefsStore::keys() const {
  std::vector<std::string> out;
  out.reserve(m_values.size());
  for (const auto& [key, value] : m_values) out.push_back(key);
  return out;
}

std::optional<PrefValue> PrefsStore::value(std::string_view key) const {
  const auto it = m_values.find(key);
  if (it == m_values.end()) return std::nullopt;
  return it->second;
}

// A value of the other kind is not converted: a key holding the integer 5 yields the default here,
// as a string does in `getInt`.
std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
  const auto it = m_values.find(key);
  if (it == m_values.end()) return std::string(defaultValue);
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(defaultValue);
}

std::int64_t PrefsStore::getInt(std::string_view key, std::int64_t defaultValue) const {
  const auto it = m_values.find(key);
  if (it == m_values.end()) return defaultValue;
  if (const auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return defaultValue;
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
  std::string k(key);
  // The new value replaces the damaged row at the next save, so the key is no longer listed as
  // damaged.
  std::erase_if(m_damaged, [&](const DamagedValue& d) { return d.key == key; });
  m_values[k] = std::string(value);
  m_pending[std::move(k)] = PrefValue(std::string(value));
}

void PrefsStore::setInt(std::string_view key, std::int64_t value) {
  std::string k(key);
  std::erase_if(m_damaged, [&](const DamagedValue& d) { return d.key == key; });
  m_values[k] = value;
  m_pending[std::move(k)] = PrefValue(value);
}

void PrefsStore::deleteKey(std::string_view key) {
  const auto damaged = std::erase_if(m_damaged, [&](const DamagedValue& d) { return d.key == key; });
  const auto it = m_values.find(key);
  // A key that is neither held nor damaged adds no pending entry, so the store does not become
  // dirty. A damaged row does get one, since it still exists in the file.
  if (it == m_values.end() && damaged == 0) return;
  if (it != m_values.end()) m_values.erase(it);
  m_pending[std::string(key)] = std::nullopt;
}

void PrefsStore::deleteAll() {
  m_values.clear();
  // Earlier changes are covered by the clear. Values set afterwards gather in `m_pending` and are
  // written after the rows are deleted, in the same transaction.
  m_pending.clear();
  m_damaged.clear();
  m_clearAll = true;
}

bool PrefsStore::save() {
  if (!dirty()) return true;
  switch (m_state) {
    case State::MEMORY_ONLY: return false;
    // Before the pause is over this returns false without touching the file, so calling it in
    // every frame is cheap.
    case State::CANNOT_SAVE: return now() >= m_nextTry && retry();
    case State::SAVING: break;
  }
  const FileResult result = writePending();
  if (result.ok()) return true;
  enterTrouble(result);
  dropConnectionUnlessPassing(result);
  return false;
}

bool PrefsStore::retry() {
  FileResult result = FileResult::success();
  if (!m_dbFile.isOpen() || !m_dbFile.writable()) {
    result = m_dbFile.open(m_file, c_saveBusyMs);
    std::vector<StoredRow> rows;
    if (result.ok() && !m_readValues) result = m_dbFile.readAll(rows);
    // Once the values have been read, a damaged file is not moved here; the failure only backs
    // off. The move is quiet because a failing one would repeat with each retry.
    if (result.kind == FileResult::Kind::DAMAGED && !m_readValues) {
      // Nothing of it could ever be read: keep it aside and save the session to a new file.
      m_dbFile.close();
      if (moveAside(result.message, true)) {
        result = m_dbFile.open(m_file, c_saveBusyMs);
        if (result.ok()) result = m_dbFile.readAll(rows);
        // `emplace` leaves keys that are already pending as they are, so a waiting change or
        // deletion is not overwritten.
        for (const auto& [key, value] : m_values) m_pending.emplace(key, value);
      }
    }
    if (result.ok() && !m_readValues) {
      // Must precede `writePending()`, which relies on the protected keys found here. The flag is
      // set even if that write then fails, so the rows are not taken a second time.
      takeRows(rows, true);
      m_readValues = true;
    }
  }
  if (result.ok()) result = writePending();
  if (!result.ok()) {
    backOff(result);
    return false;
  }
  log::info("preference store: progress is saved again to {0}", m_file.string());
  m_state = State::SAVING;
  m_trouble.clear();
  m_retryPause = c_firstRetry;
  return true;
}

FileResult PrefsStore::writePending() {
  ++m_writeTries;
  // Protected keys are dropped from the changes and also passed as the rows a clear must spare. An
  // empty list still clears everything, while a null pointer means no clear at all. On failure the
  // remaining changes and the clear flag stay for the next try.
  for (const std::string& key : m_protected) m_pending.erase(key);
  const std::vector<std::string> keep(m_protected.begin(), m_protected.end());
  const FileResult result = m_dbFile.write(m_pending, m_clearAll ? &keep : nullptr);
  if (result.ok()) {
    m_pending.clear();
    m_clearAll = false;
    // The commit is in the data folder; where that folder is only a copy in memory (a web
    // page), this has it copied to durable storage.
    host::syncDataFolder();
  }
  return result;
}

PrefsStore& PrefsStore::shared() {
  // Created on first use, in MEMORY_ONLY until `open` is called; its destructor at program exit
  // makes the last attempt to save.
  static PrefsStore store;
  return store;
}

}  // namespace cg::platform
