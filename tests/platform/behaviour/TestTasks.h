#pragma once
// Tasks for the behaviour-tree tests: they note their hooks into a journal and return
// the statuses of a script, so a test can read exactly what a tree did.

#include "platform/behaviour/BehaviorTree.h"
#include "platform/behaviour/TaskRegistry.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace cg::platform {

// Statuses written as letters in test trees: results="R,R,S".
template <>
struct TaskFieldCodec<TaskStatus> {
  static bool decode(std::string_view text, TaskStatus& out, std::string& error) {
    text = codec::trim(text);
    if (text == "S")
      out = TaskStatus::Success;
    else if (text == "F")
      out = TaskStatus::Failure;
    else if (text == "R")
      out = TaskStatus::Running;
    else if (text == "I")
      out = TaskStatus::Inactive;
    else {
      error = "expected S, F, R or I";
      return false;
    }
    return true;
  }
};

}  // namespace cg::platform

namespace cg::test {

using platform::TaskStatus;

inline std::vector<std::string>& journal() {
  static std::vector<std::string> entries;
  return entries;
}

/// The journal as one line ("a.start a.update"), then cleared.
inline std::string takeJournal() {
  std::string line;
  for (const auto& e : journal()) line += (line.empty() ? "" : " ") + e;
  journal().clear();
  return line;
}

/// Returns the statuses of its script in turn, one per update, the last one from then on.
/// Notes its hooks as "<id>.<hook>" when it has an id (tasks without one stay silent and
/// allocate nothing).
template <typename Base>
class Scripted : public Base {
 public:
  std::string m_id;
  std::vector<TaskStatus> m_script{TaskStatus::Success};
  std::size_t m_next = 0;

 protected:
  void note(const char* hook) {
    if (!m_id.empty()) journal().push_back(m_id + "." + hook);
  }
  void onStart() override { note("start"); }
  TaskStatus onUpdate() override {
    note("update");
    if (m_script.empty()) return TaskStatus::Success;
    const TaskStatus s = m_script[std::min(m_next, m_script.size() - 1)];
    ++m_next;
    return s;
  }
  void onAbort() override { note("abort"); }
  void onEnd() override { note("end"); }
};

class TestAction : public Scripted<platform::Action> {};
class TestCondition : public Scripted<platform::Conditional> {};

/// Success while its shared flag is true.
class FlagCondition : public platform::Conditional {
 public:
  platform::SharedBool m_flag;

 protected:
  TaskStatus onUpdate() override { return m_flag.value() ? TaskStatus::Success : TaskStatus::Failure; }
};

/// Success while its shared object is set and alive.
class HasTarget : public platform::Conditional {
 public:
  platform::SharedObject m_target;

 protected:
  TaskStatus onUpdate() override { return m_target.object() ? TaskStatus::Success : TaskStatus::Failure; }
};

/// Notes "probe <target name or none> <range> <label>" each update.
class TargetProbe : public platform::Action {
 public:
  platform::SharedObject m_target;
  platform::SharedFloat m_range{1.0f};
  platform::SharedString m_label;

 protected:
  TaskStatus onUpdate() override {
    platform::SceneObject* target = m_target.object();
    char range[32];
    std::snprintf(range, sizeof range, "%g", static_cast<double>(m_range.value()));
    journal().push_back("probe " + (target ? target->name() : std::string("none")) + " " + range +
                        (m_label.value().empty() ? "" : " " + m_label.value()));
    return TaskStatus::Success;
  }
};

/// Adds one to its shared counter each update.
class CountUp : public platform::Action {
 public:
  platform::SharedInt m_counter;

 protected:
  TaskStatus onUpdate() override {
    m_counter.setValue(m_counter.value() + 1);
    return TaskStatus::Success;
  }
};

/// Deactivates the object of its tree from inside the tick (a mob that kills itself).
class DeactivateOwner : public platform::Action {
 protected:
  TaskStatus onUpdate() override {
    journal().push_back("deactivate");
    if (platform::SceneObject* o = owner()) o->setActive(false);
    return TaskStatus::Success;
  }
};

/// Holds one field of every supported kind, to check how attributes decode.
class FieldProbe : public platform::Action {
 public:
  enum class Mode { A = 1, B = 2 };
  bool m_flag = false;
  int m_count = 0;
  float m_speed = 0.0f;
  std::string m_text;
  glm::vec2 m_size{0.0f};
  glm::vec3 m_offset{0.0f};
  std::vector<int> m_list;
  Mode m_mode = Mode::A;
  std::uint8_t m_small = 0;
  platform::SharedFloat m_range{7.0f};

 protected:
  TaskStatus onUpdate() override { return TaskStatus::Success; }
};

inline void registerTestTasks() {
  auto& registry = platform::TaskRegistry::shared();
  registry.add<TestAction>("TestAction").field("id", &TestAction::m_id).field("results", &TestAction::m_script);
  registry.add<TestCondition>("TestCondition")
      .field("id", &TestCondition::m_id)
      .field("results", &TestCondition::m_script);
  registry.add<FlagCondition>("FlagCondition").field("flag", &FlagCondition::m_flag);
  registry.add<HasTarget>("HasTarget").field("target", &HasTarget::m_target);
  registry.add<TargetProbe>("TargetProbe")
      .field("target", &TargetProbe::m_target)
      .field("range", &TargetProbe::m_range)
      .field("label", &TargetProbe::m_label);
  registry.add<CountUp>("CountUp").field("counter", &CountUp::m_counter);
  registry.add<DeactivateOwner>("DeactivateOwner");
  registry.add<FieldProbe>("FieldProbe")
      .field("flag", &FieldProbe::m_flag)
      .field("count", &FieldProbe::m_count)
      .field("speed", &FieldProbe::m_speed)
      .field("text", &FieldProbe::m_text)
      .field("size", &FieldProbe::m_size)
      .field("offset", &FieldProbe::m_offset)
      .field("list", &FieldProbe::m_list)
      .field("mode", &FieldProbe::m_mode)
      .field("small", &FieldProbe::m_small)
      .field("range", &FieldProbe::m_range);
}

}  // namespace cg::test
