/*
 * Collects callbacks under a mutex and runs them in batches, by swapping the waiting list into a
 * local one.
 */
#include "platform/ads/AdCallbackQueue.h"

#include <utility>

namespace cg::platform {

AdCallbackQueue& AdCallbackQueue::shared() {
  static AdCallbackQueue queue;
  return queue;
}

void AdCallbackQueue::post(std::function<void()> callback) {
  const std::lock_guard lock(m_mutex);
  m_posted.push_back(std::move(callback));
}

void AdCallbackQueue::runPosted() {
  std::vector<std::function<void()>> now;
  {
    const std::lock_guard lock(m_mutex);
    now.swap(m_posted);
  }
  // The lock is already released here, so a callback can call post() without deadlocking on the
  // mutex.
  for (auto& callback : now) callback();
}

void AdCallbackQueue::clear() {
  const std::lock_guard lock(m_mutex);
  m_posted.clear();
}

}  // namespace cg::platform
