/*
 * Turns a successful cast into one or more bullets. loadSkillData fills in the shot's numbers,
 * onStart looks up the muzzle objects on the actor's render object, and castSkill hands over to
 * shoot(), which works out the angles and passes each one to fireAt. An actor without a muzzle
 * object still shoots, from its own position. A mob's gun also reserves pooled bolts in onStart
 * and gives them back in onDestroy, so those two must stay paired.
 */
#include "combat/CommonSkill_GunShoot.h"

#include "actors/MobBev.h"
#include "actors/RoleBev.h"
#include "actors/RoleRender.h"
#include "combat/CombatSeams.h"
#include "combat/CombatVisuals.h"
#include "combat/SkillAudio.h"
#include "combat/SkillControlEffectCtrl.h"
#include "combat/SkillControlEffects.h"
#include "config/BulletConfig.h"
#include "config/SkillConfig.h"
#include "config/ValueContainer.h"
#include "fx/ResPool.h"
#include "platform/random/Random.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cg {

namespace {
using Level = RoleBev::AttrLevelType;
using Attr = RoleBev::AttrType;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

void CommonSkill_GunShoot::loadSkillData() {
  if (!m_skillType) return;
  m_bulletID = m_skillType->getInt(ValueContainer::SkillKey_BulletID, true);
  m_bulletNum = m_skillType->getInt(ValueContainer::SkillKey_BulletNum, false);
  m_bulletIntervalAngle = m_skillType->getInt(ValueContainer::SkillKey_BulletIncludedAngle, false);
  m_angleDeviation = m_skillType->getInt(ValueContainer::SkillKey_BulletAngleDeviation, false);
  m_recoilForce = m_skillType->getInt(ValueContainer::SkillKey_RecoilForce, false);
  const std::string& audio = m_skillType->getStr(ValueContainer::SkillKey_ShootAudio, false);
  if (!audio.empty()) m_shootAudio = loadSkillClip(audio);
}

void CommonSkill_GunShoot::onStart() {
  SkillShowBase::onStart();
  RoleBev* owner = selfRoleBev();
  RoleRender* render = owner ? owner->m_roleRender.get() : nullptr;
  m_gunMuzzleObj = render ? render->getGameObjByEnum(RoleRender::PosTypeEnum::GUN_MUZZLE) : nullptr;
  m_gunMuzzleEffectObj = render ? render->getGameObjByEnum(RoleRender::PosTypeEnum::GUN_MUZZLE_EFFECT) : nullptr;
  // The reservation is computed from m_bulletID and m_bulletNum, so loadSkillData has to run
  // before this. An owner that is not a MobBev reserves nothing.
  if (dynamic_cast<MobBev*>(owner)) reserveBolts();
}

void CommonSkill_GunShoot::reserveBolts() {
  const BulletType* bullet = BulletConfig::Instance().findBulletType(m_bulletID);
  ResPool* pool = ResPool::Instance();
  if (!bullet || !pool || !m_skillType || bullet->m_bulletRes.empty()) return;
  // A shot at most once per cool-down (or stiffness, if longer); each bolt flies at most
  // its flight time, and the next shot may leave in the frame the oldest bolt lands.
  const float interval = std::max(m_skillType->m_cd, m_skillType->m_stiff);
  // Written as !(x > 0) so that NaN is turned away along with zero and negative values; the
  // division below needs a positive interval.
  if (!(interval > 0.0f) || !(bullet->m_maxFlyTime > 0.0f)) return;
  // A flight time of 2 s and an interval of 0.5 s give 4 + 1 = 5 shots; at 3 bullets per shot, 15
  // bolts are reserved.
  const auto shots = static_cast<std::size_t>(std::ceil(bullet->m_maxFlyTime / interval)) + 1;
  const auto perShot = static_cast<std::size_t>(std::max(m_bulletNum, 1));
  m_reservedBullet = bullet;
  m_reservedBolts = shots * perShot;
  pool->reserve(bullet->m_bulletRes, m_reservedBolts, CombatSeams::shared().getBattleMap());
}

void CommonSkill_GunShoot::onDestroy() {
  SkillShowBase::onDestroy();
  // Gives back exactly the count that was reserved. The count is zeroed afterwards, so a second
  // call withdraws nothing.
  if (m_reservedBullet && m_reservedBolts > 0) {
    if (ResPool* pool = ResPool::Instance()) pool->unreserve(m_reservedBullet->m_bulletRes, m_reservedBolts);
  }
  m_reservedBolts = 0;
}

void PlayerSkill_Ice::onStart() {
  CommonSkill_GunShoot::onStart();
  // Must follow the base onStart, which assigns the render object's muzzle to the same field. The
  // muzzle flash object found there is kept.
  m_gunMuzzleObj = &gameObject();
}

SkillShowBase::CastRes CommonSkill_GunShoot::castSkill() {
  const CastRes r = beginStandardCast();
  if (r == CastRes::SUCCESS) shoot();
  return r;
}

// Takes the angle in degrees, with 0 along +x and 90 along +y, and turns it into a unit direction.
void CommonSkill_GunShoot::fireAt(float angleDeg, float speedAddition, int reboundAddition) {
  const platform::SceneObject* muzzle = m_gunMuzzleObj ? m_gunMuzzleObj.get() : &gameObject();
  const float r = angleDeg / kRadToDeg;
  RoleBev* owner = selfRoleBev();
  createBullet(m_bulletID, glm::vec2(muzzle->transform().position()), glm::vec2(std::cos(r), std::sin(r)),
               speedAddition, reboundAddition, owner ? owner->getTargetGameObj() : nullptr);
}

void CommonSkill_GunShoot::shoot() {
  if (m_shootAudio) playSkillClip(m_shootAudio, transform().position() - glm::vec3(0.0f, 0.0f, 7.0f));
  const glm::vec3 d = getAtkDir();
  if (platform::SceneObject* fx = m_gunMuzzleEffectObj.get(); fx && fx->childCount() > 0) {
    const int pick = platform::Random::engine().range(0, static_cast<int>(fx->childCount()));
    platform::SceneObject* flash = fx->child(static_cast<std::size_t>(pick));
    auto* hider = flash->getComponent<GunMuzzleEffectHideAction>();
    // The hide component is added the first time a flash child is picked and reused on later
    // shots.
    if (!hider) hider = flash->addComponent<GunMuzzleEffectHideAction>();
    hider->WaitHideTime(0.07f);
  }
  RoleBev* owner = selfRoleBev();
  if (m_recoilForce != 0 && owner) {
    if (auto* ctrl = getComponent<SkillControlEffectCtrl>()) {
      // The caster is both arguments and the direction is -d, so the push is away from the shot.
      ctrl->addSkillControlEffect(std::make_unique<SkillControlEffect_Repel>(&gameObject(), &gameObject(), -d,
                                                                             static_cast<float>(m_recoilForce)));
    }
  }
  if (owner) {
    if (RoleRender* render = owner->m_roleRender.get()) render->playAniByKey("gun_flash_ani");
  }
  // The attribute counts in percent: 20 gives a factor of 1.2, and no owner gives 1.0.
  const float speedAddition =
      1.0f +
      (owner ? static_cast<float>(owner->getRoleAttrValue(Level::CURR, Attr::BULLET_SPEED_ADDITION)) : 0.0f) * 0.01f;
  const int reboundAddition = owner ? owner->getRoleAttrValue(Level::CURR, Attr::BULLET_REBOUND_NUM) : 0;
  float a = std::atan2(d.y, d.x) * kRadToDeg;
  if (m_bulletNum <= 1) {
    // Only the single bullet deviates at random. A deviation of 10 scales the random value by 10
    // and then subtracts 5, so the offset falls on either side of the aim.
    if (m_angleDeviation >= 1) {
      a += platform::Random::engine().value() * static_cast<float>(m_angleDeviation) -
           static_cast<float>(m_angleDeviation / 2);
    }
    fireAt(a, speedAddition, reboundAddition);
    return;
  }
  const int n = m_bulletNum + (owner ? owner->getRoleAttrValue(Level::CURR, Attr::SHOTGUN_BULLET_NUM) : 0);
  for (int i = 0; i < n; ++i) {
    const int s = i % 2 == 1 ? -1 : 1;
    // Integer division truncates towards zero, so i = 0, 1, 2, 3, 4 gives k = 0, -1, 1, -2, 2.
    // With an interval of 10 degrees the bullets leave at 0, -10, 10, -20 and 20 around the aim;
    // an even count has its extra bullet on the negative side.
    const int k = s * (i + 1) / 2;
    fireAt(a + static_cast<float>(m_bulletIntervalAngle * k), speedAddition, reboundAddition);
  }
}

}  // namespace cg
