#pragma once
// One running copy of a tree: the state of every node, the game's task objects and the
// values of the shared variables, over a shared immutable TreeAsset. A BehaviorTree
// component owns one; tests, fuzzers and benchmarks tick one directly.
//
// Ticking allocates nothing; all state is made when the instance is.
// A restart requested while the tree is being ticked (a task that kills its own mob
// deactivates the tree) takes effect as soon as the running hook returns: nothing else
// of the tree runs in that tick, and every running task is then aborted.

#include "platform/behaviour/TreeAsset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cg::platform {

class BehaviorTree;

class TreeInstance {
 public:
  /// `owner` is the component tasks see as tree() (nullptr for a tree ticked on its own).
  explicit TreeInstance(std::shared_ptr<const TreeAsset> asset, BehaviorTree* owner = nullptr);
  /// Aborts the tasks still running.
  ~TreeInstance();
  TreeInstance(const TreeInstance&) = delete;
  TreeInstance& operator=(const TreeInstance&) = delete;

  /// Runs one tick from the root (resuming what runs) and returns the root's status.
  /// A tree whose root has ended stays ended (ticks do nothing) until restart(), unless
  /// the asset says restartWhenComplete. A tick from inside the tree's own hooks is ignored.
  TaskStatus tick(float deltaTime);
  /// Aborts every running task and resets every node; the next tick starts at the root.
  /// Variables keep their values.
  void restart();

  /// The root's status after the last tick (Inactive before the first one and after a restart).
  TaskStatus status() const { return m_status; }
  bool ticking() const { return m_bTicking; }
  /// Current status of node `index` (pre-order index into the asset's nodes).
  TaskStatus nodeStatus(int index) const { return m_listState[static_cast<std::size_t>(index)].status; }

  /// Sets the variable `name` to `value`; false with `error` when the tree declares no such
  /// variable or it holds another type.
  bool setVariable(std::string_view name, VariableValue value, std::string& error);
  /// The value of variable `name`, or nullptr.
  const VariableValue* variable(std::string_view name) const;
  template <typename T>
  const T* variableAs(std::string_view name) const {
    const VariableValue* v = variable(name);
    return v ? std::get_if<T>(v) : nullptr;
  }

  const TreeAsset& asset() const { return *m_asset; }
  BehaviorTree* owner() const { return m_owner; }
  float deltaTime() const { return m_deltaTime; }
  /// The task objects in the order their nodes appear in the asset.
  int taskCount() const { return static_cast<int>(m_listTask.size()); }
  Task* task(int slot) const { return m_listTask[static_cast<std::size_t>(slot)].get(); }

 private:
  struct NodeState {
    TaskStatus status = TaskStatus::Inactive;
    int cursor = 0;        // Sequence, Selector: the child being run
    int count = 0;         // Repeat: runs finished
    double elapsed = 0.0;  // Wait
  };

  TaskStatus run(int index);
  // Runs node `index` from inside a composite: a leaf in place, a composite through run().
  TaskStatus runChild(int index);
  // A leaf's whole turn (start, update, end) in one call: leaves are most of what a tick runs.
  TaskStatus runTask(const TreeNode& node, NodeState& state, Task& task);
  // A conditional without start or end hooks: its turn is its answer, read as yes or no.
  TaskStatus runCondition(NodeState& state, Task& task);
  TaskStatus runLeaf(int index, Task& task);
  void start(const TreeNode& node, NodeState& state);
  TaskStatus update(const TreeNode& node, NodeState& state);
  // Re-checks reactive conditions before resuming the running child of a Sequence or
  // Selector: Running to resume (or to run a higher-priority sibling again), else the
  // composite's result after a condition of its own changed.
  TaskStatus recheckConditions(const TreeNode& node, NodeState& state);
  bool conditionsChanged(const TreeNode& node, int upTo);
  TaskStatus statusOf(int index) const { return m_state[index].status; }
  int child(const TreeNode& node, int i) const { return m_childIndex[node.firstChild + i]; }
  void abortRange(int begin, int end);

  std::shared_ptr<const TreeAsset> m_asset;
  BehaviorTree* m_owner;
  std::vector<NodeState> m_listState;
  std::vector<std::unique_ptr<Task>> m_listTask;
  std::vector<VariableValue> m_listVariable;
  // Read on every node a tick visits: the asset's arrays, this instance's states and each
  // node's task (none for composites), as plain pointers fixed when the instance is made.
  const TreeNode* m_node = nullptr;
  const int* m_childIndex = nullptr;
  NodeState* m_state = nullptr;
  std::vector<Task*> m_listNodeTask;
  TaskStatus m_status = TaskStatus::Inactive;
  float m_deltaTime = 0.0f;
  bool m_bTicking = false;
  bool m_bAborting = false;
  bool m_bInterrupted = false;  // restart asked for during the tick
  bool m_bEnded = false;        // the root ended and the tree does not restart by itself
};

}  // namespace cg::platform
