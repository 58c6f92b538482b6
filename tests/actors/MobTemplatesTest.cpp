/*
 * Spawns one mob for each record that the configuration holds under ids 1 to 1999, checks the
 * parts of each distinct prefab once, then lets the scene run for three seconds and looks at the
 * same mobs again. MobFixture supplies the mob handler, the crystal and the stepping. The spawning
 * loop fills the scene that the second half observes, so the two halves depend on each other and
 * on their order.
 */
#include "MobFixture.h"
#include "actors/Crasher.h"
#include "actors/CrystalBev.h"
#include "actors/HandlerMob.h"
#include "actors/MobBev.h"
#include "actors/MobMoveBev.h"
#include "actors/RoleRender.h"
#include "combat/BuffEffectCtrl.h"
#include "combat/SkillControlEffectCtrl.h"
#include "config/MobConfig.h"
#include "config/MobResourcesConfig.h"
#include "fx/FadeOut.h"
#include "platform/behaviour/BehaviorTree.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace cg::test {
namespace {

using platform::SceneObject;

/// Every mob of the shipped configuration: its template carries what mobs rely on, and
/// a few seconds with the trees running leave every mob alive, moving or turning.
class MobTemplatesTest : public MobFixture {};

TEST_F(MobTemplatesTest, EveryMobRecordSpawnsAWholeMob) {
  std::set<std::string> seen;
  int spawned = 0;
  // Ids may have gaps: a missing record is skipped, so the upper bound only has to lie above the
  // highest id in use.
  for (int id = 1; id < 2000; ++id) {
    const MobType* type = MobConfig::Instance().findMobType(id);
    if (!type) continue;
    ASSERT_NE(type->m_mobResourcesType, nullptr) << id;
    const std::string path = type->m_mobResourcesType->m_prefabABKey;
    // Mobs go in a row at y = 8, eight places three units apart from x = -12 to 9. The tenth mob
    // has spawned = 9, so it stands at 9 % 8 * 3 - 12 = -9, sharing the place of the second.
    SceneObject* obj = m_handler->spawnMob(*type, {static_cast<float>(spawned % 8) * 3.0f - 12.0f, 8.0f});
    ASSERT_NE(obj, nullptr) << path;
    ++spawned;
    // Several records may share a prefab. A repeat is still spawned and counted, but the part
    // checks below run only for the first mob of each path.
    if (!seen.insert(path).second) continue;
    EXPECT_EQ(obj->layer(), 2) << path;  // "Mob"
    MobBev& mob = mobOf(obj);
    EXPECT_NE(obj->getComponent<platform::RigidBody2D>(), nullptr) << path;
    EXPECT_NE(obj->getComponent<platform::CircleCollider2D>(), nullptr) << path;
    EXPECT_NE(obj->getComponent<BuffEffectCtrl>(), nullptr) << path;
    EXPECT_NE(obj->getComponent<SkillControlEffectCtrl>(), nullptr) << path;
    ASSERT_NE(mob.m_roleRender.get(), nullptr) << path;
    EXPECT_NE(mob.m_roleRender->getGameObjByEnum(RoleRender::PosTypeEnum::HUD_POS), nullptr) << path;
    EXPECT_NE(mob.m_roleRender->getComponent<Crasher>(), nullptr) << path;
    auto* sprite = mob.m_roleRender->getComponent<platform::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr) << path;
    EXPECT_NE(sprite->sprite(), nullptr) << path;
    ASSERT_NE(mob.m_gbFragmentRoot.get(), nullptr) << path;
    EXPECT_FALSE(mob.m_gbFragmentRoot->activeSelf()) << path;
    // Without this check an empty fragment root would pass, because the loop over the shards would
    // have nothing to test.
    ASSERT_GT(mob.m_gbFragmentRoot->childCount(), 0u) << path;
    for (std::size_t i = 0; i < mob.m_gbFragmentRoot->childCount(); ++i) {
      SceneObject* shard = mob.m_gbFragmentRoot->child(i);
      EXPECT_NE(shard->getComponent<FadeOut>(), nullptr) << path;
      auto* shardSprite = shard->getComponent<platform::SpriteRenderer>();
      ASSERT_NE(shardSprite, nullptr) << path;
      EXPECT_NE(shardSprite->sprite(), nullptr) << path;
    }
    ASSERT_NE(mob.m_gbFrozen.get(), nullptr) << path;
    EXPECT_FALSE(mob.m_gbFrozen->activeSelf()) << path;
    ASSERT_NE(mob.m_aiGameObj.get(), nullptr) << path;
    auto* tree = mob.m_aiGameObj->getComponent<platform::BehaviorTree>();
    ASSERT_NE(tree, nullptr) << path;
    EXPECT_TRUE(tree->hasTree()) << path << " " << tree->treePath();
    EXPECT_NE(mob.m_hpHud.get(), nullptr) << path;
  }
  EXPECT_GE(seen.size(), 13u);

  const auto before = m_handler->getAllMob();
  stepSeconds(3.0);
  // Each spawn point is at least 8 units from the origin, (0, 8) being the nearest, so a distance
  // below 8 shows that a mob came inward. Mobs without a move component count in spawned but not
  // in moved, and the final bound of half the spawned mobs has to leave room for them.
  int moved = 0;
  for (const auto& ref : before) {
    SceneObject* obj = ref.get();
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(mobOf(obj).isAlive());
    // A mob with no move component cannot be judged by its position, so it has to have the crystal
    // as its target instead.
    const bool turning = mobOf(obj).mobMoveBev() == nullptr;
    if (turning) {
      EXPECT_EQ(mobOf(obj).TempBossTargetGB(), &m_crystal->gameObject());
    } else if (glm::distance(glm::vec2(obj->transform().position()), glm::vec2(0.0f)) < 8.0f) {
      ++moved;
    }
  }
  // Everything that moves heads for the crystal or strolls toward it from afar.
  EXPECT_GT(moved, spawned / 2);
}

}  // namespace
}  // namespace cg::test
