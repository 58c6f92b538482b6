/*
 * Runs a portal as three routines that hand over to each other. Opening begins with the component;
 * releasing begins when startOutPutMob is called, works through the queue filled by
 * initProtalData, and then starts closing. Closing ends by raising a flag that the frame tick acts
 * on, so the queue has to be filled before the release starts.
 */
#include "levels/PortalBev.h"

#include "actors/HandlerMob.h"
#include "config/MobConfig.h"
#include "config/PortalSpawnMobConfig.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

#include <glm/vec2.hpp>

namespace cg {

using platform::Routine;
namespace log = platform::log;

namespace {
PortalBev::ReleaseListener& releaseListener() {
  static PortalBev::ReleaseListener s_listener;
  return s_listener;
}
}  // namespace

void PortalBev::setReleaseListener(ReleaseListener listener) { releaseListener() = std::move(listener); }

void PortalBev::onCreate() { transform().setLocalScale(glm::vec3(0.0f)); }

void PortalBev::onStart() { startRoutine(openPortal()); }

void PortalBev::onFrameTick(float) {
  if (m_nextDestory) gameObject().destroy();
}

void PortalBev::initProtalData(int portalSpawnMobId) {
  const PortalSpawnMobType* type = PortalSpawnMobConfig::Instance().findPortalSpawnMobType(portalSpawnMobId);
  // A missing row gives an empty queue here and is logged by the overload.
  initProtalData(portalSpawnMobId, type ? type->getMobSapwnQueue() : std::vector<int>{});
}

void PortalBev::initProtalData(int portalSpawnMobId, const std::vector<int>& queue) {
  m_portalSpawnMobId = portalSpawnMobId;
  m_mobSpawnQueue.clear();
  const PortalSpawnMobType* type = PortalSpawnMobConfig::Instance().findPortalSpawnMobType(portalSpawnMobId);
  if (!type) {
    m_spawnInterval = 0.0f;
    log::error("PortalBev: portal {0} has no PortalSpawnMobConfig row; the portal releases nothing", portalSpawnMobId);
    return;
  }
  // The row holds milliseconds: 1500 becomes 1.5 seconds.
  m_spawnInterval = static_cast<float>(type->m_interval) * 0.001f;
  m_mobSpawnQueue.assign(queue.begin(), queue.end());
}

void PortalBev::startOutPutMob() {
  // A second release routine would drain the same queue alongside the first, so later calls do
  // nothing.
  if (m_bStarted) return;
  m_bStarted = true;
  startRoutine(outPutMob());
}

void PortalBev::addScale(float delta) {
  // Read anew each step: opening and closing may overlap (an empty portal closes at once).
  transform().setLocalScale(transform().localScale() + glm::vec3(delta));
}

Routine PortalBev::openPortal() {
  for (int i = 0; i < c_scaleSteps; ++i) {
    addScale(c_scaleStep);
    co_await platform::nextFrame();
  }
  // Sixty additions of a rounded 1/60 need not sum to exactly 1, so the end value is set outright.
  transform().setLocalScale(glm::vec3(1.0f));
}

Routine PortalBev::outPutMob() {
  while (!m_mobSpawnQueue.empty()) {
    // The wait comes before the release: with an interval of 2 seconds, three mobs appear at about
    // 2, 4 and 6 seconds, and closing starts right after the third.
    co_await platform::waitRealSeconds(m_spawnInterval);
    releaseHead();
  }
  startRoutine(closePortal());
}

void PortalBev::releaseHead() {
  const int mobId = m_mobSpawnQueue.front();
  // The id leaves the queue before it is looked up, so one that cannot be spawned is dropped and
  // the loop still comes to an end.
  m_mobSpawnQueue.pop_front();
  platform::SceneObject* mob = nullptr;
  const MobType* mobType = MobConfig::Instance().findMobType(mobId);
  if (!mobType) {
    log::error("PortalBev: portal {0} queues mob {1}, which has no MobConfig row; it is skipped", m_portalSpawnMobId,
               mobId);
  } else if (HandlerMob* mobs = HandlerMob::Instance()) {
    const glm::vec3 position = transform().position();
    mob = mobs->spawnMob(*mobType, glm::vec2(position.x, position.y));
  }
  // Also reached when nothing was spawned, so the listener hears of each id taken from the queue.
  if (const ReleaseListener& listener = releaseListener()) listener(*this, mobId, mob);
}

Routine PortalBev::closePortal() {
  for (int i = 0; i < c_scaleSteps; ++i) {
    addScale(-c_scaleStep);
    co_await platform::nextFrame();
  }
  transform().setLocalScale(glm::vec3(0.0f));
  m_nextDestory = true;
}

}  // namespace cg
