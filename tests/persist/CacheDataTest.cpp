/*
 * Checks how the typed cache is written to the preferences store and read back. Strings, bools,
 * int32 and int64 values form four separate kinds, each stored under its own key as the Base64
 * text of a protobuf list. A typical test sets values, calls doSave and builds another CacheData,
 * which loads from the store as it is constructed. Damaged, repeated or newer data is put straight
 * into the store before that load, to see what is kept, moved to a backup key or reported. The
 * backup slot choice and the message reader are also tested on their own.
 */
#include "GameEngineFixture.h"
#include "NextSchema.pb.h"
#include "PBPlayerCache.pb.h"
#include "persist/Base64.h"
#include "persist/CacheData.h"
#include "persist/CacheKey.h"
#include "persist/MessageText.h"
#include "persist/UnreadableBackup.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cg::test {
namespace {

using platform::PrefsStore;
using platform::log::Level;

class CacheDataTest : public GameEngineFixture {
 protected:
  PrefsStore& prefs() { return PrefsStore::shared(); }
  // Every call reads the store afresh, so a second cache sees only what an earlier one has saved.
  std::unique_ptr<CacheData> load() { return std::make_unique<CacheData>(); }
  /// Keys of an int32 list as stored, in order.
  std::vector<std::string> storedInt32Keys() {
    // The stored text is parsed here because the getters cannot show the order of the entries.
    MsgPB::LstInt32Data list;
    std::string error;
    EXPECT_EQ(persist::readMessageText(prefs().getString(CacheData::c_int32Key), list, error), persist::ReadStatus::OK)
        << error;
    std::vector<std::string> keys;
    for (const auto& e : list.lst_data()) keys.push_back(e.key());
    return keys;
  }
};

// Reading a default does not store it, so the string and int64 kinds stay absent after the first
// save. The bool and int32 kinds are written because loading added the unlock and level of the
// starting gun to them.
TEST_F(CacheDataTest, FirstStartServesDefaultsAndWritesOnlyTheTouchedKinds) {
  auto cache = load();
  EXPECT_EQ(cache->getString("name", "none"), "none");
  EXPECT_EQ(cache->getBool("flag", true), true);
  EXPECT_EQ(cache->getInt32("gun_2_level", 1), 1);
  EXPECT_EQ(cache->getInt64("big", -5), -5);
  // The starting gun is there from the first run on.
  EXPECT_TRUE(cache->getBool("gun_unlock1", false));
  EXPECT_EQ(cache->getInt32("gun_1_level", 0), 1);

  cache->doSave();
  EXPECT_FALSE(prefs().hasKey(CacheData::c_strKey));
  EXPECT_TRUE(prefs().hasKey(CacheData::c_boolKey));
  EXPECT_TRUE(prefs().hasKey(CacheData::c_int32Key));
  EXPECT_FALSE(prefs().hasKey(CacheData::c_int64Key));

  // 1 << 40 does not fit into 32 bits, so a value cut short on the way would show.
  cache->setInt64("big", 1LL << 40);
  cache->doSave();
  EXPECT_FALSE(prefs().hasKey(CacheData::c_strKey));
  EXPECT_TRUE(prefs().hasKey(CacheData::c_int64Key));
}

// Each kind has its own list, so looking up "k" as a string or int64 gives the default although
// the bool and int32 lists both hold that key.
TEST_F(CacheDataTest, TheSameKeyInDifferentKindsIsIndependent) {
  auto cache = load();
  cache->setInt32("k", 3);
  cache->setBool("k", true);
  EXPECT_EQ(cache->getInt32("k", 0), 3);
  EXPECT_TRUE(cache->getBool("k", false));
  EXPECT_EQ(cache->getString("k", "none"), "none");
  EXPECT_EQ(cache->getInt64("k", 7), 7);
}

TEST_F(CacheDataTest, EntriesKeepTheOrderOfFirstSettingAndOverwritesKeepTheirPlace) {
  auto cache = load();
  cache->setInt32("a", 1);
  cache->setInt32("b", 2);
  cache->setInt32("c", 3);
  cache->setInt32("b", 20);
  cache->doSave();
  // gun_1_level comes first because loading adds it before the test sets anything. Setting b again
  // changes its value in place; removing and appending it would give a, c, b.
  EXPECT_EQ(storedInt32Keys(), (std::vector<std::string>{"gun_1_level", "a", "b", "c"}));
  EXPECT_EQ(cache->getInt32("b", 0), 20);
}

// Two dirty flags are involved. The cache is dirty until doSave hands its text to the store, and
// the store is dirty until its own save.
TEST_F(CacheDataTest, ASaveWritesNothingWhenNothingChanged) {
  auto cache = load();
  cache->doSave();
  // Clears the store's flag after the starting gun was written, so the check below sees only what
  // the second doSave does.
  ASSERT_TRUE(prefs().save());
  const std::string boolText = prefs().getString(CacheData::c_boolKey);

  cache->doSave();
  EXPECT_FALSE(prefs().dirty());
  EXPECT_FALSE(cache->dirty());

  cache->setString("s", "x");
  EXPECT_TRUE(cache->dirty());
  cache->doSave();
  EXPECT_FALSE(cache->dirty());
  EXPECT_TRUE(prefs().dirty());
  // Only the string kind changed, so the bool text must be the same as before.
  EXPECT_EQ(prefs().getString(CacheData::c_boolKey), boolText);
}

// The level 4 saved for gun 1 has to win over the level 1 that loading gives the starting gun when
// no entry exists.
TEST_F(CacheDataTest, ValuesSurviveARestartAndAStoredGunLevelIsKept) {
  {
    // This cache is gone before the reboot, so the values read later can come only from the store.
    auto cache = load();
    cache->setInt32(CacheKey::make(CacheKey::GUN_LEVEL, 2), 3);
    cache->setInt32(CacheKey::make(CacheKey::GUN_LEVEL, 1), 4);
    cache->setString("name", "Ada");
    cache->setInt64("max", 1LL << 40);
    cache->setBool("gun_unlock2", true);
    cache->doSave();
  }
  reboot();
  auto cache = load();
  EXPECT_EQ(cache->getInt32("gun_2_level", 1), 3);
  EXPECT_EQ(cache->getInt32("gun_1_level", 1), 4);
  EXPECT_EQ(cache->getString("name", ""), "Ada");
  EXPECT_EQ(cache->getInt64("max", 0), 1LL << 40);
  EXPECT_TRUE(cache->getBool("gun_unlock2", false));
  // The starting gun is already stored, so loading had nothing to add and nothing needs saving.
  EXPECT_FALSE(cache->dirty());
}

// The id goes where the pattern has a place for it: at the end in gun_unlock3, in the middle in
// gun_12_level. A pattern without a place, such as last_select_gun_id, ignores the id.
TEST_F(CacheDataTest, CacheKeyFillsInTheId) {
  EXPECT_EQ(CacheKey::make(CacheKey::GUN_UNLOCK, 3), "gun_unlock3");
  EXPECT_EQ(CacheKey::make(CacheKey::GUN_LEVEL, 12), "gun_12_level");
  EXPECT_EQ(CacheKey::make(CacheKey::ATTACH_SKILL_LEVEL, 1), "attach_skill_1_level");
  EXPECT_EQ(CacheKey::make(CacheKey::LAST_SELECT_GUN_ID, 1), "last_select_gun_id");
}

// A kind whose stored text is damaged loads empty, the text is kept aside, and the
// other kinds are untouched.
TEST_F(CacheDataTest, AnUnreadableKindStartsEmptyAndItsTextIsKept) {
  MsgPB::CacheStrData unknownField;  // valid wire format, but not a list message
  unknownField.set_key("k");
  const std::string foreign = base64::encode(unknownField.SerializeAsString());
  struct Case {
    const char* what;
    std::string text;
  };
  // The three 0xff bytes each announce a further byte, so they never complete a protobuf tag. The
  // empty text is a case of its own: readMessageText accepts it, but the cache treats an existing
  // key with empty text as damaged.
  const Case damage[] = {{"not Base64", "this is not base64!"},
                         {"not a message", base64::encode("\xff\xff\xff")},
                         {"another message", foreign},
                         {"an empty text", ""}};
  const std::string kinds[] = {std::string(CacheData::c_strKey), std::string(CacheData::c_boolKey),
                               std::string(CacheData::c_int32Key), std::string(CacheData::c_int64Key)};
  for (const Case& c : damage) {
    for (const std::string& damagedKey : kinds) {
      SCOPED_TRACE(std::string(c.what) + " in " + damagedKey);
      // Without this the backup of the previous round would still fill the first slot, and a
      // different text would go to the second one.
      prefs().deleteAll();
      {
        auto cache = load();
        cache->setString("s", "text");
        cache->setBool("b", true);
        cache->setInt32("i", 32);
        cache->setInt64("l", 64);
        cache->doSave();
      }
      // Replaces the good text only after the save, so the other three kinds still hold valid
      // data.
      prefs().setString(damagedKey, c.text);
      platform::log::clearCaptured();

      auto cache = load();
      EXPECT_TRUE(platform::log::capturedContains(Level::Error, damagedKey));
      // Checked apart from the text, since in the empty case a kept backup and a missing one could
      // read alike.
      EXPECT_TRUE(prefs().hasKey(damagedKey + ".unreadable"));
      EXPECT_EQ(prefs().getString(damagedKey + ".unreadable"), c.text);
      // The damaged text is moved, not copied: its old key is free until the kind is saved again.
      EXPECT_FALSE(prefs().hasKey(damagedKey));
      // In each round just the damaged kind falls back to its default. For example, with the int32
      // text damaged, "i" reads 0 while "s", "b" and "l" keep their values.
      EXPECT_EQ(cache->getString("s", "none"), damagedKey == CacheData::c_strKey ? "none" : "text");
      EXPECT_EQ(cache->getBool("b", false), damagedKey != CacheData::c_boolKey);
      EXPECT_EQ(cache->getInt32("i", 0), damagedKey == CacheData::c_int32Key ? 0 : 32);
      EXPECT_EQ(cache->getInt64("l", 0), damagedKey == CacheData::c_int64Key ? 0 : 64);
      // The starting gun is unlocked even when the bool kind itself was lost.
      EXPECT_TRUE(cache->getBool("gun_unlock1", false));
    }
  }
}

TEST_F(CacheDataTest, ASecondUnreadableTextDoesNotOverwriteAnEarlierBackup) {
  prefs().setString(CacheData::c_int64Key, "first damage");
  // The cache is thrown away at once; constructing it is what moves the text to a backup.
  load();
  prefs().setString(CacheData::c_int64Key, "second damage");
  load();
  prefs().setString(CacheData::c_int64Key, "second damage");
  load();  // the same text again needs no new slot
  EXPECT_EQ(prefs().getString("MsgPB.LstInt64Data.unreadable"), "first damage");
  EXPECT_EQ(prefs().getString("MsgPB.LstInt64Data.unreadable.2"), "second damage");
  EXPECT_FALSE(prefs().hasKey("MsgPB.LstInt64Data.unreadable.3"));
}

// The stored order k=1, j=2, k=3, gun_1_level=5 loads as k=3, j=2, gun_1_level=5. That is one
// repeat, which is the number the log gives.
TEST_F(CacheDataTest, ARepeatedKeyKeepsItsFirstPlaceAndLastValue) {
  MsgPB::LstInt32Data list;
  const std::pair<const char*, int> entries[] = {{"k", 1}, {"j", 2}, {"k", 3}, {"gun_1_level", 5}};
  for (const auto& [key, value] : entries) {
    auto* e = list.add_lst_data();
    e->set_key(key);
    e->set_data(value);
  }
  const std::string text = persist::writeMessageText(list);
  prefs().setString(CacheData::c_int32Key, text);

  auto cache = load();
  EXPECT_TRUE(platform::log::capturedContains(Level::Error, "repeats 1 key"));
  EXPECT_EQ(cache->getInt32("k", 0), 3);
  EXPECT_EQ(cache->getInt32("j", 0), 2);
  EXPECT_EQ(cache->getInt32("gun_1_level", 0), 5);
  // Merging drops the value k=1, so the whole text as it was stored is kept aside.
  EXPECT_EQ(prefs().getString("MsgPB.LstInt32Data.unreadable"), text);
  // No value was set since the load, so the merge itself must have marked the kind as changed.
  cache->doSave();  // the cleaned list is written back
  EXPECT_EQ(storedInt32Keys(), (std::vector<std::string>{"k", "j", "gun_1_level"}));
}

TEST(UnreadableBackup, PicksTheFirstFreeSlotOrTheOneHoldingTheSameText) {
  std::map<std::string, std::string> store;
  // An empty optional means a free slot, which keeps it apart from a slot that holds an empty
  // text.
  const persist::BackupLookup lookup = [&store](const std::string& key) -> std::optional<std::string> {
    const auto it = store.find(key);
    if (it == store.end()) return std::nullopt;
    return it->second;
  };
  // chooseBackupKey only names a slot. The test fills the map itself, which is why the same call
  // can be repeated before and after the text is stored.
  EXPECT_EQ(persist::chooseBackupKey("battle_cache", "a", lookup), "battle_cache.unreadable");
  store["battle_cache.unreadable"] = "a";
  EXPECT_EQ(persist::chooseBackupKey("battle_cache", "a", lookup), "battle_cache.unreadable");
  EXPECT_EQ(persist::chooseBackupKey("battle_cache", "b", lookup), "battle_cache.unreadable.2");
  // Fills every numbered slot with a text that differs from "c", so the next call finds neither a
  // free slot nor a match.
  for (int n = 2; n <= persist::c_maxBackups; ++n) store["battle_cache.unreadable." + std::to_string(n)] = "x";
  platform::log::clearCaptured();
  EXPECT_EQ(persist::chooseBackupKey("battle_cache", "c", lookup),
            "battle_cache.unreadable." + std::to_string(persist::c_maxBackups));
  // The last slot is reused, and the log names the backup that goes.
  EXPECT_TRUE(platform::log::capturedContains(
      Level::Error, "the older unreadable text under \"battle_cache.unreadable." + std::to_string(persist::c_maxBackups)));
}

// What a later version of the game writes survives this one: a load and a save keep the
// fields this schema does not know.
TEST_F(CacheDataTest, FieldsOfANewerSchemaSurviveALoadAndASave) {
  MsgPBNext::LstInt32Data newer;
  newer.set_version(3);
  auto* entry = newer.add_lst_data();
  entry->set_key("gun_2_level");
  entry->set_data(4);
  entry->set_note("bought in a later version");
  prefs().setString(CacheData::c_int32Key, base64::encode(newer.SerializeAsString()));

  auto cache = load();
  // Fields the current schema does not know are no damage and must not be logged as such.
  EXPECT_EQ(platform::log::errorCount(), 0u);
  EXPECT_EQ(cache->getInt32("gun_2_level", 1), 4);
  // The value has to be changed inside the loaded entry. Building a new entry for the key would
  // lose its note.
  cache->setInt32("gun_2_level", 5);
  cache->setInt32("gun_3_level", 2);
  cache->doSave();

  std::string bytes;
  ASSERT_TRUE(base64::decode(prefs().getString(CacheData::c_int32Key), bytes));
  // Parsed with the newer schema, because the current one has no accessors for version and note.
  MsgPBNext::LstInt32Data saved;
  ASSERT_TRUE(saved.ParseFromString(bytes));
  EXPECT_EQ(saved.version(), 3);
  ASSERT_EQ(saved.lst_data_size(), 3);  // gun 2, then the starting gun and gun 3
  EXPECT_EQ(saved.lst_data(0).key(), "gun_2_level");
  EXPECT_EQ(saved.lst_data(0).data(), 5);
  EXPECT_EQ(saved.lst_data(0).note(), "bought in a later version");
  EXPECT_FALSE(prefs().hasKey("MsgPB.LstInt32Data.unreadable"));
}

TEST(MessageText, KeepsNewerFieldsAndRefusesWhatNoVersionOfTheSchemaWrites) {
  // Builds a list with one entry by hand. 0x0a is the tag of field 1 with a length-delimited
  // value, used both for the entry in the list and for the key in the entry. The length is written
  // as one byte, which is valid for entries below 128 bytes; with two extra bytes it is 5.
  const auto entryWith = [](const std::string& extra) {
    const std::string inner = std::string("\x0a\x01k") + extra;  // key "k", then `extra`
    return base64::encode(std::string("\x0a") + static_cast<char>(inner.size()) + inner);
  };
  MsgPB::LstInt32Data parsed;
  std::string error;
  // Field 9 = 1: a field a newer schema added. Kept, and written back.
  ASSERT_EQ(persist::readMessageText(entryWith("\x48\x01"), parsed, error), persist::ReadStatus::OK) << error;
  EXPECT_EQ(parsed.lst_data(0).key(), "k");
  // The text must come back byte for byte, with the unknown field still behind the key.
  EXPECT_EQ(persist::writeMessageText(parsed), entryWith("\x48\x01"));

  // 0x12 is the tag of field 2 with a length-delimited value, where the schema has an integer.
  // 0x4b and 0x4c open and close a group in field 9, which is refused even though field 9 itself
  // is unknown and would otherwise be kept.
  const struct {
    const char* what;
    std::string extra;
    const char* said;
  } refused[] = {
      {"field 2 (data) as bytes", std::string("\x12\x01x"), "field 2 (data) in lst_data[0] has the wrong wire type"},
      {"a group", std::string("\x4b\x4c"), "group"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(persist::readMessageText(entryWith(c.extra), parsed, error), persist::ReadStatus::BAD_MESSAGE);
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    // The message still held an entry from the successful read above, so a refusal must also empty
    // it.
    EXPECT_EQ(parsed.lst_data_size(), 0);
  }
  // A protobuf message with no fields set is written as zero bytes, so empty text is a valid empty
  // list at this level.
  EXPECT_EQ(persist::readMessageText("", parsed, error), persist::ReadStatus::OK);
}

}  // namespace
}  // namespace cg::test
