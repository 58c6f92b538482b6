#pragma once

#include "actors/RoleBev.h"
#include "core/SingleInstance.h"

namespace cg {

class CrystalBev : public RoleBev, public SingleInstance<CrystalBev> {
 public:
  void refreshCircleRange();
  bool isAlive() const override { return getStateValue() != NormalStateType::DEAD; }

  platform::Ref<platform::SceneObject> m_gbCircle;
  int m_defRangeSqr = 0;

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
};

}  // namespace cg
