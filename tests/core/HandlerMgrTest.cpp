/*
 * Starts the whole game scene on a temporary store and follows a suspended run through it.
 * HandlerMgr reads the stored run at start-up, doLastBattle() hands it to the handlers, and
 * saveBattleCache() and clearBattleCache() write and remove it. Further tests cover the build
 * order of the managers and handlers, and what a reset keeps. Writes to the preference store are
 * committed at the end of a frame, so a test steps once before it restarts the game.
 */
#include "GameFixture.h"
#include "NextSchema.pb.h"
#include "PBHandlerBattleCache.pb.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "config/ConfigMgr.h"
#include "config/MultiLanguage.h"
#include "core/GameMgr.h"
#include "core/HandlerCommand.h"
#include "core/HandlerMgr.h"
#include "core/base/HandlerCache.h"
#include "core/base/HandlerTime.h"
#include "fx/SoundMgr.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/Base64.h"
#include "persist/CacheData.h"
#include "persist/HandlerItem.h"
#include "persist/MessageText.h"
#include "persist/StoreAudit.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIMgr.h"
#include "ui/battle/UIStartSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace cg::test {
namespace {

using platform::PrefsStore;
using platform::log::Level;

// The preference key of the suspended run, shared by the tests below.
constexpr std::string_view kBattleCache = HandlerMgr::m_strBattleCache;

class StartUp : public GameFixture {
 protected:
  /// Stores `text` as the suspended run and starts the game again.
  void restartWithStoredRun(const std::string& text) {
    // The order matters: the step commits the text to disk, where the restarted engine finds it.
    // The log is then cleared, so errors seen afterwards come from the restart alone.
    PrefsStore::shared().setString(kBattleCache, text);
    step();
    platform::log::clearCaptured();
    restartGame();
  }
};

TEST_F(StartUp, BuildsTheManagersInOrderAndShowsTheMenuBeforeTheFirstTick) {
  buildScene();
  // The managers come in this order; handlers may add their own roots in between
  // (the map root of the level handler).
  const std::vector<std::string> order = {"ConfigMgr", "HandlerMgr", "UIRoot", "GameMgr"};
  // Collects only the known names in scene order, so one comparison catches a missing manager, a
  // doubled one and a wrong order.
  std::vector<std::string> managers;
  for (std::size_t i = 0; i < scene().rootCount(); ++i) {
    const std::string& name = scene().rootObject(i)->name();
    if (std::find(order.begin(), order.end(), name) != order.end()) managers.push_back(name);
  }
  EXPECT_EQ(managers, order);
  EXPECT_TRUE(ConfigMgr::Instance()->loaded());
  ASSERT_NE(UIMgr::Instance(), nullptr);
  ASSERT_NE(GameMgr::Instance(), nullptr);

  platform::SceneObject* menu = UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_START_SELECT);
  ASSERT_NE(menu, nullptr);
  // The menu exists after the build but is still inactive; the first frame shows it.
  EXPECT_FALSE(menu->activeSelf());
  step();
  EXPECT_TRUE(menu->activeSelf());
  // Shown once: hidden again, it stays hidden.
  UIMgr::Instance()->hideUI(UIMgr::UI_NAME_START_SELECT);
  step(5);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_EQ(platform::log::errorCount(), 0u);
}

TEST_F(StartUp, HandlerMgrAddsTheEightHandlersInOrder) {
  buildScene();
  const platform::SceneObject& object = HandlerMgr::Instance()->gameObject();
  // Asking for the base type returns the handlers of every kind in one list, in component order.
  std::vector<HandlerBase*> handlers;
  object.getComponents(handlers);
  const std::type_info* expected[] = {&typeid(HandlerTime),   &typeid(HandlerItem),       &typeid(HandlerCheckpoint),
                                      &typeid(HandlerPlayer), &typeid(HandlerMob),        &typeid(HandlerCommand),
                                      &typeid(HandlerCache),  &typeid(HandlerPlayerProps)};
  // This has to stop the test on a wrong count, because the loop below indexes eight entries.
  ASSERT_EQ(handlers.size(), 8u);
  // typeid on the dereferenced pointer gives the dynamic type, so a handler of another class in
  // this place is caught.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(typeid(*handlers[i]), *expected[i]) << i;
  EXPECT_NE(HandlerTime::Instance(), nullptr);
  EXPECT_NE(HandlerPlayerProps::Instance(), nullptr);
  ASSERT_NE(CacheData::Instance(), nullptr);
}

// Follows one stored run over three restarts: the first two leave it in place, and resuming it
// before the third uses it up.
TEST_F(StartUp, AStoredRunSurvivesLaunchesUntilItIsResumedIntoPlay) {
  buildScene();
  const MsgPB::AllHandlerCache run = makeRestorableRun();
  restartWithStoredRun(persist::writeMessageText(run));
  EXPECT_TRUE(HandlerMgr::Instance()->hasOldBattle());
  EXPECT_TRUE(PrefsStore::shared().hasKey(kBattleCache));
  EXPECT_EQ(platform::log::errorCount(), 0u);

  // A launch that does not resume it (closed, or crashed) keeps it for the next one.
  step(3);
  restartGame();
  ASSERT_TRUE(HandlerMgr::Instance()->hasOldBattle());
  EXPECT_TRUE(PrefsStore::shared().hasKey(kBattleCache));

  // Resume, then quit before the next level ends: the run is gone next time.
  step();
  // Resuming passes the stored values to the handlers and removes the run at once, both from
  // memory and from the store. Level 7, crystal level 3 and 95.5 s are the values
  // makeRestorableRun() put in.
  ASSERT_TRUE(HandlerMgr::Instance()->doLastBattle());
  EXPECT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 7);
  EXPECT_EQ(HandlerCheckpoint::Instance()->CrystalLevel(), 3);
  EXPECT_FLOAT_EQ(HandlerCache::Instance()->BattleTime(), 95.5f);
  EXPECT_TRUE(HandlerCache::Instance()->Revived());
  EXPECT_FALSE(HandlerMgr::Instance()->hasOldBattle());
  EXPECT_FALSE(PrefsStore::shared().hasKey(kBattleCache));
  // Commits the removal; the restart then shows that the run does not come back from disk.
  step();
  restartGame();
  EXPECT_FALSE(HandlerMgr::Instance()->hasOldBattle());
}

// There is one slot for a suspended run. Starting a new run leaves the old one there, and the
// first save overwrites it.
TEST_F(StartUp, ANewRunsFirstSaveReplacesTheStoredRun) {
  buildScene();
  restartWithStoredRun(persist::writeMessageText(makeRestorableRun()));
  step();
  ASSERT_TRUE(HandlerMgr::Instance()->hasOldBattle());
  // A new run, saved after its first level.
  dynamic_cast<UIStartSelect*>(UIMgr::Instance()->findUI(UIMgr::UI_NAME_START_SELECT))->onBtnStartClick();
  ASSERT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 1);
  EXPECT_TRUE(PrefsStore::shared().hasKey(kBattleCache)) << "starting a run does not drop the stored one";
  HandlerMgr::Instance()->saveBattleCache();
  step();
  restartGame();
  ASSERT_TRUE(HandlerMgr::Instance()->hasOldBattle());
  // The stored run was at level 7, so a 1 here can only come from the new save.
  EXPECT_EQ(HandlerMgr::Instance()->allHandlerCache()->checkpointcache().checkpointlevel(), 1);
}

// Each damaged run starts as a restorable one with a single part changed, so the logged fragment
// can be tied to that change. The text is moved to a second key, which keeps it while the game
// starts without a run.
TEST_F(StartUp, AStoredRunThatCannotBeRestoredIsDroppedLoggedAndKept) {
  buildScene();
  MsgPB::AllHandlerCache noPlayer = makeRestorableRun();
  noPlayer.clear_playercache();
  MsgPB::AllHandlerCache unknownGun = makeRestorableRun();
  unknownGun.mutable_playercache()->set_gunid(987654);
  MsgPB::AllHandlerCache badLevel = makeRestorableRun();
  badLevel.mutable_playercache()->set_gunlevel(99);
  MsgPB::AllHandlerCache noCrystal = makeRestorableRun();
  noCrystal.mutable_checkpointcache()->set_crystallevel(0);
  MsgPB::AllHandlerCache pastLast = makeRestorableRun();
  pastLast.mutable_checkpointcache()->set_checkpointlevel(500);
  MsgPB::AllHandlerCache atLast = makeRestorableRun();
  // The stored level is one that has been finished, and a resumed run goes on with the next. Level
  // 30 is the last, so it leaves nothing to play and is refused just like 500.
  atLast.mutable_checkpointcache()->set_checkpointlevel(30);
  struct Case {
    const char* what;
    std::string text;
    const char* logged;
  };
  const Case cases[] = {
      {"not Base64", "%%% not base64 %%%", "not valid Base64"},
      {"not a message", base64::encode("\x0a\xff\xff\xff"), "not a MsgPB.AllHandlerCache"},
      {"a foreign message", base64::encode(std::string("\x28\x05", 2)), "checkPointCache"},
      {"an empty text", "", "empty"},
      {"a part missing", persist::writeMessageText(noPlayer), "playerCache"},
      {"an unknown gun", persist::writeMessageText(unknownGun), "gunID 987654"},
      {"a gun level out of range", persist::writeMessageText(badLevel), "gunLevel 99"},
      {"an unknown crystal level", persist::writeMessageText(noCrystal), "crystallevel 0"},
      {"a level past the last", persist::writeMessageText(pastLast), "checkPointlevel 500 leaves no level"},
      {"the last level (a run it ended)", persist::writeMessageText(atLast), "checkPointlevel 30 leaves no level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the copy kept by the previous case, so the text compared at the end belongs to this
    // one.
    PrefsStore::shared().deleteKey("battle_cache.unreadable");
    restartWithStoredRun(c.text);
    EXPECT_FALSE(HandlerMgr::Instance()->hasOldBattle());
    EXPECT_FALSE(PrefsStore::shared().hasKey(kBattleCache));
    // The match is on a fragment that names the faulty field or value, so a rejection for another
    // reason fails the case.
    EXPECT_TRUE(platform::log::capturedContains(Level::Error, c.logged));
    EXPECT_EQ(PrefsStore::shared().getString("battle_cache.unreadable"), c.text);
  }
}

// A run stored by a newer version goes on in this one, and its next save keeps what
// this version does not know.
TEST_F(StartUp, ARunWithAFieldOfANewerSchemaIsRestoredAndSavedWithIt) {
  buildScene();
  const MsgPB::AllHandlerCache run = makeRestorableRun();
  MsgPBNext::AllHandlerCache newer;
  // The newer schema can read the bytes of the current one, so this copies the run and then adds
  // the one field the game does not know.
  ASSERT_TRUE(newer.ParseFromString(run.SerializeAsString()));
  newer.set_season("winter");
  restartWithStoredRun(base64::encode(newer.SerializeAsString()));
  ASSERT_TRUE(HandlerMgr::Instance()->hasOldBattle());
  EXPECT_EQ(platform::log::errorCount(), 0u);
  step();
  ASSERT_TRUE(HandlerMgr::Instance()->doLastBattle());
  HandlerMgr::Instance()->saveBattleCache();

  // The saved bytes are read with both schemas: the newer one shows that the unknown field came
  // through load, resume and save, the current one that the known fields did too.
  std::string bytes;
  ASSERT_TRUE(base64::decode(PrefsStore::shared().getString(kBattleCache), bytes));
  MsgPBNext::AllHandlerCache saved;
  ASSERT_TRUE(saved.ParseFromString(bytes));
  EXPECT_EQ(saved.season(), "winter");
  MsgPB::AllHandlerCache again;
  ASSERT_TRUE(again.ParseFromString(bytes));
  EXPECT_EQ(again.checkpointcache().checkpointlevel(), 7);

  // A new run is not the resumed one: it carries nothing of it.
  HandlerMgr::Instance()->resetPlayData();
  // Saving after the reset must not write the unknown field again, or data of the old run would
  // leak into the new one.
  HandlerMgr::Instance()->saveBattleCache();
  ASSERT_TRUE(base64::decode(PrefsStore::shared().getString(kBattleCache), bytes));
  // Parsing clears the message first, so the "winter" read earlier cannot linger in it.
  ASSERT_TRUE(saved.ParseFromString(bytes));
  EXPECT_EQ(saved.season(), "");
}

// Compares constants only and needs no scene. A key listed here that is missing from c_gameKeys
// fails with its name.
TEST(GameKeys, TheStoreAuditKnowsEveryTopLevelKeyOfTheGame) {
  const std::string_view keys[] = {CacheData::c_strKey,   CacheData::c_boolKey,
                                   CacheData::c_int32Key, CacheData::c_int64Key,
                                   kBattleCache,          MultiLanguage::c_prefLanguageIndex,
                                   SoundMgr::m_strSoundOpen, SoundMgr::c_strMusicVolume,
                                   SoundMgr::c_strSoundVolume};
  for (const std::string_view key : keys) {
    EXPECT_NE(std::find(persist::c_gameKeys.begin(), persist::c_gameKeys.end(), key), persist::c_gameKeys.end())
        << key;
  }
}

// The save and the removal both reach the preference store during the call: the key is checked
// without a step in between.
TEST_F(StartUp, ASavedRunIsStoredAndASettlementClearsIt) {
  buildScene();
  step();
  HandlerMgr& mgr = *HandlerMgr::Instance();
  EXPECT_FALSE(mgr.hasOldBattle());
  mgr.saveBattleCache();
  EXPECT_TRUE(mgr.hasOldBattle());
  ASSERT_TRUE(PrefsStore::shared().hasKey(kBattleCache));
  MsgPB::AllHandlerCache stored;
  std::string error;
  ASSERT_EQ(persist::readMessageText(PrefsStore::shared().getString(kBattleCache), stored, error),
            persist::ReadStatus::OK);
  // A save writes all four parts even when no run was started; the crystal level then has its
  // starting value of 1.
  EXPECT_TRUE(stored.has_checkpointcache() && stored.has_playercache() && stored.has_propscache() &&
              stored.has_othercache());
  EXPECT_EQ(stored.checkpointcache().crystallevel(), 1);

  mgr.clearBattleCache();
  EXPECT_FALSE(mgr.hasOldBattle());
  EXPECT_FALSE(PrefsStore::shared().hasKey(kBattleCache));
  EXPECT_FALSE(mgr.doLastBattle());  // nothing to restore: logged, nothing happens
}

// Separates what belongs to a run from what belongs to the player. Level, crystal level, clock and
// revival go back to their start values, while items and the key-value cache stay.
TEST_F(StartUp, ResetPlayDataResetsTheRunButNotTheInventoryOrTheCache) {
  buildScene();
  step();
  HandlerMgr& mgr = *HandlerMgr::Instance();
  const MsgPB::AllHandlerCache run = makeRestorableRun();
  // The run is fed straight to these two handlers, which gives them values to lose without going
  // through doLastBattle().
  HandlerCheckpoint::Instance()->parseBattleCache(run);
  HandlerCache::Instance()->parseBattleCache(run);
  HandlerItem::Instance()->addItem(11, 120);
  CacheData::Instance()->setInt32("gun_2_level", 4);
  step(10);
  EXPECT_GT(HandlerCache::Instance()->BattleTime(), 95.5f);  // the run's clock runs every frame

  mgr.resetPlayData();
  EXPECT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 0);
  EXPECT_EQ(HandlerCheckpoint::Instance()->CrystalLevel(), 1);
  EXPECT_FLOAT_EQ(HandlerCache::Instance()->BattleTime(), 0.0f);
  EXPECT_FALSE(HandlerCache::Instance()->Revived());
  EXPECT_EQ(HandlerItem::Instance()->getItemCount(11), 120);
  // The default of 1 differs from the stored 4, so a lost entry would be noticed.
  EXPECT_EQ(CacheData::Instance()->getInt32("gun_2_level", 1), 4);
}

TEST_F(StartUp, TheKeyValueCacheIsWrittenInTheFrameOfTheChange) {
  buildScene();
  step();
  CacheData::Instance()->setInt32("gun_3_level", 2);
  // Setting a value only marks the cache as changed; the next frame writes it into the preference
  // store.
  EXPECT_TRUE(CacheData::Instance()->dirty());
  step();
  EXPECT_FALSE(CacheData::Instance()->dirty());
  EXPECT_FALSE(PrefsStore::shared().dirty());  // and committed by the store in that frame
  restartGame();
  // Again the default differs from the value written, so a 2 proves it was read back from disk.
  EXPECT_EQ(CacheData::Instance()->getInt32("gun_3_level", 1), 2);
}

}  // namespace
}  // namespace cg::test
