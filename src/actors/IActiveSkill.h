#pragma once
// What mobs, props and their behaviour-tree tasks ask of a skill: its state, its cast
// distance, a cast and a stop. Skill components implement it beside being components,
// so an actor that owns skills never depends on the skill kinds themselves.

namespace cg::platform {
class Component;
}

namespace cg {

class IActiveSkill {
 public:
  /// NONE is idle and castable; SKILL_READY (wind-up) and SKILL_CAST are busy;
  /// SKILL_WAIT_CD is cooling down.
  enum class SkillState : int { NONE = 0, SKILL_READY = 1, SKILL_CAST = 2, SKILL_WAIT_CD = 3 };
  /// Result of a cast: 0 SUCCESS, 1 NOT_IN_CAST_DISTANCE, 2 CD_NOT_REVICE, 3 NOT_HAS_MP.
  enum class CastRes : int { SUCCESS = 0, NOT_IN_CAST_DISTANCE = 1, CD_NOT_REVICE = 2, NOT_HAS_MP = 3 };

  virtual ~IActiveSkill() = default;
  virtual SkillState getSkillState() const = 0;
  /// The range within which a mob tries to be before it casts.
  virtual float getSkillDistance() const = 0;
  virtual CastRes castSkill() = 0;
  /// Back to NONE, visuals torn down (the owner died).
  virtual void stop() = 0;
  /// A level's battle starts or ends (props switch their skills on and off with it).
  virtual void onBattleStart() {}
  virtual void onBattleEnd() {}
  /// The component that implements this skill (its lifetime is the skill's).
  virtual platform::Component& skillComponent() = 0;
};

}  // namespace cg
