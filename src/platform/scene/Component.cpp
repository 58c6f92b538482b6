/*
 * Passes a component's requests on to its owner, its scene and the engine's routine scheduler,
 * keeping flags here that make repeated requests harmless.
 */
#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <cassert>

namespace cg::platform {

Component::~Component() { markDead(); }

Transform& Component::transform() const { return m_owner->transform(); }

Engine& Component::engine() const {
  // The owner's scene decides the engine; the current one serves only a component without an
  // owner, scene or scene engine.
  Engine* e = m_owner && m_owner->scene() ? m_owner->scene()->engine() : nullptr;
  if (!e) e = Engine::current();
  assert(e && "a component needs a running engine");
  return *e;
}

void Component::setEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // On an inactive object only the flag changes.
  if (m_owner && m_owner->activeInHierarchy()) m_owner->refreshComponent(*this);
}

void Component::destroy() {
  if (m_destroyPending) return;
  m_destroyPending = true;
  if (m_owner && m_owner->scene()) m_owner->scene()->queueDestroy(*this);
}

RoutineId Component::startRoutine(Routine routine) {
  if (!m_owner || !m_owner->activeInHierarchy()) {
    log::error("routine not started: \"{0}\" is not active", m_owner ? m_owner->name() : std::string("?"));
    return {};
  }
  return engine().routines().start(std::move(routine), this, &m_liveRoutines);
}

void Component::stopRoutine(RoutineId id) {
  // The live count lets a component without routines skip engine(), which asserts when no engine
  // is running.
  if (m_liveRoutines > 0) engine().routines().stop(id);
}

void Component::stopAllRoutines() {
  if (m_liveRoutines > 0) engine().routines().stopOwner(this);
}

// An override that calls this base version sets the flag as well.
void Component::onFrameTick(float) { m_noFrameTick = true; }

void Component::onPhysicsTick(float) { m_noPhysicsTick = true; }

}  // namespace cg::platform
