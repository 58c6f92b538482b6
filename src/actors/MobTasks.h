#pragma once
// The game's leaf tasks for the behaviour trees of mobs. Each task reads its mob from
// the tree variable "MobGameObj" bound to its field m_mobGameObj, asks the mob's
// components and turns the answer into Success, Failure or Running. In a tree:
//   <MobTask_MoveToPlayer m_mobGameObj="$MobGameObj" m_bUseMaxSkillDistance="false" m_range="1.2"/>
//   <MobTask_IsInRoleState m_mobGameObj="$MobGameObj" listStateType="101, 102"/>

namespace cg::platform {
class TaskRegistry;
}

namespace cg {

/// Registers every mob task with its fields.
void registerMobTasks(platform::TaskRegistry& registry);

}  // namespace cg
