/*
 * Drives portals frame by frame and checks how they open, release mobs, close and are destroyed.
 * The fixture instantiates a portal under the checkpoint's map and notes every release with both
 * clocks through a listener set on the class. Most tests fill the queue and interval by hand, call
 * startOutPutMob and step at sixty frames a second. Others load queues from the configuration rows
 * or watch the hint sprite. The last one lets the checkpoint generate and start the portals, to
 * show that the battle outlasts the mobs while a portal is still open.
 */
#include "LevelFixture.h"
#include "actors/HandlerMob.h"
#include "actors/HitValues.h"
#include "actors/MobBev.h"
#include "config/MobConfig.h"
#include "config/PortalSpawnMobConfig.h"
#include "core/HandlerMgr.h"
#include "levels/HandlerCheckpoint.h"
#include "levels/PortalBev.h"
#include "levels/ProtalHintFlickerBev.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace cg::test {
namespace {

using platform::SceneObject;

// The timing and colour tolerances are multiples of this step, because changes become visible only
// at a frame boundary.
constexpr float kFrame = 1.0f / 60.0f;

class Portal : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // Set on the class rather than on one portal, so it also hears portals the test did not make.
    // A null mob is recorded with spawned false.
    PortalBev::setReleaseListener([this](PortalBev&, int mobId, SceneObject* mob) {
      m_releases.push_back({engine().clock().realTime(), engine().clock().gameTime(), mobId, mob != nullptr});
    });
  }

  // The returned portal grows by itself but releases nothing until startOutPutMob is called, so a
  // test can set the queue and interval first. The result is null when the template carries no
  // PortalBev, hence the ASSERT_NE in the callers.
  PortalBev* makePortal(std::string_view path = HandlerCheckpoint::m_strPortal) {
    SceneObject* map = checkpoint().getMapGameObj();
    SceneObject* gb = platform::TemplateLibrary::shared().instantiate(path, map, scene());
    EXPECT_NE(gb, nullptr);
    gb->transform().setPosition(glm::vec3(7.0f, -2.0f, 0.0f));
    return gb ? gb->getComponent<PortalBev>() : nullptr;
  }

  // Both clocks are kept, since a slowed game makes them drift apart and the spacing must follow
  // real time.
  struct Release {
    double realTime;
    double gameTime;
    int mobId;
    bool spawned;
  };
  std::vector<Release> m_releases;
};

// With an interval of 1.5 s the two mobs are due after 1.5 s and 3.0 s of real time. At a time
// scale of 0.1 the game clock has moved only about 0.3 s by then, which is under the limit of 0.5.
TEST_F(Portal, ReleasesOnRealTimeWhileTheGameIsSlowedThenClosesAndIsGone) {
  PortalBev* portal = makePortal();
  ASSERT_NE(portal, nullptr);
  // Turns false once the portal is destroyed. The raw pointer must not be used from that point on,
  // so the closing checks go through ref.
  platform::Ref<PortalBev> ref(portal);
  portal->m_spawnInterval = 1.5f;
  portal->m_mobSpawnQueue = {101, 101};
  engine().clock().setTimeScale(0.1f);
  const double realStart = engine().clock().realTime();
  const double gameStart = engine().clock().gameTime();
  portal->startOutPutMob();

  int frames = 0;
  // The cap of 1000 frames, over 16 s, makes a missing release fail the assertion below instead of
  // hanging the test.
  while (m_releases.size() < 2 && frames < 1000) {
    step(1, kFrame);
    ++frames;
  }
  ASSERT_EQ(m_releases.size(), 2u);
  EXPECT_NEAR(m_releases[0].realTime - realStart, 1.5, 2.0 * kFrame);
  EXPECT_NEAR(m_releases[1].realTime - realStart, 3.0, 3.0 * kFrame);
  EXPECT_LT(m_releases[1].gameTime - gameStart, 0.5) << "game time ran at a tenth";
  for (const Release& r : m_releases) {
    EXPECT_EQ(r.mobId, 101);
    EXPECT_TRUE(r.spawned);
  }
  EXPECT_TRUE(portal->m_mobSpawnQueue.empty());

  // Closing began in the frame of the last release: 59 more steps, then the flag.
  step(59, kFrame);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(ref->m_nextDestory);
  // This is the 61st closing step, counting the one in the release frame. It brings the scale to
  // exactly zero and raises the flag; the object itself goes on the next tick.
  step(1, kFrame);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ref->m_nextDestory);
  EXPECT_EQ(ref->transform().localScale(), glm::vec3(0.0f));
  step(1, kFrame);
  EXPECT_FALSE(ref) << "destroyed one frame tick after the closing ended";
  EXPECT_EQ(m_releases.size(), 2u);
}

// After 1, 31 and 60 steps the scale is 1/60, 31/60 and about 1. Added fractions of 1/60 need not
// land exactly on 1, so exact equality is expected only after the 61st step.
TEST_F(Portal, GrowsInOverSixtyFramesFromNothing) {
  PortalBev* portal = makePortal();
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(portal->transform().localScale(), glm::vec3(0.0f));
  step(1, kFrame);
  EXPECT_NEAR(portal->transform().localScale().x, 1.0f / 60.0f, 1e-5f);
  step(30, kFrame);
  EXPECT_NEAR(portal->transform().localScale().y, 31.0f / 60.0f, 1e-4f);
  step(29, kFrame);
  EXPECT_NEAR(portal->transform().localScale().z, 1.0f, 1e-4f);
  step(1, kFrame);
  EXPECT_EQ(portal->transform().localScale(), glm::vec3(1.0f)) << "exactly whole after the last step";
  // Further frames must neither overshoot nor start the closing.
  step(10, kFrame);
  EXPECT_EQ(portal->transform().localScale(), glm::vec3(1.0f));
  EXPECT_FALSE(portal->m_nextDestory) << "not started: it stays";
}

// With nothing to release the interval is not waited for. startOutPutMob takes the first closing
// step itself, so the scale is 59/60 before another frame has run.
TEST_F(Portal, AnEmptyQueueClosesAtOnceWithoutReleasing) {
  PortalBev* portal = makePortal();
  ASSERT_NE(portal, nullptr);
  platform::Ref<PortalBev> ref(portal);
  portal->m_spawnInterval = 1.0f;
  portal->m_mobSpawnQueue.clear();
  step(61, kFrame);  // fully open
  portal->startOutPutMob();
  EXPECT_NEAR(portal->transform().localScale().x, 59.0f / 60.0f, 1e-4f) << "the first closing step runs at once";
  // Together with the step taken inside startOutPutMob this makes 61, the same count as when
  // closing follows a release.
  step(60, kFrame);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ref->m_nextDestory);
  step(1, kFrame);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(m_releases.empty());
}

// A failed lookup leaves the queue empty, so starting the portal afterwards takes the same path as
// an empty queue: it closes without a release.
TEST_F(Portal, AnUnknownRowIsLoggedAndReleasesNothing) {
  PortalBev* portal = makePortal();
  ASSERT_NE(portal, nullptr);
  platform::log::clearCaptured();
  portal->initProtalData(999);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "portal 999"));
  EXPECT_TRUE(portal->m_mobSpawnQueue.empty());
  platform::Ref<PortalBev> ref(portal);
  portal->startOutPutMob();
  // One step more than the 61 that the fully open portal above needs from start to destruction.
  step(62, kFrame);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(m_releases.empty());
}

// The unknown mob still uses up its turn: the listener is called with a null mob, and the queue
// goes on to 101. Two intervals of 0.1 s take about 12 frames, so 30 leave room.
TEST_F(Portal, AnUnknownMobIsSkippedAndTheRestIsReleased) {
  PortalBev* portal = makePortal();
  ASSERT_NE(portal, nullptr);
  portal->m_spawnInterval = 0.1f;
  portal->m_mobSpawnQueue = {424242, 101};
  platform::log::clearCaptured();
  portal->startOutPutMob();
  step(30, kFrame);
  ASSERT_EQ(m_releases.size(), 2u);
  EXPECT_FALSE(m_releases[0].spawned);
  EXPECT_TRUE(m_releases[1].spawned);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "424242"));
}

TEST_F(Portal, EveryRowGivesACompleteShuffledQueueWithinItsCounts) {
  PortalBev* portal = makePortal();
  ASSERT_NE(portal, nullptr);
  for (int id = 1; id <= 33; ++id) {
    const PortalSpawnMobType* row = PortalSpawnMobConfig::Instance().findPortalSpawnMobType(id);
    ASSERT_NE(row, nullptr) << id;
    // Ranges are added up because a row may name one mob in several entries: 1 to 2 plus 3 to 4 is
    // checked as 4 to 6.
    std::map<int, std::pair<int, int>> bounds;  // mob id -> summed [min, max]
    for (const auto& info : row->m_listMobCountInfo) {
      bounds[info.m_mobId].first += info.m_minCount;
      bounds[info.m_mobId].second += info.m_maxCount;
    }
    std::set<std::deque<int>> orders;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      // Fixed seeds on the shared engine make a failing queue repeatable.
      platform::Random::engine().seed(seed);
      // The same portal is loaded again for each seed, so the call has to replace the queue.
      // Appending would soon push the counts over their maximum.
      portal->initProtalData(id);
      // The row holds milliseconds and the portal seconds: 1500 becomes 1.5.
      EXPECT_FLOAT_EQ(portal->m_spawnInterval, static_cast<float>(row->m_interval) * 0.001f);
      std::map<int, int> counts;
      for (const int mob : portal->m_mobSpawnQueue) {
        ++counts[mob];
        ASSERT_NE(MobConfig::Instance().findMobType(mob), nullptr) << "row " << id << " mob " << mob;
      }
      // Indexing counts adds a zero for a mob that was not drawn, which is fine when its minimum
      // is 0. Afterwards every mob of the row is in the map, so a size mismatch below means that
      // the queue held a mob the row does not name.
      for (const auto& [mob, range] : bounds) {
        EXPECT_GE(counts[mob], range.first) << "row " << id << " mob " << mob;
        EXPECT_LE(counts[mob], range.second) << "row " << id << " mob " << mob;
      }
      EXPECT_EQ(counts.size(), bounds.size()) << "row " << id;
      orders.insert(portal->m_mobSpawnQueue);
    }
    // A row with a single mob id has no order to shuffle.
    if (bounds.size() > 1) {
      EXPECT_GT(orders.size(), 10u) << "row " << id << " is shuffled";
    }
  }
}

TEST_F(Portal, TheHintPulsesBetweenDarkAndBright) {
  PortalBev* portal = makePortal();
  ASSERT_NE(portal, nullptr);
  auto* hint = portal->gameObject().getComponentInChildren<ProtalHintFlickerBev>();
  ASSERT_NE(hint, nullptr);
  auto* sprite = hint->getComponent<platform::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  // Both start outside the range of the colour, so the first sample replaces them.
  float low = 2.0f, high = -1.0f;
  // Three seconds must be long enough to reach both ends of the pulse. Red and green have to
  // follow alpha, which may overshoot 0 or 1 by one frame's worth.
  for (int i = 0; i < 180; ++i) {
    step(1, kFrame);
    const glm::vec4 c = sprite->color();
    ASSERT_FLOAT_EQ(c.r, c.a);
    ASSERT_FLOAT_EQ(c.g, c.a);
    ASSERT_GE(c.a, -kFrame - 1e-4f);
    ASSERT_LE(c.a, 1.0f + kFrame + 1e-4f);
    low = std::min(low, c.a);
    high = std::max(high, c.a);
  }
  EXPECT_LT(low, 0.05f);
  EXPECT_GT(high, 0.95f);
}

TEST_F(Portal, TheLevelEndsOnlyAfterEveryPortalIsGone) {
  HandlerMgr::Instance()->resetPlayData();
  ASSERT_TRUE(checkpoint().generateNextLevel());
  // Done after the level is generated and before it starts, so each portal releases a single mob
  // after 0.2 s.
  for (const auto& p : checkpoint().portals()) {
    p->m_spawnInterval = 0.2f;
    p->m_mobSpawnQueue = {101};
  }
  checkpoint().startNextLevel();
  HandlerMob* mobs = HandlerMob::Instance();
  ASSERT_NE(mobs, nullptr);

  bool anySpawned = false;
  int frames = 0;
  // Runs until the portals are gone and the battle is over, but for 600 frames at most.
  for (; frames < 600 && (checkpoint().hasOpenPortal() || mobs->BBattleing()); ++frames) {
    step(1, kFrame);
    // Every mob dies as soon as it is out: only the portals keep the level going.
    std::vector<platform::Ref<SceneObject>> living = mobs->getAllMob();
    for (const auto& ref : living) {
      if (MobBev* mob = ref ? ref->getComponent<MobBev>() : nullptr; mob && mob->isAlive()) {
        anySpawned = true;
        // A hit worth the mob's maximum HP, so that one is enough.
        mob->doDamage(HitValues(mob->getRoleAttrValue(RoleBev::AttrLevelType::MAX, RoleBev::AttrType::HP)));
      }
    }
    // The rule under test: an open portal keeps the battle going even when every mob released so
    // far is dead.
    if (anySpawned && checkpoint().hasOpenPortal()) {
      ASSERT_TRUE(mobs->BBattleing()) << "frame " << frames;
    }
  }
  EXPECT_TRUE(anySpawned);
  EXPECT_FALSE(checkpoint().hasOpenPortal());
  EXPECT_FALSE(mobs->BBattleing());
  // Closing alone takes about 60 frames, so a level that ended with its last mob would stop too
  // early for this.
  EXPECT_GT(frames, 60) << "the portals closed before the level ended";
}

}  // namespace
}  // namespace cg::test
