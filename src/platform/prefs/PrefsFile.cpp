/*
 * Keeps preferences as rows of one SQLite table, each with a kind, a value and a CRC over all of
 * its content. Opening for writing sets up the journal and the table, then adds the CRC column to
 * files that lack it; opening read-only just notes whether the column is there. That note,
 * m_hasCheckColumn, decides which query readAll runs, so an open must succeed first. Reading
 * checks the file as a whole and then row by row, and writing applies its changes in one
 * transaction. Failures come back as a FileResult that tells a damaged file from other trouble.
 */
#include "platform/prefs/PrefsFile.h"

#include "platform/prefs/Crc32.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace cg::platform {
namespace {

// Stored in the kind column and spelled out as "0" and "1" in rowCheck: with other numbers, rows
// already on disk would read as damaged.
constexpr int kKindText = 0;
constexpr int kKindInt = 1;

// A value is stored with its kind so that a string "5" and an integer 5 stay distinct.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, text_value TEXT, int_value INTEGER, crc INTEGER) WITHOUT ROWID";

// Owns one prepared statement and finalizes it at the end of its scope; finalizing null after a
// failed prepare does nothing. The scopes matter, because sqlite3_close refuses a connection that
// still has statements.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
  ~Statement() { sqlite3_finalize(m_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return m_stmt; }
  explicit operator bool() const { return m_rc == SQLITE_OK && m_stmt != nullptr; }

 private:
  sqlite3_stmt* m_stmt = nullptr;
  int m_rc = SQLITE_OK;
};

FileResult::Kind classify(int code) {
  // The low byte of an extended code is the primary one: 267 (SQLITE_CORRUPT_VTAB) gives 11,
  // SQLITE_CORRUPT. Codes such as a busy or full database count as trouble, not damage.
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? FileResult::Kind::DAMAGED : FileResult::Kind::TROUBLE;
}

/// `file` as the path of a "file:" URI: every byte but the unreserved ones and "/" escaped.
std::string uriPath(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : std::filesystem::absolute(file).string()) {
    // Unsigned, because std::isalnum is undefined for negative values and the shift below would
    // give a negative index into kHex.
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // High half first: a "?" (0x3F) becomes "%3F" and so cannot start the query part of the URI.
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  // The text is fetched before its length, since fetching may convert the value and change its
  // size. Using the length keeps zero bytes inside a text; NULL gives an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

/// Reads one row of "SELECT key, kind, text_value, int_value, crc", checking its shape
/// and, when the file has the column, its check.
StoredRow readRow(sqlite3_stmt* stmt, bool hasCheckColumn) {
  StoredRow row;
  row.key = columnText(stmt, 0);
  const int kind = sqlite3_column_int(stmt, 1);
  // Both value types are taken before columnText can convert the values, after which SQLite leaves
  // the reported type undefined.
  const int textType = sqlite3_column_type(stmt, 2);
  const int intType = sqlite3_column_type(stmt, 3);
  // Filled for damaged rows as well; an integer 42 gives "42".
  row.text = textType != SQLITE_NULL ? columnText(stmt, 2) : intType != SQLITE_NULL ? columnText(stmt, 3) : "";
  // The row leaves this function with either a value or a damage text, not both. A sound row fills
  // just the value column of its kind: kind 1 with a NULL text and the integer 5 passes, kind 1
  // with the text "5" does not.
  if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
    row.damage = "its key is not text";
  } else if (kind == kKindText && textType == SQLITE_TEXT && intType == SQLITE_NULL) {
    row.value = PrefValue(row.text);
  } else if (kind == kKindInt && intType == SQLITE_INTEGER && textType == SQLITE_NULL) {
    row.value = PrefValue(static_cast<std::int64_t>(sqlite3_column_int64(stmt, 3)));
  } else if (kind != kKindText && kind != kKindInt) {
    row.damage = "its kind " + std::to_string(kind) + " is neither text nor integer";
  } else if (kind == kKindText) {
    row.damage = textType == SQLITE_NULL ? "it is a text with no value (NULL)" : "it is a text stored in the wrong form";
  } else {
    row.damage = intType == SQLITE_NULL ? "it is an integer with no value (NULL)" : "it is an integer stored in the wrong form";
  }
  if (row.value && hasCheckColumn) {
    if (sqlite3_column_type(stmt, 4) != SQLITE_INTEGER) {
      row.damage = "it has no integrity check";
      row.value.reset();
    } else if (static_cast<std::uint32_t>(sqlite3_column_int64(stmt, 4)) != PrefsFile::rowCheck(row.key, *row.value)) {
      row.damage = "it fails its integrity check";
      row.value.reset();
    }
  }
  return row;
}

}  // namespace

PrefsFile::~PrefsFile() { close(); }

// Hashes the kind digit, the key, a zero byte and the value as text, in that order. The digit
// keeps the text "5" apart from the integer 5, and the zero byte keeps key "ab" with text "c"
// apart from key "a" with text "bc". Another order would invalidate the checks already stored.
std::uint32_t PrefsFile::rowCheck(std::string_view key, const PrefValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  std::uint32_t crc = crc32(text ? "0" : "1");
  crc = crc32(key, crc);
  // The length must be given: a string_view made from the literal alone would stop at the zero
  // byte and be empty.
  crc = crc32(std::string_view("\0", 1), crc);
  if (text) return crc32(*text, crc);
  return crc32(std::to_string(std::get<std::int64_t>(value)), crc);
}

// Call it right after the failing SQLite call, before another call on the connection replaces the
// error. The message is copied, so a later ROLLBACK cannot change it. A null m_db after an open
// means that SQLite could not allocate the connection.
FileResult PrefsFile::fail(const char* what) {
  FileResult result;
  result.code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
  result.kind = classify(result.code);
  result.message = std::string(what) + ": " + (m_db ? sqlite3_errmsg(m_db) : "out of memory");
  return result;
}

FileResult PrefsFile::exec(const char* sql) {
  if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(sql);
  return FileResult::success();
}

FileResult PrefsFile::open(const std::filesystem::path& file, int busyMs) {
  close();
  m_file = file;
  std::error_code ec;
  // A folder at this path is turned down here; a missing file passes, because SQLITE_OPEN_CREATE
  // makes it.
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
    return {FileResult::Kind::DAMAGED, 0, "it is not a file"};
  }
  if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle in m_db. It supplies the message here and is freed by
    // the next close().
    return fail("cannot open");
  }
  m_writable = true;
  // Set before the first statement, so that the statements below can wait for another connection's
  // lock.
  setBusyTimeout(busyMs);
  applyFullCap();
  // WAL with full sync: a committed save survives a crash or power loss. A SQLite built
  // without WAL (the web build's) keeps its rollback journal, which is as atomic.
  if (sqlite3_compileoption_used("OMIT_WAL") == 0) {
    Statement wal(m_db, "PRAGMA journal_mode=WAL");
    if (!wal || sqlite3_step(wal.get()) != SQLITE_ROW) return fail("cannot switch to write-ahead logging");
    if (columnText(wal.get(), 0) != "wal") {
      return {FileResult::Kind::TROUBLE, SQLITE_CANTOPEN,
              "cannot switch to write-ahead logging (the journal stays \"" + columnText(wal.get(), 0) + "\")"};
    }
  }
  if (auto r = exec("PRAGMA synchronous=FULL"); !r.ok()) return r;
  // Leaves an existing table untouched, even one without the crc column; migrate() adds that.
  if (auto r = exec(kSchema); !r.ok()) return r;
  return migrate();
}

FileResult PrefsFile::openReadOnly(const std::filesystem::path& file, int busyMs) {
  close();
  m_file = file;
  if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return fail("cannot open");
  setBusyTimeout(busyMs);
  // Opening does not read the file yet, so trouble with its journal first shows in this query.
  FileResult result = readSchema();
  // SQLite says READONLY or CANTOPEN, by file system, when it cannot make the
  // shared-memory file of a WAL store in a folder that cannot be written.
  const int primary = result.code & 0xFF;
  if (result.ok() || (primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN)) return result;
  // A WAL file in a folder that cannot be written, with no shared-memory file beside it:
  // SQLite cannot read it the usual way. With no log holding newer pages, the file is the
  // whole store and can be read as it stands.
  std::error_code ec;
  std::filesystem::path log = file;
  log += "-wal";
  const auto logSize = std::filesystem::exists(log, ec) ? std::filesystem::file_size(log, ec) : 0;
  // A missing log counts as size 0. A log with content, or an error while looking, keeps the first
  // result, because an immutable open would ignore the newer pages in the log.
  if (ec || logSize > 0) return result;
  close();
  // With immutable=1 SQLite takes no locks, so this connection needs no busy timeout.
  const std::string uri = "file:" + uriPath(file) + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    return fail("cannot open");
  }
  return readSchema();
}

FileResult PrefsFile::readSchema() {
  Statement columns(m_db, "SELECT 1 FROM pragma_table_info('prefs') WHERE name = 'crc'");
  if (!columns) return fail("cannot read the schema");
  const int rc = sqlite3_step(columns.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail("cannot read the schema");
  // One row means the column exists. No row, which a missing table gives too, is a success with
  // the flag false.
  m_hasCheckColumn = rc == SQLITE_ROW;
  return FileResult::success();
}

FileResult PrefsFile::migrate() {
  // A file written before rows carried their check gets the column and a check for
  // every row whose shape is sound, in one transaction: a failure leaves it as it was.
  if (auto r = readSchema(); !r.ok() || m_hasCheckColumn) return r;
  // Takes the write lock at once, so a store in use fails here and not halfway through the
  // changes.
  if (auto r = exec("BEGIN IMMEDIATE"); !r.ok()) return r;
  FileResult result = exec("ALTER TABLE prefs ADD COLUMN crc INTEGER");
  if (result.ok()) {
    // All rows are collected first, so the SELECT is finalized before the updates touch the same
    // table.
    std::vector<StoredRow> rows;
    {
      Statement select(m_db, "SELECT key, kind, text_value, int_value, NULL FROM prefs");
      if (!select) result = fail("cannot read the rows");
      while (result.ok() && select) {
        const int rc = sqlite3_step(select.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) result = fail("cannot read the rows");
        if (rc == SQLITE_ROW) rows.push_back(readRow(select.get(), false));
      }
    }
    Statement update(m_db, "UPDATE prefs SET crc = ?2 WHERE key = ?1");
    if (result.ok() && !update) result = fail("cannot add the integrity checks");
    for (const StoredRow& row : rows) {
      if (!result.ok()) break;
      if (!row.value) continue;  // a damaged row stays without a check and is reported when read
      sqlite3_reset(update.get());
      // SQLITE_STATIC means that SQLite keeps the pointer without copying; row.key outlives the
      // step that uses it.
      sqlite3_bind_text(update.get(), 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
      sqlite3_bind_int64(update.get(), 2, rowCheck(row.key, *row.value));
      if (sqlite3_step(update.get()) != SQLITE_DONE) result = fail("cannot add the integrity checks");
    }
  }
  if (result.ok()) result = exec("COMMIT");
  if (!result.ok()) {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
  }
  // Set after the commit only, so a rolled-back migration leaves the flag matching the file.
  m_hasCheckColumn = true;
  return result;
}

void PrefsFile::close() {
  if (!m_db) return;
  sqlite3_close(m_db);
  m_db = nullptr;
  m_writable = false;
}

void PrefsFile::setBusyTimeout(int busyMs) {
  if (m_db) sqlite3_busy_timeout(m_db, busyMs);
}

// The cap belongs to a connection, not to the file. The flag is remembered so that open() can
// apply it to the next connection.
void PrefsFile::setFullForTests(bool full) {
  m_fullForTests = full;
  applyFullCap();
}

void PrefsFile::applyFullCap() {
  // SQLite never lowers the cap below the file's present size, so 1 means "as it is".
  if (m_db) sqlite3_exec(m_db, m_fullForTests ? "PRAGMA max_page_count=1" : "PRAGMA max_page_count=4294967294",
                         nullptr, nullptr, nullptr);
}

FileResult PrefsFile::readAll(std::vector<StoredRow>& rows) {
  rows.clear();
  {
    Statement check(m_db, "PRAGMA quick_check");
    if (!check) return fail("cannot check the file");
    // One step is enough: the first row is either "ok" or the first problem found.
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail("cannot check the file");
    const std::string verdict = columnText(check.get(), 0);
    if (verdict != "ok") return {FileResult::Kind::DAMAGED, SQLITE_CORRUPT, "it failed its integrity check: " + verdict};
  }
  // NULL stands in for the missing column, so readRow finds the others at the same positions.
  Statement select(m_db, m_hasCheckColumn ? "SELECT key, kind, text_value, int_value, crc FROM prefs"
                                          : "SELECT key, kind, text_value, int_value, NULL FROM prefs");
  if (!select) return fail("cannot read the rows");
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) rows.push_back(readRow(select.get(), m_hasCheckColumn));
  // A list cut short is emptied, so the caller gets every row or none. Rows damaged one by one do
  // not stop the loop; they are listed with their damage text.
  if (rc != SQLITE_DONE) {
    rows.clear();
    return fail("reading the rows stopped");
  }
  return FileResult::success();
}

// Clears first and then applies the changes, all or nothing. A null clearAllBut keeps the other
// rows, while an empty list deletes them all. With a, b and c stored, clearAllBut {a} and the
// change b = 5 leave a and b = 5.
FileResult PrefsFile::write(const PrefChanges& changes, const std::vector<std::string>* clearAllBut) {
  if (!m_db || !m_writable) return {FileResult::Kind::TROUBLE, SQLITE_CANTOPEN, "the file is not open for writing"};
  if (auto r = exec("BEGIN IMMEDIATE"); !r.ok()) return r;
  FileResult result = FileResult::success();
  if (clearAllBut) {
    // Keys are gathered before the first DELETE, so no row is removed under a running SELECT.
    std::vector<std::string> doomed;
    {
      Statement keys(m_db, "SELECT key FROM prefs");
      if (!keys) result = fail("cannot list the rows");
      int rc = SQLITE_DONE;
      while (result.ok() && (rc = sqlite3_step(keys.get())) == SQLITE_ROW) {
        std::string key = columnText(keys.get(), 0);
        if (std::find(clearAllBut->begin(), clearAllBut->end(), key) == clearAllBut->end()) doomed.push_back(key);
      }
      if (result.ok() && rc != SQLITE_DONE) result = fail("cannot list the rows");
    }
    Statement remove(m_db, "DELETE FROM prefs WHERE key = ?1");
    for (const std::string& key : doomed) {
      if (!result.ok()) break;
      sqlite3_reset(remove.get());
      sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (sqlite3_step(remove.get()) != SQLITE_DONE) result = fail("clearing the store failed");
    }
  }
  {
    // A conflict overwrites all the other columns, so a key that turns from text to integer keeps
    // no old text.
    Statement upsert(m_db,
                     "INSERT INTO prefs (key, kind, text_value, int_value, crc) VALUES (?1, ?2, ?3, ?4, ?5) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, text_value = excluded.text_value, "
                     "int_value = excluded.int_value, crc = excluded.crc");
    Statement remove(m_db, "DELETE FROM prefs WHERE key = ?1");
    if (result.ok() && !(upsert && remove)) result = fail("cannot prepare the write");
    for (auto it = changes.begin(); result.ok() && it != changes.end(); ++it) {
      // A change without a value deletes its key; deleting a key that is not stored succeeds too.
      sqlite3_stmt* stmt = it->second ? upsert.get() : remove.get();
      // The reset must come first, because SQLite refuses to bind to a statement that was stepped
      // and not reset. Clearing drops the pointers left from the previous change.
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      sqlite3_bind_text(stmt, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
      if (it->second) {
        if (const auto* s = std::get_if<std::string>(&*it->second)) {
          sqlite3_bind_int(stmt, 2, kKindText);
          sqlite3_bind_text(stmt, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
          // The value column of the other kind must be NULL, or readRow would call the row
          // damaged.
          sqlite3_bind_null(stmt, 4);
        } else {
          sqlite3_bind_int(stmt, 2, kKindInt);
          sqlite3_bind_null(stmt, 3);
          sqlite3_bind_int64(stmt, 4, std::get<std::int64_t>(*it->second));
        }
        sqlite3_bind_int64(stmt, 5, rowCheck(it->first, *it->second));
      }
      if (sqlite3_step(stmt) != SQLITE_DONE) result = fail(("writing \"" + it->first + "\" failed").c_str());
    }
  }
  if (result.ok()) result = exec("COMMIT");
  // A failed COMMIT ends here too. The outcome of ROLLBACK is ignored, since some failures, a full
  // disk among them, may already have made SQLite roll back.
  if (!result.ok()) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  return result;
}

}  // namespace cg::platform
