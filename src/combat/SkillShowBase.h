#pragma once
// The base of every skill (attack, cast, passive) of every actor. It sits on the actor's
// own scene object beside its RoleBev, binds a skill record, runs the stiffness and
// cool-down timers of the cast cycle, and owns the hit pipeline through which every kind
// harms or affects a target: doHitEffect → hitHurt (damage, kill tally, life steal) →
// tryHitSpecialEffect (frozen, corrosion, chain thunder).

#include "actors/HitValues.h"
#include "actors/IActiveSkill.h"
#include "platform/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace cg {

class RoleBev;
struct SkillType;
struct SkillEffectType;
struct BulletType;

class SkillShowBase : public platform::Component, public IActiveSkill {
 public:
  using SkillState = IActiveSkill::SkillState;
  using CastRes = IActiveSkill::CastRes;
  /// Which attribute speeds up the cool-down.
  enum class ESkillDesType : int { NONE = 0, SHOOT = 1 };

  static constexpr std::string_view m_strThunderRes = "Battle/ThunderObj";
  static constexpr std::string_view HitValueKey_AtkDir = HitValues::c_keyAtkDir;
  static constexpr std::string_view HitValueKey_HitPos = HitValues::c_keyHitPos;

  // ---- IActiveSkill
  SkillState getSkillState() const override { return m_skillState; }
  float getSkillDistance() const override { return 10.0f; }
  CastRes castSkill() override { return CastRes::SUCCESS; }
  void stop() override { reset(); }
  platform::Component& skillComponent() override { return *this; }

  void onBattleStart() override {}
  void onBattleEnd() override {}
  virtual void reset() { m_skillState = SkillState::NONE; }
  /// Kinds read their parameters from the record here.
  virtual void loadSkillData() {}
  virtual CastRes checkCastCondition();
  virtual void refreshCdWaitTime();
  virtual void refreshStiffWaitTime();
  /// A pooled bullet of `bulletId` under the battle map, set up and flying.
  virtual void createBullet(int bulletId, const glm::vec2& pos, const glm::vec2& dir, float speedAddition,
                            int reboundNumAddition, platform::SceneObject* targetGameObj);
  /// Applies every effect of the skill to one target (nothing outside a running battle,
  /// nothing to a target that cannot be hit or is dead).
  virtual void doHitEffect(platform::SceneObject* targetGameObj, std::shared_ptr<const HitValueDic> dicHitValue);
  /// Chance rolls after a non-lethal hurt: frozen, corrosion, chain thunder (mobs only).
  virtual void tryHitSpecialEffect(platform::SceneObject* targetGameObj);
  /// The owner's CURR AD, 0 without an owner.
  virtual int getAd() const;

  /// Binds the record of `skillId` (when > 0) and loads the kind's parameters.
  void setSkillTypeId(int skillId);
  /// Binds a record directly (records built by tools and tests); then loadSkillData.
  void setSkillType(const SkillType* skillType);
  const SkillType* skillType() const { return m_skillType; }
  /// The bullet of `bulletType` as createBullet makes it (nullptr when none could be made).
  platform::SceneObject* createBulletOfType(const BulletType& bulletType, const glm::vec2& pos, const glm::vec2& dir,
                                            float speedAddition, int reboundNumAddition,
                                            platform::SceneObject* targetGameObj);
  float getCDSpeed() const;
  glm::vec3 getAtkDir() const;
  void setSkillState(SkillState skillState) { m_skillState = skillState; }
  bool distanceCanDoSkill() const;
  void hitHurt(const SkillEffectType* skillEffectType, int ad, std::shared_ptr<const HitValueDic> dicHitValue,
               platform::SceneObject* targetGameObj);
  RoleBev* selfRoleBev() const;
  float cdWaitTime() const { return m_cdWaitTime; }
  float stiffWaitTime() const { return m_stiffWaitTime; }

 protected:
  void onStart() override;
  void onFrameTick(float deltaTime) override;
  void onDestroy() override { reset(); }

  /// The timer update of every frame tick.
  void updateTimers(float deltaTime);
  /// The standard cycle's transitions (at most one per frame).
  void updateStandardTransitions();
  /// The standard cast: conditions, timers, SKILL_CAST.
  CastRes beginStandardCast();

  const SkillType* m_skillType = nullptr;
  platform::Ref<RoleBev> m_selfRoleBev;
  SkillState m_skillState = SkillState::NONE;
  ESkillDesType m_eSkillDesType = ESkillDesType::NONE;
  float m_cdWaitTime = 0.0f;
  float m_stiffWaitTime = 0.0f;

 private:
  void chainThunder(platform::SceneObject& target);
  std::vector<platform::SceneObject*> m_listRangeScratch;
};

}  // namespace cg
