#pragma once
// The real engine headless with the shipped configuration and an object pool, plus small
// actors (a role with a collider and the two controllers) to shoot at. Frames are 1/64 s
// so timers count down exactly; the physics step is set to the same length, so every
// frame runs one physics tick.

#include "GameEngineFixture.h"
#include "actors/RoleBev.h"
#include "combat/CombatSeams.h"
#include "config/BulletConfig.h"
#include "config/SkillConfig.h"

#include <glm/vec2.hpp>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace cg::platform {
class SceneObject;
}

namespace cg {
class ResPool;
class NormalBulletBehaviour;
}  // namespace cg

namespace cg::test {

inline constexpr float kFrame = 1.0f / 64.0f;

/// A role as actors make one: alive while not dead.
class TestRole : public RoleBev {
 public:
  bool isAlive() const override { return getStateValue() != NormalStateType::DEAD; }
  platform::SceneObject* getTargetGameObj() const override { return m_target.get(); }
  platform::Ref<platform::SceneObject> m_target;
};

class CombatFixture : public GameEngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  void frames(int n) { step(n, kFrame); }
  /// An actor at `pos` on physics layer `layer` with a circle collider of `radius`.
  TestRole* makeActor(const std::string& name, glm::vec2 pos, std::string_view layer, int hp, float radius = 0.4f);
  /// A static obstacle (no IOnHit) of `size` at `pos` on layer "Wall".
  platform::SceneObject* makeWall(glm::vec2 pos, glm::vec2 size);
  /// A skill record kept by the fixture.
  SkillType& makeSkill(int castType, std::initializer_list<int> effects, std::initializer_list<const char*> values,
                       float stiff = 0.25f, float cd = 0.5f, int costMp = 0);
  /// A bullet record kept by the fixture.
  BulletType& makeBullet(float speed, float maxFlyTime, int rangeHitRadius = 0, int layer = 13,
                         std::string res = "Bullets/PlayerBolt");
  /// Bullets of `path` in flight, in hand-out order.
  std::vector<NormalBulletBehaviour*> flying(const std::string& path = "Bullets/PlayerBolt") const;
  int hp(const RoleBev& r) const { return r.getRoleAttrValue(RoleBev::AttrLevelType::CURR, RoleBev::AttrType::HP); }
  static void setAttr(RoleBev& r, RoleBev::AttrType t, int v) { r.roleData().initAttrValue(t, v); }

  ResPool* m_pool = nullptr;
  std::deque<SkillType> m_skills;
  std::deque<BulletType> m_bullets;
  int m_nextId = 9001;
};

}  // namespace cg::test
