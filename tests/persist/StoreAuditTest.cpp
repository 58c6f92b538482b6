/*
 * Stores a protobuf text in the preferences database, damages its row with raw SQL, restarts the
 * engine and checks what a new CacheData makes of it. The damaged text has to move to a key ending
 * in ".unreadable", with an error logged, while reads fall back to the caller's default. The
 * fixture does the storing and damaging, and each test then builds the cache and inspects the log
 * and the store. The last test needs no engine and checks the key matching alone.
 */
#include "EngineFixture.h"
#include "PBPlayerCache.pb.h"
#include "SqlConnection.h"
#include "persist/CacheData.h"
#include "persist/MessageText.h"
#include "persist/StoreAudit.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cg::test {
namespace {

using platform::PrefsStore;
using platform::log::Level;

std::string int32List(int gun2Level) {
  MsgPB::LstInt32Data list;
  auto* entry = list.add_lst_data();
  entry->set_key("gun_2_level");
  entry->set_data(gun2Level);
  return persist::writeMessageText(list);
}

class StoreAudit : public EngineFixture {
 protected:
  PrefsStore& prefs() { return PrefsStore::shared(); }
  /// Stores gun 2 at level 4, damages the file with `sql`, and starts again.
  void storeThenDamage(const std::string& sql) {
    prefs().setString(CacheData::c_int32Key, int32List(4));
    // The row must be in the file before the SQL runs, because the statement edits prefs.db
    // directly and not the values held in memory.
    ASSERT_TRUE(prefs().save());
    // The connection is a temporary, so it is gone before the restart reads the file again.
    SqlConnection(dataDir() / "prefs.db").exec(sql);
    reboot();
    // Cleared after the restart, so the errors a test finds come from the steps that follow, such
    // as building the cache.
    platform::log::clearCaptured();
  }
};

// A damaged row is neither served as a default nor overwritten: its text is kept.
TEST_F(StoreAudit, DamagedRowsAreKeptAsUnreadableAndSurviveTheNextSave) {
  const std::string changed = int32List(1);  // decodes fine, but is not what was written
  const struct {
    const char* what;
    std::string sql;
    std::string keptText;
    const char* reason;
  } cases[] = {
      {"a value that fails its check", "UPDATE prefs SET text_value = '" + changed + "'", changed, "integrity check"},
      {"a text kind read as an integer", "UPDATE prefs SET kind = 1", int32List(4), "integer"},
      {"a NULL text", "UPDATE prefs SET text_value = NULL", "", "NULL"},
      {"a damaged key name", "UPDATE prefs SET key = 'MsgPB.LstInt33Data'", int32List(4), "MsgPB.LstInt33Data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The UPDATE statements have no WHERE clause and hit whatever rows exist, so each case starts
    // empty and damages one row.
    prefs().deleteAll();
    storeThenDamage(c.sql);
    auto cache = std::make_unique<CacheData>();
    EXPECT_EQ(cache->getInt32("gun_2_level", 1), 1);
    EXPECT_TRUE(platform::log::capturedContains(Level::Error, c.reason));
    EXPECT_TRUE(platform::log::capturedContains(Level::Error, "MsgPB.LstInt32Data.unreadable"));
    // Setting another entry makes the next save write the list again, which must not disturb the
    // text set aside.
    cache->setInt32("gun_3_level", 2);
    cache->doSave();
    ASSERT_TRUE(prefs().save());
    cache.reset();
    reboot();
    // The default "none" tells a missing key from a kept empty text, which is what the NULL case
    // expects.
    EXPECT_EQ(prefs().getString("MsgPB.LstInt32Data.unreadable", "none"), c.keptText);
    EXPECT_FALSE(prefs().hasKey("MsgPB.LstInt33Data"));
    EXPECT_TRUE(prefs().damagedValues().empty());
  }
}

TEST_F(StoreAudit, AnOrphanKeyThatLooksLikeOursIsKeptWithTheKeyItCameFrom) {
  prefs().setString("MsgPB.LstInt33Data", int32List(4));  // an old store without row checks
  prefs().setInt("dev_probe_generation", 3);               // a key of ours? no: left alone
  auto cache = std::make_unique<CacheData>();
  EXPECT_TRUE(platform::log::capturedContains(Level::Error, "looks like a damaged \"MsgPB.LstInt32Data\""));
  EXPECT_EQ(prefs().getString("MsgPB.LstInt32Data.unreadable"), int32List(4));
  EXPECT_FALSE(prefs().hasKey("MsgPB.LstInt33Data"));
  EXPECT_EQ(prefs().getInt("dev_probe_generation"), 3);
}

// Uses a suite name of its own because GoogleTest does not allow TEST and TEST_F to share one.
TEST(StoreAuditKeys, LookalikesAreTheNearGameKeysOnly) {
  const struct {
    const char* key;
    const char* lookalike;  // nullptr: none
  } cases[] = {
      {"MsgPB.LstInt33Data", "MsgPB.LstInt32Data"}, {"MsgPB.LstInt64Date", "MsgPB.LstInt64Data"},
      {"battle_cachf", "battle_cache"},             {"MsgPB.LstInt32Data", nullptr},
      {"battle_cache.unreadable", nullptr},          {"currLanguageIndex.unreadable.2", nullptr},
      {"dev_probe_generation", nullptr},            {"something else", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const auto found = persist::lookalikeGameKey(c.key);
    if (c.lookalike) {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, c.lookalike);
    } else {
      // The streamed value is evaluated only when the check fails, and then found holds a key.
      EXPECT_FALSE(found.has_value()) << *found;
    }
  }
}

}  // namespace
}  // namespace cg::test
