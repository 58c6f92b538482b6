#pragma once
// Hands an ad network's callbacks over to the main thread. A network posts from whatever
// thread it calls back on; the game runs what was posted, in posting order, once per
// frame on the main thread, before anything else of the frame.

#include <functional>
#include <mutex>
#include <vector>

namespace cg::platform {

class AdCallbackQueue {
 public:
  static AdCallbackQueue& shared();

  /// Safe from any thread.
  void post(std::function<void()> callback);
  /// Runs everything posted so far (main thread). Callbacks posted while running wait
  /// for the next call.
  void runPosted();
  /// Drops what is waiting (the game is going away).
  void clear();

 private:
  std::mutex m_mutex;
  std::vector<std::function<void()>> m_posted;
};

}  // namespace cg::platform
