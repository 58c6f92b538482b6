#pragma once
// A node of the scene graph: a name, an active flag, a parent and ordered children,
// a transform, a physics layer (0–15) and components found by type. The scene owns
// every object; hold a Ref to keep a reference across frames.

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace cg::platform {

class Component;
class Scene;

class SceneObject : public Tracked {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject();

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }

  bool activeSelf() const { return m_activeSelf; }
  /// Active itself and every ancestor, and part of a scene.
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  /// Activates or deactivates the object; the lifecycle hooks of the whole subtree follow.
  void setActive(bool active);

  int layer() const { return m_layer; }
  /// Sets the physics layer, clamped to 0–15.
  void setLayer(int layer);
  /// Counts the layer changes of every object so far (setting the same layer again is
  /// none), so that an index of objects by layer knows when to look again.
  static std::uint64_t layerChanges() { return s_layerChanges; }

  Transform& transform() { return m_transform; }
  const Transform& transform() const { return m_transform; }

  /// The parent, or nullptr for a top-level or detached object.
  SceneObject* parent() const { return m_parent && !m_parent->m_isSceneRoot ? m_parent : nullptr; }
  std::size_t childCount() const { return m_children.size(); }
  SceneObject* child(std::size_t index) const { return m_children[index].get(); }
  /// Moves the object under `parent` (nullptr: top level of the same scene), at the end of
  /// its children. With `keepWorld` the world position, rotation and scale stay as they were.
  void setParent(SceneObject* parent, bool keepWorld = true);
  /// The descendant at a relative path of child names ("Render/HUD_POS"); "" or "." is this.
  SceneObject* find(std::string_view relativePath) const;
  /// The first descendant (depth first, this object excluded) with this name.
  SceneObject* findInDescendants(std::string_view name) const;
  /// Path of child names from `ancestor` down to this object, or none if not below it.
  std::string pathFrom(const SceneObject* ancestor) const;

  /// Creates a child object. Returns it; the parent owns it.
  SceneObject* createChild(std::string name);

  /// Adds a component of type T, constructed from `args`.
  template <typename T, typename... Args>
  T* addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(attachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  /// Adds a component built elsewhere (the template builder).
  Component* attachComponent(std::unique_ptr<Component> component);

  /// The first component of type T (or derived from it), or nullptr. The last few answers
  /// are remembered until the object's components change, so the lookups that game code
  /// makes every tick cost no type walk.
  template <typename T>
  T* getComponent() const {
    const void* key = &kLookupKey<T>;
    for (const Lookup& lookup : m_lookups) {
      if (lookup.key == key) return static_cast<T*>(lookup.found);
    }
    T* found = nullptr;
    for (const auto& c : m_components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !componentDestroyed(*c)) {
        found = t;
        break;
      }
    }
    remember(key, found);
    return found;
  }
  /// Appends every component of type T to `out`, in the order they were added.
  template <typename T>
  void getComponents(std::vector<T*>& out) const {
    for (const auto& c : m_components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !componentDestroyed(*c)) out.push_back(t);
    }
  }
  /// Calls `f` with each live T on this object, without a list of its own (nothing is
  /// allocated); components added while it walks are not visited.
  template <typename T, typename F>
  void forEachComponent(F&& f) const {
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count && i < m_components.size(); ++i) {
      Component* c = m_components[i].get();
      if (auto* t = dynamic_cast<T*>(c); t && !componentDestroyed(*c)) f(*t);
    }
  }
  /// The first T on this object or a descendant (depth first); inactive ones only if asked.
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_activeSelf) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (const auto& child : m_children) {
      if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !m_activeSelf) return;
    getComponents(out);
    for (const auto& child : m_children) child->getComponentsInChildren(out, includeInactive);
  }
  std::size_t componentCount() const { return m_components.size(); }
  Component* component(std::size_t index) const { return m_components[index].get(); }

  /// Schedules the destruction of this object and its subtree at the end of the frame.
  void destroy();
  bool destroyPending() const { return m_destroyPending; }

  /// The scene the object belongs to, or nullptr while it is detached.
  Scene* scene() const { return m_scene; }

  Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  /// One remembered getComponent answer: the type's key and the component (or none).
  struct Lookup {
    const void* key = nullptr;
    void* found = nullptr;
  };
  static constexpr std::size_t kLookups = 4;
  template <typename T>
  static inline const char kLookupKey = 0;  // its address stands for T

  static bool componentDestroyed(const Component& c);
  void remember(const void* key, void* found) const {
    m_lookups[m_nextLookup] = Lookup{key, found};
    m_nextLookup = (m_nextLookup + 1) % kLookups;
  }
  /// The components changed (one added, destroyed or removed): no answer holds any more.
  void forgetLookups() { m_lookups.fill(Lookup{}); }
  void refreshHierarchy(bool parentActive, Scene* scene);
  void refreshComponent(Component& component);
  void detachFromParent(std::unique_ptr<SceneObject>& holder);

  std::string m_name;
  Transform m_transform;
  SceneObject* m_parent = nullptr;
  Scene* m_scene = nullptr;
  std::vector<std::unique_ptr<SceneObject>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
  mutable std::array<Lookup, kLookups> m_lookups{};
  mutable std::uint8_t m_nextLookup = 0;
  int m_layer = 0;
  static inline std::uint64_t s_layerChanges = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  bool m_destroyPending = false;
  bool m_isSceneRoot = false;
  bool m_tearingDown = false;  // being destroyed now: hooks may not revive it
};

}  // namespace cg::platform
