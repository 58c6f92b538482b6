/*
 * Gives a component its own running instance of a behaviour tree, built on first need and ticked
 * once per frame tick. Setting variables, restarting, reading the status and ticking all go
 * through instance(), which loads the asset named by the path at most once. Both ways of changing
 * the tree call retire() first, so the old tasks are aborted before a new instance exists.
 */
#include "platform/behaviour/BehaviorTree.h"

#include "platform/behaviour/TreeLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace cg::platform {

BehaviorTree::~BehaviorTree() = default;

bool BehaviorTree::setTreePath(std::string path) {
  retire();
  m_treePath = std::move(path);
  m_bLoaded = false;
  return instance() != nullptr;
}

void BehaviorTree::setTree(std::shared_ptr<const TreeAsset> asset) {
  // With no asset, m_instance stays null, and the loaded flag keeps instance() from trying a path.
  retire();
  m_treePath.clear();
  m_bLoaded = true;
  if (asset) m_instance = std::make_unique<TreeInstance>(std::move(asset), this);
}

bool BehaviorTree::hasTree() { return instance() != nullptr; }

TreeInstance* BehaviorTree::instance() {
  if (!m_bLoaded) {
    // Set before the load, so a file that fails is not tried again every frame; only setTreePath
    // clears it.
    m_bLoaded = true;
    if (!m_treePath.empty()) {
      if (auto asset = TreeLibrary::shared().load(m_treePath)) {
        m_instance = std::make_unique<TreeInstance>(std::move(asset), this);
      }
    }
  }
  return m_instance.get();
}

void BehaviorTree::retire() {
  if (!m_instance) return;
  m_instance->restart();
  if (m_instance->ticking()) {
    // A task may replace the tree from inside its own tick; destroying the instance here would
    // free the object whose tick is running. onFrameTick frees it once that tick returns.
    m_retired = std::move(m_instance);  // its tick is still on the stack
  } else {
    m_instance.reset();
  }
}

bool BehaviorTree::assign(std::string_view name, VariableValue value) {
  if (!instance()) return false;
  std::string error;
  if (m_instance->setVariable(name, std::move(value), error)) return true;
  log::error("behaviour tree \"{0}\" on \"{1}\": {2}", m_treePath, gameObject().name(), error);
  return false;
}

bool BehaviorTree::setVariable(std::string_view name, SceneObject* object) {
  return assign(name, Ref<SceneObject>(object));
}
bool BehaviorTree::setVariable(std::string_view name, const Ref<SceneObject>& object) { return assign(name, object); }
bool BehaviorTree::setVariable(std::string_view name, float value) { return assign(name, value); }
bool BehaviorTree::setVariable(std::string_view name, int value) { return assign(name, value); }
bool BehaviorTree::setVariable(std::string_view name, bool value) { return assign(name, value); }
bool BehaviorTree::setVariable(std::string_view name, std::string value) { return assign(name, std::move(value)); }
bool BehaviorTree::setVariable(std::string_view name, glm::vec2 value) { return assign(name, value); }
bool BehaviorTree::setVariable(std::string_view name, glm::vec3 value) { return assign(name, value); }

void BehaviorTree::restart() {
  if (instance()) m_instance->restart();
}

TaskStatus BehaviorTree::status() { return instance() ? m_instance->status() : TaskStatus::Inactive; }

void BehaviorTree::onCreate() { instance(); }

void BehaviorTree::onFrameTick(float deltaTime) {
  if (TreeInstance* tree = instance()) tree->tick(deltaTime);
  m_retired.reset();
}

void BehaviorTree::onDisable() {
  // Reads m_instance directly, so disabling never loads a tree.
  if (m_instance) m_instance->restart();
}

void registerBehaviourComponents(ComponentRegistry& registry) {
  registry.add<BehaviorTree>("BehaviorTree").field("tree", &BehaviorTree::m_treePath);
}

}  // namespace cg::platform
