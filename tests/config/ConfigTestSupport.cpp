/*
 * Gives each configuration test a private temporary directory with its own preferences store, a
 * cleared log and the asset roots, and removes the directory afterwards. The helpers turn text or
 * the shipped file into a table, and a table into bytes.
 */
#include "ConfigTestSupport.h"

#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <google/protobuf/text_format.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace cg::test {

void ConfigTest::SetUp() {
  platform::log::setConsoleEnabled(false);
  platform::log::clearCaptured();
  std::string pattern = (std::filesystem::temp_directory_path() / "cg-config-test-XXXXXX").string();
  // mkdtemp() replaces the X characters in place, so pattern holds the real directory name only
  // after this call.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  m_tempDir = pattern;
  ASSERT_TRUE(platform::PrefsStore::shared().open(m_tempDir / "prefs.db"));
  auto& resources = platform::Resources::shared();
  resources.addRoot(CG_TEST_GENERATED_ASSETS_DIR);
  resources.addRoot(CG_TEST_ASSETS_DIR);
}

void ConfigTest::TearDown() {
  // Closed first, because its database file lies in the directory deleted below.
  platform::PrefsStore::shared().close();
  std::error_code ec;
  std::filesystem::remove_all(m_tempDir, ec);
}

ConfigPB::Table ConfigTest::shippedTable() {
  std::ifstream in(std::filesystem::path(CG_TEST_GENERATED_ASSETS_DIR) / "Config" / "all.bytes", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ConfigPB::Table table;
  // A missing file also reads as no bytes, which protobuf would parse successfully as an empty
  // table.
  EXPECT_FALSE(bytes.empty()) << "the build did not encode the shipped configuration";
  EXPECT_TRUE(table.ParseFromString(bytes));
  return table;
}

ConfigPB::Table ConfigTest::tableFromText(std::string_view text) {
  ConfigPB::Table table;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(std::string(text), &table)) << text;
  return table;
}

platform::Bytes ConfigTest::bytesOf(const ConfigPB::Table& table) {
  const std::string bytes = table.SerializeAsString();
  return platform::Bytes(bytes.begin(), bytes.end());
}

}  // namespace cg::test
