/*
 * Checks how health bars are pooled by kind and how one bar tracks its target and its hit points.
 * The fixture builds the manager in the scene, the tests take bars from it and hand them back, and
 * the fill is read from a child's x scale rather than from pixels.
 */
#include "GameEngineFixture.h"
#include "platform/scene/SceneObject.h"
#include "ui/HpHud.h"
#include "ui/HpHudMgr.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

using Kind = HpHudMgr::HudType;
using platform::SceneObject;

class HpHudTest : public GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    m_mgr = createHpHudMgr(scene());
    ASSERT_NE(m_mgr, nullptr);
  }
  static float fill(const HpHud& hud) { return hud.m_transChild->transform().localScale().x; }
  HpHudMgr* m_mgr = nullptr;
};

TEST_F(HpHudTest, BarsArePooledPerKind) {
  HpHud* crystal = m_mgr->createHpHud(Kind::Crystal);
  ASSERT_NE(crystal, nullptr);
  EXPECT_EQ(crystal->m_hudTypeId, static_cast<int>(Kind::Crystal));
  EXPECT_EQ(crystal->gameObject().parent(), &m_mgr->gameObject());
  m_mgr->removeHpHud(*crystal);
  EXPECT_FALSE(crystal->gameObject().activeSelf());
  EXPECT_EQ(m_mgr->idleCount(Kind::Crystal), 1u);

  // A returned crystal bar is never handed out for another kind.
  HpHud* mob = m_mgr->createHpHud(Kind::Mob);
  HpHud* props = m_mgr->createHpHud(Kind::PlayerProps);
  ASSERT_NE(mob, nullptr);
  ASSERT_NE(props, nullptr);
  EXPECT_NE(mob, crystal);
  EXPECT_NE(props, crystal);
  EXPECT_EQ(m_mgr->idleCount(Kind::Crystal), 1u);
  EXPECT_EQ(m_mgr->createHpHud(Kind::Crystal), crystal);
  EXPECT_TRUE(crystal->gameObject().activeSelf());
  EXPECT_EQ(m_mgr->idleCount(Kind::Crystal), 0u);

  // Idle bars come back oldest first.
  HpHud* second = m_mgr->createHpHud(Kind::Mob);
  // The return order decides the reuse order: mob goes back first, so the next request for the
  // kind must yield mob, then second.
  m_mgr->removeHpHud(*mob);
  m_mgr->removeHpHud(*second);
  EXPECT_EQ(m_mgr->createHpHud(Kind::Mob), mob);
  EXPECT_EQ(m_mgr->createHpHud(Kind::Mob), second);
}

TEST_F(HpHudTest, BarFollowsItsTargetAndShowsTheFraction) {
  SceneObject* target = scene().createObject("Target");
  target->transform().setPosition(glm::vec3(2.0f, 3.0f, 0.0f));
  HpHud* hud = m_mgr->createHpHud(Kind::Mob);
  // A fill of 0.1 is set first so that initData has something to reset; a reused bar must start
  // full, not at its last owner's value.
  hud->refreshHP(10, 100);
  hud->initData(*target, {0.0f, 0.7f});
  EXPECT_FLOAT_EQ(fill(*hud), 1.0f);
  // The bar is placed at once, before any frame: 3.0 plus the offset 0.7 gives 3.7.
  EXPECT_EQ(glm::vec2(hud->transform().position()), glm::vec2(2.0f, 3.7f));
  target->transform().setPosition(glm::vec3(-1.0f, 0.0f, 0.0f));
  step();
  EXPECT_NEAR(hud->transform().position().x, -1.0f, 1e-5f);
  EXPECT_NEAR(hud->transform().position().y, 0.7f, 1e-5f);

  struct Case {
    int curr, max;
    float expected;
  };
  // The fraction is not clamped above one (150 of 100 gives 1.5), and a maximum of zero gives an
  // empty bar instead of a division by zero.
  for (const Case c : {Case{0, 100, 0.0f}, Case{150, 100, 1.5f}, Case{1, 3, 1.0f / 3.0f}, Case{5, 0, 0.0f}}) {
    hud->refreshHP(c.curr, c.max);
    EXPECT_FLOAT_EQ(fill(*hud), c.expected) << c.curr << "/" << c.max;
    EXPECT_FLOAT_EQ(hud->m_transChild->transform().localScale().y, 1.0f);
  }
}

}  // namespace
}  // namespace cg::test
