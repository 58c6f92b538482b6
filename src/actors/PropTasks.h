#pragma once
// The game's leaf tasks for the behaviour trees of placed props. Each task reads its
// prop from the tree variable "PlayerPropsGameObj" bound to its field m_propsGameObj,
// asks the prop's components and turns the answer into Success, Failure or Running:
//   <PlayerPropsTask_CheckMob m_propsGameObj="$PlayerPropsGameObj"/>

namespace cg::platform {
class TaskRegistry;
}

namespace cg {

/// Registers every prop task with its fields.
void registerPropTasks(platform::TaskRegistry& registry);

}  // namespace cg
