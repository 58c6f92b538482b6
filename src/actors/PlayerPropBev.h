#pragma once
// The role component of a placed prop: its record, its hit points and health bar, its
// skill (when the record names one), aiming at a mob for its behaviour-tree tasks, and
// its death: it breaks apart (when breakable), stops fighting and is removed a minute
// later, while its cell stays taken until the level ends.

#include "actors/IActiveSkill.h"
#include "actors/RoleBev.h"
#include "platform/time/Routine.h"

namespace cg {

struct PlayerPropsType;

class PlayerPropBev : public RoleBev {
 public:
  /// Seconds a dead prop's remains stay on the map before its object is destroyed.
  static constexpr double c_removeDeadSeconds = 60.0;

  /// Binds the record: hit points, the skill, immunity to control effects.
  void initPlayerPropsType(const PlayerPropsType& playerPropsType);
  /// Hit points back to full, health bar included.
  void recoverHP();

  bool isAlive() const override { return getStateValue() != NormalStateType::DEAD; }
  void onDie(const HitValues* hitValues, bool forceCrash) override;
  /// Prop art faces up: the rotation is the direction's angle minus 90 degrees.
  void refreshAtkDir(const glm::vec2& dir) override;
  platform::SceneObject* getTargetGameObj() const override { return m_targetGameMob.get(); }
  /// Aims at `targetMob` and remembers it as the target.
  void refreshAtkDirByTargetMob(platform::SceneObject& targetMob);

  /// The prop's skill is idle (castable); false without a skill.
  bool skillIsCoolingComplete() const;
  /// Casts the skill and returns it (nullptr without one).
  IActiveSkill* doSkillShow();
  IActiveSkill* skill() const { return m_skillShowComponent ? m_skillShow : nullptr; }
  void setSkill(IActiveSkill* skill);

  const PlayerPropsType* m_playerPropsType = nullptr;
  /// Template field: the child that carries the behaviour tree, if any.
  platform::Ref<platform::SceneObject> m_aiGameObj;

 protected:
  void onStart() override;

 private:
  platform::Routine removeLater();

  IActiveSkill* m_skillShow = nullptr;
  platform::Ref<platform::Component> m_skillShowComponent;
  platform::Ref<platform::SceneObject> m_targetGameMob;
};

}  // namespace cg
