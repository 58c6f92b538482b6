#include "platform/prefs/PrefsStore.h"

#include "platform/host/DataSync.h"
#include "platform/log/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

namespace cg::platform {
namespace {

// A value is stored with its kind so that a string "5" and an integer 5 stay distinct.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, text_value TEXT, int_value INTEGER) WITHOUT ROWID";

bool exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    log::error("preference store: \"{0}\" failed: {1}", sql, message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return false;
  }
  return true;
}

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
  ~Statement() { sqlite3_finalize(m_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return m_stmt; }
  explicit operator bool() const { return m_stmt != nullptr; }

 private:
  sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() { close(); }

bool PrefsStore::open(const std::filesystem::path& file) {
  close();
  m_values.clear();
  m_pending.clear();
  m_clearAll = false;
  m_movedAside.reset();
  m_file = file;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

  if (openExisting(file) && loadAll()) return true;

  // The file exists but is unreadable: keep it for the player, start afresh beside it.
  if (m_db) {
    sqlite3_close(m_db);
    m_db = nullptr;
  }
  m_values.clear();
  if (std::filesystem::exists(file, ec)) moveAside("it could not be opened or read");
  if (openExisting(file) && loadAll()) return true;
  if (m_db) {
    sqlite3_close(m_db);
    m_db = nullptr;
  }
  log::error("preference store: cannot create {0}; progress will not be saved this session", file.string());
  return false;
}

bool PrefsStore::openExisting(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    log::error("preference store: cannot open {0}: {1}", file.string(), m_db ? sqlite3_errmsg(m_db) : "out of memory");
    return false;
  }
  sqlite3_busy_timeout(m_db, 2000);
  // WAL with full sync: a committed save survives a crash or power loss.
  return exec(m_db, "PRAGMA journal_mode=WAL") && exec(m_db, "PRAGMA synchronous=FULL") && exec(m_db, kSchema);
}

bool PrefsStore::loadAll() {
  Statement check(m_db, "PRAGMA quick_check");
  if (!check || sqlite3_step(check.get()) != SQLITE_ROW ||
      std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != "ok") {
    log::error("preference store: {0} failed its integrity check", m_file.string());
    return false;
  }
  Statement select(m_db, "SELECT key, kind, text_value, int_value FROM prefs");
  if (!select) {
    log::error("preference store: cannot read {0}: {1}", m_file.string(), sqlite3_errmsg(m_db));
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    if (!key) continue;
    if (sqlite3_column_int(select.get(), 1) == 1) {
      m_values[key] = static_cast<std::int64_t>(sqlite3_column_int64(select.get(), 3));
    } else {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 2));
      const int size = sqlite3_column_bytes(select.get(), 2);
      m_values[key] = std::string(text ? text : "", static_cast<std::size_t>(size));
    }
  }
  if (rc != SQLITE_DONE) {
    log::error("preference store: reading {0} stopped: {1}", m_file.string(), sqlite3_errmsg(m_db));
    return false;
  }
  return true;
}

void PrefsStore::moveAside(const std::string& reason) {
  std::filesystem::path target = m_file;
  target += ".damaged-" + timestamp();
  for (int n = 1; std::filesystem::exists(target); ++n) {
    target = m_file;
    target += ".damaged-" + timestamp() + "-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(m_file, target, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = m_file;
    side += suffix;
    std::filesystem::path sideTarget = target;
    sideTarget += suffix;
    if (std::filesystem::exists(side)) std::filesystem::rename(side, sideTarget, ec);
  }
  if (ec) {
    log::error("preference store: {0} is unusable ({1}) and could not be moved aside: {2}", m_file.string(), reason,
               ec.message());
    return;
  }
  m_movedAside = target;
  log::error("preference store: {0} is unusable ({1}); kept as {2}, starting with defaults", m_file.string(), reason,
             target.string());
}

void PrefsStore::close() {
  if (!m_db) return;
  save();
  sqlite3_close(m_db);
  m_db = nullptr;
}

bool PrefsStore::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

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
  m_values[k] = std::string(value);
  m_pending[std::move(k)] = Value(std::string(value));
}

void PrefsStore::setInt(std::string_view key, std::int64_t value) {
  std::string k(key);
  m_values[k] = value;
  m_pending[std::move(k)] = Value(value);
}

void PrefsStore::deleteKey(std::string_view key) {
  const auto it = m_values.find(key);
  if (it == m_values.end()) return;
  m_values.erase(it);
  m_pending[std::string(key)] = std::nullopt;
}

void PrefsStore::deleteAll() {
  m_values.clear();
  m_pending.clear();
  m_clearAll = true;
}

bool PrefsStore::save() {
  if (!dirty()) return true;
  if (!m_db) return false;
  if (!exec(m_db, "BEGIN IMMEDIATE")) return false;
  bool ok = true;
  if (m_clearAll) ok = exec(m_db, "DELETE FROM prefs");
  {
    Statement upsert(m_db,
                     "INSERT INTO prefs (key, kind, text_value, int_value) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, text_value = excluded.text_value, "
                     "int_value = excluded.int_value");
    Statement remove(m_db, "DELETE FROM prefs WHERE key = ?1");
    ok = ok && upsert && remove;
    for (auto it = m_pending.begin(); ok && it != m_pending.end(); ++it) {
      sqlite3_stmt* stmt = it->second ? upsert.get() : remove.get();
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      sqlite3_bind_text(stmt, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
      if (it->second) {
        if (const auto* s = std::get_if<std::string>(&*it->second)) {
          sqlite3_bind_int(stmt, 2, 0);
          sqlite3_bind_text(stmt, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
          sqlite3_bind_null(stmt, 4);
        } else {
          sqlite3_bind_int(stmt, 2, 1);
          sqlite3_bind_null(stmt, 3);
          sqlite3_bind_int64(stmt, 4, std::get<std::int64_t>(*it->second));
        }
      }
      if (sqlite3_step(stmt) != SQLITE_DONE) {
        log::error("preference store: writing \"{0}\" failed: {1}", it->first, sqlite3_errmsg(m_db));
        ok = false;
      }
    }
  }
  if (!ok || !exec(m_db, "COMMIT")) {
    exec(m_db, "ROLLBACK");
    return false;
  }
  m_pending.clear();
  m_clearAll = false;
  // The commit is in the data folder; where that folder is only a copy in memory (a web
  // page), this has it copied to durable storage.
  host::syncDataFolder();
  return true;
}

PrefsStore& PrefsStore::shared() {
  static PrefsStore store;
  return store;
}

}  // namespace cg::platform
