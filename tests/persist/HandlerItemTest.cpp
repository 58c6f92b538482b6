/*
 * Checks the inventory: how adding and consuming items changes entries, uuids and update events,
 * and how the saved inventory is loaded after a restart. The tests work on the HandlerItem
 * singleton in a built scene, with a sword that does not stack added to the configuration. Entries
 * are saved in CacheData as one text, and the highest uuid handed out under a key of its own, so
 * it outlives a list that cannot be read. Tests of damaged or newer data write these keys
 * directly, take a step and restart the game.
 */
#include "GameFixture.h"
#include "NextSchema.pb.h"
#include "PBItemData.pb.h"
#include "config/ConfigMgr.h"
#include "core/base/HandlerTime.h"
#include "persist/Base64.h"
#include "persist/CacheData.h"
#include "persist/HandlerItem.h"
#include "persist/MessageText.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "table.pb.h"

#include <gtest/gtest.h>

#include <set>

namespace cg::test {
namespace {

using platform::log::Level;

constexpr int kCrystal = 11;  // stackable, a currency
constexpr int kSword = 50;    // one entry per copy (added to the shipped table below)

class Inventory : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    buildScene();
    step();
    addSwordToConfiguration();
    // Comes last, so that messages from starting up and loading the configuration do not count in
    // the tests.
    platform::log::clearCaptured();
  }
  /// The shipped configuration has stackable items only; a weapon shows the other rule.
  static void addSwordToConfiguration() {
    // Starts from the shipped table and adds one row, so the crystal and the other items keep
    // their records.
    const auto bytes = platform::Resources::shared().loadBytes("Config\\all");
    ASSERT_TRUE(bytes);
    ConfigPB::Table table;
    ASSERT_TRUE(table.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())));
    auto* sword = table.add_itemconfig();
    sword->set_id(kSword);
    sword->set_name("Sword");
    // This flag is what gives every copy an entry and a uuid of its own.
    sword->set_cansuperimpose(false);
    sword->set_itemsumtype(ConfigPB::ITEM_TYPE_ENUM_WEAPON);
    std::string error;
    ASSERT_TRUE(ConfigMgr::Instance()->loadFromTable(table, error)) << error;
  }
  HandlerItem& items() { return *HandlerItem::Instance(); }
  // The default 0 stands for no uuid handed out yet, so the first entry gets 1.
  std::int64_t maxUuid() { return CacheData::Instance()->getInt64(HandlerItem::c_maxUuidKey, 0); }
  // Listed in the order of the saved entries, which the tests use to tell older from newer ones.
  std::vector<std::int64_t> uuids() {
    std::vector<std::int64_t> out;
    for (const auto& e : items().lstItemData().lstdata()) out.push_back(e.uuid());
    return out;
  }
};

// Adding three swords to an empty inventory takes the uuids 1, 2 and 3 and leaves 3 as the stored
// maximum.
TEST_F(Inventory, CopiesOfAnItemThatDoesNotStackGetOneEntryAndUuidEach) {
  const std::int64_t before = HandlerTime::getNowTime();
  items().addItem(kSword, 3);
  EXPECT_EQ(uuids(), (std::vector<std::int64_t>{1, 2, 3}));
  for (const auto& e : items().lstItemData().lstdata()) {
    EXPECT_EQ(e.count(), 1);
    EXPECT_EQ(e.itemid(), kSword);
    EXPECT_EQ(e.pos(), 0);
    // Not strictly greater, because the item may be added within the same clock tick.
    EXPECT_GE(e.obtaintime(), before);
  }
  EXPECT_EQ(maxUuid(), 3);
  EXPECT_EQ(items().getItemCount(kSword), 3);
}

// The second 500 raises the count of the existing entry to 1000 and takes no new uuid, so the
// maximum stays 1.
TEST_F(Inventory, StackableCopiesShareOneEntry) {
  items().addItem(kCrystal, 500);
  items().addItem(kCrystal, 500);
  ASSERT_EQ(items().lstItemData().lstdata_size(), 1);
  EXPECT_EQ(items().lstItemData().lstdata(0).count(), 1000);
  EXPECT_EQ(uuids(), (std::vector<std::int64_t>{1}));
  EXPECT_EQ(maxUuid(), 1);
  EXPECT_EQ(items().getItemCount(kCrystal), 1000);
  EXPECT_EQ(items().getItemCount(2), 0);  // never added
}

// New uuids follow the stored maximum and not the entries present. Entry 1 is removed when its
// count reaches 0, yet the next crystals get 2.
TEST_F(Inventory, AnEmptiedEntryGoesAndItsUuidIsNeverHandedOutAgain) {
  items().addItem(kCrystal, 10);
  ASSERT_TRUE(items().consumeItemByUuId(1, 10));
  EXPECT_EQ(items().getItemDataByUuId(1), nullptr);
  EXPECT_EQ(items().lstItemData().lstdata_size(), 0);
  items().addItem(kCrystal, 5);
  EXPECT_EQ(uuids(), (std::vector<std::int64_t>{2}));
}

// Each sword is an entry with count 1, so consuming two removes the uuids 1 and 2 and leaves 3. A
// stack is reduced in place instead: 40 less 15 leaves 25.
TEST_F(Inventory, ConsumingByItemIdTakesTheOldestEntriesFirst) {
  items().addItem(kSword, 3);
  ASSERT_TRUE(items().consumeItemByItemId(kSword, 2));
  EXPECT_EQ(uuids(), (std::vector<std::int64_t>{3}));
  ASSERT_TRUE(items().consumeItemByItemId(kSword, 1));
  EXPECT_EQ(items().getItemCount(kSword), 0);

  items().addItem(kCrystal, 40);
  ASSERT_TRUE(items().consumeItemByItemId(kCrystal, 15));
  EXPECT_EQ(items().getItemCount(kCrystal), 25);
}

// A refused call must leave the count, the entries and the stored maximum as they were. In
// particular, a rejected add may not use up a uuid, and asking for 11 of 10 crystals takes none at
// all.
TEST_F(Inventory, RefusedChangesAreLoggedAndChangeNothing) {
  items().addItem(kCrystal, 10);  // uuid 1
  platform::log::clearCaptured();
  struct Case {
    const char* what;
    std::function<void(HandlerItem&)> call;
    const char* logged;
  };
  const Case cases[] = {
      {"an item without a record", [](HandlerItem& h) { h.addItem(999, 1); }, "addItem itemId999 tempItemType == null"},
      {"adding nothing", [](HandlerItem& h) { h.addItem(kCrystal, 0); }, "count must be at least 1"},
      {"adding a negative count", [](HandlerItem& h) { h.addItem(kCrystal, -4); }, "count must be at least 1"},
      {"an unknown uuid", [](HandlerItem& h) { EXPECT_FALSE(h.consumeItemByUuId(77, 1)); },
       "consumeItem !m_dicItemData.ContainsKey(uuid) uuid 77"},
      {"more than the entry holds", [](HandlerItem& h) { EXPECT_FALSE(h.consumeItemByUuId(1, 11)); },
       "consumeItem count > itemData.Count uuid 1, count 11, itemData.Count 10"},
      {"a negative consume", [](HandlerItem& h) { EXPECT_FALSE(h.consumeItemByUuId(1, -3)); },
       "count must be at least 1"},
      {"more than is held", [](HandlerItem& h) { EXPECT_FALSE(h.consumeItemByItemId(kCrystal, 11)); },
       "only 10 held, nothing consumed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, as several share the same message and an earlier one would satisfy
    // the check.
    platform::log::clearCaptured();
    c.call(items());
    EXPECT_TRUE(platform::log::capturedContains(Level::Error, c.logged));
    EXPECT_EQ(items().getItemCount(kCrystal), 10);
    EXPECT_EQ(uuids(), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(maxUuid(), 1);
  }
}

// An event is sent for each call, not for each copy: adding two swords is announced once. The
// swords get the uuids 1 and 2, so after consuming uuid 1 the weapon list holds only uuid 2.
TEST_F(Inventory, EntriesAreFoundBySumTypeAndChangesAreAnnounced) {
  std::vector<int> announced;
  auto token = items().updateEvents().add([&](const HandlerItemUpdateEvent& e) { announced.push_back(e.m_itemId); });
  items().addItem(kSword, 2);
  items().addItem(kCrystal, 7);
  items().consumeItemByUuId(1, 1);
  EXPECT_EQ(announced, (std::vector<int>{kSword, kCrystal, kSword}));
  const auto weapons = items().getListItemBySumType(ConfigPB::ITEM_TYPE_ENUM_WEAPON);
  ASSERT_EQ(weapons.size(), 1u);
  EXPECT_EQ(weapons[0]->uuid(), 2);
  const auto currencies = items().getListItemBySumType(ConfigPB::ITEM_TYPE_ENUM_CURRENCY);
  ASSERT_EQ(currencies.size(), 1u);
  EXPECT_EQ(currencies[0]->itemid(), kCrystal);
}

// The crystals have uuid 1 and the swords 2 and 3. Of the 300 crystals 200 are left, in the same
// entry.
TEST_F(Inventory, TheInventorySurvivesARestart) {
  items().addItem(kCrystal, 300);
  items().addItem(kSword, 2);
  items().consumeItemByItemId(kCrystal, 100);
  // Every restart in these tests follows a step, so that changes made just before get a frame in
  // which to be saved.
  step();
  restartGame();
  EXPECT_EQ(items().getItemCount(kCrystal), 200);
  EXPECT_EQ(uuids(), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(maxUuid(), 3);
}

// The crystals took uuid 1 before their text was replaced. The list is lost, but the maximum under
// its own key still says 1, so the next entry gets 2 and no uuid comes back for another item.
TEST_F(Inventory, AnUnreadableInventoryStartsEmptyKeepsItsTextAndNeverReusesUuids) {
  items().addItem(kCrystal, 300);
  CacheData::Instance()->setString(HandlerItem::c_cacheKey, "damaged!");
  step();
  platform::log::clearCaptured();
  restartGame();
  EXPECT_TRUE(platform::log::capturedContains(Level::Error, "saved inventory cannot be read"));
  EXPECT_EQ(items().getItemCount(kCrystal), 0);
  EXPECT_EQ(CacheData::Instance()->getString("HandlerItem.unreadable", ""), "damaged!");
  items().addItem(kCrystal, 1);
  EXPECT_EQ(uuids(), (std::vector<std::int64_t>{2}));
  step();
  restartGame();  // the backup outlives the next save of the inventory
  EXPECT_EQ(CacheData::Instance()->getString("HandlerItem.unreadable", ""), "damaged!");
  EXPECT_EQ(items().getItemCount(kCrystal), 1);
}

TEST_F(Inventory, AnEntryWrittenByANewerSchemaKeepsItsExtraFieldThroughChanges) {
  MsgPBNext::LstItemData newer;
  auto* entry = newer.add_lstdata();
  entry->set_uuid(1);
  entry->set_itemid(kCrystal);
  entry->set_count(120);
  entry->set_source("season reward");
  CacheData::Instance()->setString(HandlerItem::c_cacheKey, base64::encode(newer.SerializeAsString()));
  // Has to agree with the uuid of the entry written above, as the inventory keeps both together.
  CacheData::Instance()->setInt64(HandlerItem::c_maxUuidKey, 1);
  step();
  restartGame();
  EXPECT_EQ(items().getItemCount(kCrystal), 120);
  // findString tells a missing backup from an empty one, which getString with an empty default
  // could not.
  EXPECT_FALSE(CacheData::Instance()->findString("HandlerItem.unreadable").has_value());
  // Raises the loaded entry from 120 to 150. The extra field survives only if that entry is
  // changed in place and saved again.
  items().addItem(kCrystal, 30);
  step();
  restartGame();

  std::string bytes;
  ASSERT_TRUE(base64::decode(CacheData::Instance()->getString(HandlerItem::c_cacheKey, ""), bytes));
  MsgPBNext::LstItemData saved;
  ASSERT_TRUE(saved.ParseFromString(bytes));
  ASSERT_EQ(saved.lstdata_size(), 1);
  EXPECT_EQ(saved.lstdata(0).count(), 150);
  EXPECT_EQ(saved.lstdata(0).source(), "season reward");
}

// The rows hold a repeated uuid, a uuid of 0 and a count of 0. The copies must still add up to 2 +
// 3 + 1 = 6, under three different uuids of which the first stays 5.
TEST_F(Inventory, BrokenEntriesAreRepairedWithoutLosingCopies) {
  MsgPB::LstItemData stored;
  const struct {
    std::int64_t uuid;
    int count;
  } rows[] = {{5, 2}, {5, 3}, {0, 1}, {7, 0}};
  for (const auto& r : rows) {
    auto* e = stored.add_lstdata();
    e->set_uuid(r.uuid);
    e->set_itemid(kSword);
    e->set_count(r.count);
  }
  const std::string text = persist::writeMessageText(stored);
  CacheData::Instance()->setString(HandlerItem::c_cacheKey, text);
  // Lower than the uuids in the rows, so the repair has to raise the maximum too, or later items
  // would get uuids already in use.
  CacheData::Instance()->setInt64(HandlerItem::c_maxUuidKey, 1);
  step();
  restartGame();
  // Done again after the restart, because the addItem call below needs the sword's record.
  addSwordToConfiguration();
  EXPECT_TRUE(platform::log::capturedContains(Level::Error, "saved inventory was repaired"));
  EXPECT_EQ(items().getItemCount(kSword), 6);
  const auto ids = uuids();
  // Putting the uuids into a set removes duplicates, so its size counts the different ones.
  EXPECT_EQ(std::set<std::int64_t>(ids.begin(), ids.end()).size(), 3u);
  EXPECT_EQ(ids.front(), 5);
  EXPECT_EQ(maxUuid(), 7);
  // The backup holds the complete text from before the repair.
  EXPECT_EQ(CacheData::Instance()->getString("HandlerItem.unreadable", ""), text);
  items().addItem(kSword, 1);
  // The maximum is 7 after the repair, so the next sword gets 8.
  EXPECT_EQ(uuids().back(), 8);
}

}  // namespace
}  // namespace cg::test
