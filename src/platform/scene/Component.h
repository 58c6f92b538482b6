#pragma once
// The base of every behaviour. The engine drives a component through the protected
// hooks below; game code overrides the ones it needs. Hooks run on the main thread.
//
// Lifecycle, in order:
//   onCreate      once, when the component is added to an object that is active in the
//                 hierarchy, or else the first time its object becomes active. Runs even
//                 when the component itself is disabled. Template fields are already set.
//   onEnable      each time the component becomes live: enabled and its object active in
//                 the hierarchy.
//   onStart       once, just before the first frame or physics tick, only while live.
//   onFrameTick   every frame while live, after the physics steps of the frame.
//   onPhysicsTick before every fixed physics step while live.
//   onDisable     each time it stops being live (disabled, object deactivated, destroyed).
//   onDestroy     once, at the end of the frame its object or itself was destroyed in,
//                 only if onCreate ran.
// Routines started on a component keep running while it is disabled and stop when its
// object is deactivated or destroyed.

#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace cg::platform {

class SceneObject;
class Transform;
class Scene;
class Engine;

class Component : public Tracked {
 public:
  Component() = default;
  virtual ~Component();

  SceneObject& gameObject() const { return *m_owner; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return m_enabled; }
  /// Enables or disables the component; onEnable/onDisable follow when the live state changes.
  void setEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return m_live; }
  bool created() const { return m_created; }

  /// Schedules the removal of this component at the end of the frame.
  void destroy();
  bool destroyPending() const { return m_destroyPending; }

  /// Starts a routine owned by this component; runs at once up to its first wait.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  int liveRoutineCount() const { return m_liveRoutines; }

  /// Components on the same object, as SceneObject::getComponent.
  template <typename T>
  T* getComponent() const;

  Ref<Component> ref() { return Ref<Component>(this); }

 protected:
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  /// The default does nothing and takes the component out of the frame-tick list, so
  /// only components that override it cost anything per frame.
  virtual void onFrameTick(float deltaTime);
  /// As onFrameTick, for the physics step (`step` is the fixed step length).
  virtual void onPhysicsTick(float step);
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;

  SceneObject* m_owner = nullptr;
  int m_liveRoutines = 0;
  int m_tickIndex = -1;     // slot in the scene's frame-tick list, or -1
  int m_physicsIndex = -1;  // slot in the scene's physics-tick list, or -1
  int m_startIndex = -1;    // slot in the scene's start list while a start is queued
  bool m_enabled = true;
  bool m_live = false;
  bool m_created = false;
  bool m_started = false;
  bool m_noFrameTick = false;
  bool m_noPhysicsTick = false;
  bool m_destroyPending = false;
  bool m_destroyed = false;
};

}  // namespace cg::platform

#include "platform/scene/SceneObject.h"

template <typename T>
T* cg::platform::Component::getComponent() const {
  return m_owner->getComponent<T>();
}
