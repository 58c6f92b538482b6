#pragma once
// A portal of one level. It grows in over 60 frames when it appears; once started it
// releases its shuffled queue of mobs, one every interval of real time (slow motion
// does not slow it), then shrinks away over 60 frames and destroys itself on its next
// frame tick. The level can end only after every portal is gone.

#include "platform/scene/Component.h"

#include <deque>
#include <functional>
#include <vector>

namespace cg {

class PortalBev : public platform::Component {
 public:
  static constexpr int c_scaleSteps = 60;
  static constexpr float c_scaleStep = 1.0f / c_scaleSteps;

  /// Told of every mob a portal releases, with the MobConfig id and the spawned object
  /// (nullptr when the spawn failed). For tools that watch levels (the level runner).
  using ReleaseListener = std::function<void(PortalBev& portal, int mobId, platform::SceneObject* mob)>;
  static void setReleaseListener(ReleaseListener listener);

  /// Takes the interval and a fresh shuffled queue from the PortalSpawnMobConfig row
  /// `portalSpawnMobId`. An id without a row is logged and leaves the queue empty, so
  /// the portal closes as soon as it is started.
  void initProtalData(int portalSpawnMobId);
  /// The interval of row `portalSpawnMobId` with a queue drawn beforehand (level
  /// generation draws it with the rest of the level's plan).
  void initProtalData(int portalSpawnMobId, const std::vector<int>& queue);
  /// Starts releasing the queue.
  void startOutPutMob();

  int portalSpawnMobId() const { return m_portalSpawnMobId; }

  /// Seconds of real time between two releases.
  float m_spawnInterval = 0.0f;
  /// MobConfig ids still to release; the head is released next.
  std::deque<int> m_mobSpawnQueue;
  /// The closing has ended: the portal destroys itself on its next frame tick.
  bool m_nextDestory = false;

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrameTick(float deltaTime) override;

 private:
  platform::Routine openPortal();
  platform::Routine outPutMob();
  platform::Routine closePortal();
  void releaseHead();
  void addScale(float delta);

  int m_portalSpawnMobId = 0;
  bool m_bStarted = false;
};

}  // namespace cg
