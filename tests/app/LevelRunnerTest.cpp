#include "LevelFixture.h"
#include "PBHandlerBattleCache.pb.h"
#include "actors/CrystalBev.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/HitValues.h"
#include "actors/MobBev.h"
#include "actors/PlayerBev.h"
#include "config/ItemConfig.h"
#include "config/MobConfig.h"
#include "config/PortalSpawnMobConfig.h"
#include "persist/HandlerItem.h"
#include "app/Autoplay.h"
#include "app/LevelRunner.h"
#include "core/HandlerMgr.h"
#include "levels/HandlerCheckpoint.h"
#include "levels/PortalBev.h"
#include "persist/Base64.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>

namespace cg::test {
namespace {

using app::LevelRunner;
using app::LevelRunSettings;

class LevelRun : public LevelFixture {
 protected:
  /// Steps until the runner is done, at most `maxSeconds` of frames.
  void runUntilFinished(const LevelRunner& runner, double maxSeconds) {
    // Counts 60 steps to a second, so 400 seconds allow 24000 steps. Reaching the limit is no
    // failure here, which is why callers assert finished() afterwards.
    const int maxFrames = static_cast<int>(maxSeconds * 60.0);
    for (int i = 0; i < maxFrames && !runner.finished(); ++i) step();
  }
};

// Compares two independent counts: the mobs the portals announced through the release listener,
// and the mobs the runner wrote into its entries. The report is then checked against those
// entries.
TEST_F(LevelRun, PlaysTheLevelsInTurnAndReportsPortalsAndMobs) {
  std::map<int, int> released;  // level -> mobs released by portals
  // The level is read at the moment of release, so a mob is booked to the level that was current
  // then. A release can come without a mob, and such a call is not counted.
  PortalBev::setReleaseListener([&released](PortalBev&, int, platform::SceneObject* mob) {
    if (mob) ++released[HandlerCheckpoint::Instance()->CurrLevel()];
  });
  LevelRunner runner(engine(), LevelRunSettings{2, 0.5f});
  runUntilFinished(runner, 400.0);
  ASSERT_TRUE(runner.finished());
  EXPECT_TRUE(runner.failure().empty()) << runner.failure();
  // The loop and the checks below index the entries directly, so a wrong count has to stop the
  // test here.
  ASSERT_EQ(runner.entries().size(), 2u);
  EXPECT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 2);

  for (int i = 0; i < 2; ++i) {
    const LevelRunner::LevelEntry& entry = runner.entries()[static_cast<std::size_t>(i)];
    EXPECT_EQ(entry.level, i + 1);
    EXPECT_TRUE(entry.completed);
    int spawned = 0;
    for (const auto& [id, count] : entry.mobsSpawned) spawned += count;
    // These levels hold neither chains nor splitters: every mob came out of a portal.
    EXPECT_EQ(spawned, released[entry.level]) << "level " << entry.level;
    EXPECT_EQ(entry.mobsKilled, spawned);
    EXPECT_EQ(entry.playerKills, 0) << "no player took part";
    EXPECT_GT(entry.seconds, 20.0);
  }
  // Level 1 has two portals and both use row 1, so the id stands in the list twice; the ids are
  // kept per portal, not merged.
  EXPECT_EQ(runner.entries()[0].portalIds, (std::vector<int>{1, 1}));
  EXPECT_EQ(runner.entries()[0].mobsSpawned.count(101), 1u);
  EXPECT_GE(runner.entries()[1].portalIds.size(), 3u);

  const auto file = dataDir() / "levels.json";
  // The second argument is the caller's own object, which comes back under "perFrame" in the
  // report.
  ASSERT_TRUE(runner.writeReport(file.string(), {{"frames", 7}}));
  std::ifstream in(file);
  const nlohmann::json report = nlohmann::json::parse(in);
  EXPECT_EQ(report["perFrame"]["frames"], 7) << "the caller's figures are passed through";
  EXPECT_EQ(report["exitReason"], "levels");
  EXPECT_EQ(report["levelsCompleted"], 2);
  ASSERT_EQ(report["levels"].size(), 2u);
  EXPECT_EQ(report["levels"][0]["portals"]["count"], 2);
  EXPECT_EQ(report["levels"][0]["portals"]["ids"], nlohmann::json::array({1, 1}));
  EXPECT_EQ(report["levels"][0]["mobsSpawned"]["101"], runner.entries()[0].mobsSpawned.at(101));
  // Each level's game seconds, which the balance curve reads: level 1's two portals of
  // row 1 release their last mob no sooner than count x interval after the start, and the
  // level ends soon after (the runner kills each mob 0.5 s after it appears).
  const PortalSpawnMobType& first = *PortalSpawnMobConfig::Instance().findPortalSpawnMobType(1);
  const auto& chasers = first.m_listMobCountInfo.front();
  // Converts the configured milliseconds to seconds: an m_interval of 2000 would give 2.0.
  const double interval = first.m_interval * 0.001;
  const double seconds = report["levels"][0]["seconds"].get<double>();
  EXPECT_DOUBLE_EQ(seconds, runner.entries()[0].seconds);
  // The portal draws its count between m_minCount and m_maxCount, so the range has to cover both
  // ends. With counts 10 to 12 and an interval of 2 s, the level would have to last between 20 and
  // 34 seconds.
  EXPECT_GE(seconds, chasers.m_minCount * interval);
  EXPECT_LE(seconds, chasers.m_maxCount * interval + 10.0);
  EXPECT_GT(report["levels"][1]["seconds"].get<double>(), 0.0);
}

// With bStartsRun off the runner waits, then follows a level that the test starts through the
// checkpoint handler.
TEST_F(LevelRun, TakesOverARunSomeoneElseStarted) {
  LevelRunSettings settings;
  settings.levels = 1;
  settings.killMobsAfter = 0.5f;
  settings.bStartsRun = false;
  LevelRunner runner(engine(), settings);
  step(30);
  EXPECT_FALSE(runner.finished()) << "it waits for the start";
  EXPECT_TRUE(runner.entries().empty());
  ASSERT_TRUE(checkpoint().generateNextLevel());  // as the start button does
  checkpoint().startNextLevel();
  // The portal count is taken right after the start, so that the runner's entry can be compared
  // with what the level began with.
  const std::size_t portals = checkpoint().portals().size();
  runUntilFinished(runner, 200.0);
  ASSERT_TRUE(runner.finished());
  EXPECT_TRUE(runner.failure().empty()) << runner.failure();
  ASSERT_EQ(runner.entries().size(), 1u);
  EXPECT_EQ(runner.entries()[0].level, 1);
  EXPECT_EQ(runner.entries()[0].portalIds.size(), portals);
  EXPECT_TRUE(runner.entries()[0].completed);
}

// The limit is 8 seconds and the stepping allows 20, so a runner that ignored its limit would
// still be unfinished at the assertion. The broken-off level keeps an entry, marked as not
// completed.
TEST_F(LevelRun, ALevelThatNeverEndsStopsTheRunAsFailed) {
  LevelRunSettings settings;
  settings.levels = 3;
  settings.levelTimeLimit = 8.0;  // nobody kills the mobs
  LevelRunner runner(engine(), settings);
  runUntilFinished(runner, 20.0);
  ASSERT_TRUE(runner.finished());
  EXPECT_NE(runner.failure().find("level 1 did not end"), std::string::npos) << runner.failure();
  ASSERT_EQ(runner.entries().size(), 1u);
  EXPECT_FALSE(runner.entries()[0].completed);
}

// Covers both sides of the wait after a death: a revival in time keeps the run going, and a death
// without one ends it as lost, which is kept apart from a failure.
TEST_F(LevelRun, APlayerWhoStaysDeadEndsTheRunAsLost) {
  LevelRunSettings settings;
  settings.levels = 2;
  settings.bStartsRun = false;
  LevelRunner runner(engine(), settings);
  ASSERT_TRUE(checkpoint().generateNextLevel());
  checkpoint().startNextLevel();
  platform::SceneObject* obj = HandlerPlayer::Instance()->createPlayer(1, 1, 1, 1, 1);
  ASSERT_NE(obj, nullptr);
  step(30);
  // A player who dies and is revived within the wait does not stop the run.
  PlayerBev* player = obj->getComponent<PlayerBev>();
  // 1 << 30 is 1073741824 points of damage, far more than is needed to kill in one hit.
  player->doDamage(HitValues(1 << 30));
  step(5 * 60);
  player->revival();
  step(3 * 60);
  ASSERT_TRUE(player->isAlive());
  // By now 5 + 3 + 8 = 16 seconds have passed since the first death, more than the 12 allowed for
  // the second one below. A wait that went on counting through the revival would therefore have
  // ended the run already.
  step(8 * 60);
  EXPECT_FALSE(runner.finished()) << runner.failure() << runner.lost();

  player->doDamage(HitValues(1 << 30));
  runUntilFinished(runner, 12.0);
  ASSERT_TRUE(runner.finished());
  EXPECT_TRUE(runner.failure().empty()) << runner.failure();
  EXPECT_NE(runner.lost().find("the player fell in level 1"), std::string::npos) << runner.lost();
}

// A loss is an outcome and not an error: lost() is filled, failure() stays empty, and the report
// carries the same text with the exit reason "lost".
TEST_F(LevelRun, AFallenCrystalEndsTheRunAsLostAndSaysSoInTheReport) {
  LevelRunSettings settings;
  settings.levels = 2;
  LevelRunner runner(engine(), settings);
  step(30);
  ASSERT_FALSE(runner.finished());
  CrystalBev* crystal = CrystalBev::Instance();
  ASSERT_NE(crystal, nullptr);
  crystal->doDamage(HitValues(1 << 30));
  ASSERT_FALSE(crystal->isAlive());
  runUntilFinished(runner, 12.0);
  ASSERT_TRUE(runner.finished());
  EXPECT_TRUE(runner.failure().empty()) << runner.failure();
  EXPECT_NE(runner.lost().find("the crystal fell in level 1"), std::string::npos) << runner.lost();
  const auto file = dataDir() / "lost.json";
  ASSERT_TRUE(runner.writeReport(file.string(), nlohmann::json::object()));
  std::ifstream in(file);
  const nlohmann::json report = nlohmann::json::parse(in);
  EXPECT_EQ(report["exitReason"], "lost");
  EXPECT_EQ(report["lost"], runner.lost());
  // The level in which the crystal fell does not count as completed.
  EXPECT_EQ(report["levelsCompleted"], 0);
}

// The same blow to the crystal as in the test above, but with killMobsAfter set. The runner then
// plays the level to its end instead of reporting a loss.
TEST_F(LevelRun, WhenTheRunnerKillsTheMobsAFallenCrystalDoesNotEndTheRun) {
  LevelRunSettings settings;
  settings.levels = 1;
  settings.killMobsAfter = 0.5f;
  LevelRunner runner(engine(), settings);
  step(30);
  CrystalBev::Instance()->doDamage(HitValues(1 << 30));
  runUntilFinished(runner, 200.0);
  ASSERT_TRUE(runner.finished());
  EXPECT_TRUE(runner.lost().empty()) << runner.lost();
  EXPECT_TRUE(runner.failure().empty()) << runner.failure();
  ASSERT_EQ(runner.entries().size(), 1u);
  EXPECT_TRUE(runner.entries()[0].completed) << "the waves are played out";
}

// Takes the full path through the screens with nobody at the controls: start, level, blessing
// card, shop, next level. It ends by reading the stored save back, to show that clearing the last
// level also wrote the run.
TEST_F(LevelRun, AStandInPlayerPlaysTheLoopThroughTheScreensAndTheRunIsSavedAfterTheLastLevel) {
  app::Autoplay* autoplay = app::Autoplay::install(scene());
  LevelRunSettings settings;
  settings.levels = 2;
  settings.killMobsAfter = 0.3f;
  settings.bStartsRun = false;  // the stand-in player presses every button
  LevelRunner runner(engine(), settings);
  runUntilFinished(runner, 400.0);
  ASSERT_TRUE(runner.finished());
  EXPECT_TRUE(runner.failure().empty()) << runner.failure();
  ASSERT_EQ(runner.entries().size(), 2u);
  EXPECT_EQ(autoplay->cardsPicked(), 2);
  EXPECT_EQ(autoplay->levelsStarted(), 1) << "level 2 came from the next-level button";
  for (const LevelRunner::LevelEntry& entry : runner.entries()) {
    EXPECT_TRUE(entry.completed);
    EXPECT_TRUE(entry.blessingDone);
    EXPECT_NE(entry.pickedBuff, 0);
    // The picked buff has to be one of those offered for that level, so a pick from another
    // level's offer would fail here.
    EXPECT_NE(std::find(entry.offered.begin(), entry.offered.end(), entry.pickedBuff), entry.offered.end());
  }
  // The level's end ran even though the runner killed the mobs: the gold came in.
  EXPECT_GT(runner.entries()[0].goldAtEnd, 600);
  // 984 gold after level 1 is spent between the levels: on the prop plan's first turret,
  // and on the crystal when enough is left.
  EXPECT_GE(autoplay->propsPlaced() + autoplay->crystalUpgrades(), 1);

  const auto file = dataDir() / "autoplay.json";
  ASSERT_TRUE(runner.writeReport(file.string(), nlohmann::json::object()));
  std::ifstream in(file);
  const nlohmann::json report = nlohmann::json::parse(in);
  EXPECT_EQ(report["driver"], "player");
  EXPECT_EQ(report["levels"][1]["blessing"]["picked"], runner.entries()[1].pickedBuff);
  EXPECT_FALSE(report["levels"][0]["blessing"]["pickedName"].get<std::string>().empty());

  // The store keeps the run as Base64 text around a serialized protobuf message, so reading it
  // takes two steps, and either one failing stops the test.
  std::string bytes;
  ASSERT_TRUE(base64::decode(platform::PrefsStore::shared().getString(HandlerMgr::m_strBattleCache), bytes));
  MsgPB::AllHandlerCache run;
  ASSERT_TRUE(run.ParseFromString(bytes));
  EXPECT_EQ(run.checkpointcache().checkpointlevel(), 2) << "the save matches the last cleared level";
  EXPECT_EQ(run.checkpointcache().crystallevel(), HandlerCheckpoint::Instance()->CrystalLevel());
}

TEST_F(LevelRun, AStandInPlayerRevivesOnceByTheAdThenSettlesAndTheReportSaysSo) {
  app::Autoplay* autoplay = app::Autoplay::install(scene());
  LevelRunSettings settings;
  settings.levels = 3;
  settings.bStartsRun = false;
  LevelRunner runner(engine(), settings);
  for (int i = 0; i < 600 && !HandlerPlayer::Instance()->getSelfPlayerBev(); ++i) step();
  PlayerBev* player = HandlerPlayer::Instance()->getSelfPlayerBev();
  ASSERT_NE(player, nullptr);
  player->doDamage(HitValues(1 << 30));
  // Death sequence, the ad watched to its end, the revival.
  for (int i = 0; i < 60 * 20 && !player->isAlive(); ++i) step();
  ASSERT_TRUE(player->isAlive());
  EXPECT_EQ(autoplay->revivedBy(), "ad");
  EXPECT_FALSE(runner.finished()) << runner.lost();
  player->doDamage(HitValues(1 << 30));
  runUntilFinished(runner, 20.0);
  ASSERT_TRUE(runner.finished());
  EXPECT_TRUE(runner.failure().empty()) << runner.failure();

  const auto file = dataDir() / "revive.json";
  ASSERT_TRUE(runner.writeReport(file.string(), nlohmann::json::object()));
  std::ifstream in(file);
  const nlohmann::json report = nlohmann::json::parse(in);
  EXPECT_EQ(report["exitReason"], "lost");
  EXPECT_TRUE(report["revived"].get<bool>());
  EXPECT_EQ(report["settlement"], "UIDeadSettlement");
  const int added = report["crystalsAdded"].get<int>();
  // One crystal for each 50 gold tallied, plus 40: a tally of 1000 gives 1000 / 50 + 40 = 60.
  EXPECT_EQ(added, player->getTally(PlayerBev::TallyType::GOLD) / 50 + 40);
  EXPECT_EQ(report["crystalsAfter"].get<int>(), HandlerItem::Instance()->getItemCount(ItemConfig::c_itemCrystal));
  // The total equals the amount added, which holds because this run began without crystals.
  EXPECT_EQ(report["crystalsAfter"].get<int>(), added);
}


// Once the portals have closed, a straggler in the map's corner behind a rock (as seen
// from the crystal) is within the gun's reach from the edge of that reach, but every
// bolt hits the rock: the stand-in player has to go after it, or the level never ends.
TEST_F(LevelRun, AStandInPlayerGoesAfterAStragglerItsGunCannotSee) {
  app::Autoplay::install(scene());
  for (int i = 0; i < 600 && !HandlerPlayer::Instance()->getSelfPlayerBev(); ++i) step();
  ASSERT_NE(HandlerPlayer::Instance()->getSelfPlayerBev(), nullptr);
  // A handle whose portal is already gone gives null and is passed over.
  for (const auto& portal : checkpoint().portals()) {
    if (PortalBev* bev = portal.get()) bev->gameObject().destroy();
  }
  // The mobs already released go too, so the straggler spawned below is the one thing left to
  // hunt.
  HandlerMob::Instance()->clearAllMob();
  step();
  ASSERT_FALSE(checkpoint().hasOpenPortal());

  // Standing still (its behaviour off) beyond Rock0 at (-15, -13).
  const glm::vec2 corner(-20.8f, -16.8f);
  // The row for mob 101 is dereferenced at once, so it has to exist in the config.
  platform::SceneObject* mob = HandlerMob::Instance()->spawnMob(*MobConfig::Instance().findMobType(101), corner);
  ASSERT_NE(mob, nullptr);
  // With its behaviour object off, the mob stays in the corner and cannot walk into the line of
  // fire by itself.
  if (platform::SceneObject* ai = mob->getComponent<MobBev>()->m_aiGameObj.get()) ai->setActive(false);
  mob->transform().setPosition(glm::vec3(corner, 0.0f));
  if (auto* body = mob->getComponent<platform::RigidBody2D>()) body->setVelocity(glm::vec2(0.0f));
  // The mob was moved by its transform with no step since, so the physics world is brought up to
  // date before the sight check asks it.
  platform::PhysicsWorld::current()->syncTransforms();
  const MobBev* straggler = mob->getComponent<MobBev>();
  // From this point to the corner is 8.1 across and 5.8 down, about 9.96 units. The straight line
  // passes x = -15 at y = -12.65, close to the rock's centre at -13. This proves the setup: if the
  // mob were visible from here, the test would show nothing.
  ASSERT_FALSE(app::Autoplay::mobInSight(glm::vec2(-12.7f, -11.0f))) << "the rock hides it from the edge of the reach";

  // Allows 40 seconds of frames; on failure the message gives the hero's position, which tells
  // whether it moved at all.
  for (int i = 0; i < 60 * 40 && straggler->isAlive(); ++i) step();
  EXPECT_FALSE(straggler->isAlive()) << "the player still at "
                                     << HandlerPlayer::Instance()->getSelfPlayerBev()->transform().position().x << ", "
                                     << HandlerPlayer::Instance()->getSelfPlayerBev()->transform().position().y;
}

}  // namespace
}  // namespace cg::test
