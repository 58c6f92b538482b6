#pragma once
// Shared set-up of the configuration tests: a quiet, captured log, the preference store
// on a temporary file (the language index lives there), and the real asset roots.

#include "platform/resources/Resources.h"
#include "table.pb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace cg::test {

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The shipped configuration, as the build encoded it.
  static ConfigPB::Table shippedTable();
  /// A Table from text format; fails the test on a syntax error.
  static ConfigPB::Table tableFromText(std::string_view text);
  static platform::Bytes bytesOf(const ConfigPB::Table& table);

  const std::filesystem::path& tempDir() const { return m_tempDir; }

 private:
  std::filesystem::path m_tempDir;
};

}  // namespace cg::test
