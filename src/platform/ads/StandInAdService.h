#pragma once
// The desktop's rewarded ad: no network, a full-screen countdown instead of a video. The
// player watches it to the end (the reward) or closes it early (skipped). It starts and
// loads at once; tests and designers can make the next load or show fail, or end the
// view running now with any result. Every callback goes through the AdCallbackQueue, as
// a network's would.

#include "platform/ads/RewardedAdService.h"

#include <string>

namespace cg::platform {

class StandInAdService : public RewardedAdService {
 public:
  /// Seconds the countdown runs (real time).
  static constexpr double c_viewSeconds = 5.0;

  explicit StandInAdService(std::string name) : m_name(std::move(name)) {}

  std::string_view name() const override { return m_name; }
  void initialise(Done done) override;
  void load(Done done) override;
  bool isLoaded() const override { return m_bLoaded; }
  int show(ViewDone done) override;

  /// Advances the countdown by `realSeconds`; the view completes when it runs out.
  void tick(double realSeconds);
  /// The view running now ends with `result` (the player's close button: SKIPPED).
  void endView(AdViewResult result);
  /// Reports `result` for `viewId` once more, as a network's late or repeated callback
  /// would (the view's caller must ignore what it did not ask for).
  void reportAgain(int viewId, AdViewResult result);
  /// The id of the last view shown (0 before the first).
  int lastViewId() const { return m_lastViewId; }
  /// A view is on screen.
  bool showing() const { return m_viewId != 0; }
  /// Seconds left on the countdown (0 when no view is on screen).
  double secondsLeft() const { return showing() ? m_secondsLeft : 0.0; }
  /// The next initialise, load or show fails with `message`.
  void failNextInitialise(std::string message) { m_initialiseFailure = std::move(message); }
  void failNextLoad(std::string message) { m_loadFailure = std::move(message); }
  void failNextShow(std::string message) { m_showFailure = std::move(message); }
  int loadCount() const { return m_loads; }

 private:
  std::string m_name;
  bool m_bLoaded = false;
  int m_loads = 0;
  int m_lastViewId = 0;
  int m_viewId = 0;
  double m_secondsLeft = 0.0;
  ViewDone m_viewDone;
  ViewDone m_lastViewDone;
  std::string m_initialiseFailure, m_loadFailure, m_showFailure;
};

}  // namespace cg::platform
