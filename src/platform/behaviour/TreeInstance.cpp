/*
 * Runs one behaviour tree over shared read-only nodes, keeping what changes in m_listState, which
 * uses the same pre-order index as the nodes. tick() calls run(0), which recurses through update()
 * and runChild(); a node still marked Running skips its start step, and so a tick resumes where
 * the last one stopped. A restart() asked for by a hook during a tick only sets m_bInterrupted.
 * The walk tests that flag on its way back up, starts nothing more, and tick() then does the real
 * restart.
 */
#include "platform/behaviour/TreeInstance.h"

#include <algorithm>
#include <cassert>

namespace cg::platform {

TreeInstance::TreeInstance(std::shared_ptr<const TreeAsset> asset, BehaviorTree* owner)
    : m_asset(std::move(asset)), m_owner(owner) {
  assert(m_asset && "a tree instance needs a compiled tree");
  const std::vector<TreeNode>& nodes = m_asset->nodes();
  m_listState.resize(nodes.size());
  m_listTask.resize(static_cast<std::size_t>(m_asset->taskCount()));
  m_listNodeTask.resize(nodes.size(), nullptr);
  // All variables must be in place before the tasks are bound below: bound fields hold addresses
  // into this vector, and a later push_back could move its storage.
  for (const VariableDecl& decl : m_asset->variables()) m_listVariable.push_back(decl.initial);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const TreeNode& node = nodes[i];
    if (node.kind != NodeKind::TASK) continue;
    auto task = node.createTask();
    task->m_instance = this;
    for (const FieldApplier& apply : node.fields) apply(*task, m_listVariable.data());
    m_listNodeTask[i] = task.get();
    m_listTask[static_cast<std::size_t>(node.taskSlot)] = std::move(task);
  }
  m_node = nodes.data();
  m_childIndex = m_asset->childIndices().data();
  m_state = m_listState.data();
}

TreeInstance::~TreeInstance() {
  // Stays set from here on, so a hook that calls tick() or restart() while being aborted returns
  // at once.
  m_bAborting = true;
  abortRange(0, static_cast<int>(m_listState.size()));
}

TaskStatus TreeInstance::tick(float deltaTime) {
  if (m_bTicking || m_bAborting) return m_status;
  if (m_bEnded || m_listState.empty()) return m_status;
  m_deltaTime = deltaTime;
  m_bTicking = true;
  const TaskStatus result = run(0);
  // Cleared before restart(), which would otherwise take the tree as still ticking and merely set
  // the flag again. The result of an interrupted walk is dropped and the status reads Inactive.
  m_bTicking = false;
  if (m_bInterrupted) {
    restart();
    return m_status;
  }
  m_status = result;
  // With restartWhenComplete the root is left in its finished status, so the next run(0) starts it
  // afresh.
  if (result != TaskStatus::Running && !m_asset->restartWhenComplete()) m_bEnded = true;
  return m_status;
}

void TreeInstance::restart() {
  if (m_bTicking) {
    m_bInterrupted = true;
    return;
  }
  if (m_bAborting) return;
  m_bAborting = true;
  abortRange(0, static_cast<int>(m_listState.size()));
  for (NodeState& s : m_listState) s = NodeState{};
  m_bAborting = false;
  m_bInterrupted = false;
  m_bEnded = false;
  m_status = TaskStatus::Inactive;
}

bool TreeInstance::setVariable(std::string_view name, VariableValue value, std::string& error) {
  const int index = findVariable(m_asset->variables(), name);
  if (index < 0) {
    error = "the tree declares no variable \"" + std::string(name) + "\"";
    return false;
  }
  VariableValue& slot = m_listVariable[static_cast<std::size_t>(index)];
  if (slot.index() != value.index()) {
    // The variant's index doubles as the VariableType, so the enumerators must keep the order of
    // the variant's alternatives.
    error = "variable \"" + std::string(name) + "\" is " + variableTypeName(static_cast<VariableType>(slot.index())) +
            ", not " + variableTypeName(static_cast<VariableType>(value.index()));
    return false;
  }
  // Assigning the same alternative keeps the slot's address, which bound task fields hold.
  std::visit([&slot](auto&& v) { std::get<std::decay_t<decltype(v)>>(slot) = std::move(v); }, value);
  return true;
}

const VariableValue* TreeInstance::variable(std::string_view name) const {
  const int index = findVariable(m_asset->variables(), name);
  return index < 0 ? nullptr : &m_listVariable[static_cast<std::size_t>(index)];
}

inline TaskStatus TreeInstance::runTask(const TreeNode& node, NodeState& state, Task& task) {
  if (state.status != TaskStatus::Running) {
    state.status = TaskStatus::Running;
    state.cursor = 0;
    state.count = 0;
    if (node.hooks.start) task.onStart();
    // A task whose onStart asks for a restart gets no update but stays Running, so the abort that
    // follows still reaches its onAbort and onEnd.
    if (m_bInterrupted) return TaskStatus::Running;
  }
  TaskStatus result = task.onUpdate();
  // A conditional answers yes or no; anything but Success or Running is a failure.
  if ((node.conditional && result == TaskStatus::Running) || result == TaskStatus::Inactive) {
    result = TaskStatus::Failure;
  }
  // The final status is stored before onEnd. If this update also asked for a restart, abortRange()
  // finds the task finished and skips it, so onEnd is not called twice.
  if (result != TaskStatus::Running) {
    state.status = result;
    if (node.hooks.end) task.onEnd();
  }
  return result;
}

inline TaskStatus TreeInstance::runCondition(NodeState& state, Task& task) {
  // Never left Running, so every turn starts it; with no hooks to call, starting is only
  // the status the answer overwrites.
  const TaskStatus result = task.onUpdate() == TaskStatus::Success ? TaskStatus::Success : TaskStatus::Failure;
  state.status = result;
  return result;
}

inline TaskStatus TreeInstance::runLeaf(int index, Task& task) {
  const TreeNode& node = m_node[index];
  if (node.quickCondition) return runCondition(m_state[index], task);
  return runTask(node, m_state[index], task);
}

inline TaskStatus TreeInstance::runChild(int index) {
  if (Task* task = m_listNodeTask[static_cast<std::size_t>(index)]) return runLeaf(index, *task);
  return run(index);
}

TaskStatus TreeInstance::run(int index) {
  const TreeNode& node = m_node[index];
  NodeState& state = m_state[index];
  if (Task* task = m_listNodeTask[static_cast<std::size_t>(index)]) return runLeaf(index, *task);
  if (state.status != TaskStatus::Running) {
    state.status = TaskStatus::Running;
    start(node, state);
    if (m_bInterrupted) return TaskStatus::Running;
  }
  const TaskStatus result = update(node, state);
  if (m_bInterrupted) return TaskStatus::Running;
  if (result != TaskStatus::Running) state.status = result;
  return result;
}

void TreeInstance::start(const TreeNode& node, NodeState& state) {
  state.cursor = 0;
  state.count = 0;
  switch (node.kind) {
    case NodeKind::PARALLEL:
      // Children not yet run in this pass read as Inactive; finished ones keep their result.
      for (int i = 0; i < node.childCount; ++i) m_state[child(node, i)].status = TaskStatus::Inactive;
      break;
    case NodeKind::WAIT:
      // The tick that starts the wait does not count towards it.
      state.elapsed = -static_cast<double>(m_deltaTime);
      break;
    default:
      break;
  }
}

TaskStatus TreeInstance::update(const TreeNode& node, NodeState& state) {
  switch (node.kind) {
    case NodeKind::SEQUENCE:
    case NodeKind::SELECTOR: {
      const TaskStatus stopAt = node.kind == NodeKind::SEQUENCE ? TaskStatus::Failure : TaskStatus::Success;
      // Holds when this tick resumes a child left running. Running from the re-check means carry
      // on: the loop below runs the child that cursor now names, which may be an earlier sibling.
      if (node.recheck && state.cursor < node.childCount &&
          statusOf(child(node, state.cursor)) == TaskStatus::Running) {
        const TaskStatus r = recheckConditions(node, state);
        if (m_bInterrupted) return TaskStatus::Running;
        if (r != TaskStatus::Running) return r;
      }
      // cursor stays on the child that is running or that decided the result, and reaches
      // childCount when none did. A parent checking lowerPriority conditions reads it later to see
      // how far this composite got.
      while (state.cursor < node.childCount) {
        const TaskStatus r = runChild(child(node, state.cursor));
        if (m_bInterrupted || r == TaskStatus::Running) return TaskStatus::Running;
        if (r == stopAt) return r;
        ++state.cursor;
      }
      return node.kind == NodeKind::SEQUENCE ? TaskStatus::Success : TaskStatus::Failure;
    }
    case NodeKind::PARALLEL: {
      bool running = false;
      for (int i = 0; i < node.childCount; ++i) {
        const int c = child(node, i);
        const TaskStatus before = m_state[c].status;
        if (before == TaskStatus::Success) continue;
        const TaskStatus r = runChild(c);
        if (m_bInterrupted) return TaskStatus::Running;
        if (r == TaskStatus::Failure) {
          // Child subtrees lie side by side in pre-order, so one range covers them all; the child
          // that failed is no longer Running and is passed over.
          abortRange(child(node, 0), node.subtreeEnd);
          return TaskStatus::Failure;
        }
        if (r == TaskStatus::Running) running = true;
      }
      return running ? TaskStatus::Running : TaskStatus::Success;
    }
    case NodeKind::INVERTER: {
      // No test of m_bInterrupted is needed here, as run() discards the result once the flag is
      // set.
      const TaskStatus r = runChild(child(node, 0));
      if (r == TaskStatus::Success) return TaskStatus::Failure;
      if (r == TaskStatus::Failure) return TaskStatus::Success;
      return r;
    }
    case NodeKind::SUCCEEDER: {
      const TaskStatus r = runChild(child(node, 0));
      return r == TaskStatus::Running ? r : TaskStatus::Success;
    }
    case NodeKind::REPEAT: {
      const TaskStatus r = runChild(child(node, 0));
      if (m_bInterrupted || r == TaskStatus::Running) return TaskStatus::Running;
      // The child has ended but this node stays Running, so the next tick starts the child again.
      // With a repeatCount of 3 and a child that ends within each tick, the third tick returns
      // Success.
      ++state.count;
      if (node.untilFailure && r == TaskStatus::Failure) return TaskStatus::Success;
      if (node.repeatCount > 0 && state.count >= node.repeatCount) return TaskStatus::Success;
      return TaskStatus::Running;  // the child starts again next tick
    }
    case NodeKind::WAIT:
      // With seconds 0.5 and ticks of 0.25, elapsed goes from -0.25 to 0, 0.25 and 0.5, so the
      // third tick succeeds. With seconds 0 the first tick already meets 0 >= 0.
      state.elapsed += static_cast<double>(m_deltaTime);
      return state.elapsed >= node.seconds ? TaskStatus::Success : TaskStatus::Running;
    case NodeKind::TASK:
      break;  // leaves run in runTask
  }
  return TaskStatus::Failure;
}

TaskStatus TreeInstance::recheckConditions(const TreeNode& node, NodeState& state) {
  const TreeNode* nodes = m_node;
  const int running = child(node, state.cursor);
  // A higher-priority sibling whose conditions changed takes over from the running child.
  for (int j = 0; j < state.cursor; ++j) {
    const int c = child(node, j);
    const TreeNode& sibling = nodes[c];
    if (sibling.abort != AbortType::LOWER_PRIORITY && sibling.abort != AbortType::BOTH) continue;
    // After a composite has run through all its children, cursor equals childCount, hence the
    // clamp: with three children, 3 becomes 2. If its second child stopped it, cursor is 1 and
    // children 0 and 1 are checked.
    const int upTo = std::min(m_state[c].cursor, sibling.childCount - 1);
    const bool changed = conditionsChanged(sibling, upTo);
    if (m_bInterrupted) return TaskStatus::Running;
    if (changed) {
      abortRange(running, nodes[running].subtreeEnd);
      // The sibling ended earlier, so run() starts it from its first child and may evaluate the
      // same conditions twice in this tick.
      state.cursor = j;
      return TaskStatus::Running;  // the loop runs the sibling again
    }
  }
  // The composite's own conditions before the running child.
  if (node.abort == AbortType::SELF || node.abort == AbortType::BOTH) {
    for (int i = 0; i < state.cursor; ++i) {
      const int c = child(node, i);
      if (!nodes[c].condition) continue;
      const TaskStatus before = statusOf(c);
      const TaskStatus r = runChild(c);
      if (m_bInterrupted) return TaskStatus::Running;
      // Children before cursor all let the composite go on, with Success in a Sequence or Failure
      // in a Selector. A changed answer is therefore the one that ends it, and is returned as the
      // result.
      if (r != before) {
        abortRange(running, nodes[running].subtreeEnd);
        state.cursor = i;
        return r;
      }
    }
  }
  return TaskStatus::Running;
}

// Each evaluation overwrites the condition's stored status, so the next check compares with the
// newest answer. An interrupted scan returns false, and the caller must test m_bInterrupted before
// trusting that.
bool TreeInstance::conditionsChanged(const TreeNode& node, int upTo) {
  for (int i = 0; i <= upTo; ++i) {
    const int c = child(node, i);
    if (!m_node[c].condition) continue;
    const TaskStatus before = statusOf(c);
    const TaskStatus r = runChild(c);
    if (m_bInterrupted) return false;
    if (r != before) return true;
  }
  return false;
}

void TreeInstance::abortRange(int begin, int end) {
  // Deepest nodes first: in pre-order a node's descendants follow it.
  for (int i = end - 1; i >= begin; --i) {
    NodeState& state = m_state[i];
    if (state.status != TaskStatus::Running) continue;
    // Set before the hooks, so they already read this node as Inactive. Finished nodes keep their
    // results, which later condition checks compare against.
    state.status = TaskStatus::Inactive;
    if (Task* task = m_listNodeTask[static_cast<std::size_t>(i)]) {
      const TaskHooks& hooks = m_node[i].hooks;
      if (hooks.abort) task->onAbort();
      if (hooks.end) task->onEnd();
    }
  }
}

}  // namespace cg::platform
