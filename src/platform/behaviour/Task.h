#pragma once
// The base of the game's leaf tasks. A tree runs a task through these hooks:
//   onStart   each time the task begins (it was not running): an action starts its work,
//             a conditional may take a snapshot it then tests.
//   onUpdate  right after onStart in the same tick, then once per tick while it returns
//             Running. Returns Success, Failure or Running (Inactive counts as Failure).
//   onAbort   when the task is interrupted while Running (a restart, the tree's object
//             deactivated, a parent that ends first). onEnd follows.
//   onEnd     once after every onStart: when onUpdate returned Success or Failure, or
//             after onAbort.
// Derive from Conditional for a question answered once per tick (Success or Failure;
// Running from a conditional counts as Failure), from Action for work that may run over
// several ticks. Fields are set from the tree asset before the first tick (see
// TaskRegistry). Hooks run on the main thread, inside the frame tick of the tree.

#include "platform/behaviour/TaskStatus.h"

#include <type_traits>

namespace cg::platform {

class BehaviorTree;
class SceneObject;
class TreeInstance;

class Task {
 public:
  virtual ~Task() = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  virtual bool isConditional() const = 0;

 protected:
  Task() = default;

  virtual void onStart() {}
  virtual TaskStatus onUpdate() = 0;
  virtual void onAbort() {}
  virtual void onEnd() {}

  /// The tree component running this task, or nullptr for a tree ticked on its own.
  BehaviorTree* tree() const;
  /// The scene object of that component, or nullptr.
  SceneObject* owner() const;
  /// Game seconds of the tick being run.
  float deltaTime() const;

 private:
  friend class TreeInstance;
  friend struct TaskHooks;
  TreeInstance* m_instance = nullptr;
};

/// Which of a task type's optional hooks do something. The base hooks do nothing, so a
/// tree leaves those uncalled: most conditionals only answer onUpdate, and they are asked
/// several times a tick in every mob's tree.
struct TaskHooks {
  bool start = true;
  bool abort = true;
  bool end = true;

  /// Read off the type of `&T::onStart` (and the others): it names Task's own hook unless
  /// T, or a base between, overrides it. An override this cannot see (a protected one)
  /// counts as one that does something.
  template <typename T>
  static constexpr TaskHooks of() {
    TaskHooks hooks;
    if constexpr (requires { &T::onStart; }) hooks.start = !std::is_same_v<decltype(&T::onStart), void (Task::*)()>;
    if constexpr (requires { &T::onAbort; }) hooks.abort = !std::is_same_v<decltype(&T::onAbort), void (Task::*)()>;
    if constexpr (requires { &T::onEnd; }) hooks.end = !std::is_same_v<decltype(&T::onEnd), void (Task::*)()>;
    return hooks;
  }
};

/// A question: evaluated each time it is ticked, answers Success or Failure.
class Conditional : public Task {
 public:
  bool isConditional() const final { return true; }
};

/// Work that starts once and may report Running over several ticks.
class Action : public Task {
 public:
  bool isConditional() const final { return false; }
};

}  // namespace cg::platform
