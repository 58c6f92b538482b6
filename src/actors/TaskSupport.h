#pragma once
// Small pieces that the mob tasks and the prop tasks share: a status from a bool, the
// distance between two objects, a role-state test and the skill a task started.

#include "actors/IActiveSkill.h"
#include "actors/RoleData.h"
#include "platform/behaviour/Task.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace cg::tasks {

inline platform::TaskStatus status(bool success) {
  return success ? platform::TaskStatus::Success : platform::TaskStatus::Failure;
}

inline float distanceSqr(const platform::SceneObject& a, const platform::SceneObject& b) {
  const glm::vec2 d = glm::vec2(a.transform().position()) - glm::vec2(b.transform().position());
  return glm::dot(d, d);
}

inline bool inStateList(RoleData::NormalStateType state, const std::vector<RoleData::NormalStateType>& list) {
  return std::find(list.begin(), list.end(), state) != list.end();
}

/// A skill a task started, held so that it reads as none once the skill is destroyed.
struct StartedSkill {
  IActiveSkill* m_skill = nullptr;
  platform::Ref<platform::Component> m_component;
  void set(IActiveSkill* skill) {
    m_skill = skill;
    m_component = skill ? &skill->skillComponent() : nullptr;
  }
  IActiveSkill* get() const { return m_component ? m_skill : nullptr; }
  /// Failure when nothing was started; Success once the cast has finished.
  platform::TaskStatus progress() const {
    using SkillState = IActiveSkill::SkillState;
    const IActiveSkill* skill = get();
    if (!skill) return platform::TaskStatus::Failure;
    const SkillState s = skill->getSkillState();
    return s == SkillState::SKILL_WAIT_CD || s == SkillState::NONE ? platform::TaskStatus::Success
                                                                   : platform::TaskStatus::Running;
  }
};

}  // namespace cg::tasks
