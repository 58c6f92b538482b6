#pragma once
// A frost pad: during battles every actor that steps on it gets the pad's buff afresh (one
// copy, its timer restarted), and each touch uses up one of the pad's hit points; the
// touch that uses the last one still gives the buff, and the pad is gone.

#include "combat/SkillShowBase.h"
#include "platform/physics/ContactListener.h"

namespace cg {

class PlayerPropsSkill_SpeedProps : public SkillShowBase, public platform::ContactListener {
 public:
  void loadSkillData() override;
  CastRes castSkill() override;
  void onBattleStart() override { setColliderEnabled(true); }
  void onBattleEnd() override { setColliderEnabled(false); }
  void onTriggerEnter(const platform::Contact& contact) override;

  int m_buffId = 0;

 protected:
  void onCreate() override { setColliderEnabled(false); }
  void onFrameTick(float) override {}

 private:
  void setColliderEnabled(bool enabled);
};

}  // namespace cg
