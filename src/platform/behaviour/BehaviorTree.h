#pragma once
// Runs one behaviour tree on its scene object: a tick per frame tick while the component
// is enabled and its object active. The tree asset is named by the template field "tree"
// (a resource path under trees/) or by setTreePath. Each component runs its own instance
// of the shared compiled tree. A tree that failed to load leaves the component with no
// tree: it does nothing, and the failure was logged once for the file.
//
// Deactivation (or disabling) aborts the running tasks; the tree starts again from its
// root when it is live again. Shared variables keep their values across both, so a value
// the game set once (the mob's "MobGameObj") stays set when a pooled mob is reused.

#include "platform/behaviour/TreeInstance.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace cg::platform {

class ComponentRegistry;

class BehaviorTree : public Component {
 public:
  BehaviorTree() = default;
  ~BehaviorTree() override;

  const std::string& treePath() const { return m_treePath; }
  /// Replaces the tree with the one at `path` (running tasks of the old one are aborted).
  /// Returns whether the component now has a tree.
  bool setTreePath(std::string path);
  /// Runs `asset` (compiled elsewhere, from text for instance) instead of a tree file;
  /// none leaves the component without a tree. The tree path is cleared.
  void setTree(std::shared_ptr<const TreeAsset> asset);
  bool hasTree();

  /// Sets a shared variable. False, with an error logged, when the tree declares no
  /// such variable or it holds another type; false silently when there is no tree.
  bool setVariable(std::string_view name, SceneObject* object);
  bool setVariable(std::string_view name, const Ref<SceneObject>& object);
  bool setVariable(std::string_view name, std::nullptr_t) { return setVariable(name, Ref<SceneObject>()); }
  bool setVariable(std::string_view name, float value);
  bool setVariable(std::string_view name, double value) { return setVariable(name, static_cast<float>(value)); }
  bool setVariable(std::string_view name, int value);
  bool setVariable(std::string_view name, bool value);
  bool setVariable(std::string_view name, std::string value);
  bool setVariable(std::string_view name, const char* value) { return setVariable(name, std::string(value)); }
  bool setVariable(std::string_view name, glm::vec2 value);
  bool setVariable(std::string_view name, glm::vec3 value);
  /// The variable's value, or nullptr when there is no tree, no such variable or another type.
  template <typename T>
  const T* getVariable(std::string_view name) {
    return instance() ? m_instance->variableAs<T>(name) : nullptr;
  }

  /// Aborts what runs and starts again from the root at the next tick.
  void restart();
  /// The root's status after the last tick; Inactive without a tree.
  TaskStatus status();
  /// The running instance, or nullptr when there is no tree.
  TreeInstance* instance();

 protected:
  void onCreate() override;
  void onFrameTick(float deltaTime) override;
  void onDisable() override;

 private:
  friend void registerBehaviourComponents(ComponentRegistry& registry);
  bool assign(std::string_view name, VariableValue value);
  void retire();

  std::string m_treePath;  // template field "tree"
  std::unique_ptr<TreeInstance> m_instance;
  std::unique_ptr<TreeInstance> m_retired;  // replaced while it was ticking; freed after the tick
  bool m_bLoaded = false;
};

/// Adds the behaviour-tree component ("BehaviorTree", field "tree") to `registry`.
void registerBehaviourComponents(ComponentRegistry& registry);

}  // namespace cg::platform
