#pragma once
// Maps the task names used in tree assets to the game's task classes and their fields.
//
//   TaskRegistry::shared().add<MobTask_MoveToPlayer>("MobTask_MoveToPlayer")
//       .field("mobGameObj", &MobTask_MoveToPlayer::m_mobGameObj)   // SharedObject: "$MobGameObj"
//       .field("range", &MobTask_MoveToPlayer::m_range);             // any type with a TaskFieldCodec
//
// In the asset the task is an element named after it and each field an attribute:
//   <MobTask_MoveToPlayer mobGameObj="$MobGameObj" range="1.5"/>
// A SharedVariable field takes "$Name" (bound to the tree variable Name, which must be
// declared with the same type) or a literal value; an object field takes only "$Name".
// Fields left out keep the value the class gives them. Registration is explicit (the
// game's actor folder has a register function) so no static initialiser is lost at link.

#include "platform/behaviour/SharedVariable.h"
#include "platform/behaviour/Task.h"
#include "platform/behaviour/TaskFieldCodec.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cg::platform {

/// A variable a tree declares, with the value each new instance starts with.
struct VariableDecl {
  std::string name;
  VariableType type = VariableType::OBJECT;
  VariableValue initial;
};

/// Sets one compiled field on a fresh task; `variables` are the slots of its tree instance.
using FieldApplier = std::function<void(Task& task, VariableValue* variables)>;

struct TaskType {
  using FieldCompiler = std::function<bool(std::string_view text, const std::vector<VariableDecl>& variables,
                                           FieldApplier& out, std::string& error)>;
  std::string name;
  bool conditional = false;
  TaskHooks hooks;
  std::function<std::unique_ptr<Task>()> create;
  std::map<std::string, FieldCompiler, std::less<>> fields;
};

/// Index of the declared variable `name`, or -1.
int findVariable(const std::vector<VariableDecl>& variables, std::string_view name);

template <typename T>
class TaskTypeBuilder {
 public:
  explicit TaskTypeBuilder(TaskType& type) : m_type(type) {}

  /// `member` may belong to a base class of T (a game base task holding shared inputs).
  template <typename F, typename B>
  requires std::is_base_of_v<B, T> TaskTypeBuilder& field(const std::string& name, F B::*member) {
    if constexpr (IsSharedVariable<F>::value) {
      m_type.fields[name] = sharedCompiler<typename IsSharedVariable<F>::Value>(member);
    } else {
      m_type.fields[name] = [member](std::string_view text, const std::vector<VariableDecl>&, FieldApplier& out,
                                     std::string& error) {
        F value{};
        if (!TaskFieldCodec<F>::decode(text, value, error)) {
          if (!text.empty() && text.front() == '$') error += " (this field takes a value, not a variable)";
          return false;
        }
        out = [member, value](Task& task, VariableValue*) { static_cast<B&>(static_cast<T&>(task)).*member = value; };
        return true;
      };
    }
    return *this;
  }

 private:
  template <typename U, typename Member>
  static TaskType::FieldCompiler sharedCompiler(Member member) {
    return [member](std::string_view text, const std::vector<VariableDecl>& variables, FieldApplier& out,
                    std::string& error) {
      if (!text.empty() && text.front() == '$') {
        const std::string_view name = text.substr(1);
        const int index = findVariable(variables, name);
        if (index < 0) {
          error = "variable \"" + std::string(name) + "\" is not declared";
          return false;
        }
        const VariableType wanted = VariableTraits<U>::type;
        if (variables[static_cast<std::size_t>(index)].type != wanted) {
          error = "variable \"" + std::string(name) + "\" is " +
                  variableTypeName(variables[static_cast<std::size_t>(index)].type) + ", the field needs " +
                  variableTypeName(wanted);
          return false;
        }
        out = [member, index](Task& task, VariableValue* slots) {
          (static_cast<T&>(task).*member).bind(&std::get<U>(slots[index]));  // T derives from the member's class
        };
        return true;
      }
      if constexpr (std::is_same_v<U, Ref<SceneObject>>) {
        if (text.empty()) return true;  // explicitly none
        error = "an object field takes a variable (\"$Name\")";
        return false;
      } else {
        U value{};
        if (!TaskFieldCodec<U>::decode(text, value, error)) return false;
        out = [member, value](Task& task, VariableValue*) { (static_cast<T&>(task).*member).setValue(value); };
        return true;
      }
    };
  }

  TaskType& m_type;
};

class TaskRegistry {
 public:
  /// Registers (or replaces) the task type `name`. The names of the built-in nodes
  /// (Sequence, Selector, Parallel, Inverter, Repeat, Succeeder, Wait) are taken: a task
  /// registered under one of them is never reached.
  template <typename T>
  TaskTypeBuilder<T> add(const std::string& name) {
    static_assert(std::is_base_of_v<Conditional, T> || std::is_base_of_v<Action, T>,
                  "a task derives from Conditional or Action");
    auto& type = m_types[name];
    type.name = name;
    type.conditional = std::is_base_of_v<Conditional, T>;
    type.hooks = TaskHooks::of<T>();
    type.create = [] { return std::unique_ptr<Task>(std::make_unique<T>()); };
    type.fields.clear();
    return TaskTypeBuilder<T>(type);
  }

  const TaskType* find(std::string_view name) const;
  std::vector<std::string> names() const;

  /// The registry of the running game.
  static TaskRegistry& shared();

 private:
  std::map<std::string, TaskType, std::less<>> m_types;
};

}  // namespace cg::platform
