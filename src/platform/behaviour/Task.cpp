/*
 * Lets a task reach the tree that runs it: the accessors go through the instance pointer and give
 * null or zero while it is unset, so hooks must test tree() and owner() before using them.
 */
#include "platform/behaviour/Task.h"

#include "platform/behaviour/BehaviorTree.h"
#include "platform/behaviour/TreeInstance.h"

namespace cg::platform {

const char* taskStatusName(TaskStatus status) {
  switch (status) {
    case TaskStatus::Inactive:
      return "Inactive";
    case TaskStatus::Failure:
      return "Failure";
    case TaskStatus::Success:
      return "Success";
    case TaskStatus::Running:
      return "Running";
  }
  return "?";
}

BehaviorTree* Task::tree() const { return m_instance ? m_instance->owner() : nullptr; }

SceneObject* Task::owner() const {
  BehaviorTree* t = tree();
  return t ? &t->gameObject() : nullptr;
}

float Task::deltaTime() const { return m_instance ? m_instance->deltaTime() : 0.0f; }

}  // namespace cg::platform
