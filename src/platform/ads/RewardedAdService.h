#pragma once
// One rewarded-video ad network as the game sees it: it starts once, keeps one ad
// loaded, says whether that ad is ready and shows it, and reports each step through a
// callback. A network may call back on any thread and in any order; the callbacks a
// service is given are always run on the main thread (see AdCallbackQueue), and a view
// ends in exactly one result for its caller (the service's own duplicates are dropped
// by the caller, which knows the view it asked for).

#include <functional>
#include <string>
#include <string_view>

namespace cg::platform {

/// How a shown ad ended.
enum class AdViewResult {
  COMPLETED,  ///< watched to the end: the reward is earned
  SKIPPED,    ///< closed early: no reward
  FAILED,     ///< could not be shown: no reward
};

std::string_view adViewResultName(AdViewResult result);

class RewardedAdService {
 public:
  /// `ok` and, when not ok, what went wrong.
  using Done = std::function<void(bool ok, const std::string& message)>;
  /// The view `viewId` (as returned by show) ended with `result`.
  using ViewDone = std::function<void(int viewId, AdViewResult result, const std::string& message)>;

  virtual ~RewardedAdService() = default;
  virtual std::string_view name() const = 0;
  /// Starts the service; `done` runs once it is ready or has failed.
  virtual void initialise(Done done) = 0;
  /// Loads the next ad; `done` runs when it is loaded or failed to load.
  virtual void load(Done done) = 0;
  virtual bool isLoaded() const = 0;
  /// Shows the loaded ad; returns the view's id (never 0), or 0 when nothing is loaded.
  /// `done` runs when the view ends.
  virtual int show(ViewDone done) = 0;
};

}  // namespace cg::platform
