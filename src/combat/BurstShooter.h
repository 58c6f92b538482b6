#pragma once
// What the burst kinds add to a shooting kind (`Gun`: the gun or the many-muzzle volley):
// after one cast, "shoot_count" shots "interval_time" ms apart, the first at once. The
// shots left are dropped when the skill is reset (its mob died), so nothing fires from
// a dead body.

#include "combat/ShotBurst.h"
#include "combat/SkillShowBase.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"

namespace cg {

template <typename Gun>
class BurstShooter : public Gun {
 public:
  using CastRes = SkillShowBase::CastRes;

  void loadSkillData() override {
    Gun::loadSkillData();
    if (!this->m_skillType) return;
    m_burst.m_intervalTime =
        static_cast<float>(this->m_skillType->getInt(ValueContainer::SkillKey_IntervalTime, true)) * 0.001f;
    m_burst.m_shootCount = this->m_skillType->getInt(ValueContainer::SkillKey_ShootCount, true);
  }
  CastRes castSkill() override {
    const CastRes r = this->beginStandardCast();
    if (r != CastRes::SUCCESS) return r;
    m_burst.start();
    shoot();
    return r;
  }
  /// One shot of the burst: the gun's own, counted.
  void shoot() override {
    Gun::shoot();
    m_burst.fired();
  }
  void reset() override {
    Gun::reset();
    m_burst.stop();
  }
  const ShotBurst& burst() const { return m_burst; }

 protected:
  ShotBurst m_burst;
};

}  // namespace cg
