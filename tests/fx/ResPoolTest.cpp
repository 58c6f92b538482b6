/*
 * Drives a ResPool in a live scene: objects are made from a template path by createObj, given back
 * by delObj, and counted through the per-path record that findPoolInfo returns. Destruction
 * completes at step(), so the tests step before checking that an object has gone or has left its
 * record. A recycled object is told from a new one by its pointer and by the ResetProbe counters,
 * which stay at zero on an object made on the spot.
 */
#include "GameEngineFixture.h"
#include "fx/OnResReset.h"
#include "fx/RegisterFx.h"
#include "fx/ResMarkInfo.h"
#include "fx/ResPool.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace cg::test {
namespace {

using platform::Ref;
using platform::SceneObject;
using ::testing::ElementsAre;

/// Counts the resets it gets.
struct ResetProbe : platform::Component, OnResReset {
  void onReset() override { ++m_resets; }
  int m_resets = 0;
};

class ResPoolTest : public GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    platform::Resources::shared().addRoot(CG_TEST_SOURCE_DIR "/tests/fx/assets");
    auto& registry = platform::ComponentRegistry::shared();
    registerFxComponents(registry);
    // The Spark template brings its probes along, two on the object itself and one on its Trail
    // child, so the type must be registered before the first createObj.
    registry.add<ResetProbe>("ResetProbe");
    m_pool = scene().createObject("Pools")->addComponent<ResPool>();
    m_map = scene().createObject("Map");
    // The map stands off the origin so that local and world positions differ: a Spark placed
    // locally at (3, 4, 0) must appear at (13, 4, 0) in the world.
    m_map->transform().setPosition(glm::vec3(10.0f, 0.0f, 0.0f));
  }
  // Sums the probes on the object itself and leaves out those of its children. One reset of a
  // Spark therefore adds 2, one for each of its own probes.
  static int resets(SceneObject* gb) {
    int n = 0;
    std::vector<ResetProbe*> probes;
    gb->getComponents(probes);
    for (const ResetProbe* p : probes) n += p->m_resets;
    return n;
  }
  // The path needs a record already, because the result is dereferenced unchecked. A createObj or
  // reserve that failed leaves an empty record too, which later tests rely on.
  std::size_t active(std::string_view path) const { return m_pool->findPoolInfo(path)->m_listActive.size(); }
  std::size_t idle(std::string_view path) const { return m_pool->findPoolInfo(path)->m_listUnActive.size(); }

  ResPool* m_pool = nullptr;
  SceneObject* m_map = nullptr;
};

TEST_F(ResPoolTest, PublishesItselfAsTheInstance) {
  EXPECT_EQ(ResPool::Instance(), m_pool);
  m_pool->gameObject().destroy();
  step();
  EXPECT_EQ(ResPool::Instance(), nullptr);
}

TEST_F(ResPoolTest, AReleasedObjectComesBackActiveAtTheOriginAndResetOnce) {
  SceneObject* first = m_pool->createObj("TestFx/Spark", m_map);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent(), m_map);
  EXPECT_EQ(first->transform().position(), glm::vec3(13.0f, 4.0f, 0.0f)) << "a new object keeps its local placement";
  EXPECT_EQ(resets(first), 0) << "new objects are not reset";
  ASSERT_NE(first->getComponent<ResMarkInfo>(), nullptr);
  EXPECT_EQ(active("TestFx/Spark"), 1u);

  step();
  // Moved away before the release, so that the later position check cannot pass on a leftover
  // value.
  first->transform().setPosition(glm::vec3(-5.0f, 7.0f, 0.0f));
  m_pool->delObj(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(active("TestFx/Spark"), 0u);
  EXPECT_EQ(idle("TestFx/Spark"), 1u);
  step();

  SceneObject* muzzle = scene().createObject("Muzzle");
  // With the new parent at height 50, a world position of zero means a local one of (0, -50, 0).
  // That shows the pool places recycled objects in world space, not at the parent's own origin.
  muzzle->transform().setPosition(glm::vec3(0.0f, 50.0f, 0.0f));
  SceneObject* again = m_pool->createObj("TestFx/Spark", muzzle);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_EQ(again->parent(), muzzle);
  EXPECT_EQ(again->transform().position(), glm::vec3(0.0f));
  // Both probes of the object itself, once each; the child's probe is not reset.
  std::vector<ResetProbe*> own;
  again->getComponents(own);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0]->m_resets, 1);
  EXPECT_EQ(own[1]->m_resets, 1);
  EXPECT_EQ(again->find("Trail")->getComponent<ResetProbe>()->m_resets, 0);
  EXPECT_EQ(active("TestFx/Spark"), 1u);
  EXPECT_EQ(idle("TestFx/Spark"), 0u);
}

TEST_F(ResPoolTest, HandsOutTheOldestIdleObjectAndKeepsHandOutOrder) {
  SceneObject* a = m_pool->createObj("TestFx/Spark", m_map);
  SceneObject* b = m_pool->createObj("TestFx/Spark", m_map);
  SceneObject* c = m_pool->createObj("TestFx/Spark", m_map);
  // The same pointer is read again after each later call, so the record must keep its address
  // while objects move between its lists.
  const ResPool::GBPoolInfo* info = m_pool->findPoolInfo("TestFx/Spark");
  EXPECT_THAT(info->m_listActive.objects(), ElementsAre(a, b, c));

  // Released in the reverse of the order they were made, so the idle list shows release order (b,
  // a) and not creation order.
  m_pool->delObj(b);
  m_pool->delObj(a);
  EXPECT_THAT(info->m_listActive.objects(), ElementsAre(c));
  EXPECT_THAT(info->m_listUnActive.objects(), ElementsAre(b, a));

  EXPECT_EQ(m_pool->createObj("TestFx/Spark", m_map), b);
  EXPECT_EQ(m_pool->createObj("TestFx/Spark", m_map), a);
  // The idle list is empty by now, so this request has to make a new object, which joins the
  // active list at its end.
  SceneObject* d = m_pool->createObj("TestFx/Spark", m_map);
  EXPECT_NE(d, a);
  EXPECT_NE(d, b);
  EXPECT_NE(d, c);
  EXPECT_THAT(info->m_listActive.objects(), ElementsAre(c, b, a, d));
  EXPECT_TRUE(info->m_listUnActive.empty());
}

TEST_F(ResPoolTest, ReleasingAnObjectThePoolDidNotMakeDestroysIt) {
  SceneObject* loose = m_map->createChild("Loose");
  // The Ref turns false once the object is destroyed, so it can still be tested after the step,
  // when the raw pointer must no longer be used.
  Ref<SceneObject> ref = loose->ref();
  m_pool->delObj(loose);
  EXPECT_FALSE(loose->activeSelf());
  step();
  EXPECT_FALSE(ref);

  // A marker a template carried by itself belongs to no record: destroyed too.
  SceneObject* marked = m_map->createChild("Marked");
  marked->addComponent<ResMarkInfo>();
  Ref<SceneObject> markedRef = marked->ref();
  m_pool->delObj(marked);
  step();
  EXPECT_FALSE(markedRef);

  m_pool->delObj(nullptr);  // logged, nothing else
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "ResPool delObj: no object"));
}

TEST_F(ResPoolTest, PathsThatDifferOnlyInLetterCaseAreSeparatePools) {
  // Written at run time: two files whose names differ only in case cannot live in a
  // repository that is also checked out on case-insensitive file systems.
  TempDir root;
  std::filesystem::create_directories(root.path() / "templates/Case");
  std::ofstream(root.path() / "templates/Case/Glow.json") << R"({ "name": "UpperGlow" })";
  std::ofstream(root.path() / "templates/Case/glow.json") << R"({ "name": "lowerGlow" })";
  platform::Resources::shared().addRoot(root.path());

  SceneObject* upper = m_pool->createObj("Case/Glow", m_map);
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->name(), "UpperGlow");
  // Released first, so that an idle object is waiting under "Case/Glow". A lookup that ignored
  // case would hand it out for "Case/glow".
  m_pool->delObj(upper);
  SceneObject* lower = m_pool->createObj("Case/glow", m_map);
  ASSERT_NE(lower, nullptr);
  EXPECT_NE(lower, upper);
  EXPECT_EQ(lower->name(), "lowerGlow");
  EXPECT_EQ(idle("Case/Glow"), 1u);
  EXPECT_EQ(active("Case/glow"), 1u);
  EXPECT_EQ(m_pool->createObj("Case/Glow", m_map), upper);
}

TEST_F(ResPoolTest, ADirectlyDestroyedObjectLeavesItsRecord) {
  SceneObject* idleOne = m_pool->createObj("TestFx/Spark", m_map);
  SceneObject* activeOne = m_pool->createObj("TestFx/Spark", m_map);
  // One object is idle and one in use when they are destroyed, which covers removal from both
  // lists.
  m_pool->delObj(idleOne);
  idleOne->destroy();
  activeOne->destroy();
  step();
  EXPECT_EQ(active("TestFx/Spark"), 0u);
  EXPECT_EQ(idle("TestFx/Spark"), 0u);

  SceneObject* fresh = m_pool->createObj("TestFx/Spark", m_map);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(resets(fresh), 0) << "a new object, not a recycled one";
  EXPECT_EQ(active("TestFx/Spark"), 1u);

  // An object destroyed earlier in the same frame is never handed out.
  m_pool->delObj(fresh);
  fresh->destroy();
  // No step has run since destroy(), so the idle record may still hold the dying object when this
  // request arrives.
  SceneObject* other = m_pool->createObj("TestFx/Spark", m_map);
  EXPECT_NE(other, fresh);
  step();

  // Idle objects keep their last parent; destroying it takes them out of the record.
  SceneObject* holder = scene().createObject("Holder");
  m_pool->delObj(m_pool->createObj("TestFx/Spark", holder));
  EXPECT_EQ(idle("TestFx/Spark"), 1u);
  holder->destroy();
  step();
  EXPECT_EQ(idle("TestFx/Spark"), 0u);
  // The one left is `other`, which hangs under the map and so outlives the holder.
  EXPECT_EQ(active("TestFx/Spark"), 1u);
}

TEST_F(ResPoolTest, ObjectsNeverActivatedStillLeaveTheirRecordWhenDestroyed) {
  SceneObject* asleep = scene().createObject("Asleep");
  asleep->setActive(false);
  SceneObject* gb = m_pool->createObj("TestFx/Spark", asleep);
  ASSERT_NE(gb, nullptr);
  // Under an inactive parent the marker is never created, so leaving the record must not depend on
  // that having happened.
  EXPECT_FALSE(gb->getComponent<ResMarkInfo>()->created());
  asleep->destroy();
  step();
  EXPECT_EQ(active("TestFx/Spark"), 0u);
}

TEST_F(ResPoolTest, ASecondReleaseIsLoggedAndCannotHandTheObjectOutTwice) {
  SceneObject* gb = m_pool->createObj("TestFx/Spark", m_map);
  m_pool->delObj(gb);
  platform::log::clearCaptured();
  m_pool->delObj(gb);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "was already released"));
  // Had the second release queued the object again, there would be two idle entries and both
  // requests below would return the same pointer.
  EXPECT_EQ(idle("TestFx/Spark"), 1u);
  SceneObject* one = m_pool->createObj("TestFx/Spark", m_map);
  SceneObject* two = m_pool->createObj("TestFx/Spark", m_map);
  EXPECT_EQ(one, gb);
  EXPECT_NE(two, gb);
}

TEST_F(ResPoolTest, APathWithoutAUsableTemplateGivesNoneAndNamesThePath) {
  for (const char* path : {"TestFx/Missing", "TestFx/Broken"}) {
    platform::log::clearCaptured();
    EXPECT_EQ(m_pool->createObj(path, m_map), nullptr) << path;
    EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error,
                                                std::string("no object can be made from \"") + path + "\""))
        << path;
    EXPECT_EQ(active(path), 0u);
  }
  // A failed request must not leave a half-made object under the parent it was given.
  EXPECT_EQ(m_map->childCount(), 0u);
}

TEST_F(ResPoolTest, AReserveTopsThePathUpToTheClaimsStandingBehindTheIdleOnesAndHandsThoseOutFirst) {
  SceneObject* a = m_pool->createObj("TestFx/Spark", m_map);
  ASSERT_NE(m_pool->createObj("TestFx/Spark", m_map), nullptr);
  m_pool->delObj(a);
  // Two exist (one in use, one idle): a claim of three adds one, a second claim of two
  // brings the total to five; nothing is handed out or reset by it.
  ASSERT_TRUE(m_pool->reserve("TestFx/Spark", 3, m_map));
  EXPECT_EQ(active("TestFx/Spark"), 1u);
  EXPECT_EQ(idle("TestFx/Spark"), 2u);
  ASSERT_TRUE(m_pool->reserve("TestFx/Spark", 2, m_map));
  // The claims add up to 3 + 2 = 5. Three objects existed, so two are made: one in use and four
  // idle.
  EXPECT_EQ(idle("TestFx/Spark"), 4u);
  const std::vector<SceneObject*> made = m_pool->findPoolInfo("TestFx/Spark")->m_listUnActive.objects();
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(made[0], a) << "the object released before the reserve stays first in line";
  // Starts at 1 because entry 0 is the object that was released, not one made by a reserve.
  for (std::size_t i = 1; i < made.size(); ++i) {
    EXPECT_FALSE(made[i]->activeSelf());
    EXPECT_EQ(made[i]->parent(), m_map);
    EXPECT_EQ(resets(made[i]), 0);
  }
  EXPECT_EQ(m_pool->createObj("TestFx/Spark", m_map), a);
  SceneObject* reserved = m_pool->createObj("TestFx/Spark", m_map);
  EXPECT_EQ(reserved, made[1]);
  EXPECT_TRUE(reserved->activeInHierarchy());
  EXPECT_EQ(resets(reserved), 2) << "handed out like any idle object: both its probes reset once";
  // Handing out what was reserved makes nothing new.
  const std::size_t children = m_map->childCount();
  m_pool->createObj("TestFx/Spark", m_map);
  m_pool->createObj("TestFx/Spark", m_map);
  EXPECT_EQ(m_map->childCount(), children);
  EXPECT_EQ(active("TestFx/Spark"), 5u);
  // A withdrawn claim leaves its objects; a new claim of the same size is met by them.
  m_pool->unreserve("TestFx/Spark", 2);
  ASSERT_TRUE(m_pool->reserve("TestFx/Spark", 2, m_map));
  EXPECT_EQ(m_map->childCount(), children);

  platform::log::clearCaptured();
  EXPECT_FALSE(m_pool->reserve("TestFx/Missing", 2, m_map));
  EXPECT_TRUE(
      platform::log::capturedContains(platform::log::Level::Error, "no object can be made from \"TestFx/Missing\""));
  EXPECT_EQ(idle("TestFx/Missing"), 0u);
}

}  // namespace
}  // namespace cg::test
