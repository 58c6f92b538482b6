/*
 * Kills the hero and the crystal inside a started run and checks the slow motion, the clock's
 * fixed step, the screens and the revival that follow. Each test calls startRun first, deals a
 * fatal hit through doDamage with a hit position, and then lets stepSeconds carry the scene
 * forward. Both defenders share one clock, one DefenderDeath and one checkpoint, so a sequence
 * begun by one role is visible in checks made after acting on the other. Checks placed right after
 * a call, with no step between, require the effect to happen inside that call.
 */
#include "PlayerFixture.h"
#include "actors/CrystalBev.h"
#include "actors/DefenderDeath.h"
#include "actors/HitValues.h"
#include "actors/PlayerBev.h"
#include "actors/RoleRender.h"
#include "core/HandlerMgr.h"
#include "fx/FadeOut.h"
#include "levels/HandlerCheckpoint.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

#include <memory>

namespace cg::test {
namespace {

using platform::SceneObject;
using L = RoleData::AttrLevelType;
using A = RoleData::AttrType;

class DeathAndRevivalTest : public PlayerFixture {
 protected:
  platform::Clock& clock() const { return platform::Engine::current()->clock(); }
  CrystalBev& crystal() const { return *CrystalBev::Instance(); }
  static std::shared_ptr<const HitValueDic> at(glm::vec2 pos) {
    auto dic = std::make_shared<HitValueDic>();
    setHitValue(*dic, HitValues::c_keyHitPos, pos);
    return dic;
  }
  // The damage of 1 << 30, over a thousand million, still fits a signed int and outweighs the
  // health of either role, so one blow is enough.
  static void kill(RoleBev& role, glm::vec2 where) { role.doDamage(HitValues(1 << 30, at(where))); }
  bool shown(std::string_view name) const {
    const SceneObject* o = UIMgr::Instance()->findUIObject(name);
    return o && o->activeSelf();
  }
  // Looks at direct children only. A fade counts when it is enabled and its object is active in
  // the scene, so a switched-off root gives 0 even if its fades are enabled.
  static int activeFades(const SceneObject& root) {
    int n = 0;
    for (std::size_t i = 0; i < root.childCount(); ++i) {
      if (const auto* fade = root.child(i)->getComponent<FadeOut>(); fade && fade->isActiveAndEnabled()) ++n;
    }
    return n;
  }
};

TEST_F(DeathAndRevivalTest, TwoDeathsShareOneSlowMotionAndTheStepComesBackWhole) {
  startRun();
  const float step = clock().fixedDeltaTime();
  kill(*player(), glm::vec2(2.0f, 0.5f));
  stepSeconds(0.05);  // inside the slow motion
  EXPECT_FLOAT_EQ(clock().timeScale(), 0.1f);
  EXPECT_FLOAT_EQ(clock().fixedDeltaTime(), step / 10.0f);
  // A second sequence that saved the already reduced step would later bring back step / 10, hence
  // the check here and again at the end.
  kill(crystal(), glm::vec2(0.0f, 0.5f));  // the second death joins the first sequence
  EXPECT_FLOAT_EQ(clock().fixedDeltaTime(), step / 10.0f);
  EXPECT_EQ(HandlerCheckpoint::Instance()->EndIndex(), 2);
  // The slow motion lasts 0.15 / 0.1 = 1.5 s of stepped time, and 0.05 + 1.6 = 1.65 s is just past
  // it. The death itself stays pending after the pace is back.
  stepSeconds(1.6);  // 0.15 s of game time at a tenth of the pace
  EXPECT_FLOAT_EQ(clock().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(clock().fixedDeltaTime(), step);
  EXPECT_TRUE(DefenderDeath::Instance()->pending());
  stepSeconds(2.6);
  EXPECT_FALSE(DefenderDeath::Instance()->pending());
  EXPECT_FLOAT_EQ(clock().fixedDeltaTime(), step);
}

TEST_F(DeathAndRevivalTest, ARevivalCancelsAPendingDeathAndBothDefendersComeBack) {
  startRun();
  const float step = clock().fixedDeltaTime();
  SceneObject& crystalRender = crystal().m_roleRender->gameObject();
  kill(crystal(), glm::vec2(0.5f, 0.0f));
  ASSERT_FALSE(crystal().isAlive());
  // Broken: the picture and collider are off, its fragments fly.
  EXPECT_FALSE(crystalRender.getComponent<platform::SpriteRenderer>()->enabled());
  EXPECT_FALSE(crystal().getComponent<platform::Collider2D>()->enabled());
  ASSERT_TRUE(crystal().m_gbFragmentRoot->activeSelf());
  EXPECT_GT(activeFades(*crystal().m_gbFragmentRoot), 0);
  stepSeconds(0.05);

  // The three checks below run before the next step, so the revival must cancel the death and
  // restore the clock at once. The role itself is checked only after the 2.2 s that follow.
  crystal().revival();  // in the slow motion, before any screen
  EXPECT_FALSE(DefenderDeath::Instance()->pending());
  EXPECT_FLOAT_EQ(clock().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(clock().fixedDeltaTime(), step);
  stepSeconds(2.2);
  EXPECT_TRUE(crystal().isAlive());
  EXPECT_TRUE(crystalRender.getComponent<platform::SpriteRenderer>()->enabled());
  EXPECT_TRUE(crystal().getComponent<platform::Collider2D>()->enabled());
  EXPECT_FALSE(crystal().m_gbFragmentRoot->activeSelf());
  EXPECT_EQ(crystal().getRoleAttrValue(L::CURR, A::HP), crystal().getRoleAttrValue(L::MAX, A::HP));
  EXPECT_NE(crystal().m_hpHud.get(), nullptr);
  EXPECT_EQ(HandlerCheckpoint::Instance()->EndIndex(), 0);
  EXPECT_TRUE(shown(UIMgr::UI_NAME_BATTLE));
  // By now 5.25 s have passed since the kill, longer than the 4.25 s in which the first test sees
  // a whole death finish, so a sequence that had survived the revival would show its screen.
  stepSeconds(3.0);
  EXPECT_FALSE(shown(UIMgr::UI_NAME_REVIVE));
  EXPECT_FALSE(shown(UIMgr::UI_NAME_DEAD_SETTLEMENT));
}

TEST_F(DeathAndRevivalTest, TheHeroBreaksApartAtTheHitAndItsFragmentsFlyHomeOnRevival) {
  startRun();
  PlayerBev& hero = *player();
  SceneObject* fragments = hero.m_gbFragmentRoot.get();
  ASSERT_NE(fragments, nullptr);
  ASSERT_GT(fragments->childCount(), 0u);
  kill(hero, glm::vec2(2.0f, -1.0f));
  EXPECT_TRUE(fragments->activeSelf());
  EXPECT_FALSE(hero.m_roleRender->gameObject().activeSelf());
  // Here the count must equal the number of children: one fragment without a running fade fails
  // the test.
  EXPECT_EQ(activeFades(*fragments), static_cast<int>(fragments->childCount()));
  // Four seconds outlast the 1.5 s of slow motion, so this revival starts at normal pace, unlike
  // the crystal's.
  stepSeconds(4.0);
  hero.revival();
  stepSeconds(2.1);
  EXPECT_TRUE(hero.isAlive());
  EXPECT_TRUE(hero.m_roleRender->gameObject().activeSelf());
  EXPECT_FALSE(fragments->activeSelf());
  EXPECT_EQ(HandlerCheckpoint::Instance()->EndIndex(), 0);
}

TEST_F(DeathAndRevivalTest, LeavingARunInItsSlowMotionRestoresThePace) {
  startRun();
  const float step = clock().fixedDeltaTime();
  kill(*player(), glm::vec2(2.0f, 0.0f));
  stepSeconds(0.05);
  // The reset has to restore the clock by itself, as nothing steps between it and the checks; a
  // leftover tenth of the pace would carry over into the next run.
  HandlerMgr::Instance()->resetPlayData();
  EXPECT_FLOAT_EQ(clock().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(clock().fixedDeltaTime(), step);
  EXPECT_FALSE(DefenderDeath::Instance()->pending());
}

}  // namespace
}  // namespace cg::test
