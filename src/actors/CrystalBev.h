#pragma once

#include "actors/RoleBev.h"
#include "core/base/SingleInstance.h"
#include "platform/time/Routine.h"

#include <vector>

namespace cg {

class CrystalBev : public RoleBev, public SingleInstance<CrystalBev> {
 public:
  void refreshCircleRange();
  bool isAlive() const override { return getStateValue() != NormalStateType::DEAD; }

  /// Starts the gold collection of a cleared level: every gold piece on the floor flies
  /// to the crystal and pays the local player.
  void doAbsorbAllGold();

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
};

}  // namespace cg
