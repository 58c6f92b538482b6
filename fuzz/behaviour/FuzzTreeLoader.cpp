// Feeds arbitrary bytes to the behaviour-tree loader; trees that load are then ticked,
// restarted and fed variables, so the runtime is exercised on every shape the loader
// accepts.
//   fuzz_tree_loader -dict=fuzz/behaviour/tree.dict fuzz/behaviour/corpus

#include "platform/behaviour/TreeInstance.h"
#include "platform/behaviour/TreeLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace cg::platform;

TaskStatus scripted(const std::vector<int>& script, std::size_t& next) {
  if (script.empty()) return TaskStatus::Success;
  const int v = script[next < script.size() ? next : script.size() - 1];
  ++next;
  return static_cast<TaskStatus>(((v % 4) + 4) % 4);  // Inactive included: the runtime must cope
}

// Every field kind a task can have, so the fuzzer reaches each decoder.
template <typename Base>
class FuzzTask : public Base {
 public:
  bool m_flag = false;
  int m_count = 0;
  float m_speed = 0.0f;
  std::string m_text;
  glm::vec2 m_size{0.0f};
  glm::vec3 m_offset{0.0f};
  std::vector<int> m_script;
  SharedObject m_target;
  SharedFloat m_range;
  SharedInt m_counter;
  SharedBool m_ready;
  SharedString m_label;
  SharedVec2 m_point;
  SharedVec3 m_place;
  std::size_t m_next = 0;

 protected:
  TaskStatus onUpdate() override {
    m_counter.setValue(m_counter.value() + 1);
    if (m_target.object() && m_ready.value()) return TaskStatus::Success;
    return scripted(m_script, m_next);
  }
};

template <typename T>
void registerFuzzTask(const std::string& name) {
  TaskRegistry::shared()
      .add<T>(name)
      .field("flag", &T::m_flag)
      .field("count", &T::m_count)
      .field("speed", &T::m_speed)
      .field("text", &T::m_text)
      .field("size", &T::m_size)
      .field("offset", &T::m_offset)
      .field("results", &T::m_script)
      .field("target", &T::m_target)
      .field("range", &T::m_range)
      .field("counter", &T::m_counter)
      .field("ready", &T::m_ready)
      .field("label", &T::m_label)
      .field("point", &T::m_point)
      .field("place", &T::m_place);
}

class FuzzAction : public FuzzTask<Action> {};
class FuzzCondition : public FuzzTask<Conditional> {};

bool setUp() {
  log::setConsoleEnabled(false);
  registerFuzzTask<FuzzAction>("FuzzAction");
  registerFuzzTask<FuzzCondition>("FuzzCondition");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = setUp();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto asset = TreeLibrary::shared().loadFromText(text, "fuzz.xml", &error);
  if (!asset) {
    if (error.empty()) __builtin_trap();  // a rejection must say why
    return 0;
  }
  SceneObject target("Target");
  TreeInstance instance(asset);
  for (const VariableDecl& v : asset->variables()) {
    std::string ignored;
    instance.setVariable(v.name, Ref<SceneObject>(&target), ignored);  // wrong type for most: refused
    instance.setVariable(v.name, true, ignored);
  }
  for (int i = 0; i < 24; ++i) {
    instance.tick(0.05f);
    if (i == 12) instance.restart();
  }
  return 0;
}
