#pragma once
// The class-wide `Instance` of a single-instance component (managers and handlers).
// The component publishes itself when it is created; the pointer is cleared when that
// component goes away, so `Instance()` never dangles.

namespace cg {

template <typename T>
class SingleInstance {
 public:
  /// The live instance, or nullptr.
  static T* Instance() { return s_instance; }

 protected:
  SingleInstance() = default;
  // Compared through the base pointer: by the time this runs, the T part is gone.
  ~SingleInstance() {
    if (s_owner == this) {
      s_owner = nullptr;
      s_instance = nullptr;
    }
  }
  /// Called from the component's creation step.
  void publishInstance() {
    s_owner = this;
    s_instance = static_cast<T*>(this);
  }
  /// Called when the component is destroyed, so the next instance may take over.
  void withdrawInstance() {
    if (s_owner == this) {
      s_owner = nullptr;
      s_instance = nullptr;
    }
  }

 private:
  static inline T* s_instance = nullptr;
  static inline const SingleInstance* s_owner = nullptr;
};

}  // namespace cg
