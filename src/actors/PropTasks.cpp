/*
 * Behaviour-tree tasks that let a placed prop fight, and their registration. The conditionals test
 * for a mob in range, an idle skill and the role state, while the action casts the skill and
 * reports its progress. They share one input, the prop's object, and keep no pointer to its
 * component. The mob check does more than test: on success it also aims the prop.
 */
#include "actors/PropTasks.h"

#include "actors/HandlerMob.h"
#include "actors/PlayerPropBev.h"
#include "actors/TaskSupport.h"
#include "config/PlayerPropsConfig.h"
#include "platform/behaviour/TaskRegistry.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace cg {

using platform::Action;
using platform::Conditional;
using platform::SceneObject;
using platform::SharedObject;
using platform::TaskStatus;
using tasks::status;
using NormalStateType = RoleData::NormalStateType;

namespace {

/// Shared input of the prop tasks.
struct PropsInput {
  SharedObject m_propsGameObj;
  // Looked up anew on each call, so an object that is unset or lacks the component gives nullptr,
  // which the callers must handle.
  PlayerPropBev* prop() const {
    SceneObject* obj = m_propsGameObj.object();
    return obj ? obj->getComponent<PlayerPropBev>() : nullptr;
  }
};

class PlayerPropsTask_CheckMob : public Conditional, public PropsInput {
 public:
  TaskStatus onUpdate() override {
    PlayerPropBev* p = prop();
    HandlerMob* mobs = HandlerMob::Instance();
    if (!p || !mobs) return TaskStatus::Failure;
    SceneObject* m = mobs->getNearMob(glm::vec2(p->transform().position()));
    if (!m) return TaskStatus::Failure;
    const int rangeSqr = p->m_playerPropsType ? p->m_playerPropsType->m_aiRangeSqr : 0;
    // Squared values are compared to avoid a root, and the limit itself is outside: with
    // m_aiRangeSqr 9, a mob at distance 2.9 (8.41) passes and one at exactly 3 fails. A prop
    // without a record has range 0, so no mob passes.
    if (!(tasks::distanceSqr(*m, p->gameObject()) < static_cast<float>(rangeSqr))) return TaskStatus::Failure;
    // Aims only after the range test, so a failed check leaves the previous direction and target
    // as they were.
    p->refreshAtkDirByTargetMob(*m);
    return TaskStatus::Success;
  }
};

class PlayerPropsTask_HasSkillCollingComplete : public Conditional, public PropsInput {
 public:
  TaskStatus onUpdate() override {
    const PlayerPropBev* p = prop();
    return status(p && p->skillIsCoolingComplete());
  }
};

class PlayerPropsTask_IsInRoleState : public Conditional, public PropsInput {
 public:
  TaskStatus onUpdate() override {
    const PlayerPropBev* p = prop();
    return status(p && tasks::inStateList(p->getStateValue(), listStateType));
  }
  // Filled through the registered field of the same name; the task compares the prop's current
  // state with this list.
  std::vector<NormalStateType> listStateType;
};

class PlayerPropsTask_DoActiveSkill : public Action, public PropsInput {
 public:
  void onStart() override {
    PlayerPropBev* p = prop();
    // The cast happens once, when the task starts; onUpdate only reports on the skill stored here.
    // Without a prop or a skill, nullptr is stored.
    m_skillShowBase.set(p ? p->doSkillShow() : nullptr);
  }
  TaskStatus onUpdate() override { return m_skillShowBase.progress(); }
  tasks::StartedSkill m_skillShowBase;
};

}  // namespace

// Tasks and fields are registered under these strings, not under their C++ names, so the strings
// must stay as they are when a class or member is renamed. The shared input is registered for each
// task separately.
void registerPropTasks(platform::TaskRegistry& registry) {
  registry.add<PlayerPropsTask_CheckMob>("PlayerPropsTask_CheckMob")
      .field("m_propsGameObj", &PropsInput::m_propsGameObj);
  registry.add<PlayerPropsTask_HasSkillCollingComplete>("PlayerPropsTask_HasSkillCollingComplete")
      .field("m_propsGameObj", &PropsInput::m_propsGameObj);
  registry.add<PlayerPropsTask_IsInRoleState>("PlayerPropsTask_IsInRoleState")
      .field("m_propsGameObj", &PropsInput::m_propsGameObj)
      .field("listStateType", &PlayerPropsTask_IsInRoleState::listStateType);
  registry.add<PlayerPropsTask_DoActiveSkill>("PlayerPropsTask_DoActiveSkill")
      .field("m_propsGameObj", &PropsInput::m_propsGameObj);
}

}  // namespace cg
