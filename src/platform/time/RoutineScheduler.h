#pragma once
// Runs the routines of the whole game: starts them, resumes them in the routine phase
// of the frame when their wait is over, and stops them by id or by owner.

#include "platform/time/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace cg::platform {

class Clock;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Starts `routine` for `owner`; it runs at once up to its first wait. `liveCount`, when
  /// given, is incremented while the routine lives (owners use it to skip stop scans).
  RoutineId start(Routine routine, const void* owner, int* liveCount = nullptr);

  /// Resumes every routine whose wait is over; none while the clock is paused. Routines
  /// started during this pass wait for a later frame.
  void resumeDue();

  /// Stops one routine. Safe on an id that already ended, and from inside the routine.
  void stop(RoutineId id);
  /// Stops every routine of `owner`.
  void stopOwner(const void* owner);
  /// Stops everything (engine shutdown).
  void stopAll();

  std::size_t liveCount() const { return m_live.size(); }

  /// The scheduler running the routine being resumed (used by the wait awaiters).
  static RoutineScheduler* current() { return s_current; }
  /// Records what the routine being resumed now waits for.
  void setWaitOfCurrent(co::coroutine_handle<> leaf, RoutineWait&& wait);
  /// Names the coroutine the routine being resumed goes on in once the one running now
  /// has suspended: a sub-routine it awaits, or the awaiting routine when a sub-routine
  /// ends. The resume loop runs it next, in the same frame.
  static void handOff(co::coroutine_handle<> next);

 private:
  struct Entry;
  bool isDue(const Entry& entry) const;
  void stopEntry(Entry& entry);
  template <typename Predicate>
  void stopWhere(Predicate matches);
  void resume(Entry& entry);
  void release(Entry* entry);
  void compact();

  const Clock& m_clock;
  std::vector<Entry*> m_live;
  std::vector<std::unique_ptr<Entry>> m_storage;
  std::vector<Entry*> m_free;
  Entry* m_running = nullptr;
  std::uint32_t m_nextId = 1;
  int m_iterating = 0;
  bool m_needsCompaction = false;
  static inline RoutineScheduler* s_current = nullptr;
};

}  // namespace cg::platform
