#pragma once
// One rewarded-ad provider of the revive screen on its ad network (AdServices). It
// starts the network, loads an ad once the network is ready, and keeps one loaded: after
// a view, and after a failed start, load, show or a skipped view it tries again after a
// pause that doubles from 1 s up to a minute, so one bad answer never ends ad revives for
// the session. A view reports one result to the placement that asked for it: a second
// report of a view, or one of a view it did not ask for, is ignored. A completed view
// revives the player if the revive screen is still open (the screen itself grants a
// revive at most once per run).

#include "platform/ads/RewardedAdService.h"
#include "platform/scene/Component.h"

#include <string>
#include <string_view>

namespace cg {

class RewardedAdPlacement : public platform::Component {
 public:
  static constexpr double c_firstRetrySeconds = 1.0;
  static constexpr double c_maxRetrySeconds = 60.0;

  /// The network is ready and has an ad loaded.
  bool isReady() const;
  /// Shows the loaded ad; false when none is ready or a view is already running.
  bool showAd();
  /// Seconds until the next try after a failure (0 when none is planned).
  double retryIn() const;
  /// The network this placement uses, or nullptr.
  platform::RewardedAdService* service() const;

 protected:
  /// `provider` is the name it is installed under in AdServices.
  explicit RewardedAdPlacement(std::string_view provider) : m_provider(provider) {}
  void onStart() override;
  void onFrameTick(float deltaTime) override;

 private:
  enum class Next { NOTHING, INITIALISE, LOAD };
  void initialise();
  void load();
  void onViewDone(int viewId, platform::AdViewResult result, const std::string& message);
  void retryLater(Next what);

  std::string m_provider;
  bool m_bReady = false;
  int m_viewId = 0;
  Next m_next = Next::NOTHING;
  double m_nextAt = 0.0;
  double m_retrySeconds = c_firstRetrySeconds;
};

}  // namespace cg
