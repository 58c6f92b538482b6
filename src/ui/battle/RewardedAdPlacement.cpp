/*
 * Drives one ad network through start, load, show and result, with a callback at each stage
 * choosing the next step. Failures go through retryLater, which only records what to do and when;
 * onFrameTick carries it out once the time has come. m_viewId links showAd to onViewDone, and 0
 * means that no view is running.
 */
#include "ui/battle/RewardedAdPlacement.h"

#include "platform/ads/AdServices.h"
#include "platform/ads/StandInAdService.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "ui/UIMgr.h"
#include "ui/battle/UIRevive.h"

#include <algorithm>

namespace cg {

using platform::AdViewResult;

platform::RewardedAdService* RewardedAdPlacement::service() const {
  return platform::AdServices::shared().find(m_provider);
}

bool RewardedAdPlacement::isReady() const {
  const platform::RewardedAdService* s = service();
  return m_bReady && m_viewId == 0 && s && s->isLoaded();
}

// A try that is due but not yet carried out also gives 0, since the difference is cut off at zero.
double RewardedAdPlacement::retryIn() const {
  return m_next == Next::NOTHING ? 0.0 : std::max(0.0, m_nextAt - engine().clock().realTime());
}

void RewardedAdPlacement::onStart() { initialise(); }

void RewardedAdPlacement::initialise() {
  platform::RewardedAdService* s = service();
  if (!s) return;  // this build has no such network
  // The callback holds a Ref instead of a bare this, as the network may answer after the component
  // is gone; get() then gives null and the answer is dropped.
  s->initialise([self = platform::Ref<RewardedAdPlacement>(this)](bool ok, const std::string& message) {
    RewardedAdPlacement* p = self.get();
    if (!p) return;
    if (!ok) {
      platform::log::error("rewarded ads \"{0}\": the network did not start: {1}", p->m_provider, message);
      p->retryLater(Next::INITIALISE);
      return;
    }
    platform::log::info("rewarded ads \"{0}\": the network is ready", p->m_provider);
    p->m_bReady = true;
    p->load();
  });
}

void RewardedAdPlacement::load() {
  platform::RewardedAdService* s = service();
  if (!s) return;
  s->load([self = platform::Ref<RewardedAdPlacement>(this)](bool ok, const std::string& message) {
    RewardedAdPlacement* p = self.get();
    if (!p) return;
    if (!ok) {
      platform::log::error("rewarded ads \"{0}\": the ad did not load: {1}", p->m_provider, message);
      p->retryLater(Next::LOAD);
      return;
    }
    // Only a loaded ad or a completed view resets the pause, not a successful start. After two
    // failed starts (1 s, 2 s), a failing first load waits 4 s.
    p->m_retrySeconds = c_firstRetrySeconds;
  });
}

bool RewardedAdPlacement::showAd() {
  if (!isReady()) return false;
  const int id = service()->show(
      [self = platform::Ref<RewardedAdPlacement>(this)](int viewId, AdViewResult result, const std::string& message) {
        if (RewardedAdPlacement* p = self.get()) p->onViewDone(viewId, result, message);
      });
  if (id == 0) return false;
  m_viewId = id;
  if (platform::AdServices::shared().findStandIn(m_provider)) {
    if (UIMgr* ui = UIMgr::Instance()) ui->showUI(UIMgr::UI_NAME_AD_STAND_IN);
  }
  return true;
}

void RewardedAdPlacement::onViewDone(int viewId, AdViewResult result, const std::string& message) {
  if (viewId == 0 || viewId != m_viewId) return;  // not the view this placement is waiting for
  m_viewId = 0;
  platform::log::info("rewarded ads \"{0}\": view {1} {2}{3}", m_provider, viewId, platform::adViewResultName(result),
                      message.empty() ? std::string() : ": " + message);
  if (result == AdViewResult::COMPLETED) {
    if (UIMgr* ui = UIMgr::Instance()) {
      // The screen object can exist while hidden, so both its type and its active state are
      // checked before reviving.
      const platform::SceneObject* screen = ui->findUIObject(UIMgr::UI_NAME_REVIVE);
      auto* revive = dynamic_cast<UIRevive*>(ui->findUI(UIMgr::UI_NAME_REVIVE));
      if (revive && screen && screen->activeSelf()) revive->doRevival();
    }
    m_retrySeconds = c_firstRetrySeconds;
    load();
    return;
  }
  retryLater(Next::LOAD);
}

void RewardedAdPlacement::retryLater(Next what) {
  m_next = what;
  m_nextAt = engine().clock().realTime() + m_retrySeconds;
  // The pauses run 1, 2, 4, 8, 16, 32 and then 60 s, because 64 is cut to the maximum.
  m_retrySeconds = std::min(m_retrySeconds * 2.0, c_maxRetrySeconds);
}

void RewardedAdPlacement::onFrameTick(float) {
  if (m_next == Next::NOTHING || engine().clock().realTime() < m_nextAt) return;
  const Next what = m_next;
  // Cleared before the call, so that a failure reported during it can plan a new try without being
  // wiped.
  m_next = Next::NOTHING;
  if (what == Next::INITIALISE) {
    initialise();
  } else {
    load();
  }
}

}  // namespace cg
