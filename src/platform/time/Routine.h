#pragma once
// Timed routines: C++20 coroutines that run across frames.
//
//   Routine MyComponent::blink() {
//     co_await waitSeconds(0.5);      // game time
//     co_await waitRealSeconds(1.0);  // real time, ignores the time scale (not a pause)
//     co_await nextFrame();
//     co_await otherRoutine();        // runs another routine to its end, in this one
//   }
//   startRoutine(blink());            // on a component; runs at once up to its first wait
//
// Every wait resumes in the routine phase of a later frame, never the frame it was
// entered, and none resumes while the game is paused. A routine ends when it returns, when it is stopped, or when its component's
// object is deactivated or destroyed; it never resumes on a dead object.
//
// Control passes between a routine and the one it awaits through the scheduler's resume
// loop rather than by returning a handle from await_suspend: that hand-off would need
// guaranteed tail calls, which some WebAssembly engines cannot load, and the loop keeps
// the stack flat however many sub-routines run in a row.

#include "platform/time/Coroutine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace cg::platform {

class Routine {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    co::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    // The game defines no exceptions; one escaping a routine is a programmer error.
    void unhandled_exception() const noexcept { std::terminate(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(m_handle); }
  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle release() { return std::exchange(m_handle, {}); }

  // Awaiting a routine runs it as part of the awaiting one.
  bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
  void await_suspend(co::coroutine_handle<> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle handle) : m_handle(handle) {}
  Handle m_handle;
};

/// Identifies a started routine; stays safe to use after the routine ended.
struct RoutineId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, GameSeconds, RealSeconds, Predicate };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> predicate;
};

/// The awaitable returned by the wait functions below.
struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<> leaf) noexcept;
  void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (scaled by the time scale).
RoutineAwaiter waitSeconds(double seconds);
/// Waits `seconds` of real time (not scaled), not counting time the game spent paused.
RoutineAwaiter waitRealSeconds(double seconds);
/// Waits until the next frame's routine phase.
RoutineAwaiter nextFrame();
/// Checks `predicate` once per frame from the next frame on; resumes when it is true.
RoutineAwaiter waitUntil(std::function<bool()> predicate);

}  // namespace cg::platform
