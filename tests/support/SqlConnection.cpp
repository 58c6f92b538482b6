/*
 * Opens a raw SQLite handle on a path and runs SQL text through it, reporting failures as
 * non-fatal expectations.
 */
#include "SqlConnection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace cg::test {

SqlConnection::SqlConnection(const std::filesystem::path& file) {
  EXPECT_EQ(sqlite3_open(file.c_str(), &m_db), SQLITE_OK) << file;
}

SqlConnection::~SqlConnection() { sqlite3_close(m_db); }

void SqlConnection::exec(const std::string& sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
  // sqlite3_exec allocates the message; sqlite3_free accepts the null left by success.
  sqlite3_free(message);
}

}  // namespace cg::test
