#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace cg::test {
namespace {

using platform::Collider2D;
using platform::SceneObject;

// A small fixture on known layers: obstacles along the x axis and a few mobs.
class PhysicsQueries : public PhysicsFixture {
 protected:
  SceneObject* wall(const std::string& name, glm::vec2 p, glm::vec2 size) {
    SceneObject* o = object(name, "Wall", p);
    box(*o, size);
    return o;
  }
  SceneObject* mob(const std::string& name, glm::vec2 p, float radius = 0.5f, bool trigger = false) {
    return &ball(name, "Mob", p, radius, trigger)->gameObject();
  }
  std::vector<std::string> names(const std::vector<Collider2D*>& list) {
    std::vector<std::string> out;
    for (Collider2D* c : list) out.push_back(c->gameObject().name());
    return out;
  }
  std::vector<std::string> names(const std::vector<platform::RaycastHit>& list) {
    std::vector<std::string> out;
    for (const auto& h : list) out.push_back(h.object->name());
    return out;
  }
  std::vector<Collider2D*> m_out;
};

using Names = std::vector<std::string>;

TEST_F(PhysicsQueries, OverlapCircleListsNearestFirstTiesInJoiningOrderTriggersIncluded) {
  mob("Far", {3, 0});
  mob("Near", {1, 0});
  mob("TieB", {0, 2});
  mob("Trigger", {0, -1.5f}, 0.5f, true);
  mob("TieA", {0, -2});  // same distance as TieB, joined later
  mob("Outside", {6, 0});
  wall("Wall", {-0.5f, 0}, {0.5f, 0.5f});  // nearest, but not on the mask
  steps(1);
  EXPECT_EQ(world().overlapCircle({0, 0}, 3.0f, bit("Mob"), m_out), 5u);
  EXPECT_EQ(names(m_out), (Names{"Near", "Trigger", "TieB", "TieA", "Far"}));
  EXPECT_EQ(world().overlapCircle({0, 0}, 3.0f, bit("Mob") | bit("Wall"), m_out), 6u);
  EXPECT_EQ(m_out[0]->gameObject().name(), "Wall");
  // Touching the edge counts; a negative radius or an empty mask finds nothing.
  EXPECT_EQ(world().overlapCircle({5, 0}, 0.5f, bit("Mob"), m_out), 1u);
  EXPECT_EQ(world().overlapCircle({0, 0}, -1.0f, bit("Mob"), m_out), 0u);
  EXPECT_EQ(world().overlapCircle({0, 0}, 3.0f, 0, m_out), 0u);
}

// What a circle finds does not depend on how many colliders its layers hold (a few are
// looked over one by one, many through Box2D's tree), and follows objects that change
// layer, are switched off and come back.
TEST_F(PhysicsQueries, OverlapCircleFollowsLayerChangesAndSwitchingWhateverTheLayersHold) {
  float base = 0.0f;
  for (const int count : {3, 40}) {
    SCOPED_TRACE(count);
    base += 1000.0f;  // each round far from the last; the layer keeps the earlier balls
    std::vector<SceneObject*> balls;
    for (int i = 0; i < count; ++i) {
      balls.push_back(&ball("Ball" + std::to_string(i), "Crystal", {base + 2.0f * static_cast<float>(i), 0}, 0.4f)
                           ->gameObject());
    }
    SceneObject& first = *balls.front();
    steps(1);
    const auto found = [&](const std::string& layerName, glm::vec2 at) {
      world().overlapCircle(at, 0.5f, bit(layerName), m_out);
      return names(m_out);
    };
    EXPECT_EQ(found("Crystal", {base, 0}), (Names{"Ball0"}));
    EXPECT_EQ(found("Crystal", {base + 2.0f, 0.8f}), (Names{"Ball1"}));
    EXPECT_EQ(found("Crystal", {base - 5.0f, 0}), Names{});
    first.setLayer(layer("Wall"));
    EXPECT_EQ(found("Crystal", {base, 0}), Names{}) << "gone from its old layer at once";
    EXPECT_EQ(found("Wall", {base, 0}), (Names{"Ball0"})) << "and on its new one";
    first.setLayer(layer("Crystal"));
    EXPECT_EQ(found("Crystal", {base, 0}), (Names{"Ball0"}));
    auto* collider = first.getComponent<platform::CircleCollider2D>();
    collider->setEnabled(false);
    EXPECT_EQ(found("Crystal", {base, 0}), Names{});
    collider->setEnabled(true);
    steps(1);
    EXPECT_EQ(found("Crystal", {base, 0}), (Names{"Ball0"}));
  }
}

TEST_F(PhysicsQueries, RaycastReturnsTheFirstHitWithPointNormalAndDistance) {
  wall("Near", {5, 0}, {1, 4});
  wall("Far", {2.5f, 0}, {1, 4});  // joined second, but nearer
  mob("Beside", {3, 3});
  steps(1);
  const platform::LayerMask mask = world().collisionMask("BallCollider");  // walls only
  auto hit = world().raycast({0, 0}, {2, 0}, 10.0f, mask);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Far");
  EXPECT_NEAR(hit->distance, 2.0f, 1e-4f);
  EXPECT_NEAR(hit->point.x, 2.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  // Too short, masked out, or pointing away: nothing.
  EXPECT_FALSE(world().raycast({0, 0}, {1, 0}, 1.9f, mask));
  EXPECT_FALSE(world().raycast({0, 0}, {1, 0}, 10.0f, bit("Mob")));
  EXPECT_FALSE(world().raycast({0, 0}, {-1, 0}, 10.0f, mask));
  // A ray that starts inside a shape hits it at once.
  hit = world().raycast({2.5f, 1}, {1, 0}, 10.0f, mask);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Far");
  EXPECT_EQ(hit->distance, 0.0f);
  EXPECT_EQ(hit->point, glm::vec2(2.5f, 1));
}

TEST_F(PhysicsQueries, AimRayIsBlockedByWallsButNotByTheMobItAimsAt) {
  SceneObject* seen = mob("Seen", {4, 0});
  SceneObject* hidden = mob("Hidden", {0, 4});
  wall("Pillar", {0, 2}, {1, 1});
  steps(1);
  const platform::LayerMask sight = world().collisionMask("BallCollider");
  const glm::vec2 player(0, 0);
  for (SceneObject* target : {seen, hidden}) {
    const glm::vec2 offset = pos(*target) - player;
    const bool blocked = world().raycast(player, offset, glm::length(offset), sight).has_value();
    EXPECT_EQ(blocked, target == hidden) << target->name();
  }
}

TEST_F(PhysicsQueries, RaycastAllListsEveryHitNearestFirst) {
  mob("C", {6, 0});
  mob("B", {4, 0.3f});
  mob("A", {2, 0});
  mob("Origin", {0, 0}, 0.6f);  // contains the start
  mob("Off", {3, 2});
  steps(1);
  std::vector<platform::RaycastHit> hits;
  EXPECT_EQ(world().raycastAll({0, 0}, {1, 0}, 10.0f, bit("Mob"), hits), 4u);
  EXPECT_EQ(names(hits), (Names{"Origin", "A", "B", "C"}));
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_NEAR(hits[1].distance, 1.5f, 1e-4f);
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
  EXPECT_EQ(world().raycastAll({0, 0}, {1, 0}, 3.0f, bit("Mob"), hits), 2u);
}

TEST_F(PhysicsQueries, ClosestRayPassesThroughWhatItsFilterRefusesAndAgreesWithRaycastAll) {
  struct SkipNamed final : platform::RayFilter {
    std::vector<std::string> skipped;
    bool stopsRay(Collider2D& c) const override {
      return std::find(skipped.begin(), skipped.end(), c.gameObject().name()) == skipped.end();
    }
  };
  mob("C", {6, 0});
  mob("TieB", {4, 0.3f});
  mob("TieA", {4, -0.3f});  // as near as TieB, joined later
  mob("A", {2, 0});
  mob("Origin", {0, 0}, 0.6f);  // contains the start
  wall("Wall", {8, 0}, {1, 4});
  steps(1);
  const platform::LayerMask mask = bit("Mob") | bit("Wall");
  SkipNamed filter;
  const struct {
    std::vector<std::string> skipped;
    const char* expected;  // nullptr: nothing
    float distance;
  } cases[] = {
      {{}, "Origin", 0.0f},
      {{"Origin"}, "A", 1.5f},
      {{"Origin", "A"}, "TieB", 3.65f},
      {{"Origin", "A", "TieB"}, "TieA", 3.65f},
      {{"Origin", "A", "TieB", "TieA"}, "C", 5.5f},
      {{"Origin", "A", "TieB", "TieA", "C"}, "Wall", 7.5f},
      {{"Origin", "A", "TieB", "TieA", "C", "Wall"}, nullptr, 0.0f},
  };
  std::vector<platform::RaycastHit> all;
  world().raycastAll({0, 0}, {1, 0}, 20.0f, mask, all);
  for (const auto& c : cases) {
    filter.skipped = c.skipped;
    const auto hit = world().raycastClosest({0, 0}, {1, 0}, 20.0f, mask, &filter);
    const std::string what = c.expected ? c.expected : "nothing";
    ASSERT_EQ(hit.has_value(), c.expected != nullptr) << what;
    if (!hit) continue;
    EXPECT_EQ(hit->object->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 0.1f) << what;
    // The first hit of the full list that the filter lets stop the ray, to the bit.
    const auto first = std::find_if(all.begin(), all.end(),
                                    [&](const platform::RaycastHit& h) { return filter.stopsRay(*h.collider); });
    ASSERT_NE(first, all.end());
    EXPECT_EQ(first->collider, hit->collider) << what;
    EXPECT_EQ(first->point, hit->point) << what;
    EXPECT_EQ(first->distance, hit->distance) << what;
  }
  // A ray of no length meets only what contains its start.
  EXPECT_EQ(world().raycastClosest({0, 0}, {0, 0}, 5.0f, mask, nullptr)->object->name(), "Origin");
  EXPECT_FALSE(world().raycastClosest({1.0f, 0}, {1, 0}, 0.0f, mask, nullptr));
}

// In a crowd the tree hands the closest ray its shapes in no particular order, so a walk
// that clips wrongly (or keeps a farther shape) shows only here: every ray, short or long,
// from inside one or two mobs or from the open, must find the first hit of the full list.
TEST_F(PhysicsQueries, ClosestRayInACrowdFindsTheFirstHitOfTheFullList) {
  std::mt19937 rng(7u);
  std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
  int index = 0;
  for (int x = -5; x <= 5; ++x) {
    for (int y = -5; y <= 5; ++y) {
      // Neighbours 0.8 apart with radius 0.45 overlap: some starts lie in two mobs.
      mob("M" + std::to_string(index++), {x * 0.8f + jitter(rng), y * 0.8f + jitter(rng)}, 0.45f);
    }
  }
  wall("North", {0, 6}, {14, 1});
  wall("East", {6, 0}, {1, 14});
  steps(1);
  const platform::LayerMask mask = bit("Mob") | bit("Wall");
  struct SkipEveryThird final : platform::RayFilter {
    bool stopsRay(Collider2D& c) const override { return c.gameObject().name().back() % 3 != 0; }
  };
  const SkipEveryThird skip;
  std::uniform_real_distribution<float> where(-6.0f, 6.0f);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
  const float lengths[] = {0.0f, 0.05f, 0.3f, 2.0f, 20.0f};
  std::vector<platform::RaycastHit> all;
  int hits = 0;
  int inside = 0;
  for (int i = 0; i < 400; ++i) {
    const glm::vec2 origin(where(rng), where(rng));
    const float a = angle(rng);
    const glm::vec2 dir(std::cos(a), std::sin(a));
    const float length = lengths[i % 5];
    world().raycastAll(origin, dir, length, mask, all);
    for (const platform::RayFilter* filter : {static_cast<const platform::RayFilter*>(nullptr),
                                              static_cast<const platform::RayFilter*>(&skip)}) {
      const auto expected = std::find_if(all.begin(), all.end(), [&](const platform::RaycastHit& h) {
        return !filter || filter->stopsRay(*h.collider);
      });
      const auto hit = world().raycastClosest(origin, dir, length, mask, filter);
      const std::string ray = "ray " + std::to_string(i) + (filter ? " filtered" : "");
      ASSERT_EQ(hit.has_value(), expected != all.end()) << ray;
      if (!hit) continue;
      ++hits;
      inside += hit->distance == 0.0f ? 1 : 0;
      EXPECT_EQ(hit->collider, expected->collider) << ray;
      EXPECT_EQ(hit->point, expected->point) << ray;
      EXPECT_EQ(hit->normal, expected->normal) << ray;
      EXPECT_EQ(hit->distance, expected->distance) << ray;
    }
  }
  // The crowd gives both kinds of hit in numbers.
  EXPECT_GT(hits - inside, 100);
  EXPECT_GT(inside, 100);
}

TEST_F(PhysicsQueries, CircleCastFindsWhatARayWouldMissAndReportsTheCentroid) {
  wall("Block", {5, 0.8f}, {1, 1});  // its lower face is 0.3 above the cast's centre line
  mob("Behind", {8, 0});
  steps(1);
  const platform::LayerMask mask = bit("Wall") | bit("Mob");
  EXPECT_EQ(world().raycast({0, 0}, {1, 0}, 20.0f, mask)->object->name(), "Behind");
  auto hit = world().circleCast({0, 0}, 0.5f, {3, 0}, 20.0f, mask);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Block");
  // The circle touches the block's lower-left corner (4.5, 0.3).
  const float expected = 4.5f - std::sqrt(0.5f * 0.5f - 0.3f * 0.3f);
  EXPECT_NEAR(hit->distance, expected, 0.02f);
  EXPECT_NEAR(hit->centroid.x, hit->distance, 1e-5f);
  EXPECT_EQ(hit->centroid.y, 0.0f);
  EXPECT_NEAR(hit->point.x, 4.5f, 0.02f);
  EXPECT_NEAR(hit->point.y, 0.3f, 0.02f);
  EXPECT_LT(hit->normal.x, 0.0f);  // from the block toward the circle
  EXPECT_LT(hit->normal.y, 0.0f);
  EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
  // A thinner circle slips under the block.
  EXPECT_EQ(world().circleCast({0, 0}, 0.2f, {1, 0}, 20.0f, mask)->object->name(), "Behind");
  // Short of anything: none.
  EXPECT_FALSE(world().circleCast({0, 0}, 0.5f, {1, 0}, 3.0f, mask));
}

TEST_F(PhysicsQueries, CircleCastHitsAShapeItAlreadyOverlapsAtDistanceZero) {
  mob("Self", {0.5f, 0}, 0.5f);
  mob("Ahead", {5, 0});
  steps(1);
  auto hit = world().circleCast({0, 0}, 0.3f, {1, 0}, 100.0f, bit("Mob"));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Self");
  EXPECT_EQ(hit->distance, 0.0f);
  EXPECT_EQ(hit->centroid, glm::vec2(0, 0));
  // Starting beyond it, the cast meets the next one, also far along a long cast.
  hit = world().circleCast({1.5f, 0}, 0.3f, {1, 0}, 100.0f, bit("Mob"));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Ahead");
  EXPECT_NEAR(hit->distance, 5.0f - 0.5f - 0.3f - 1.5f, 0.02f);
  mob("VeryFar", {0, 80});
  steps(1);
  hit = world().circleCast({0, 2}, 0.3f, {0, 1}, 100.0f, bit("Mob"));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "VeryFar");
  EXPECT_NEAR(hit->centroid.y, 80.0f - 0.8f, 0.02f);
}

TEST_F(PhysicsQueries, CircleCastPrefersANearerHitFoundLaterAlongTheWay) {
  // A turned box whose bounding box reaches back toward the start, though its shape is
  // met only at x = 3.96, and a small mob beyond that bounding box's corner met at 2.5.
  SceneObject* diamond = wall("Diamond", {5, 2.5f}, {4, 4});
  diamond->transform().setEulerAngles(glm::vec3(0, 0, 45));
  mob("Small", {3.2f, 0}, 0.2f);
  steps(1);
  auto hit = world().circleCast({0, 0}, 0.5f, {1, 0}, 50.0f, bit("Wall") | bit("Mob"));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Small");
  EXPECT_NEAR(hit->distance, 2.5f, 0.02f);
  hit = world().circleCast({0, 0}, 0.5f, {1, 0}, 50.0f, bit("Wall"));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.67f - 0.5f * std::sqrt(2.0f), 0.03f);
}

TEST_F(PhysicsQueries, BadInputFindsNothingInsteadOfCrashing) {
  mob("M", {0, 0});
  steps(1);
  const float nan = std::nanf("");
  EXPECT_EQ(world().overlapCircle({nan, 0}, 1.0f, bit("Mob"), m_out), 0u);
  EXPECT_FALSE(world().raycast({0, nan}, {1, 0}, 5.0f, bit("Mob")));
  EXPECT_FALSE(world().circleCast({-3, 0}, 0.2f, {1, 0}, nan, bit("Mob")));
  // A zero direction only finds what contains the start.
  EXPECT_FALSE(world().raycast({-3, 0}, {0, 0}, 5.0f, bit("Mob")));
  EXPECT_TRUE(world().raycast({0.2f, 0}, {0, 0}, 5.0f, bit("Mob")));
  EXPECT_TRUE(world().circleCast({-0.6f, 0}, 0.2f, {0, 0}, 5.0f, bit("Mob")));
  EXPECT_FALSE(world().circleCast({-3, 0}, 0.2f, {0, 0}, 5.0f, bit("Mob")));
  // Huge distances are clamped, not overflowed.
  EXPECT_TRUE(world().raycast({-3, 0}, {1, 0}, std::numeric_limits<float>::infinity(), bit("Mob")));
}

}  // namespace
}  // namespace cg::test
