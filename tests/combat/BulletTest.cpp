/*
 * Fires pooled bullets in a headless engine and checks where they fly, whom they hit and what they
 * leave behind. The fixture places a shooter well below the firing line and gives it a skill that
 * notes its hits before passing them on for damage. A bullet test makes a record, fires it through
 * that skill, steps whole frames, then compares hit points, the noted hits and the pooled object.
 * The sector tests drive the fan of rays without a bullet, and the last test loads shipped
 * templates.
 */
#include "CombatFixture.h"
#include "combat/CommonSkill_AddBuffToSelf.h"
#include "combat/NormalBulletBehaviour.h"
#include "combat/SectorCollisionBehaviour.h"
#include "combat/TrackBulletBehaviour.h"
#include "fx/ResPool.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cg::test {
namespace {

// Effect id for the skill record; with it a hit costs the target 5 HP, so 100 becomes 95.
constexpr int kFixedHurt5 = 2;

/// Records every hit the skill deals, with its dictionary.
class RecordingSkill : public CommonSkill_AddBuffToSelf {
 public:
  struct Hit {
    platform::SceneObject* target;
    std::optional<glm::vec2> atkDir;
    std::optional<glm::vec2> hitPos;
  };
  void doHitEffect(platform::SceneObject* target, std::shared_ptr<const HitValueDic> d) override {
    // Read the values first: the last line moves the dictionary away.
    const HitValues v(0, d);
    m_hits.push_back({target, v.atkDir(), v.hitPos()});
    // The call names SkillShowBase, so an override in the direct parent is skipped while the
    // damage is still dealt.
    SkillShowBase::doHitEffect(target, std::move(d));
  }
  int hitsOn(const RoleBev& r) const {
    int n = 0;
    for (const Hit& h : m_hits) n += h.target == &r.gameObject() ? 1 : 0;
    return n;
  }
  std::vector<Hit> m_hits;
};

class BulletTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    m_shooter = makeActor("Player", {0, -30}, "Player", 100);
    m_skill = m_shooter->gameObject().addComponent<RecordingSkill>();
    m_skill->setSkillType(&makeSkill(3001, {kFixedHurt5}, {}));
    frames(1);
  }
  // The returned object belongs to the pool. After the flight it is inactive but can still be
  // read, which the tests use to check its final position.
  platform::SceneObject* fire(const BulletType& type, glm::vec2 from = {0, 0}, glm::vec2 dir = {1, 0},
                              platform::SceneObject* target = nullptr) {
    return m_skill->createBulletOfType(type, from, dir, 1.0f, 0, target);
  }
  TestRole* m_shooter = nullptr;
  RecordingSkill* m_skill = nullptr;
};

TEST_F(BulletTest, FliesItsMaximumTimeAndVanishesWithoutEffect) {
  platform::SceneObject* bullet = fire(makeBullet(10.0f, 1.0f));
  ASSERT_NE(bullet, nullptr);
  // 63/64 s is just short of the 1 s limit. Since 1/64 is exact in binary, the next frame lands on
  // 1 s without rounding error.
  frames(63);
  ASSERT_TRUE(bullet->activeSelf());
  EXPECT_NEAR(bullet->transform().position().x, 63 * kFrame * 10.0f, 0.2f);
  frames(1);
  EXPECT_FALSE(bullet->activeSelf()) << "back in the pool at 1 s";
  EXPECT_TRUE(m_skill->m_hits.empty());
  EXPECT_NEAR(bullet->transform().position().x, 10.0f, 0.2f);
}

TEST_F(BulletTest, PassesThroughDeadBodiesAndHitsTheFirstLivingActor) {
  TestRole* dead = makeActor("Dead", {3, 0}, "Mob", 1);
  dead->doKill(false);
  TestRole* alive = makeActor("Alive", {6, 0}, "Mob", 100);
  TestRole* behind = makeActor("Behind", {8, 0}, "Mob", 100);
  platform::SceneObject* bullet = fire(makeBullet(20.0f, 2.0f));
  // 40 frames at 20 units/s cover 12.5 units, so Behind at x = 8 is spared by the hit on Alive and
  // not by lack of time.
  frames(40);
  EXPECT_EQ(hp(*alive), 95);
  EXPECT_EQ(hp(*behind), 100) << "the flight ends at the first hit";
  ASSERT_EQ(m_skill->m_hits.size(), 1u);
  EXPECT_EQ(m_skill->m_hits[0].target, &alive->gameObject());
  // 5.6 is the body's centre at 6 less its radius of 0.4.
  EXPECT_NEAR(m_skill->m_hits[0].hitPos->x, 5.6f, 0.01f) << "hit_pos is where the bullet met the body";
  EXPECT_EQ(*m_skill->m_hits[0].atkDir, glm::vec2(1, 0));
  EXPECT_FALSE(bullet->activeSelf());
}

TEST_F(BulletTest, FastBulletNeverTunnelsThroughAThinTarget) {
  // 600 units/s is about 9.4 units per physics step; the target is 0.1 wide.
  TestRole* thin = makeActor("Thin", {20, 0}, "Mob", 100, 0.05f);
  // The steps end near x = 18.75 and 28.1, on either side of the body at 19.95 to 20.05, so
  // testing end positions alone would miss it.
  fire(makeBullet(600.0f, 1.0f));
  frames(10);
  EXPECT_EQ(hp(*thin), 95);
}

TEST_F(BulletTest, WallEndsTheFlightWithExplosionOnItsSurfaceAndStillBlasts) {
  // The near face is at 4 - 0.25 = 3.75. On the line y = 0.9 the actor's circle begins at about x
  // = 3.81, so the wall is met first and the actor's 5 HP can only come from the blast.
  makeWall({4, 0}, {0.5f, 4.0f});
  TestRole* nearby = makeActor("Near", {4.2f, 1.0f}, "Mob", 100);
  BulletType& type = makeBullet(20.0f, 2.0f, 200);
  type.m_boomEffectRes = {"Effect/HitSparkCyan"};
  platform::SceneObject* bullet = fire(type, {0, 0.9f});
  frames(20);
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_EQ(hp(*nearby), 95) << "the blast around the impact reaches it";
  const ResPool::GBPoolInfo* fx = m_pool->findPoolInfo("Effect/HitSparkCyan");
  ASSERT_NE(fx, nullptr);
  ASSERT_EQ(fx->m_listActive.size() + fx->m_listUnActive.size(), 1u);
  // After 20 frames the effect may still be playing or already be back in the pool, so either list
  // can hold the single object.
  platform::SceneObject* spark =
      fx->m_listActive.size() ? fx->m_listActive.objects()[0] : fx->m_listUnActive.objects()[0];
  EXPECT_NEAR(spark->transform().position().x, 3.75f, 0.02f) << "on the wall's near face";
  // 180 and -180 are the same heading, hence the absolute value.
  EXPECT_NEAR(std::fabs(spark->transform().eulerAngles().z), 180.0f, 0.1f) << "facing back along the flight";
  // The explosion goes back to the pool once its animation ends.
  frames(40);
  EXPECT_EQ(fx->m_listActive.size(), 0u);
}

TEST_F(BulletTest, BlastNeverHitsTheDirectTargetTwice) {
  TestRole* direct = makeActor("Direct", {3, 0}, "Mob", 100);
  TestRole* second = makeActor("Second", {3.5f, 1.0f}, "Mob", 100);
  TestRole* far = makeActor("Far", {8, 0}, "Mob", 100);
  // The bullet meets Direct at (2.6, 0). Second's centre is about 1.35 units from there, Far's
  // 5.4.
  fire(makeBullet(20.0f, 2.0f, 160));
  frames(20);
  EXPECT_EQ(hp(*direct), 95);
  EXPECT_EQ(hp(*second), 95);
  EXPECT_EQ(hp(*far), 100);
  EXPECT_EQ(m_skill->hitsOn(*direct), 1);
  ASSERT_EQ(m_skill->hitsOn(*second), 1);
  // The direct hit is recorded before the blast, so index 0 gives the blast centre and index 1 the
  // hit on Second.
  const auto& blast = m_skill->m_hits[1];
  const glm::vec2 centre = *m_skill->m_hits[0].hitPos;
  // The blast direction is the plain offset from centre to target, here about (0.9, 1), and is not
  // normalised.
  EXPECT_NEAR(blast.atkDir->x, 3.5f - centre.x, 1e-3f);
  EXPECT_NEAR(blast.atkDir->y, 1.0f - centre.y, 1e-3f);
  // A blast reports the target's own position, unlike a direct hit, which reports the point of
  // contact.
  EXPECT_EQ(*blast.hitPos, glm::vec2(3.5f, 1.0f));
}

TEST_F(BulletTest, PooledBulletStartsFreshOnReuse) {
  TestRole* first = makeActor("First", {3, 0}, "Mob", 100);
  const BulletType& type = makeBullet(20.0f, 2.0f, 160);
  platform::SceneObject* a = fire(type);
  frames(15);
  ASSERT_FALSE(a->activeSelf());
  first->doKill(false);
  TestRole* second = makeActor("Second", {0, 4}, "Mob", 100);
  // The second shot goes up instead of right, so a direction left over from the first flight would
  // miss Second.
  platform::SceneObject* b = fire(type, {0, 0}, {0, 1});
  EXPECT_EQ(a, b) << "the pool hands the same object out again";
  frames(15);
  EXPECT_EQ(hp(*second), 95) << "the cache of the first flight is gone";
}

TEST_F(BulletTest, HomingWaitsThreeTenthsOfASecondThenTurnsAtItsRate) {
  TestRole* target = makeActor("Target", {0, 30}, "Mob", 100);
  BulletType& type = makeBullet(2.0f, 5.0f, 0, 13, "Bullets/BossHomingOrb");
  type.m_rotationSpeed = 90;
  // At 2 units/s the bullet stays near the origin, so the target remains about 90° off its heading
  // and the turn is limited by the rate alone.
  platform::SceneObject* bullet = fire(type, {0, 0}, {1, 0}, &target->gameObject());
  ASSERT_NE(bullet->getComponent<TrackBulletBehaviour>(), nullptr);
  frames(19);  // 0.297 s
  EXPECT_NEAR(bullet->transform().eulerAngles().z, 0.0f, 1e-4f);
  // Frame 20 passes the 0.3 s wait; the other 32 make 0.5 s. The 2° tolerance covers one frame of
  // turning, about 1.4°.
  frames(1 + 32);  // 0.5 s of turning at 90°/s
  EXPECT_NEAR(bullet->transform().eulerAngles().z, 45.0f, 2.0f);
}

TEST_F(BulletTest, HomingIgnoresErrorsOfOneDegreeOrLess) {
  TestRole* target = makeActor("Target", {100, 0.8f}, "Mob", 100);  // about 0.46° above
  BulletType& type = makeBullet(2.0f, 5.0f, 0, 13, "Bullets/BossHomingOrb");
  type.m_rotationSpeed = 90;
  platform::SceneObject* bullet = fire(type, {0, 0}, {1, 0}, &target->gameObject());
  // One second leaves about 0.7 s after the wait in which a turn would show. The error stays below
  // 0.5° because the bullet covers only 2 of the 100 units.
  frames(64);
  EXPECT_NEAR(bullet->transform().eulerAngles().z, 0.0f, 1e-4f);
}

TEST_F(BulletTest, HomingWithoutANewTargetFliesStraightOn) {
  TestRole* target = makeActor("Target", {0, 30}, "Mob", 100);
  BulletType& type = makeBullet(2.0f, 5.0f, 0, 13, "Bullets/BossHomingOrb");
  type.m_rotationSpeed = 90;
  platform::SceneObject* bullet = fire(type, {0, 0}, {1, 0}, &target->gameObject());
  target->doKill(false);  // no mob handler: the one re-targeting finds nothing
  frames(64);
  EXPECT_NEAR(bullet->transform().eulerAngles().z, 0.0f, 1e-4f);
  // Full flight would be 2 units, so this shows that losing the target does not stop the bullet.
  EXPECT_GT(bullet->transform().position().x, 1.5f);
}

TEST_F(BulletTest, SectorRayCounts) {
  struct Case {
    float angle, length;
    int rays;
  };
  // Rays grow with the length of the arc: arcs of 0, about 9.42 and about 1.57 units take 2, 20
  // and 5 rays. Even a fan without width keeps two.
  for (const Case c : {Case{0, 3, 2}, Case{180, 3, 20}, Case{90, 1, 5}}) {
    SectorCollisionBehaviour sector;
    sector.m_angle = c.angle;
    sector.m_length = c.length;
    EXPECT_EQ(sector.rayCount(), c.rays) << c.angle << "° × " << c.length;
  }
}

TEST_F(BulletTest, SectorHitsEachObjectOnceIncludingLateArrivals) {
  TestRole* inside = makeActor("Inside", {2, 0.5f}, "Mob", 100);
  TestRole* outside = makeActor("Outside", {-2, 0}, "Mob", 100);
  TestRole* late = makeActor("Late", {-10, 0}, "Mob", 100);
  auto* sector = m_shooter->gameObject().addComponent<SectorCollisionBehaviour>();
  // The origin is a world position: the shooter stands at y = -30, yet the fan opens at (0, 0).
  // Its 90° are centred on the aim, 45° to each side.
  sector->setSectorInfo(m_skill, glm::vec3(0.0f), {1, 0}, 90.0f, 3.0f, 13);
  frames(10);
  EXPECT_EQ(hp(*inside), 95);
  EXPECT_EQ(hp(*outside), 100);
  // This spot is about 11° below the aim and 2.55 units out, inside the running fan.
  late->transform().setPosition(glm::vec3(2.5f, -0.5f, 0.0f));
  frames(10);
  EXPECT_EQ(hp(*late), 95);
  EXPECT_EQ(hp(*inside), 95);
  // A fan hit carries the fan's aim, not the direction to the target.
  EXPECT_EQ(*m_skill->m_hits[0].atkDir, glm::vec2(1, 0));
}

}  // namespace
}  // namespace cg::test

namespace cg::test {
namespace {

TEST_F(BulletTest, EveryShippedBulletAndEffectTemplateLoads) {
  std::vector<std::string> paths{"Battle/ThunderObj", "Effect/LightningArc", "Effect/MuzzleFlash", "Effect/SwordSmear",
                                 "Effect/ExplosionLarge"};
  for (int id : {1, 2, 3, 4, 5, 6, 101, 102, 103}) {
    const BulletType* type = BulletConfig::Instance().findBulletType(id);
    ASSERT_NE(type, nullptr) << id;
    paths.push_back(type->m_bulletRes);
    for (const std::string& fx : type->m_boomEffectRes) paths.push_back(fx);
  }
  // Drops what was logged before, so the final loop judges only the loading and drawing below.
  platform::log::clearCaptured();
  for (const std::string& path : paths) {
    platform::SceneObject* obj = m_pool->createObj(path, nullptr);
    ASSERT_NE(obj, nullptr) << path;
    // A match at position 0 is a prefix test; effect paths need no bullet component.
    if (path.rfind("Bullets/", 0) == 0) {
      auto* bullet = obj->getComponent<NormalBulletBehaviour>();
      ASSERT_NE(bullet, nullptr) << path;
      EXPECT_GT(obj->childCount(), 0u) << path << " needs a first child on the blast layer";
    }
  }
  frames(2);  // sprites are looked up in their atlas and drawn (headless)
  for (const auto& e : platform::log::captured()) {
    EXPECT_NE(e.level, platform::log::Level::Error) << e.text;
  }
}

}  // namespace
}  // namespace cg::test
