// Replays the inputs that once made the cache fuzzer fail, through the fuzzer's own
// entry point (compiled into this test), so the faults they found stay fixed.

#include "persist/CacheData.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace cg {
namespace {

TEST(CacheFuzzRegressions, EveryKeptInputLoadsAndRoundTrips) {
  LLVMFuzzerInitialize(nullptr, nullptr);
  const std::filesystem::path dir = CG_TEST_SOURCE_DIR "/fuzz/persist/regressions";
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("cache-", 0) != 0) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);  // a failed check aborts
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
  platform::log::setConsoleEnabled(true);
}

TEST(CacheDataText, TextThatIsNotUtf8IsRefusedSoTheKindStaysReadable) {
  platform::PrefsStore prefs;  // memory only
  {
    CacheData cache(prefs);
    cache.setString("name", "水晶");
    platform::log::clearCaptured();
    cache.setString("bad", "\x7b\xa8");
    cache.setInt32("\xc0\xaf", 1);  // an overlong "/" as a key
    EXPECT_EQ(platform::log::errorCount(), 2u);
    EXPECT_EQ(cache.getString("bad", "none"), "none");
    cache.doSave();
  }
  platform::log::clearCaptured();
  CacheData again(prefs);
  EXPECT_EQ(platform::log::errorCount(), 0u);
  EXPECT_EQ(again.getString("name", ""), "水晶");
}

}  // namespace
}  // namespace cg
