#include "platform/time/RoutineScheduler.h"

#include "platform/time/Clock.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace cg::platform {
namespace {
// Float deltas summed in double come out a hair short of round numbers; a wait of
// 1 s over fifty 0.02 s frames must end on the fiftieth, not the fifty-first.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

struct RoutineScheduler::Entry {
  co::coroutine_handle<> root;
  co::coroutine_handle<> leaf;  // the innermost sub-routine, which the wait resumes
  co::coroutine_handle<> next;  // handed off to by the coroutine running now
  const void* owner = nullptr;
  int* liveCount = nullptr;
  RoutineWait wait;
  double until = 0.0;           // game or real time the wait ends, by kind
  std::uint64_t waitFrame = 0;  // frame the wait began in; resuming needs a later one
  std::uint32_t id = 0;
  bool stopped = false;
  bool resuming = false;  // on the resume stack: its frame must not be destroyed now
};

RoutineScheduler::RoutineScheduler(const Clock& clock) : m_clock(clock) {}

RoutineScheduler::~RoutineScheduler() { stopAll(); }

RoutineId RoutineScheduler::start(Routine routine, const void* owner, int* liveCount) {
  if (!routine.valid()) return {};
  Entry* entry;
  if (!m_free.empty()) {
    entry = m_free.back();
    m_free.pop_back();
    *entry = Entry{};
  } else {
    m_storage.push_back(std::make_unique<Entry>());
    entry = m_storage.back().get();
  }
  entry->root = routine.release();
  entry->leaf = entry->root;
  entry->owner = owner;
  entry->liveCount = liveCount;
  entry->id = m_nextId++;
  if (m_nextId == 0) m_nextId = 1;
  if (liveCount) ++*liveCount;
  m_live.push_back(entry);
  const RoutineId id{entry->id};
  resume(*entry);
  return id;
}

void RoutineScheduler::handOff(co::coroutine_handle<> next) {
  RoutineScheduler* scheduler = s_current;
  assert(scheduler && scheduler->m_running && "a routine was awaited outside a routine");
  if (scheduler && scheduler->m_running) scheduler->m_running->next = next;
}

void RoutineScheduler::setWaitOfCurrent(co::coroutine_handle<> leaf, RoutineWait&& wait) {
  Entry* entry = m_running;
  assert(entry && "a routine wait was awaited outside a routine");
  if (!entry) return;
  entry->leaf = leaf;
  entry->wait = std::move(wait);
  entry->waitFrame = m_clock.frameCount();
  switch (entry->wait.kind) {
    case RoutineWait::Kind::GameSeconds:
      entry->until = m_clock.gameTime() + entry->wait.seconds;
      break;
    case RoutineWait::Kind::RealSeconds:
      entry->until = m_clock.playRealTime() + entry->wait.seconds;
      break;
    default:
      entry->until = 0.0;
      break;
  }
}

bool RoutineScheduler::isDue(const Entry& entry) const {
  if (m_clock.frameCount() <= entry.waitFrame) return false;
  switch (entry.wait.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::GameSeconds:
      return m_clock.gameTime() + kTimeTolerance >= entry.until;
    case RoutineWait::Kind::RealSeconds:
      return m_clock.playRealTime() + kTimeTolerance >= entry.until;
    case RoutineWait::Kind::Predicate:
      return !entry.wait.predicate || entry.wait.predicate();
  }
  return true;
}

void RoutineScheduler::resume(Entry& entry) {
  Entry* previousRunning = m_running;
  RoutineScheduler* previousScheduler = s_current;
  m_running = &entry;
  s_current = this;
  entry.resuming = true;
  // A routine suspended on something other than our waits resumes next frame.
  entry.wait = RoutineWait{};
  entry.waitFrame = m_clock.frameCount();
  // Runs the routine and every hand-off between it and its sub-routines until one of
  // them waits (or the outermost ends); the last one resumed is the one that waits.
  for (co::coroutine_handle<> next = entry.leaf; next && !entry.stopped;) {
    entry.leaf = next;
    next.resume();
    next = std::exchange(entry.next, {});
  }
  entry.next = {};
  entry.resuming = false;
  m_running = previousRunning;
  s_current = previousScheduler;
  if (entry.stopped || entry.root.done()) release(&entry);
}

void RoutineScheduler::resumeDue() {
  // A paused game holds every routine where it is, frame waits included: a routine
  // that works frame by frame (a portal growing, gold flying in) must not go on either.
  if (m_clock.paused()) return;
  ++m_iterating;
  const std::size_t count = m_live.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry* entry = m_live[i];
    if (!entry || entry->stopped || !isDue(*entry)) continue;
    resume(*entry);
  }
  --m_iterating;
  compact();
}

void RoutineScheduler::release(Entry* entry) {
  if (!entry->root) return;
  // Destroying the outermost frame destroys the sub-routines it holds.
  auto root = std::exchange(entry->root, {});
  entry->leaf = {};
  entry->wait.predicate = nullptr;
  if (entry->liveCount) --*entry->liveCount;
  entry->liveCount = nullptr;
  root.destroy();
  const auto it = std::find(m_live.begin(), m_live.end(), entry);
  if (it != m_live.end()) *it = nullptr;
  m_needsCompaction = true;
  m_free.push_back(entry);
  compact();
}

void RoutineScheduler::compact() {
  if (!m_needsCompaction || m_running || m_iterating > 0) return;
  m_live.erase(std::remove(m_live.begin(), m_live.end(), nullptr), m_live.end());
  m_needsCompaction = false;
}

void RoutineScheduler::stopEntry(Entry& entry) {
  if (entry.resuming) {
    entry.stopped = true;  // released when it next suspends
  } else {
    release(&entry);
  }
}

void RoutineScheduler::stop(RoutineId id) {
  if (!id) return;
  stopWhere([id](const Entry& entry) { return entry.id == id.value; });
}

void RoutineScheduler::stopOwner(const void* owner) {
  stopWhere([owner](const Entry& entry) { return entry.owner == owner; });
}

void RoutineScheduler::stopAll() {
  stopWhere([](const Entry&) { return true; });
}

template <typename Predicate>
void RoutineScheduler::stopWhere(Predicate matches) {
  ++m_iterating;
  for (std::size_t i = 0; i < m_live.size(); ++i) {
    Entry* entry = m_live[i];
    if (entry && matches(*entry)) stopEntry(*entry);
  }
  --m_iterating;
  compact();
}

}  // namespace cg::platform
