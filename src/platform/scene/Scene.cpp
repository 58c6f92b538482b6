/*
 * Keeps a tree of objects under a hidden root and drives their components through start, tick and
 * destruction. SceneObject reports activation changes through componentLive and componentDead,
 * which fill and clear slots in three lists, while each component stores its own slot indices. A
 * tick pass runs pending starts first, then walks its list by index; slots vacated meanwhile
 * become null holes, and compactLists leaves them alone while m_walking is above zero. Destruction
 * takes two steps: queueDestroy only collects Refs, and flushDestroyed later runs the hooks and
 * frees the memory.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>

namespace cg::platform {
namespace {

std::size_t countSubtree(const SceneObject& object) {
  std::size_t n = 1;
  for (std::size_t i = 0; i < object.childCount(); ++i) n += countSubtree(*object.child(i));
  return n;
}

// Removes the holes a walk left behind while keeping the order, and renumbers slots.
void compactList(std::vector<Component*>& list, std::size_t& holes, int Component::*index) {
  if (holes == 0) return;
  std::size_t out = 0;
  for (Component* c : list) {
    if (!c) continue;
    // The stored index must follow the component to its new slot, because componentDead clears
    // whatever slot that index names.
    c->*index = static_cast<int>(out);
    list[out++] = c;
  }
  list.resize(out);
  holes = 0;
}

}  // namespace

Scene::Scene(Engine* engine) : m_engine(engine), m_root(std::make_unique<SceneObject>("<scene>")) {
  // The root is active from the outset, so objects created under it go active at once. It is not
  // included in m_objectCount.
  m_root->m_isSceneRoot = true;
  m_root->m_scene = this;
  m_root->m_activeInHierarchy = true;
}

Scene::~Scene() { clear(); }

SceneObject* Scene::createObject(std::string name) { return m_root->createChild(std::move(name)); }

SceneObject* Scene::adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  assert(tree && !tree->m_parent && !tree->m_scene);
  if (!tree) return nullptr;
  SceneObject* target = parent ? parent : m_root.get();
  SceneObject* raw = tree.get();
  raw->m_parent = target;
  target->m_children.push_back(std::move(tree));
  m_objectCount += countSubtree(*raw);
  raw->m_transform.m_dirty = false;
  raw->m_transform.markDirty();
  // The whole tree belongs to the scene before any hook runs, inactive parts included.
  std::vector<SceneObject*> stack{raw};
  while (!stack.empty()) {
    SceneObject* node = stack.back();
    stack.pop_back();
    node->m_scene = this;
    for (const auto& child : node->m_children) stack.push_back(child.get());
  }
  // If the tree ends up inactive this returns without visiting the children, which is why the loop
  // above sets m_scene on each node itself.
  raw->refreshHierarchy(target->m_activeInHierarchy, this);
  return raw;
}

std::size_t Scene::rootCount() const { return m_root->childCount(); }

SceneObject* Scene::rootObject(std::size_t index) const { return m_root->child(index); }

SceneObject* Scene::findRoot(std::string_view name) const {
  for (std::size_t i = 0; i < m_root->childCount(); ++i) {
    if (m_root->child(i)->name() == name) return m_root->child(i);
  }
  return nullptr;
}

// An index of -1 means "not in that list", so a repeated call adds nothing twice. A component that
// has already started skips the start list when it is enabled again.
void Scene::componentLive(Component& c) {
  if (!c.m_started && c.m_startIndex < 0) {
    c.m_startIndex = static_cast<int>(m_startList.size());
    m_startList.push_back(&c);
  }
  if (!c.m_noFrameTick && c.m_tickIndex < 0) {
    c.m_tickIndex = static_cast<int>(m_tickList.size());
    m_tickList.push_back(&c);
  }
  if (!c.m_noPhysicsTick && c.m_physicsIndex < 0) {
    c.m_physicsIndex = static_cast<int>(m_physicsList.size());
    m_physicsList.push_back(&c);
  }
}

// Slots are set to null instead of erased, so a walk in progress keeps its position and the other
// components' indices stay right. Start list holes are not counted, since runStartSteps empties
// that list as a whole.
void Scene::componentDead(Component& c) {
  if (c.m_tickIndex >= 0) {
    m_tickList[static_cast<std::size_t>(c.m_tickIndex)] = nullptr;
    c.m_tickIndex = -1;
    ++m_tickHoles;
  }
  if (c.m_physicsIndex >= 0) {
    m_physicsList[static_cast<std::size_t>(c.m_physicsIndex)] = nullptr;
    c.m_physicsIndex = -1;
    ++m_physicsHoles;
  }
  if (c.m_startIndex >= 0) {
    m_startList[static_cast<std::size_t>(c.m_startIndex)] = nullptr;
    c.m_startIndex = -1;
  }
}

void Scene::runStartSteps() {
  if (m_startList.empty()) return;
  ++m_walking;
  // Components that go live during these steps start in this pass too.
  for (std::size_t i = 0; i < m_startList.size(); ++i) {
    Component* c = m_startList[i];
    if (!c) continue;
    // The slot is given up and m_started set before the hook runs, so a component that disables
    // and re-enables itself in onStart is not queued for a second start.
    c->m_startIndex = -1;
    m_startList[i] = nullptr;
    if (c->m_live && !c->m_started) {
      c->m_started = true;
      c->onStart();
    }
  }
  m_startList.clear();
  --m_walking;
}

void Scene::runFrameTicks(float deltaTime) {
  runStartSteps();
  ++m_walking;
  // The length is fixed before the walk: a component that goes live during a tick is appended
  // beyond it and first ticks in the next pass.
  const std::size_t count = m_tickList.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = m_tickList[i];
    if (!c || !c->m_started) continue;
    c->onFrameTick(deltaTime);
    // The flag is read again after the tick, as it may have been set by then. The index check
    // matters when the tick also disabled the component: its slot is already a hole and must not
    // be counted twice.
    if (c->m_noFrameTick && c->m_tickIndex >= 0) {
      m_tickList[static_cast<std::size_t>(c->m_tickIndex)] = nullptr;
      c->m_tickIndex = -1;
      ++m_tickHoles;
    }
  }
  --m_walking;
  compactLists();
}

void Scene::runPhysicsTicks(float step) {
  runStartSteps();
  ++m_walking;
  const std::size_t count = m_physicsList.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = m_physicsList[i];
    if (!c || !c->m_started) continue;
    c->onPhysicsTick(step);
    if (c->m_noPhysicsTick && c->m_physicsIndex >= 0) {
      m_physicsList[static_cast<std::size_t>(c->m_physicsIndex)] = nullptr;
      c->m_physicsIndex = -1;
      ++m_physicsHoles;
    }
  }
  --m_walking;
  compactLists();
}

// A list is compacted when it has more than 32 holes and they exceed an eighth of its length. With
// 40 holes, a list of 300 is compacted (320 > 300), while one of 400 waits.
void Scene::compactLists() {
  if (m_walking > 0) return;
  // Compacting costs a pass over the list; do it once holes are a noticeable share.
  if (m_tickHoles > 32 && m_tickHoles * 8 > m_tickList.size())
    compactList(m_tickList, m_tickHoles, &Component::m_tickIndex);
  if (m_physicsHoles > 32 && m_physicsHoles * 8 > m_physicsList.size()) {
    compactList(m_physicsList, m_physicsHoles, &Component::m_physicsIndex);
  }
}

// The queue holds Refs, so an object freed before its turn reads as none and is skipped.
void Scene::queueDestroy(SceneObject& object) { m_destroyObjects.emplace_back(&object); }

void Scene::queueDestroy(Component& component) { m_destroyComponents.emplace_back(&component); }

void Scene::teardown(SceneObject& object) {
  // Deactivation hooks for the whole subtree, then destruction hooks, children first.
  object.m_tearingDown = true;
  object.refreshHierarchy(false, this);
  std::vector<SceneObject*> order;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* node = stack.back();
    stack.pop_back();
    node->m_tearingDown = true;
    order.push_back(node);
    for (const auto& child : node->m_children) stack.push_back(child.get());
  }
  // The walk above lists parents before their children, so reading it backwards puts children
  // first. For A with children B and C the order is A, C, B, and the hooks run for B, C, A.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    SceneObject* node = *it;
    for (std::size_t i = 0; i < node->m_components.size(); ++i) {
      Component& c = *node->m_components[i];
      if (c.m_destroyed) continue;
      // Set before onDestroy, so that lookups made inside the hook no longer return this
      // component. Refs to it still resolve until markDead below.
      c.m_destroyed = true;
      node->forgetLookups();
      if (c.m_liveRoutines > 0 && m_engine) m_engine->routines().stopOwner(&c);
      // A component whose object was never active has had no onCreate, and so gets no onDestroy
      // either.
      if (c.m_created) c.onDestroy();
      c.markDead();
    }
    node->markDead();
  }
  // The count is unsigned; the minimum keeps it from wrapping below zero.
  m_objectCount -= std::min(m_objectCount, order.size());
}

void Scene::teardownComponent(Component& c) {
  if (c.m_destroyed) return;
  SceneObject& owner = *c.m_owner;
  if (c.m_live) {
    c.m_live = false;
    componentDead(c);
    c.onDisable();
  }
  c.m_destroyed = true;
  owner.forgetLookups();
  if (c.m_liveRoutines > 0 && m_engine) m_engine->routines().stopOwner(&c);
  if (c.m_created) c.onDestroy();
  c.markDead();
  auto& list = owner.m_components;
  const auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
  // Erasing frees the component, so c must not be touched from here on; owner was fetched earlier
  // for that reason.
  if (it != list.end()) list.erase(it);
  owner.forgetLookups();
}

void Scene::flushDestroyed() {
  // Index walks: destruction hooks may schedule more destruction, handled in this flush.
  for (std::size_t i = 0; i < m_destroyComponents.size(); ++i) {
    if (Component* c = m_destroyComponents[i].get()) teardownComponent(*c);
  }
  m_destroyComponents.clear();
  for (std::size_t i = 0; i < m_destroyObjects.size(); ++i) {
    SceneObject* object = m_destroyObjects[i].get();
    // When a parent and its child are both queued and the parent comes first, the child is freed
    // with it and its Ref reads none here.
    if (!object || object->m_tearingDown) continue;
    teardown(*object);
    std::unique_ptr<SceneObject> holder;
    object->detachFromParent(holder);
    // holder goes out of scope here: memory is freed, every Ref already reads none.
  }
  m_destroyObjects.clear();
}

void Scene::clear() {
  // The child count is read afresh each round, so top-level objects created by destruction hooks
  // are destroyed too.
  while (m_root->childCount() > 0) {
    SceneObject* object = m_root->child(m_root->childCount() - 1);
    teardown(*object);
    std::unique_ptr<SceneObject> holder;
    object->detachFromParent(holder);
  }
  m_destroyObjects.clear();
  m_destroyComponents.clear();
  m_startList.clear();
  // Called directly, without the thresholds of compactLists, so no holes remain and the scene can
  // be filled again.
  compactList(m_tickList, m_tickHoles, &Component::m_tickIndex);
  compactList(m_physicsList, m_physicsHoles, &Component::m_physicsIndex);
}

}  // namespace cg::platform
