#pragma once
// A straight-flying bullet. It moves itself each physics tick and sweeps its path with a
// ray cast, so it meets the first living actor (or obstacle) along the way however fast it
// flies: physics sensors would let a fast bullet pass through a thin target and report
// overlaps a step late. On the first accepted contact it hits, shows a random explosion,
// optionally damages everything in a blast circle, and goes back to the object pool.

#include "actors/HitValues.h"
#include "fx/OnResReset.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace cg {

class SkillShowBase;
struct BulletType;

class NormalBulletBehaviour : public platform::Component, public OnResReset {
 public:
  /// Fresh list and flags, the hit dictionary kept (creation and every reuse).
  void onReset() override;
  void setBulletType(const BulletType& bulletType);
  virtual void setFlyData(SkillShowBase* skillShow, const glm::vec2& startPos, const glm::vec2& dir,
                          float speedAddition, int reboundNumAddition, platform::SceneObject* targetGameObj);
  /// Starts the flight (the normal bullet flies straight along m_flyDir).
  virtual void initFly() {}
  /// Flight time; back to the pool at the type's maximum flight time.
  void updateBulletFly(float deltaTime);
  /// The explosion visual at `boomPos`, facing back along the flight.
  void boomEffect(const glm::vec2& boomPos);
  /// Everything in the blast circle at `boomPos` except what this bullet already hit.
  void boomHit(const glm::vec2& boomPos);

  const BulletType* bulletType() const { return m_bulletType; }
  float currSpeed() const { return m_currSpeed; }
  float nowFlyTime() const { return m_nowFlyTime; }
  const glm::vec2& flyDir() const { return m_flyDir; }
  int reboundNum() const { return m_reboundNum; }
  bool isHit() const { return m_bIsHit; }
  /// True from setFlyData until the bullet goes back to the pool.
  bool isFlying() const { return m_bFlying; }

 protected:
  void onCreate() override { onReset(); }
  void onFrameTick(float deltaTime) override { updateBulletFly(deltaTime); }
  void onPhysicsTick(float step) override;
  /// Moves the bullet `distance` along m_flyDir, stopping at the first accepted contact.
  void sweep(float distance);
  /// Back to the pool (or destroyed when the pool did not make it).
  void release();

  platform::Ref<SkillShowBase> m_skillShow;
  std::shared_ptr<HitValueDic> m_dicHitValue;
  platform::Ref<platform::SceneObject> m_targetGameObj;
  float m_currSpeed = 0.0f;
  float m_nowFlyTime = 0.0f;
  glm::vec2 m_flyDir{1.0f, 0.0f};
  glm::vec2 m_startPos{0.0f};
  int m_reboundNum = 0;
  const BulletType* m_bulletType = nullptr;
  std::vector<platform::Ref<platform::SceneObject>> m_listCacheHitObj;
  bool m_bIsHit = false;
  bool m_bFlying = false;

 private:
  bool inCache(const platform::SceneObject* obj) const;
  std::shared_ptr<HitValueDic> blastDictionary(std::size_t index);
  std::vector<platform::Collider2D*> m_listOverlap;
  std::vector<platform::Ref<platform::SceneObject>> m_listVictims;
  std::vector<std::shared_ptr<HitValueDic>> m_listBlastDics;
};

}  // namespace cg
