#pragma once
// A second SQLite connection to a store's file, as another program (or a damaged disk)
// would touch it.

#include <filesystem>
#include <string>

struct sqlite3;

namespace cg::test {

class SqlConnection {
 public:
  explicit SqlConnection(const std::filesystem::path& file);
  ~SqlConnection();
  SqlConnection(const SqlConnection&) = delete;
  SqlConnection& operator=(const SqlConnection&) = delete;
  /// Runs `sql`; a failure fails the test.
  void exec(const std::string& sql);

 private:
  sqlite3* m_db = nullptr;
};

}  // namespace cg::test
