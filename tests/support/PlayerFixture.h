#pragma once
// The whole game scene with a run started from the main menu, and skills that count
// their casts: the player's gun and attached skill do what the test says.

#include "GameFixture.h"
#include "actors/IActiveSkill.h"
#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

#include <map>

namespace cg {
class PlayerBev;
}

namespace cg::test {

/// A skill whose cast returns what the test set for its id and is counted.
class CountingSkill : public platform::Component, public IActiveSkill {
 public:
  SkillState getSkillState() const override { return m_state; }
  float getSkillDistance() const override { return 10.0f; }
  CastRes castSkill() override;
  void stop() override { ++m_stops; }
  platform::Component& skillComponent() override { return *this; }

  int m_skillId = 0;
  SkillState m_state = SkillState::NONE;
  int m_casts = 0;
  int m_stops = 0;
  /// Results by skill id; SUCCESS for ids not listed.
  static inline std::map<int, CastRes> s_results;
};

class PlayerFixture : public GameFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Heroes spawned from now on get counting skills (a restarted game installs the real ones).
  static void installCountingSkills();
  /// Presses the menu's start button and runs a frame.
  void startRun();
  PlayerBev* player() const;
  /// The counting skill with that id on the player, or nullptr.
  CountingSkill* skill(int skillId) const;
  /// Spawns mob 101 with its behaviour switched off and puts it at `pos`.
  platform::SceneObject* spawnMob(glm::vec2 pos);
  glm::vec2 playerVelocity() const;
};

}  // namespace cg::test
