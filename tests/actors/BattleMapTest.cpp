// The shipped battle map with the player's real gun: its crates break under fire and pay
// out, its teleporters and sprint pads act on whoever walks onto them, its random
// decoration keeps one alternative per spot, and its obstacles are sorted by height.

#include "PlayerFixture.h"
#include "actors/CameraFollow.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/HitValues.h"
#include "actors/MapWoodenBoxBev.h"
#include "actors/MobBev.h"
#include "actors/PlayerBev.h"
#include "actors/PosDropItemBev.h"
#include "actors/SkillBevSeam.h"
#include "combat/CombatSeams.h"
#include "combat/SkillCastTypeToBev.h"
#include "combat/SkillShowBase.h"
#include "levels/HandlerCheckpoint.h"
#include "levels/PortalBev.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace cg::test {
namespace {

using platform::SceneObject;
using A = RoleData::AttrType;
using L = RoleData::AttrLevelType;

/// A run of level 1 on the shipped map with the real gun, its portals shut and its mobs
/// gone, so only the map and the player act. Hits count only while a battle runs, and
/// with its portals shut the level would end: the battle is held running.
class BattleMapTest : public PlayerFixture {
 protected:
  void TearDown() override {
    CombatSeams::shared() = CombatSeams{};
    PlayerFixture::TearDown();
  }

  void SetUp() override {
    PlayerFixture::SetUp();
    // The skills the game makes, in place of the fixture's counting ones.
    setAddSkillBev(
        [](SceneObject& obj, int skillId) -> IActiveSkill* { return SkillCastTypeToBev::addSkillBev(obj, skillId); });
    startRun();
    for (const auto& portal : HandlerCheckpoint::Instance()->portals()) {
      if (PortalBev* p = portal.get()) p->gameObject().setActive(false);
    }
    std::vector<SceneObject*> mobs;
    for (const auto& ref : HandlerMob::Instance()->getAllMob()) mobs.push_back(ref.get());
    for (SceneObject* mob : mobs) mob->getComponent<MobBev>()->doKill(false);
    CombatSeams::shared().battleRunning = [] { return true; };
    step();
    m_scenery = HandlerCheckpoint::Instance()->getMapGameObj()->parent();
    m_scenery = m_scenery ? m_scenery->find("Scenery") : scene().findRoot("Scenery");
    ASSERT_NE(m_scenery, nullptr);
  }

  SceneObject* part(std::string_view path) const {
    SceneObject* obj = m_scenery->find(path);
    EXPECT_NE(obj, nullptr) << path;
    return obj;
  }

  void placePlayer(glm::vec2 pos) {
    player()->transform().setPosition(glm::vec3(pos, 0.0f));
    player()->getComponent<platform::RigidBody2D>()->setVelocity(glm::vec2(0.0f));
    platform::PhysicsWorld::current()->syncTransforms();
  }

  glm::vec2 playerPos() const { return glm::vec2(player()->transform().position()); }

  SceneObject* m_scenery = nullptr;
};

TEST_F(BattleMapTest, TheGunBreaksACrateWhichPaysItsManaToThePlayer) {
  SceneObject* crate = part("Obstacles/Crate0");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->layer(), platform::PhysicsWorld::current()->layer("MapProp"));
  auto* box = crate->getComponent<MapWoodenBoxBev>();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(crate->getComponent<PosDropItemBev>()->m_dropId, 2);
  const int startHp = box->m_hp;
  platform::Ref<SceneObject> crateRef(crate);
  player()->setRoleAttrValue(L::CURR, A::MP, 10);

  // Facing right with nothing to aim at, the gun fires along +x into the crate.
  const glm::vec2 cratePos(crate->transform().position());
  placePlayer(cratePos - glm::vec2(3.0f, 0.0f));
  bool hurt = false;
  for (int i = 0; i < 60 * 8 && crateRef.get() != nullptr; ++i) {
    HandlerPlayer::Instance()->doAtk(HandlerPlayer::Instance()->selfUserId());
    step();
    if (crateRef.get() != nullptr && box->m_hp < startHp) hurt = true;
  }
  EXPECT_TRUE(hurt) << "shots land on the crate before it breaks";
  ASSERT_EQ(crateRef.get(), nullptr) << "the crate breaks under fire";
  // Its mana flies three units to the player and adds 5 MP; the gun spends some meanwhile.
  const int mpAtBreak = player()->getRoleAttrValue(L::CURR, A::MP);
  step(30);
  EXPECT_GT(player()->getRoleAttrValue(L::CURR, A::MP), mpAtBreak);
}

TEST_F(BattleMapTest, EachTeleporterSendsThePlayerBesideTheOtherOne) {
  struct Case {
    const char* pad;
    const char* arrival;
  };
  for (const Case c : {Case{"Teleporters/TeleporterWest", "Teleporters/ArrivalEast"},
                       Case{"Teleporters/TeleporterEast", "Teleporters/ArrivalWest"}}) {
    const glm::vec2 pad(part(c.pad)->transform().position());
    const glm::vec2 arrival(part(c.arrival)->transform().position());
    placePlayer(pad);
    step(3);
    EXPECT_LT(glm::length(playerPos() - arrival), 0.2f) << c.pad;
    step(30);
    EXPECT_LT(glm::length(playerPos() - arrival), 0.2f) << c.pad << ": arriving does not send it back";
  }
}

TEST_F(BattleMapTest, TheSprintPadFlingsThePlayerAlongTheWall) {
  SceneObject* pad = part("SprintPads/PadSouth");
  const glm::vec2 start(pad->transform().position());
  placePlayer(start);
  step(45);
  const glm::vec2 moved = playerPos() - start;
  EXPECT_GT(moved.x, 5.0f) << "30 u/s slowing by 60 carries it about 7.5 units";
  EXPECT_NEAR(moved.y, 0.0f, 0.3f);
}

TEST_F(BattleMapTest, EachRandomSpotKeepsOneDecorationAndObstaclesSortByHeight) {
  SceneObject* decor = part("Decor");
  int spots = 0;
  for (std::size_t i = 0; i < decor->childCount(); ++i) {
    SceneObject* spot = decor->child(i);
    if (spot->name().rfind("RandomDecor", 0) != 0) continue;
    ++spots;
    EXPECT_EQ(spot->childCount(), 1u) << spot->name();
  }
  EXPECT_EQ(spots, 5);

  SceneObject* obstacles = part("Obstacles");
  ASSERT_GT(obstacles->childCount(), 0u);
  int lowestObstacle = 0;
  for (std::size_t i = 0; i < obstacles->childCount(); ++i) {
    SceneObject* o = obstacles->child(i);
    const int expected = static_cast<int>(-100.0f * o->transform().position().y);
    const int order = o->getComponent<platform::SpriteRenderer>()->sortingOrder();
    EXPECT_EQ(order, expected) << o->name();
    lowestObstacle = std::min(lowestObstacle, order);
  }
  // Floor, then decoration, then the flat pads, all beneath every obstacle wherever it stands.
  const int floor = part("Floor")->child(0)->getComponent<platform::SpriteRenderer>()->sortingOrder();
  for (const char* group : {"Decor", "Teleporters", "SprintPads"}) {
    std::vector<platform::SpriteRenderer*> sprites;
    part(group)->getComponentsInChildren(sprites, true);
    ASSERT_FALSE(sprites.empty()) << group;
    for (const auto* sprite : sprites) {
      EXPECT_GT(sprite->sortingOrder(), floor) << group << "/" << sprite->gameObject().name();
      EXPECT_LT(sprite->sortingOrder(), lowestObstacle) << group << "/" << sprite->gameObject().name();
    }
  }
}

TEST_F(BattleMapTest, TheCameraRigComesFromItsTemplateWithAParallaxBackdrop) {
  CameraFollow* rig = CameraFollow::Instance();
  ASSERT_NE(rig, nullptr);
  SceneObject* background = rig->m_childTrans.get();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->parent(), &rig->gameObject());
  EXPECT_NE(background->getComponent<platform::SpriteRenderer>(), nullptr);
  placePlayer({8.0f, -4.0f});
  step(2);
  const glm::vec3 local = background->transform().localPosition();
  EXPECT_NEAR(local.x, -8.0f * CameraFollow::c_parallax, 0.05f);
  EXPECT_NEAR(local.y, 4.0f * CameraFollow::c_parallax, 0.05f);
}

}  // namespace
}  // namespace cg::test
