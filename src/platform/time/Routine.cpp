/*
 * Ties coroutine suspension to the scheduler and settles who destroys a coroutine frame. Awaiting
 * a sub-routine stores the awaiting one as its continuation and queues the child, while the wait
 * functions build a RoutineWait that is recorded on the running entry.
 */
#include "platform/time/Routine.h"

#include "platform/time/RoutineScheduler.h"

namespace cg::platform {

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // A finished sub-routine hands control back to the routine that awaited it; the
  // outermost one returns to the scheduler, which sees it done.
  if (auto parent = h.promise().continuation) RoutineScheduler::handOff(parent);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  // Assigning to itself would otherwise destroy the frame it is meant to keep.
  if (this != &other) {
    if (m_handle) m_handle.destroy();
    m_handle = std::exchange(other.m_handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

// await_ready() has ruled out an empty handle. handOff() only notes the child, which runs once the
// parent has suspended.
void Routine::await_suspend(co::coroutine_handle<> parent) noexcept {
  m_handle.promise().continuation = parent;
  RoutineScheduler::handOff(m_handle);
}

void RoutineAwaiter::await_suspend(co::coroutine_handle<> leaf) noexcept {
  if (auto* scheduler = RoutineScheduler::current()) scheduler->setWaitOfCurrent(leaf, std::move(wait));
}

RoutineAwaiter waitSeconds(double seconds) { return {{RoutineWait::Kind::GameSeconds, seconds, {}}}; }
RoutineAwaiter waitRealSeconds(double seconds) { return {{RoutineWait::Kind::RealSeconds, seconds, {}}}; }
RoutineAwaiter nextFrame() { return {{RoutineWait::Kind::NextFrame, 0.0, {}}}; }
// An empty predicate counts as true, so the wait ends on the next frame.
RoutineAwaiter waitUntil(std::function<bool()> predicate) {
  return {{RoutineWait::Kind::Predicate, 0.0, std::move(predicate)}};
}

}  // namespace cg::platform
