#pragma once
// Weak handles to scene objects and components. The scene owns every object; everyone
// else holds a Ref, which reads as none once its target is destroyed — never a dangling
// pointer.

#include <memory>

namespace cg::platform {

/// Shared between an engine object and the Refs to it; cleared when the object dies.
struct Life {
  bool alive = true;
};

/// Base of everything a Ref can point at.
class Tracked {
 public:
  Tracked() : m_life(std::make_shared<Life>()) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  bool alive() const { return m_life->alive; }
  const std::shared_ptr<Life>& life() const { return m_life; }

 protected:
  ~Tracked() { m_life->alive = false; }
  void markDead() { m_life->alive = false; }

 private:
  std::shared_ptr<Life> m_life;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a null pointer
  Ref(T* target) {        // NOLINT(google-explicit-constructor)
    if (target) {
      m_life = target->life();
      m_ptr = target;
    }
  }
  template <typename U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT: upcast like a pointer

  /// The target, or nullptr once it was destroyed (or for an empty Ref).
  T* get() const { return m_life && m_life->alive ? m_ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    m_life.reset();
    m_ptr = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::shared_ptr<Life> m_life;
  T* m_ptr = nullptr;
};

}  // namespace cg::platform
