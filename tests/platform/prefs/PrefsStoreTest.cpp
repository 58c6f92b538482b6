#include "EngineFixture.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

namespace cg::test {
namespace {

using platform::PrefsStore;

constexpr int kKeys = 40;

std::string keyName(int i) { return "key" + std::to_string(i); }

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::log::setConsoleEnabled(false); }
  std::filesystem::path file() const { return m_dir.path() / "prefs.db"; }
  TempDir m_dir;
};

TEST_F(PrefsStoreTest, KeepsKindsDefaultsAndDeletions) {
  {
    PrefsStore store;
    ASSERT_TRUE(store.open(file()));
    store.setString("name", "水晶");
    store.setInt("level", 7);
    store.setInt("gone", 1);
    store.deleteKey("gone");
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.dirty());
  }
  PrefsStore store;
  ASSERT_TRUE(store.open(file()));
  EXPECT_EQ(store.getString("name"), "水晶");
  EXPECT_EQ(store.getInt("level"), 7);
  EXPECT_FALSE(store.hasKey("gone"));
  EXPECT_EQ(store.getInt("missing", 42), 42);
  // A value read as the other kind gives the default rather than a guess.
  EXPECT_EQ(store.getInt("name", -1), -1);
  EXPECT_EQ(store.getString("level", "x"), "x");
}

TEST_F(PrefsStoreTest, CommittedSaveSurvivesSigkillRightAfter) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefsStore store;
    if (!store.open(file())) _exit(3);
    store.setString("battle_cache", "abc");
    store.setInt("gun_2_level", 4);
    if (!store.save()) _exit(4);
    raise(SIGKILL);
    _exit(5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << status;
  PrefsStore store;
  ASSERT_TRUE(store.open(file()));
  EXPECT_EQ(store.getString("battle_cache"), "abc");
  EXPECT_EQ(store.getInt("gun_2_level"), 4);
}

TEST_F(PrefsStoreTest, KillDuringSavesLeavesAllOldOrAllNewValues) {
  for (int round = 0; round < 12; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      PrefsStore store;
      if (!store.open(file())) _exit(3);
      for (int generation = 1;; ++generation) {
        for (int i = 0; i < kKeys; ++i) store.setInt(keyName(i), generation);
        store.setString("text", std::string(static_cast<std::size_t>(generation % 97) * 40, 'x'));
        store.save();
        if (generation == 3) {
          const char ready = 1;
          if (write(pipeFds[1], &ready, 1) != 1) _exit(6);
        }
      }
    }
    close(pipeFds[1]);
    char ready = 0;
    ASSERT_EQ(read(pipeFds[0], &ready, 1), 1);
    close(pipeFds[0]);
    usleep(static_cast<useconds_t>(1000 + round * 1700));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    PrefsStore store;
    ASSERT_TRUE(store.open(file()));
    ASSERT_FALSE(store.movedAside().has_value()) << "a kill must never damage the database";
    const auto generation = store.getInt(keyName(0), -1);
    ASSERT_GE(generation, 3);
    for (int i = 1; i < kKeys; ++i) ASSERT_EQ(store.getInt(keyName(i), -1), generation) << "round " << round;
    EXPECT_EQ(store.getString("text").size(), static_cast<std::size_t>(generation % 97) * 40);
  }
}

TEST_F(PrefsStoreTest, UnreadableDatabaseIsMovedAsideAndTheGameStartsWithDefaults) {
  {
    std::ofstream garbage(file(), std::ios::binary);
    garbage << "this is not a database, but a player's file must never be overwritten";
  }
  platform::log::clearCaptured();
  PrefsStore store;
  ASSERT_TRUE(store.open(file()));
  ASSERT_TRUE(store.movedAside().has_value());
  EXPECT_TRUE(std::filesystem::exists(*store.movedAside()));
  EXPECT_NE(store.movedAside()->filename().string().find("prefs.db.damaged-"), std::string::npos);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "kept as"));
  EXPECT_FALSE(store.hasKey("anything"));
  store.setInt("fresh", 1);
  EXPECT_TRUE(store.save());
  std::ifstream kept(*store.movedAside());
  std::string first;
  std::getline(kept, first);
  EXPECT_EQ(first.rfind("this is not a database", 0), 0u);
}

TEST_F(PrefsStoreTest, DeleteAllThenSetKeepsOnlyTheNewValues) {
  PrefsStore store;
  ASSERT_TRUE(store.open(file()));
  store.setInt("a", 1);
  store.save();
  store.deleteAll();
  store.setInt("b", 2);
  store.save();
  store.close();
  ASSERT_TRUE(store.open(file()));
  EXPECT_FALSE(store.hasKey("a"));
  EXPECT_EQ(store.getInt("b"), 2);
}

}  // namespace
}  // namespace cg::test
