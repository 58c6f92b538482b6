/*
 * Runs the stages of a frame in a fixed order and tracks the current engine, handing that role
 * back to the previous one on destruction.
 */
#include "platform/scene/Engine.h"

namespace cg::platform {

Engine::Engine() : m_routines(m_clock), m_scene(this), m_previous(s_current) { s_current = this; }

Engine::~Engine() {
  shutdownScene();
  if (s_current == this) s_current = m_previous;
}

void Engine::runFrame(float realDelta) {
  m_clock.beginFrame(realDelta);
  m_frameStart.run();
  // Runs zero, one or several times in a frame.
  while (m_clock.takeFixedStep()) {
    const float step = m_clock.fixedDeltaTime();
    m_scene.runPhysicsTicks(step);
    m_physicsStep.run(step);
  }
  m_scene.runFrameTicks(m_clock.deltaTime());
  m_routines.resumeDue();
  m_afterRoutines.run();
  m_endOfFrame.run();
  m_scene.flushDestroyed();
  m_render.run();
}

void Engine::shutdownScene() {
  m_routines.stopAll();
  m_scene.clear();
  // Catches routines started while the scene was being cleared.
  m_routines.stopAll();
}

}  // namespace cg::platform
