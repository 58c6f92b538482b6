#pragma once
// Owns the scene graph and runs its per-frame work: creation and start steps, frame and
// physics ticks, and deferred destruction. Structural changes made while a list is being
// walked take effect at defined points: components enabled during a tick pass tick from
// the next frame; destruction happens in `flushDestroyed`, after every tick and routine.

#include "platform/scene/SceneObject.h"

#include <memory>
#include <vector>

namespace cg::platform {

class Component;
class Engine;

class Scene {
 public:
  explicit Scene(Engine* engine = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine* engine() const { return m_engine; }

  /// Creates an active top-level object.
  SceneObject* createObject(std::string name);
  /// Adopts a detached tree (built by the template builder) under `parent` or at the top
  /// level; the tree's lifecycle hooks run now if it ends up active.
  SceneObject* adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);
  std::size_t rootCount() const;
  SceneObject* rootObject(std::size_t index) const;
  /// The top-level object with this name, or nullptr.
  SceneObject* findRoot(std::string_view name) const;
  /// The hidden root every top-level object hangs under.
  SceneObject& root() { return *m_root; }

  /// Runs the start step of every live component that has not started yet.
  void runStartSteps();
  /// Runs pending start steps, then the frame tick of every live component.
  void runFrameTicks(float deltaTime);
  /// Runs pending start steps, then the physics tick of every live component.
  void runPhysicsTicks(float step);
  /// Destroys what was scheduled for destruction this frame.
  void flushDestroyed();
  /// Destroys everything at once (engine shutdown, test teardown).
  void clear();

  std::size_t frameTickCount() const { return m_tickList.size() - m_tickHoles; }
  std::size_t objectCount() const { return m_objectCount; }

 private:
  friend class SceneObject;
  friend class Component;

  void componentLive(Component& c);
  void componentDead(Component& c);
  void queueDestroy(SceneObject& object);
  void queueDestroy(Component& component);
  void teardown(SceneObject& object);
  void teardownComponent(Component& component);
  void compactLists();

  Engine* m_engine;
  std::unique_ptr<SceneObject> m_root;
  std::vector<Component*> m_startList;
  std::vector<Component*> m_tickList;
  std::vector<Component*> m_physicsList;
  std::size_t m_tickHoles = 0;
  std::size_t m_physicsHoles = 0;
  std::vector<Ref<SceneObject>> m_destroyObjects;
  std::vector<Ref<Component>> m_destroyComponents;
  std::size_t m_objectCount = 0;
  int m_walking = 0;  // > 0 while a tick list is being walked
};

}  // namespace cg::platform
