/*
 * Runs the preference store on real SQLite files in a temporary folder and checks what is left
 * after a close, a kill, a full disk, a foreign lock or damage. The file is disturbed through a
 * second connection, a forked child or a test switch. Results are then read by opening the file
 * again, because an open store also serves values it has not managed to save. Retry pauses follow
 * `m_now`: a test that steps over them calls `useTestClock` before `open` and `advance` before the
 * save that is due.
 */
#include "EngineFixture.h"
#include "SqlConnection.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <string>

namespace cg::test {
namespace {

using platform::PrefsStore;

// Each generation writes this many rows and one text in a single save, so a save cut in half would
// show as keys from two generations.
constexpr int kKeys = 40;

std::string keyName(int i) { return "key" + std::to_string(i); }

using OtherConnection = SqlConnection;

class PrefsStoreTest : public ::testing::Test {
 protected:
  // `errorLines` is compared with exact counts, so messages left by an earlier test have to go
  // first.
  void SetUp() override {
    platform::log::setConsoleEnabled(false);
    platform::log::clearCaptured();
  }
  std::filesystem::path file() const { return m_dir.path() / "prefs.db"; }
  /// A store whose retries are paced by `m_now` instead of the real clock.
  void useTestClock(PrefsStore& store) {
    // The lambda reads `m_now` on each call, so `advance` takes effect at once. It captures the
    // fixture, which therefore has to outlive the store.
    store.setClockForTests([this] { return m_now; });
  }
  void advance(std::chrono::milliseconds by) { m_now += by; }
  // Leaves the state that other tests compare with: level 4 and "crystals:120", committed. The
  // store is destroyed on return, so the file is free to be locked or altered.
  void writeProgress() {
    PrefsStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("gun_2_level", 4);
    store.setString("inventory", "crystals:120");
    ASSERT_TRUE(store.save());
  }
  // Counts since the last clearing of the log. Tests expect 1 after repeated failures to show that
  // the same trouble is not logged again.
  std::size_t errorLines(std::string_view fragment) {
    std::size_t n = 0;
    for (const auto& entry : platform::log::captured()) {
      if (entry.level == platform::log::Level::Error && entry.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
  }
  TempDir m_dir;
  std::chrono::steady_clock::time_point m_now{};
};

TEST_F(PrefsStoreTest, KeepsKindsDefaultsAndDeletions) {
  {
    // The block destroys this store before the file is opened again, so the values checked below
    // come from the file.
    PrefsStore store;
    ASSERT_TRUE(store.open(file()));
    store.setString("name", "水晶");
    store.setInt("level", 7);
    store.setInt("gone", 1);
    // Set and deleted before any save: the deletion has to win over the write that is still
    // pending.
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
    // `_exit` skips destructors and gtest's own ending, so the child never runs the fixture's
    // teardown on files the parent still needs. The differing codes tell the parent which step
    // failed.
    if (!store.open(file())) _exit(3);
    store.setString("battle_cache", "abc");
    store.setInt("gun_2_level", 4);
    if (!store.save()) _exit(4);
    // SIGKILL cannot be caught, so neither the store's destructor nor an exit handler gets to
    // finish anything: what the parent finds was on file when `save` returned.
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
  // All rounds use the same file, so each child opens what the previous kill left behind.
  for (int round = 0; round < 12; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      PrefsStore store;
      if (!store.open(file())) _exit(3);
      // Has no end of its own: the child saves until the parent kills it, so the kill can land at
      // any point of a save.
      for (int generation = 1;; ++generation) {
        for (int i = 0; i < kKeys; ++i) store.setInt(keyName(i), generation);
        // Ties the text's length to the generation: 3 gives 120 characters, 97 gives 0 and 98
        // gives 40. The parent can thus check the text against the integers, and the row keeps
        // growing and shrinking.
        store.setString("text", std::string(static_cast<std::size_t>(generation % 97) * 40, 'x'));
        store.save();
        // Reported only after the third save, which is why the parent may demand a generation of
        // at least 3.
        if (generation == 3) {
          const char ready = 1;
          if (write(pipeFds[1], &ready, 1) != 1) _exit(6);
        }
      }
    }
    // With the parent's copy of the write end closed, a child that dies early makes `read` return
    // 0 instead of blocking forever.
    close(pipeFds[1]);
    char ready = 0;
    ASSERT_EQ(read(pipeFds[0], &ready, 1), 1);
    close(pipeFds[0]);
    // Moves the kill to another moment in each round: 1 ms after the signal in round 0, 19.7 ms in
    // round 11.
    usleep(static_cast<useconds_t>(1000 + round * 1700));
    kill(child, SIGKILL);
    int status = 0;
    // Returns once the child is gone and its file locks with it, so the store below does not meet
    // them.
    waitpid(child, &status, 0);

    PrefsStore store;
    ASSERT_TRUE(store.open(file()));
    ASSERT_FALSE(store.movedAside().has_value()) << "a kill must never damage the database";
    // A missing key reads as -1, which is no generation, so a lost row fails the test just as an
    // old one does.
    const auto generation = store.getInt(keyName(0), -1);
    ASSERT_GE(generation, 3);
    for (int i = 1; i < kKeys; ++i) ASSERT_EQ(store.getInt(keyName(i), -1), generation) << "round " << round;
    EXPECT_EQ(store.getString("text").size(), static_cast<std::size_t>(generation % 97) * 40);
  }
}

TEST_F(PrefsStoreTest, UnreadableDatabaseIsMovedAsideAndTheGameStartsWithDefaults) {
  {
    // The block closes the stream, so the whole text is in the file before the store opens it.
    std::ofstream garbage(file(), std::ios::binary);
    garbage << "this is not a database, but a player's file must never be overwritten";
  }
  platform::log::clearCaptured();
  PrefsStore store;
  // Opening succeeds although the file was unreadable: a new, empty store takes its place, and
  // `movedAside` tells where the old file went.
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
  // `rfind` from position 0 is a starts-with test: the file that was moved still begins with the
  // text written above.
  EXPECT_EQ(first.rfind("this is not a database", 0), 0u);
}

TEST_F(PrefsStoreTest, AFolderWhereTheFileShouldBeIsMovedAside) {
  // The inner folder gives the moved one contents to check, so replacing it with an empty folder
  // would be noticed.
  std::filesystem::create_directories(file() / "inside");
  PrefsStore store;
  ASSERT_TRUE(store.open(file()));
  ASSERT_TRUE(store.movedAside().has_value());
  EXPECT_TRUE(std::filesystem::is_directory(*store.movedAside() / "inside"));
  store.setInt("fresh", 1);
  EXPECT_TRUE(store.save());
}

// A full disk mid-session: one message, no write on every frame, and the session's
// changes are written once there is room again.
TEST_F(PrefsStoreTest, AFullDiskKeepsTheProgressInMemoryAndSavesItOnceThereIsRoom) {
  writeProgress();
  PrefsStore store;
  useTestClock(store);
  store.setDiskFullForTests(true);
  ASSERT_TRUE(store.open(file()));
  // A full disk hinders writing only: the store opens and serves what is already in the file.
  EXPECT_EQ(store.getInt("gun_2_level"), 4);
  store.setString("battle_cache", std::string(64 * 1024, 'r'));  // needs new pages
  store.setInt("gun_2_level", 5);
  EXPECT_FALSE(store.save());
  EXPECT_EQ(store.state(), PrefsStore::State::CANNOT_SAVE);
  EXPECT_NE(store.trouble().find("the disk is full"), std::string::npos) << store.trouble();
  EXPECT_EQ(errorLines("progress cannot be saved right now"), 1u);

  // Taken after the first failure, so the loop shows that saves within the pause return false
  // without touching the database.
  const auto tries = store.writeTries();
  for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(store.save());
  EXPECT_EQ(store.writeTries(), tries) << "no try before the pause is over";
  // Moves the clock just to the end of the first pause, so exactly one more try is due.
  advance(PrefsStore::c_firstRetry);
  EXPECT_FALSE(store.save());  // still full: tried once, quietly
  EXPECT_EQ(store.writeTries(), tries + 1);
  EXPECT_EQ(errorLines("progress cannot be saved right now"), 1u);
  EXPECT_EQ(store.getInt("gun_2_level"), 5) << "the session goes on with its own values";

  store.setDiskFullForTests(false);
  // The failed retry may have lengthened the pause, so the clock jumps by the longest one to be
  // sure a try is due.
  advance(PrefsStore::c_longestRetry);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(store.state(), PrefsStore::State::SAVING);
  EXPECT_TRUE(store.trouble().empty());
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Info, "saved again"));
  store.close();

  ASSERT_TRUE(store.open(file()));
  EXPECT_FALSE(store.movedAside().has_value());
  EXPECT_EQ(store.getInt("gun_2_level"), 5);
  EXPECT_EQ(store.getString("battle_cache").size(), 64u * 1024);
  EXPECT_EQ(store.getString("inventory"), "crystals:120");
}

TEST_F(PrefsStoreTest, AFullDiskBeforeTheFirstStartCreatesTheStoreOnceThereIsRoom) {
  PrefsStore store;
  useTestClock(store);
  store.setDiskFullForTests(true);
  // Unlike a full disk over an existing file, there is nothing to read here, so `open` itself
  // fails. The store still takes values, and the later `save` creates the file that `open` could
  // not.
  EXPECT_FALSE(store.open(file()));
  EXPECT_EQ(store.state(), PrefsStore::State::CANNOT_SAVE);
  EXPECT_FALSE(store.movedAside().has_value());
  store.setInt("gun_1_level", 1);
  EXPECT_FALSE(store.save());
  store.setDiskFullForTests(false);
  advance(PrefsStore::c_firstRetry);
  ASSERT_TRUE(store.save());
  store.close();
  ASSERT_TRUE(store.open(file()));
  EXPECT_EQ(store.getInt("gun_1_level"), 1);
}

// Another program writing: the store reads (WAL readers are not blocked), a save gives up
// after a short wait instead of stalling the frame, and the changes follow the lock.
TEST_F(PrefsStoreTest, AHeldWriteLockDelaysSavingWithoutLosingAnything) {
  writeProgress();
  auto other = std::make_unique<OtherConnection>(file());
  // IMMEDIATE takes the write lock at once, before anything is written, and holds it until the
  // transaction ends.
  other->exec("BEGIN IMMEDIATE");
  PrefsStore store;
  useTestClock(store);
  ASSERT_TRUE(store.open(file()));
  EXPECT_EQ(store.getInt("gun_2_level"), 4);
  store.setInt("gun_2_level", 6);
  EXPECT_FALSE(store.save());
  EXPECT_NE(store.trouble().find("lock"), std::string::npos) << store.trouble();
  // Destroying the connection ends its transaction and so frees the lock. It is held by a pointer
  // so that the test can pick this moment.
  other.reset();
  advance(PrefsStore::c_firstRetry);
  ASSERT_TRUE(store.save());
  store.close();
  ASSERT_TRUE(store.open(file()));
  EXPECT_EQ(store.getInt("gun_2_level"), 6);
  EXPECT_EQ(store.getString("inventory"), "crystals:120");
}

// A lock that even keeps the store from being read: the file is not moved aside, and when
// it can be read the stored values win over what this session wrote without seeing them.
TEST_F(PrefsStoreTest, ALockHeldAtStartUpKeepsTheStoredProgress) {
  writeProgress();
  auto other = std::make_unique<OtherConnection>(file());
  // In WAL mode BEGIN EXCLUSIVE alone would still let others read; the exclusive locking mode is
  // what keeps the store from reading too.
  other->exec("PRAGMA locking_mode=EXCLUSIVE");
  other->exec("BEGIN EXCLUSIVE");
  PrefsStore store;
  useTestClock(store);
  EXPECT_FALSE(store.open(file()));
  EXPECT_FALSE(store.movedAside().has_value());
  EXPECT_TRUE(std::filesystem::exists(file()));
  EXPECT_EQ(store.state(), PrefsStore::State::CANNOT_SAVE);
  EXPECT_FALSE(store.hasKey("gun_2_level"));
  EXPECT_EQ(errorLines("without the stored progress"), 1u);
  store.setInt("gun_2_level", 1);  // a default the session wrote without seeing the stored 4
  store.setInt("language", 2);     // a key the file does not have
  EXPECT_FALSE(store.save());

  other->exec("COMMIT");
  other.reset();
  advance(PrefsStore::c_firstRetry);
  ASSERT_TRUE(store.save());
  // The session's 1 met the stored 4 for the same key: the stored value is kept and the conflict
  // is logged once, with the key's name.
  EXPECT_EQ(errorLines("\"gun_2_level\""), 1u);
  EXPECT_EQ(store.getString("inventory"), "crystals:120") << "values the session never set are read in";
  // A key that lost to its stored value stays protected for the rest of the session: 2 is set here
  // and the save succeeds, yet the reopened store still gives 4.
  store.setInt("gun_2_level", 2);
  ASSERT_TRUE(store.save());
  store.close();

  ASSERT_TRUE(store.open(file()));
  EXPECT_EQ(store.getInt("gun_2_level"), 4);
  EXPECT_EQ(store.getInt("language"), 2);
  EXPECT_EQ(store.getString("inventory"), "crystals:120");
}

// Root writes into read-only folders, so as root the store is opened by a child that has
// become the unprivileged user "nobody".
TEST_F(PrefsStoreTest, AReadOnlyFolderWithAHealthyStoreIsReadAndGetsItsOwnSentence) {
  writeProgress();
  namespace fs = std::filesystem;
  // The file itself stays writable for everyone, so only the folder stands in the way: SQLite has
  // to create its journal files beside the database.
  fs::permissions(file(), fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
  fs::permissions(m_dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The group goes first, because a process that has given up root can no longer change it.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(10);
    // Some roots (a chroot made by mktemp) cannot be crossed by other users at all.
    if (access(file().c_str(), R_OK) != 0) _exit(20);
    PrefsStore store;
    // `open` returns false because nothing can be saved, but the stored values must be readable
    // all the same.
    if (store.open(file())) _exit(11);  // it must not claim it can save
    if (store.getInt("gun_2_level") != 4 || store.getString("inventory") != "crystals:120") _exit(12);
    if (errorLines("is healthy, but its folder") != 1) _exit(13);
    if (store.movedAside().has_value()) _exit(14);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Made writable again before the assertions below, since one that fails returns at once and the
  // folder could then not be emptied.
  fs::permissions(m_dir.path(), fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  // Code 20 speaks of the machine and not of the store, so the test is skipped rather than failed.
  if (WEXITSTATUS(status) == 20) GTEST_SKIP() << "the unprivileged user cannot reach the temporary folder here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot drop root; 11: opened for saving; 12: progress not read; "
                                       "13: no sentence; 14: moved aside";
  EXPECT_TRUE(fs::exists(file()));
}

// Damage that SQLite cannot see: each row carries its own check.
TEST_F(PrefsStoreTest, RowsThatAreNotWhatWasWrittenAreReportedAndNotServed) {
  // Each statement alters one row behind the store's back. The first two leave rows that look
  // well-formed, so only the check can tell; the changed key shows that it covers the key as well
  // as the value.
  const struct {
    const char* what;
    const char* sql;
    const char* reason;
  } cases[] = {
      {"a changed value", "UPDATE prefs SET int_value = 5 WHERE key = 'gun_2_level'", "integrity check"},
      {"a changed key", "UPDATE prefs SET key = 'gun_3_level' WHERE key = 'gun_2_level'", "integrity check"},
      {"a text read as an integer", "UPDATE prefs SET kind = 1 WHERE key = 'inventory'", "integer"},
      {"a NULL text", "UPDATE prefs SET text_value = NULL WHERE key = 'inventory'", "NULL"},
      {"an unknown kind", "UPDATE prefs SET kind = 7 WHERE key = 'inventory'", "kind 7"},
      {"a missing check", "UPDATE prefs SET crc = NULL WHERE key = 'inventory'", "no integrity check"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from a new file, because damage left by the previous case would add to the count of 1
    // expected below.
    std::filesystem::remove(file());
    writeProgress();
    // The temporary connection is gone at the end of this statement, before the store opens the
    // file.
    OtherConnection(file()).exec(c.sql);
    PrefsStore store;
    ASSERT_TRUE(store.open(file()));
    ASSERT_EQ(store.damagedValues().size(), 1u);
    const auto& damaged = store.damagedValues().front();
    EXPECT_NE(damaged.reason.find(c.reason), std::string::npos) << damaged.reason;
    EXPECT_FALSE(store.hasKey(damaged.key));
    // The damaged row stays in the file until its key is written or deleted.
    store.setInt("other", 1);
    ASSERT_TRUE(store.save());
    store.close();
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.damagedValues().size(), 1u);
    // `hasKey` denies a damaged key, yet deleting it by the reported name removes the row, as the
    // next opening shows.
    store.deleteKey(store.damagedValues().front().key);
    ASSERT_TRUE(store.save());
    store.close();
    ASSERT_TRUE(store.open(file()));
    EXPECT_TRUE(store.damagedValues().empty());
  }
}

TEST_F(PrefsStoreTest, AStoreWrittenBeforeRowsHadChecksKeepsItsValuesAndGainsTheChecks) {
  {
    OtherConnection old(file());
    old.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, text_value TEXT, "
             "int_value INTEGER) WITHOUT ROWID");
    // The table has no column for a check. Kind 1 is an integer and kind 0 a text, so 'broken',
    // which claims to be an integer but has only a text, is recognised as damaged without one.
    old.exec("INSERT INTO prefs VALUES ('gun_2_level', 1, NULL, 4), ('inventory', 0, 'crystals:120', NULL), "
             "('broken', 1, 'text in an integer', NULL)");
  }
  PrefsStore store;
  ASSERT_TRUE(store.open(file()));
  EXPECT_EQ(store.getInt("gun_2_level"), 4);
  EXPECT_EQ(store.getString("inventory"), "crystals:120");
  ASSERT_EQ(store.damagedValues().size(), 1u);
  EXPECT_EQ(store.damagedValues().front().key, "broken");
  EXPECT_EQ(store.damagedValues().front().text, "text in an integer");
  store.close();
  // Nothing was set or saved before the close, so the check that refuses this 9 can only have been
  // added by `open`.
  OtherConnection(file()).exec("UPDATE prefs SET int_value = 9 WHERE key = 'gun_2_level'");
  ASSERT_TRUE(store.open(file()));
  EXPECT_FALSE(store.hasKey("gun_2_level")) << "the migrated row carries a check";
}

TEST_F(PrefsStoreTest, DeleteAllThenSetKeepsOnlyTheNewValues) {
  PrefsStore store;
  ASSERT_TRUE(store.open(file()));
  store.setInt("a", 1);
  store.save();
  store.deleteAll();
  // The clearing and this value wait for the same save. It has to delete before it writes, or "b"
  // would vanish together with "a".
  store.setInt("b", 2);
  store.save();
  store.close();
  ASSERT_TRUE(store.open(file()));
  EXPECT_FALSE(store.hasKey("a"));
  EXPECT_EQ(store.getInt("b"), 2);
}

}  // namespace
}  // namespace cg::test
