// Control effects on a role: freezes that nest, corrosion that ticks on whole seconds and
// refuses a second one, knock-backs that stop when forced, and immunity.

#include "CombatFixture.h"
#include "actors/RoleRender.h"
#include "combat/SkillControlEffectCtrl.h"
#include "combat/SkillControlEffects.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <memory>

namespace cg::test {
namespace {

using Special = RoleBev::SpecialStateType;

// Each test offers effects to one role's controller and reads back the role's state counters, its
// tint and its overlay. Ownership of an effect passes to the controller with the call, whether or
// not it is accepted.
class ControlEffectTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    makeTarget("Target");
  }
  /// A fresh target with the looks the effects act on: a render child with a sprite,
  /// and a frozen overlay.
  void makeTarget(const std::string& name) {
    // Calling this again points the role, overlay and controller members at the new target; the
    // helpers then build effects for that one. The earlier target stays in the scene.
    m_role = makeActor(name, {0, 0}, "Mob", 100);
    platform::SceneObject* render = scene().createObject("Render");
    render->setParent(&m_role->gameObject(), false);
    render->addComponent<platform::SpriteRenderer>();
    m_role->m_roleRender = render->addComponent<RoleRender>();
    m_overlay = scene().createObject("Frozen");
    m_overlay->setParent(&m_role->gameObject(), false);
    // Hidden at first, so a visible overlay can only be the work of an effect.
    m_overlay->setActive(false);
    m_role->m_gbFrozen = m_overlay;
    m_ctrl = m_role->getComponent<SkillControlEffectCtrl>();
  }
  double now() { return engine().clock().gameTime(); }
  /// Frames until the game time reaches `t`.
  void until(double t) {
    while (now() < t) frames(1);
  }
  platform::SceneObject* self() { return &m_role->gameObject(); }
  std::unique_ptr<SkillControlEffect_Frozen> freeze(float seconds) {
    return std::make_unique<SkillControlEffect_Frozen>(nullptr, self(), seconds);
  }
  std::unique_ptr<SkillControlEffect_Corrosion> corrosion(float seconds) {
    return std::make_unique<SkillControlEffect_Corrosion>(nullptr, self(), seconds);
  }
  // A count rather than a flag: two overlapping freezes give 2.
  int frozen() const { return m_role->getSpecialStateValue(Special::FROZEN); }
  glm::vec4 tint() const { return m_role->m_roleRender->getComponent<platform::SpriteRenderer>()->color(); }

  TestRole* m_role = nullptr;
  platform::SceneObject* m_overlay = nullptr;
  SkillControlEffectCtrl* m_ctrl = nullptr;
};

TEST_F(ControlEffectTest, TwoFreezesOneSecondApartHoldForFourSecondsWithTheOverlayShown) {
  const double start = now();
  ASSERT_TRUE(m_ctrl->addSkillControlEffect(freeze(3.0f)));
  EXPECT_TRUE(m_overlay->activeSelf());
  until(start + 1.0);
  // This one runs from second 1 to second 4, so the two overlap for two seconds and the later end
  // decides when the role is free.
  ASSERT_TRUE(m_ctrl->addSkillControlEffect(freeze(3.0f)));
  EXPECT_EQ(frozen(), 2);
  until(start + 3.0);
  // One frame beyond the nominal end gives the controller a tick in which to remove the effect.
  frames(1);
  EXPECT_EQ(frozen(), 1) << "the first has ended";
  EXPECT_TRUE(m_overlay->activeSelf()) << "the overlay stays until the last ends";
  EXPECT_EQ(m_role->getSpecialStateType(), Special::FROZEN);
  until(start + 4.0);
  frames(1);
  EXPECT_EQ(frozen(), 0);
  EXPECT_FALSE(m_overlay->activeSelf());
  EXPECT_EQ(m_ctrl->effectCount(), 0u);
}

TEST_F(ControlEffectTest, CorrosionTicksOnWholeSecondsAndASecondOneIsRefused) {
  // An uneven start shows the rounding: about 3.2 rounds up to 4, and two seconds more put the
  // first tick at 6.
  until(3.2);
  const double start = now();
  ASSERT_TRUE(m_ctrl->addSkillControlEffect(corrosion(10.0f)));
  EXPECT_EQ(tint(), glm::vec4(0.375f, 1.0f, 0.375f, 1.0f));
  // Damage by game time: the first tick two whole seconds after the start rounded up.
  struct Mark {
    double at;
    int hp;
  };
  // Ticks fall at 6, 8, 10 and 12 for 5 HP each. The effect ends near 13.2, before a fifth tick at
  // 14, so HP stays at 80.
  const Mark marks[] = {{5.0, 100}, {5.98, 100}, {6.0, 95}, {7.98, 95}, {8.0, 90}, {10.0, 85}, {12.0, 80}, {13.1, 80}};
  bool offeredSecond = false;
  for (const Mark& m : marks) {
    until(m.at);
    // The second corrosion is offered once, at the first mark, while the first is running and has
    // done no damage.
    if (!offeredSecond) {
      bool stopped = false;
      auto second = corrosion(10.0f);
      second->m_stopAction = [&stopped] { stopped = true; };
      EXPECT_FALSE(m_ctrl->addSkillControlEffect(std::move(second))) << "a second corrosion is refused";
      EXPECT_FALSE(stopped) << "and never runs its stop action";
      offeredSecond = true;
    }
    EXPECT_EQ(hp(*m_role), m.hp) << "at " << now();
  }
  EXPECT_EQ(m_role->getSpecialStateValue(Special::CORROSION), 1);
  // Ten seconds from the first start: had the refused effect renewed the first, the state would
  // still be set here.
  until(start + 10.0);
  frames(1);
  EXPECT_EQ(m_role->getSpecialStateValue(Special::CORROSION), 0) << "ends on its own time, not extended";
  EXPECT_EQ(tint(), glm::vec4(1.0f));
  until(20.0);
  EXPECT_EQ(hp(*m_role), 80) << "four ticks in all";
}

TEST_F(ControlEffectTest, AForcedStopEndsADashOnTheNextTickAndRunsItsStopActionOnce) {
  int stops = 0;
  // A dash of speed 12 lasts about 0.2 s, or 13 frames, so an end on the third frame must come
  // from the forced stop.
  auto dash = std::make_unique<SkillControlEffect_Repel>(nullptr, self(), glm::vec3(1, 0, 0), 12.0f);
  dash->m_stopAction = [&stops] { ++stops; };
  // Kept because the move empties the smart pointer. It is valid only while the controller holds
  // the effect, so it is not used after the next tick.
  SkillControlEffect_Repel* raw = dash.get();
  ASSERT_TRUE(m_ctrl->addSkillControlEffect(std::move(dash)));
  frames(2);
  EXPECT_TRUE(m_role->isInSpecialMoving());
  raw->forceStop();
  EXPECT_EQ(stops, 0) << "the dash ends at the controller's next tick";
  frames(1);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(m_role->isInSpecialMoving());
  EXPECT_EQ(m_role->getSpecialStateValue(Special::REPEL), 0);
  frames(10);
  m_ctrl->stopAllSkillControlEffect();
  EXPECT_EQ(stops, 1) << "once, whatever follows";

  // A knock-back of speed 0 ends on the next tick; death stops what runs, each once.
  ASSERT_TRUE(m_ctrl->addRepel(nullptr, glm::vec3(0, 1, 0), 0.0f));
  frames(1);
  EXPECT_EQ(m_ctrl->effectCount(), 0u);
  // Speed 60 lasts about a second, so this dash is still running when the role dies. The counter
  // carries on from 1, hence 2 below.
  auto long1 = std::make_unique<SkillControlEffect_Repel>(nullptr, self(), glm::vec3(1, 0, 0), 60.0f);
  long1->m_stopAction = [&stops] { ++stops; };
  ASSERT_TRUE(m_ctrl->addSkillControlEffect(std::move(long1)));
  m_role->onDie(nullptr, false);
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(m_ctrl->effectCount(), 0u);
}

TEST_F(ControlEffectTest, ImmunityEndsAFreezeAtOnceAndRefusesEveryLaterEffect) {
  ASSERT_TRUE(m_ctrl->addSkillControlEffect(freeze(3.0f)));
  m_ctrl->setImmunityControl();
  // No frame has run since the call, so immunity clears running effects itself instead of waiting
  // for a tick.
  EXPECT_EQ(frozen(), 0);
  EXPECT_FALSE(m_overlay->activeSelf());
  EXPECT_EQ(m_ctrl->effectCount(), 0u);
  EXPECT_FALSE(m_ctrl->addRepel(nullptr, glm::vec3(1, 0, 0), 10.0f));
  frames(1);
  EXPECT_FALSE(m_role->isInSpecialMoving());
}

TEST_F(ControlEffectTest, ARefusedEffectNeverRunsItsStopAction) {
  enum class Kind { FREEZE, DASH, CORROSION, BASE };
  struct Case {
    const char* what;
    bool immune, corroded;
    Kind kind;
  };
  const Case cases[] = {
      {"freeze on an immune actor", true, false, Kind::FREEZE},
      {"self-applied dash on an immune actor", true, false, Kind::DASH},
      {"second corrosion", false, true, Kind::CORROSION},
      {"an effect that does not take hold", false, false, Kind::BASE},
  };
  for (const Case& c : cases) {
    // A new target for each case keeps immunity or corrosion from carrying over.
    makeTarget(c.what);
    if (c.immune) m_ctrl->setImmunityControl();
    if (c.corroded) {
      // This first corrosion has no stop action, so the counter below can only be raised by the
      // refused effect.
      ASSERT_TRUE(m_ctrl->addSkillControlEffect(corrosion(10.0f)));
    }
    std::unique_ptr<BaseSkillControlEffect> e;
    switch (c.kind) {
      case Kind::FREEZE: e = freeze(3.0f); break;
      case Kind::DASH: e = std::make_unique<SkillControlEffect_Repel>(nullptr, self(), glm::vec3(1, 0, 0), 30.0f); break;
      case Kind::CORROSION: e = corrosion(10.0f); break;
      case Kind::BASE: e = std::make_unique<BaseSkillControlEffect>(nullptr, self()); break;
    }
    int stops = 0;
    e->m_stopAction = [&stops] { ++stops; };
    EXPECT_FALSE(m_ctrl->addSkillControlEffect(std::move(e))) << c.what;
    // A tick, a general stop and death are three ways in which a kept effect would run its stop
    // action. None may raise the count.
    frames(5);
    m_ctrl->stopAllSkillControlEffect();
    m_role->onDie(nullptr, false);
    EXPECT_EQ(stops, 0) << c.what;
  }
}

}  // namespace
}  // namespace cg::test
