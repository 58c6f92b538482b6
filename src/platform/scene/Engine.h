#pragma once
// The running engine: the scene, the clocks, the routine scheduler, and the hook points
// of the frame. One frame runs, in this order:
//   1. frame-start hooks (input events)
//   2. for each due fixed step: physics ticks, then the physics-step hooks (the world
//      step and the delivery of its contacts)
//   3. start steps, then frame ticks
//   4. routines
//   5. after-routines hooks (tweens)
//   6. end-of-frame hooks (the persistent cache and the preference store save here)
//   7. deferred destruction
//   8. render hooks (world, then UI)
// Services that are one per process (resources, preferences, random, log) stay
// reachable through their own `shared()` accessors.

#include "platform/scene/HookList.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/time/RoutineScheduler.h"

namespace cg::platform {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this process (the last one constructed and not yet destroyed).
  static Engine* current() { return s_current; }

  Scene& scene() { return m_scene; }
  Clock& clock() { return m_clock; }
  const Clock& clock() const { return m_clock; }
  RoutineScheduler& routines() { return m_routines; }

  /// Runs one frame that lasted `realDelta` real seconds.
  void runFrame(float realDelta);

  HookList<>& frameStartHooks() { return m_frameStart; }
  HookList<float>& physicsStepHooks() { return m_physicsStep; }
  HookList<>& afterRoutinesHooks() { return m_afterRoutines; }
  HookList<>& endOfFrameHooks() { return m_endOfFrame; }
  HookList<>& renderHooks() { return m_render; }

  /// Order of the end-of-frame hook that commits the preference store; hooks that write
  /// preferences run before it.
  static constexpr int kPrefsSaveOrder = 1000;

  /// Destroys every object now and stops every routine (shutdown, test teardown).
  void shutdownScene();

 private:
  Clock m_clock;
  RoutineScheduler m_routines;
  Scene m_scene;
  HookList<> m_frameStart;
  HookList<float> m_physicsStep;
  HookList<> m_afterRoutines;
  HookList<> m_endOfFrame;
  HookList<> m_render;
  Engine* m_previous = nullptr;
  static inline Engine* s_current = nullptr;
};

}  // namespace cg::platform
