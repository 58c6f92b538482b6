#pragma once
// A small battle without the game's screens: the configuration, the mob and props handlers, the
// health-bar manager and a crystal at the origin, on the real engine and assets. Mobs
// spawn with their behaviour tree switched off unless a test asks for it, so that the
// test gives the orders.

#include "GameEngineFixture.h"
#include "actors/IActiveSkill.h"
#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

#include <vector>

namespace cg {
class CrystalBev;
class HandlerMob;
class MobBev;
class MobMoveBev;
struct MobType;
}  // namespace cg

namespace cg::test {

/// A skill that follows the orders of the test: its state, its distance, what a cast does.
class TestSkill : public platform::Component, public IActiveSkill {
 public:
  SkillState getSkillState() const override { return m_state; }
  float getSkillDistance() const override { return m_distance; }
  CastRes castSkill() override;
  void stop() override {
    m_state = SkillState::NONE;
    ++m_stops;
  }
  platform::Component& skillComponent() override { return *this; }

  int m_skillId = 0;
  SkillState m_state = SkillState::NONE;
  float m_distance = 10.0f;
  /// The cast is over within the call (the skill goes straight to cooling down).
  bool m_bEndsAtOnce = false;
  int m_casts = 0;
  int m_stops = 0;
};

class MobFixture : public GameEngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Spawns mob `mobId` at `pos` with its tree off (on when `withTree`).
  platform::SceneObject* spawn(int mobId, glm::vec2 pos, bool withTree = false);
  static MobBev& mobOf(platform::SceneObject* obj);
  static MobMoveBev& moveOf(platform::SceneObject* obj);
  static const MobType& mobType(int mobId);
  /// Makes every mob skill a TestSkill.
  void useTestSkills();
  /// The TestSkills on a mob, in its skill order.
  static std::vector<TestSkill*> skillsOf(platform::SceneObject* obj);
  glm::vec2 velocityOf(platform::SceneObject* obj) const;

  HandlerMob* m_handler = nullptr;
  CrystalBev* m_crystal = nullptr;
};

}  // namespace cg::test
