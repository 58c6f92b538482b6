#pragma once
// A breakable crate on the map: skills hit it like any actor; when its hit points are
// gone it lets its fixed drop fall and removes itself.

#include "actors/IOnHit.h"
#include "actors/IRoleInfo.h"
#include "actors/MapPropBevBase.h"

namespace cg {

class MapWoodenBoxBev : public MapPropBevBase, public IOnHit, public IRoleInfo {
 public:
  /// Takes the hit's damage; breaks when the hit points reach 0. A broken crate ignores
  /// further hits (it lingers until the end of the frame), so it never drops twice.
  void onHit(const HitValues& hitValues) override;
  /// Drops, then destroys the crate's object.
  void onDie() override;
  bool isAlive() const override { return m_hp > 0; }
  void doDamage(const HitValues& hitValues) override { onHit(hitValues); }
  void doKill(bool /*forceCrash*/) override { onDie(); }

  /// Template field: hit points.
  int m_hp = 0;

 private:
  bool m_bBroken = false;
};

}  // namespace cg
