#pragma once
// The crystal the player defends, at the origin of the battle map. Its hit points and
// defence radius come from the crystal level; it carries a floating health bar, tells
// the player (at most once every two seconds) that it is under attack, and at the end of
// a level pulls in the gold on the floor, pays it to the player and then offers the
// level's blessing (after the last level, the victory screen instead). When it falls it
// breaks apart and the run stops as when the player dies; a revive brings it back.

#include "actors/RoleBev.h"
#include "core/base/SingleInstance.h"
#include "platform/time/Routine.h"

#include <vector>

namespace cg {

class CrystalBev : public RoleBev, public SingleInstance<CrystalBev> {
 public:
  /// Seconds between two tips about the crystal being hit.
  static constexpr double c_hitTipInterval = 2.0;
  /// Display time of that tip, seconds.
  static constexpr float c_hitTipSeconds = 1.0f;

  void refreshCircleRange();
  bool isAlive() const override { return getStateValue() != NormalStateType::DEAD; }
  /// Damage and the health bar as for every role, then the hit tip unless one was shown
  /// less than two seconds ago (the killing hit included).
  void onHit(const HitValues& hitValues) override;

  /// Breaks apart at the hit, counts as a fallen defender and starts the death sequence.
  void onDie(const HitValues* hitValues, bool forceCrash) override;
  /// Full HP; when dead, a pending death sequence is cancelled, the fragments fly back
  /// and the crystal stands again after 2 s with a new health bar.
  void revival();
  /// Seconds from a revive until the crystal stands again.
  static constexpr float c_revivalSeconds = 2.0f;

  /// Starts the gold collection of a cleared level: the HUD's controls hide, the crystal
  /// heals fully, every gold piece on the floor flies to the crystal and pays the local
  /// player, then the player is offered the blessing.
  void doAbsorbAllGold();
  /// The gold collection of a cleared level is still running.
  bool absorbingGold() const { return m_bAbsorbing; }

  platform::Ref<platform::SceneObject> m_gbCircle;
  int m_defRangeSqr = 0;
  /// Gold pieces dropped this level, waiting to be collected.
  std::vector<platform::Ref<platform::SceneObject>> m_listGolds;

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  platform::Routine absorbAllGold();
  void takeHpHud();
  /// The crystal's picture, collider and component, off while it lies broken.
  void setStanding(bool standing);

  double m_lastTipTime = -1e9;
  bool m_bAbsorbing = false;
};

}  // namespace cg
