#pragma once
// The compiled, immutable description of one behaviour tree, shared by every running
// instance of it. Compiled from XML once; a tree that fails any check is rejected whole.
//
//   <BehaviorTree restartWhenComplete="true">     restart from the root after the root ends
//     <Variables>                                 optional
//       <Variable name="MobGameObj" type="Object"/>          set by the game
//       <Variable name="Range" type="Float" value="2.5"/>    Float Int Bool String Vec2 Vec3
//     </Variables>
//     <Selector>                                  exactly one root node
//       <Sequence>
//         <MobTask_HasAlivePlayer/>               a registered task, fields as attributes
//         <MobTask_MoveToPlayer mobGameObj="$MobGameObj" range="$Range"/>
//       </Sequence>
//       <Wait seconds="0.5"/>
//     </Selector>
//   </BehaviorTree>
//
// Nodes:
//   Sequence   children in order within one tick; fails at the first failure, succeeds
//              when all have succeeded, Running while a child runs.
//   Selector   children in order; succeeds at the first success, fails when all failed.
//              Both take abort="none|self|lowerPriority|both" (default none), which makes
//              their conditions reactive. A condition is a conditional task child, or an
//              Inverter or Succeeder over one.
//                self: while one of its later children runs, the conditions before it
//                  are checked again each tick; when one changes its answer, the running
//                  child is aborted and the composite ends as that answer says.
//                lowerPriority: while a later sibling of the composite runs (under the
//                  same parent Sequence or Selector), the composite's conditions up to
//                  where it last stopped are checked each tick; when one changes its
//                  answer, the running sibling is aborted and the composite runs again
//                  at once.
//   Parallel   ticks every unfinished child each tick; fails as soon as one child fails
//              (the others still running are aborted), succeeds when all have succeeded.
//   Inverter   one child; Success and Failure swapped, Running passed on.
//   Succeeder  one child; Success once it ends, whatever its result.
//   Repeat     one child, restarted each tick after it ends (never twice in one tick).
//              No attribute: forever (always Running). untilFailure="true": Success when
//              the child fails. count="N": Success after N runs, whatever their results.
//   Wait       seconds="S": Running until S seconds of game time have passed since it
//              started (S = 0 succeeds at once).

#include "platform/behaviour/TaskRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cg::platform {

enum class NodeKind { SEQUENCE, SELECTOR, PARALLEL, INVERTER, SUCCEEDER, REPEAT, WAIT, TASK };

/// Which running nodes a Sequence or Selector re-checks its conditions against.
enum class AbortType { NONE, SELF, LOWER_PRIORITY, BOTH };

struct TreeNode {
  NodeKind kind = NodeKind::SEQUENCE;
  int line = 0;
  int firstChild = 0;  // into TreeAsset::childIndices()
  int childCount = 0;
  int subtreeEnd = 0;   // one past the last node of this subtree (nodes are in pre-order)
  int repeatCount = 0;  // Repeat: runs before Success, 0 for no limit
  bool untilFailure = false;
  double seconds = 0.0;  // Wait
  AbortType abort = AbortType::NONE;
  bool condition = false;  // a conditional task, or an Inverter/Succeeder over a condition
  int taskSlot = -1;       // Task: index among the tree's tasks
  bool conditional = false;
  TaskHooks hooks;  // Task: which of onStart, onAbort, onEnd the task type overrides
  // What a tick may skip: most leaves are conditionals without start or end hooks, and
  // most Sequences and Selectors have no reactive condition to re-check.
  bool quickCondition = false;  // Task: a conditional without onStart or onEnd
  bool recheck = false;         // Sequence, Selector: a child aborts lower priorities, or it aborts itself
  std::string taskName;
  std::function<std::unique_ptr<Task>()> createTask;
  std::vector<FieldApplier> fields;
};

class TreeAsset {
 public:
  /// Deepest nesting of nodes a tree may have.
  static constexpr int kMaxDepth = 64;

  /// Compiles `xml`; `sourceName` names it in errors ("trees/Mobs/Bat.xml"). Returns none
  /// and sets `error` (the source, the line and the element) when anything is wrong.
  static std::shared_ptr<const TreeAsset> compile(std::string_view xml, std::string_view sourceName,
                                                  const TaskRegistry& registry, std::string& error);

  const std::string& sourceName() const { return m_sourceName; }
  bool restartWhenComplete() const { return m_bRestartWhenComplete; }
  const std::vector<TreeNode>& nodes() const { return m_listNode; }
  const std::vector<int>& childIndices() const { return m_listChildIndex; }
  /// Node index of the `i`-th child of `node`.
  int child(const TreeNode& node, int i) const {
    return m_listChildIndex[static_cast<std::size_t>(node.firstChild + i)];
  }
  const std::vector<VariableDecl>& variables() const { return m_listVariable; }
  int taskCount() const { return m_taskCount; }

 private:
  friend class TreeCompiler;
  std::string m_sourceName;
  bool m_bRestartWhenComplete = false;
  std::vector<TreeNode> m_listNode;
  std::vector<int> m_listChildIndex;
  std::vector<VariableDecl> m_listVariable;
  int m_taskCount = 0;
};

}  // namespace cg::platform
