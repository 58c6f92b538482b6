#pragma once
// The game's leaf tasks for the behaviour trees of mobs and placed props. Each task
// reads its actor from a tree variable ("MobGameObj" for mobs, "PlayerPropsGameObj" for
// props) bound to its field m_mobGameObj / m_propsGameObj, asks the actor's components
// and turns the answer into Success, Failure or Running. In a tree:
//   <MobTask_MoveToPlayer m_mobGameObj="$MobGameObj" m_bUseMaxSkillDistance="false" m_range="1.2"/>
//   <MobTask_IsInRoleState m_mobGameObj="$MobGameObj" listStateType="101, 102"/>

namespace cg::platform {
class TaskRegistry;
}

namespace cg {

/// Registers every mob and prop task with its fields.
void registerMobTasks(platform::TaskRegistry& registry);

}  // namespace cg
