/*
 * Simulates an ad network with a loaded flag, a current view id and a countdown. load() sets the
 * flag, show() spends it and starts the countdown, and tick() or endView() closes the view.
 * Results are posted to the AdCallbackQueue, not called directly, so no caller is re-entered from
 * inside these methods.
 */
#include "platform/ads/StandInAdService.h"

#include "platform/ads/AdCallbackQueue.h"

#include <utility>

namespace cg::platform {

namespace {

void postDone(RewardedAdService::Done done, std::string failure) {
  if (!done) return;
  AdCallbackQueue::shared().post(
      [done = std::move(done), failure = std::move(failure)] { done(failure.empty(), failure); });
}

}  // namespace

void StandInAdService::initialise(Done done) {
  // The exchange empties the prepared failure, so it affects this one call only.
  postDone(std::move(done), std::exchange(m_initialiseFailure, {}));
}

void StandInAdService::load(Done done) {
  ++m_loads;
  std::string failure = std::exchange(m_loadFailure, {});
  // A failed load also drops an ad that was loaded before.
  m_bLoaded = failure.empty();
  postDone(std::move(done), std::move(failure));
}

int StandInAdService::show(ViewDone done) {
  if (!m_bLoaded || showing()) return 0;
  m_bLoaded = false;  // an ad is shown once
  const int id = ++m_lastViewId;
  // A prepared failure still uses up the loaded ad and a view id, but m_viewId stays 0, so no
  // countdown starts.
  if (std::string failure = std::exchange(m_showFailure, {}); !failure.empty()) {
    m_lastViewDone = done;
    if (done) AdCallbackQueue::shared().post([done, id, failure] { done(id, AdViewResult::FAILED, failure); });
    return id;
  }
  m_viewId = id;
  m_secondsLeft = c_viewSeconds;
  m_viewDone = done;
  m_lastViewDone = std::move(done);
  return id;
}

void StandInAdService::tick(double realSeconds) {
  if (!showing()) return;
  m_secondsLeft -= realSeconds;
  if (m_secondsLeft <= 0.0) endView(AdViewResult::COMPLETED);
}

void StandInAdService::endView(AdViewResult result) {
  if (!showing()) return;
  // Clearing the id first makes a second endView() return early, which gives the view a single
  // result.
  const int id = std::exchange(m_viewId, 0);
  m_secondsLeft = 0.0;
  if (ViewDone done = std::exchange(m_viewDone, {})) {
    AdCallbackQueue::shared().post([done = std::move(done), id, result] { done(id, result, {}); });
  }
}

void StandInAdService::reportAgain(int viewId, AdViewResult result) {
  if (ViewDone done = m_lastViewDone) {
    AdCallbackQueue::shared().post([done = std::move(done), viewId, result] { done(viewId, result, {}); });
  }
}

}  // namespace cg::platform
