/*
 * Implements the tree node: activation, attaching components, moving between parents, path lookup
 * and requesting destruction. A change of active flag, parent or scene goes through
 * refreshHierarchy, which works out the effective state and passes each component to
 * refreshComponent; that calls the lifecycle hooks and registers the component with the Scene or
 * removes it. Ownership runs downwards through unique_ptr, while m_parent and m_scene are plain
 * back pointers that have to be kept in step by hand.
 */
#include "platform/scene/SceneObject.h"

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace cg::platform {

SceneObject::SceneObject(std::string name) : m_name(std::move(name)), m_transform(*this) {}

// No lifecycle hooks are called here; for objects in a scene, Scene::teardown has run them
// beforehand.
SceneObject::~SceneObject() {
  markDead();
  // Children first, then components, each marked dead before its memory goes.
  m_children.clear();
  forgetLookups();
  m_components.clear();
}

// Lets the templates in the header test this flag while Component is only forward-declared there.
bool SceneObject::componentDestroyed(const Component& c) { return c.m_destroyed; }

void SceneObject::setLayer(int layer) {
  const int clamped = std::clamp(layer, 0, 15);
  // The comparison uses the clamped value: setting 20 on an object already at layer 15 is no
  // change and leaves the counter alone.
  if (clamped == m_layer) return;
  m_layer = clamped;
  ++s_layerChanges;
}

void SceneObject::setActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  // A detached object only stores the flag; it takes effect when Scene::adopt refreshes the tree.
  if (m_scene) refreshHierarchy(m_parent && m_parent->m_activeInHierarchy, m_scene);
}

void SceneObject::refreshHierarchy(bool parentActive, Scene* scene) {
  m_scene = scene;
  const bool now = scene && m_activeSelf && parentActive && !m_tearingDown;
  // Descendants depend on this object only through its effective state, so when that is unchanged
  // the walk can stop here.
  if (now == m_activeInHierarchy) return;
  m_activeInHierarchy = now;
  // Index walks: hooks may add components or children while this runs.
  for (std::size_t i = 0; i < m_components.size(); ++i) refreshComponent(*m_components[i]);
  if (!m_activeInHierarchy) {
    for (const auto& c : m_components) {
      // Routines stop when the object goes inactive, after its components had onDisable. Disabling
      // a single component through refreshComponent does not stop them.
      if (c->m_liveRoutines > 0 && scene->engine()) scene->engine()->routines().stopOwner(c.get());
    }
  }
  for (std::size_t i = 0; i < m_children.size(); ++i) {
    m_children[i]->refreshHierarchy(m_activeInHierarchy, scene);
  }
}

// Brings one component in line with its object. onCreate runs once, at the first activation, even
// if the component is disabled; onEnable and onDisable then follow each change of m_live.
void SceneObject::refreshComponent(Component& c) {
  if (c.m_destroyed) return;
  if (m_activeInHierarchy && !c.m_created) {
    c.m_created = true;
    c.onCreate();
  }
  // Evaluated after onCreate, because that hook may have disabled the component or deactivated the
  // object.
  const bool shouldLive = c.m_enabled && m_activeInHierarchy && c.m_created && !c.m_destroyed;
  if (shouldLive == c.m_live) return;
  // Updated before the hooks, so a nested call from inside one compares against the new state and
  // does not repeat it. Registration also comes before onEnable, so a component that disables
  // itself there has slots to give back.
  c.m_live = shouldLive;
  if (shouldLive) {
    m_scene->componentLive(c);
    c.onEnable();
  } else {
    m_scene->componentDead(c);
    c.onDisable();
  }
}

Component* SceneObject::attachComponent(std::unique_ptr<Component> component) {
  assert(component && !component->m_owner);
  if (!component || component->m_owner) return nullptr;
  Component* raw = component.get();
  raw->m_owner = this;
  m_components.push_back(std::move(component));
  // A remembered "none" may be wrong now that there is one more component.
  forgetLookups();
  // On an inactive object the hooks wait until refreshHierarchy activates it.
  if (m_activeInHierarchy) refreshComponent(*raw);
  return raw;
}

SceneObject* SceneObject::createChild(std::string name) {
  auto child = std::make_unique<SceneObject>(std::move(name));
  SceneObject* raw = child.get();
  raw->m_parent = this;
  m_children.push_back(std::move(child));
  if (m_scene) {
    m_scene->m_objectCount++;
    raw->refreshHierarchy(m_activeInHierarchy, m_scene);
  }
  return raw;
}

// Requires a parent. Ownership moves into holder before the erase, which would otherwise delete
// this object. Scene, active state and transform are left for the caller to settle.
void SceneObject::detachFromParent(std::unique_ptr<SceneObject>& holder) {
  auto& siblings = m_parent->m_children;
  const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  assert(it != siblings.end());
  holder = std::move(*it);
  siblings.erase(it);
  m_parent = nullptr;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  if (!newParent) {
    if (!m_scene) return;
    newParent = &m_scene->root();
  }
  if (newParent == m_parent) return;
  // Walks up from the new parent; meeting this object on the way means the move would close a
  // loop.
  for (const SceneObject* p = newParent; p; p = p->m_parent) {
    if (p == this) {
      assert(!"setParent would make an object its own ancestor");
      log::error("cannot move \"{0}\" under its own descendant \"{1}\"", m_name, newParent->m_name);
      return;
    }
  }
  if (!m_parent) {
    assert(!"setParent on a detached object: adopt it through the scene");
    return;
  }
  // World values have to be read before the move, since afterwards they would be computed from the
  // new parent.
  const glm::vec3 worldPosition = m_transform.position();
  const glm::quat worldRotation = m_transform.rotation();
  const glm::vec3 worldScale = m_transform.lossyScale();

  std::unique_ptr<SceneObject> holder;
  detachFromParent(holder);
  m_parent = newParent;
  newParent->m_children.push_back(std::move(holder));
  m_transform.m_dirty = false;  // force markDirty to walk the subtree under the new parent
  m_transform.markDirty();
  if (keepWorld) {
    const Transform* p = m_transform.parent();
    if (p) {
      const glm::vec3 parentScale = p->lossyScale();
      for (int i = 0; i < 3; ++i) {
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. A parent axis of
        // zero cannot be divided by, so that axis becomes 0.
        m_transform.m_localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
      }
      m_transform.setLocalRotation(glm::inverse(p->rotation()) * worldRotation);
      m_transform.setLocalPosition(p->inverseTransformPoint(worldPosition));
    } else {
      m_transform.m_localScale = worldScale;
      m_transform.setLocalRotation(worldRotation);
      m_transform.setLocalPosition(worldPosition);
    }
  }
  Scene* scene = newParent->m_scene ? newParent->m_scene : m_scene;
  // Hooks run only if the effective state changes; a move between two active parents triggers
  // none.
  refreshHierarchy(newParent->m_activeInHierarchy || newParent->m_isSceneRoot, scene);
}

// Takes one name per round: "a/b" gives "a" and leaves "b", then gives "b" and leaves nothing.
// Empty parts and "." are skipped, so "a//./b" finds the same object, and ".." climbs to the
// parent.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* node = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      node = node->m_parent;
      if (!node) return nullptr;
      continue;
    }
    const SceneObject* next = nullptr;
    // The first child with the name is final: if the rest of the path fails below it, a later
    // sibling of the same name is not tried.
    for (const auto& child : node->m_children) {
      if (child->m_name == name) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
  }
  return const_cast<SceneObject*>(node);
}

SceneObject* SceneObject::findInDescendants(std::string_view name) const {
  for (const auto& child : m_children) {
    // A child is tested before its own subtree, and that whole subtree before the next sibling, so
    // a deep match can win over a direct child further on.
    if (child->m_name == name) return child.get();
    if (auto* found = child->findInDescendants(name)) return found;
  }
  return nullptr;
}

std::string SceneObject::pathFrom(const SceneObject* ancestor) const {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* p = this; p != ancestor; p = p->m_parent) {
    // The top was passed without meeting the ancestor. The result is also empty when the ancestor
    // is this object itself.
    if (!p) return {};
    chain.push_back(p);
  }
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->m_name;
  }
  return path;
}

void SceneObject::destroy() {
  // Queues an object at most once and never the hidden root. The object stays active and keeps
  // ticking until Scene::flushDestroyed.
  if (m_destroyPending || m_isSceneRoot) return;
  m_destroyPending = true;
  if (m_scene) m_scene->queueDestroy(*this);
}

}  // namespace cg::platform
