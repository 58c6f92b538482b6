#pragma once
// The role component of a placed prop, with what its behaviour-tree tasks use: its
// record, its skill, and aiming at a mob. Buying, placing and the prop's own life come
// with the props subsystem.

#include "actors/IActiveSkill.h"
#include "actors/RoleBev.h"

namespace cg {

struct PlayerPropsType;

class PlayerPropBev : public RoleBev {
 public:
  bool isAlive() const override { return getStateValue() != NormalStateType::DEAD; }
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

 private:
  IActiveSkill* m_skillShow = nullptr;
  platform::Ref<platform::Component> m_skillShowComponent;
  platform::Ref<platform::SceneObject> m_targetGameMob;
};

}  // namespace cg
