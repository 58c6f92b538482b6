/*
 * Finds tree variables and task types by exact name; an unknown name gives -1 or null, which
 * callers must test.
 */
#include "platform/behaviour/TaskRegistry.h"

namespace cg::platform {

int findVariable(const std::vector<VariableDecl>& variables, std::string_view name) {
  for (std::size_t i = 0; i < variables.size(); ++i) {
    if (variables[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const TaskType* TaskRegistry::find(std::string_view name) const {
  const auto it = m_types.find(name);
  return it == m_types.end() ? nullptr : &it->second;
}

std::vector<std::string> TaskRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, type] : m_types) out.push_back(name);
  return out;
}

// The registry is built on the first call, so it exists whenever registration code asks for it.
TaskRegistry& TaskRegistry::shared() {
  static TaskRegistry registry;
  return registry;
}

}  // namespace cg::platform
