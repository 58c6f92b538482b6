// Drops on the whole game scene: a killed mob scatters its items, they are flung along
// the blow, and everything but gold flies to the player and is picked up.
#include "PlayerFixture.h"
#include "actors/DropActionBev.h"
#include "actors/DropGoldAbsorb.h"
#include "actors/DropPickUpBev.h"
#include "actors/DropSpawner.h"
#include "actors/HandlerMob.h"
#include "actors/HitValues.h"
#include "actors/MapFixedDirSprintBev.h"
#include "actors/MapLayerOrderInit.h"
#include "actors/MapRandomProp.h"
#include "actors/MapSelfRotationBev.h"
#include "actors/MapTeleporterBev.h"
#include "actors/MapWoodenBoxBev.h"
#include "actors/MobBev.h"
#include "actors/PlayerBev.h"
#include "actors/PosDropItemBev.h"
#include "combat/SkillControlEffectCtrl.h"
#include "config/MobConfig.h"
#include "fx/ResPool.h"
#include "levels/HandlerCheckpoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

namespace cg::test {
namespace {

using A = RoleData::AttrType;
using L = RoleData::AttrLevelType;
using platform::SceneObject;
using State = DropPickUpBev::PickUpState;

// Mob 301 drops gold and mana; 101 drops gold only.
constexpr int c_goldAndManaMob = 301;

// A direction or position that is not given leaves its key out of the dictionary instead of
// storing a zero vector, so a test can tell a missing value from a real one.
HitValues killingBlow(std::optional<glm::vec2> atkDir, std::optional<glm::vec2> hitPos = std::nullopt) {
  auto dic = std::make_shared<HitValueDic>();
  if (atkDir) (*dic)[std::string(HitValues::c_keyAtkDir)] = *atkDir;
  if (hitPos) (*dic)[std::string(HitValues::c_keyHitPos)] = *hitPos;
  return HitValues(1 << 30, dic);
}

// Runs each test inside a started run, with mobs and player held still so that movement comes from
// the drop or map component under test. Gold is observed through the spawner's sink, and other
// items through the pool's list of active objects.
class DropTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    startRun();
    // The sink receives gold at the moment it is dropped; the list keeps plain pointers and owns
    // nothing.
    DropSpawner::setGoldSink([this](SceneObject& gold) { m_golds.push_back(&gold); });
  }
  void TearDown() override {
    // The sink is static and its lambda holds this fixture's address, so it has to be cleared
    // before the fixture goes away, or gold dropped later would call into a dead object.
    DropSpawner::setGoldSink(nullptr);
    PlayerFixture::TearDown();
  }

  // Spawns a mob that stays where it is put. Its AI object is switched off and its velocity
  // zeroed, so a later change of position comes from what the test does to it.
  SceneObject* spawn(int mobId, glm::vec2 pos) {
    const MobType* type = MobConfig::Instance().findMobType(mobId);
    EXPECT_NE(type, nullptr);
    SceneObject* mob = HandlerMob::Instance()->spawnMob(*type, pos);
    if (SceneObject* ai = mob->getComponent<MobBev>()->m_aiGameObj.get()) ai->setActive(false);
    mob->transform().setPosition(glm::vec3(pos, 0.0f));
    if (auto* body = mob->getComponent<platform::RigidBody2D>()) body->setVelocity(glm::vec2(0.0f));
    // The transform was written directly, outside a physics step, so the physics world is told of
    // the new position before anything queries or moves the body.
    platform::PhysicsWorld::current()->syncTransforms();
    return mob;
  }

  /// The pick-ups handed out by the pool for `path`.
  static std::vector<SceneObject*> active(const char* path) {
    // A path that has no pool yet gives an empty list, so the tests that expect no drop also work
    // when nothing was ever created for that path.
    const ResPool::GBPoolInfo* info = ResPool::Instance()->findPoolInfo(path);
    return info != nullptr ? info->m_listActive.objects() : std::vector<SceneObject*>{};
  }

  /// Holds the player still where it is, so the flight has a fixed goal.
  void holdPlayer(glm::vec2 pos) {
    // Clearing the velocity matters as much as the position, because a moving body would drift off
    // again in the next step. Loops call this before each step for the same reason.
    player()->transform().setPosition(glm::vec3(pos, 0.0f));
    if (auto* body = player()->getComponent<platform::RigidBody2D>()) body->setVelocity(glm::vec2(0.0f));
  }

  // Filled by the sink in order of dropping. A test that checks several cases clears it between
  // them.
  std::vector<SceneObject*> m_golds;
};

TEST_F(DropTest, AKillScattersGoldToTheCrystalAndManaThatIsFlungThenPickedUp) {
  holdPlayer({-10.0f, 0.0f});
  SceneObject* mob = spawn(c_goldAndManaMob, {3.0f, 1.0f});
  // The blow's direction has length 4, yet the fling distance checked below fits a speed of 8, so
  // only the direction may count, not its length.
  mob->getComponent<MobBev>()->doDamage(killingBlow(glm::vec2(4.0f, 0.0f)));

  ASSERT_EQ(m_golds.size(), 1u);
  std::vector<SceneObject*> manas = active("Drops/Mana");
  ASSERT_EQ(manas.size(), 1u);
  SceneObject* mana = manas[0];
  SceneObject* gold = m_golds[0];
  EXPECT_EQ(gold->parent(), HandlerCheckpoint::Instance()->getMapGameObj());
  EXPECT_EQ(mana->parent(), HandlerCheckpoint::Instance()->getMapGameObj());
  EXPECT_EQ(gold->getComponent<DropPickUpBev>(), nullptr) << "gold waits for the crystal";
  auto* pickUp = mana->getComponent<DropPickUpBev>();
  ASSERT_NE(pickUp, nullptr);
  EXPECT_EQ(pickUp->m_itemId, 2);
  EXPECT_EQ(pickUp->pickUpState(), State::DropActioning);
  // Each drop starts at the mob's position (3, 1) plus an offset of 0 to 0.5 on each axis, which
  // gives x from 3 to 3.5 and y from 1 to 1.5.
  for (SceneObject* drop : {gold, mana}) {
    const glm::vec3 p = drop->transform().position();
    EXPECT_GE(p.x, 3.0f);
    EXPECT_LE(p.x, 3.5f);
    EXPECT_GE(p.y, 1.0f);
    EXPECT_LE(p.y, 1.5f);
  }
  const glm::vec2 goldStart = glm::vec2(gold->transform().position());

  // Flung along +x at 8 u/s slowing by 12: it stops after 2/3 s, about 2.7 units out.
  step(42);
  // Braking from 8 u/s at 12 u/s² covers 64 / 24 = 2.67 units. The 42 steps of 1/60 s make 0.7 s,
  // a little more than the 0.67 s needed to stop, and the tolerance absorbs the error of moving in
  // discrete steps.
  const glm::vec2 flung = glm::vec2(gold->transform().position()) - goldStart;
  EXPECT_NEAR(flung.x, 8.0f * 8.0f / (2.0f * 12.0f), 0.15f);
  EXPECT_NEAR(flung.y, 0.0f, 0.2f);
  // The fling component switches itself off when the drop stops. For mana the same moment starts
  // the flight to the player, while gold has no pick-up component and stays put.
  EXPECT_FALSE(gold->getComponent<ItemDropActionBev>()->enabled());
  EXPECT_EQ(pickUp->pickUpState(), State::PickUping);
  EXPECT_EQ(pickUp->m_playerGameObj.get(), &player()->gameObject());
  step(10);
  EXPECT_EQ(glm::vec2(gold->transform().position()) - goldStart, flung) << "gold lies still";

  // Mana flies to the player, about 16 units at 10 u/s, and gives 5 MP.
  player()->setRoleAttrValue(L::CURR, A::MP, 1);
  holdPlayer({-10.0f, 0.0f});
  // Mana stopped near x = 6, some 16 units from the player. It has been flying for about 12 steps,
  // and 60 more bring it to roughly 12 units, so about 4 are still left.
  step(60);
  EXPECT_TRUE(mana->activeSelf()) << "still on its way after one second";
  EXPECT_EQ(player()->getRoleAttrValue(L::CURR, A::MP), 1);
  // The limit of 120 steps is worth 20 units of flight, far more than remains, so a piece that
  // never arrives fails the check below instead of hanging the test.
  for (int i = 0; i < 120 && mana->activeSelf(); ++i) {
    holdPlayer({-10.0f, 0.0f});
    step();
  }
  EXPECT_FALSE(mana->activeSelf()) << "picked up and back in the pool";
  EXPECT_EQ(player()->getRoleAttrValue(L::CURR, A::MP), 6);
  EXPECT_TRUE(active("Drops/Mana").empty());
  // The object is kept for reuse rather than destroyed, which is why the pointers to mana and its
  // components stay valid for the second kill.
  EXPECT_EQ(ResPool::Instance()->findPoolInfo("Drops/Mana")->m_listUnActive.size(), 1u);

  // The next kill reuses the pooled pick-up, flung afresh.
  SceneObject* second = spawn(c_goldAndManaMob, {0.0f, 3.0f});
  // Without an attack direction the fling runs from the mob at (0, 3) to the hit at (0, 5),
  // straight up. Measured from the scattered drop instead, the direction could be (-0.5, 1.5),
  // whose normalised y is only 0.95, and the last check would fail.
  second->getComponent<MobBev>()->doDamage(killingBlow(std::nullopt, glm::vec2(0.0f, 5.0f)));
  ASSERT_EQ(active("Drops/Mana").size(), 1u);
  EXPECT_EQ(active("Drops/Mana")[0], mana);
  // A reused piece must start over: its previous life ended in the pick-up state, with the fling
  // switched off.
  EXPECT_EQ(pickUp->pickUpState(), State::DropActioning);
  auto* action = mana->getComponent<ItemDropActionBev>();
  EXPECT_TRUE(action->enabled());
  EXPECT_GT(action->m_dir.y, 0.99f) << "flung from the mob toward the point of impact";
}

// A kill needs a direction to drop anything. doKill carries no hit at all, and the second mob dies
// from a hit with no dictionary, so neither produces gold or mana from a mob that otherwise drops
// both.
TEST_F(DropTest, KillsWithoutADirectionDropNothing) {
  SceneObject* byKill = spawn(c_goldAndManaMob, {3.0f, 0.0f});
  byKill->getComponent<MobBev>()->doKill(true);
  SceneObject* bare = spawn(c_goldAndManaMob, {-3.0f, 0.0f});
  bare->getComponent<MobBev>()->doDamage(HitValues(1 << 30));
  step();
  EXPECT_TRUE(m_golds.empty());
  EXPECT_TRUE(active("Drops/Mana").empty());
}

TEST_F(DropTest, ManaAtFullManaIsConsumedWithoutPassingTheCap) {
  const int maxMp = player()->getRoleAttrValue(L::MAX, A::MP);
  player()->setRoleAttrValue(L::CURR, A::MP, maxMp);
  const glm::vec2 at = glm::vec2(player()->transform().position());
  SceneObject* mob = spawn(c_goldAndManaMob, at + glm::vec2(1.0f, 0.0f));
  // The mob stands one unit from the player, so the flight is short and the 240 steps below are a
  // generous limit.
  mob->getComponent<MobBev>()->doDamage(killingBlow(glm::vec2(1.0f, 0.0f)));
  ASSERT_EQ(active("Drops/Mana").size(), 1u);
  SceneObject* mana = active("Drops/Mana")[0];
  for (int i = 0; i < 240 && mana->activeSelf(); ++i) {
    holdPlayer(at);
    step();
  }
  // The piece must go even though it adds nothing; refusing it at full mana would leave it hanging
  // around the player.
  EXPECT_FALSE(mana->activeSelf());
  EXPECT_EQ(player()->getRoleAttrValue(L::CURR, A::MP), maxMp);
}

TEST_F(DropTest, TheCrystalPullsInFloorGoldAndPaysMoreAfterLevelTwenty) {
  struct Case {
    int level;
    int perPiece;
  };
  // The two levels sit on either side of the boundary: level 20 still pays 32 a piece and level 21
  // pays 48. Three pieces therefore make 96 and then 144.
  for (const Case c : {Case{20, 32}, Case{21, 48}}) {
    std::vector<platform::Ref<SceneObject>> golds;
    // A return value of true means that nothing is left to collect, which holds at once for an
    // empty list.
    EXPECT_TRUE(DropGoldAbsorb::absorbStep(golds, 1.0f / 60.0f, c.level, player())) << "nothing to collect";
    for (glm::vec2 at : {glm::vec2(4.0f, 3.0f), glm::vec2(-6.0f, 0.5f), glm::vec2(0.0f, 0.0f)}) {
      SceneObject* gold = ResPool::Instance()->createObj("Drops/Gold", HandlerCheckpoint::Instance()->getMapGameObj());
      ASSERT_NE(gold, nullptr);
      gold->transform().setPosition(glm::vec3(at, 0.0f));
      golds.emplace_back(gold);
    }
    // Taken before the first pass, because collecting the piece at the origin removes it from the
    // list and shifts the positions of the others.
    SceneObject* far = golds[1].get();
    // The tally runs on from the first case into the second, so the amounts are compared as
    // differences.
    const int before = player()->getTally(PlayerBev::TallyType::GOLD);
    EXPECT_FALSE(DropGoldAbsorb::absorbStep(golds, 1.0f / 60.0f, c.level, player()));
    EXPECT_EQ(golds.size(), 2u) << "the piece at the origin is collected on the first pass";
    // One pass moves a piece 15 / 60 = 0.25 units straight toward the origin. From (-6, 0.5), at a
    // distance of about 6.02, x changes by 0.25 * 6 / 6.02 = 0.249, to about -5.751.
    EXPECT_NEAR(far->transform().position().x, -6.0f + 0.25f * 6.0f / glm::length(glm::vec2(-6.0f, 0.5f)), 1e-4f);
    // Starts at 1 for the pass already made above. The call sits in the loop condition, so the
    // last pass, which empties the list, is not counted.
    int frames = 1;
    while (!DropGoldAbsorb::absorbStep(golds, 1.0f / 60.0f, c.level, player()) && frames < 600) ++frames;
    EXPECT_TRUE(golds.empty());
    EXPECT_EQ(player()->getTally(PlayerBev::TallyType::GOLD) - before, 3 * c.perPiece) << "level " << c.level;
    EXPECT_FALSE(far->activeSelf()) << "back in the pool";
    // About 5 units at 15 u/s, less the last unit: some twenty frames.
    EXPECT_GT(frames, 15);
    // The farthest piece has about 6.02 - 1 = 5.02 units to go before it is close enough to be
    // collected, which at 0.25 per pass is about 21 passes.
    EXPECT_LT(frames, 25);
  }
}

// Hits of 4 take the crate's 10 points to 6, then 2, then below zero, so the third one breaks it.
// A fourth lands before the object is gone and must not drop the item again.
TEST_F(DropTest, ACrateBreaksOnTheHitThatEmptiesItAndDropsItsFixedItemOnce) {
  holdPlayer({-6.0f, 0.0f});
  player()->setRoleAttrValue(L::CURR, A::MP, 1);
  SceneObject* map = HandlerCheckpoint::Instance()->getMapGameObj();
  platform::Ref<SceneObject> mana;
  struct Case {
    int dropId;
    std::size_t drops;
  };
  // 0 and an unknown id drop nothing; mana and gold drop one collectable piece.
  for (const Case c : {Case{0, 0}, Case{9999, 0}, Case{2, 1}, Case{1, 1}}) {
    // Counted afresh in each case, since a drop from an earlier case may still be lying on the
    // map.
    const std::size_t mapChildren = map->childCount();
    m_golds.clear();
    SceneObject* crateObj = scene().createObject("Crate");
    // This reference turns null when the object is destroyed, so it can be asked after the step;
    // the plain pointer could not.
    platform::Ref<SceneObject> crateRef(crateObj);
    crateObj->transform().setPosition(glm::vec3(2.0f, -3.0f, 0.0f));
    auto* crate = crateObj->addComponent<MapWoodenBoxBev>();
    crate->m_hp = 10;
    crateObj->addComponent<PosDropItemBev>()->m_dropId = c.dropId;
    // Hits go through the interface, found by asking the object for it, so the crate must be
    // reachable without knowing its class.
    IOnHit* onHit = crateObj->getComponent<IOnHit>();
    ASSERT_NE(onHit, nullptr);
    onHit->doDamage(HitValues(4));
    onHit->doDamage(HitValues(4));
    EXPECT_TRUE(crateObj->getComponent<IRoleInfo>()->isAlive());
    EXPECT_EQ(map->childCount(), mapChildren);
    onHit->doDamage(HitValues(4));
    EXPECT_FALSE(crate->isAlive());
    onHit->doDamage(HitValues(4));  // a second blow in the same frame
    ASSERT_EQ(map->childCount(), mapChildren + c.drops) << "drop id " << c.dropId;
    if (c.drops == 1) {
      // A new child is appended, so the drop is the last one under the map.
      SceneObject* drop = map->child(map->childCount() - 1);
      // Exact equality is meant: a fixed drop lies where the crate stood, without the random
      // offset given to a mob's drops.
      EXPECT_EQ(glm::vec2(drop->transform().position()), glm::vec2(2.0f, -3.0f));
      EXPECT_EQ(drop->getComponent<ItemDropActionBev>(), nullptr) << "a fixed drop is not flung";
      auto* pickUp = drop->getComponent<DropPickUpBev>();
      if (c.dropId == 1) {
        EXPECT_EQ(pickUp, nullptr);
        EXPECT_EQ(m_golds, std::vector<SceneObject*>{drop}) << "gold waits for the crystal";
      } else {
        ASSERT_NE(pickUp, nullptr) << "an item nobody could take would lie there for good";
        EXPECT_EQ(pickUp->m_itemId, 2);
        // With no fling to wait for, the piece is ready to fly to the player from the start.
        EXPECT_EQ(pickUp->pickUpState(), State::PickUping);
        mana = drop;
      }
    }
    // The broken crate leaves the scene only when a step runs, which is what makes the extra blow
    // above possible.
    step();
    EXPECT_EQ(crateRef.get(), nullptr) << "the crate is gone";
  }
  // The mana flies 8 units to the player at 10 u/s and is taken there.
  ASSERT_NE(mana.get(), nullptr);
  // From (2, -3) to (-6, 0) is about 8.5 units. These 60 steps and the ones at the end of the last
  // two cases give some 10 units of flight.
  step(60);
  // The reference is null, so this piece was destroyed; mana dropped by a mob is switched off and
  // returned to its pool instead.
  EXPECT_EQ(mana.get(), nullptr);
  EXPECT_EQ(player()->getRoleAttrValue(L::CURR, A::MP), 6);
}

// The crate has no component naming a drop, so breaking it, with 5 damage against 3 points, must
// leave the map's child count unchanged and still remove the crate.
TEST_F(DropTest, ACrateWithoutAFixedDropDropsNothing) {
  SceneObject* map = HandlerCheckpoint::Instance()->getMapGameObj();
  const std::size_t mapChildren = map->childCount();
  platform::Ref<SceneObject> crateObj(scene().createObject("Crate"));
  crateObj->addComponent<MapWoodenBoxBev>()->m_hp = 3;
  crateObj->getComponent<MapWoodenBoxBev>()->doDamage(HitValues(5));
  step();
  EXPECT_EQ(crateObj.get(), nullptr);
  EXPECT_EQ(map->childCount(), mapChildren);
}

// The trigger handler is called directly with a contact that holds only the other object, so no
// real overlap is needed. The mob goes first, because its position must be untouched by a pad
// whose target is already set.
TEST_F(DropTest, TheTeleporterMovesOnlyThePlayerToItsTarget) {
  SceneObject* target = scene().createObject("Exit");
  target->transform().setPosition(glm::vec3(-7.0f, 4.0f, 0.0f));
  SceneObject* pad = scene().createObject("Teleporter");
  auto* teleporter = pad->addComponent<MapTeleporterBev>();
  teleporter->m_targetGameObj = target;
  SceneObject* mob = spawn(c_goldAndManaMob, {5.0f, 5.0f});

  platform::Contact byMob;
  byMob.otherObject = mob;
  teleporter->onTriggerEnter(byMob);
  EXPECT_EQ(glm::vec2(mob->transform().position()), glm::vec2(5.0f, 5.0f));

  platform::Contact byPlayer;
  byPlayer.otherObject = &player()->gameObject();
  teleporter->onTriggerEnter(byPlayer);
  // The player is checked after one step, so the move must also survive the physics update and not
  // be overwritten by the body's old position; the tolerance allows for movement in that step.
  step();
  const glm::vec2 at = glm::vec2(player()->transform().position());
  EXPECT_NEAR(at.x, -7.0f, 0.1f);
  EXPECT_NEAR(at.y, 4.0f, 0.1f);
}

TEST_F(DropTest, RandomDecorationPicksByWeightWithTheFirstEntryWinningZero) {
  using Entry = MapRandomProp::RandomEntry;
  const std::vector<Entry> zeroThenFive{Entry{nullptr, 0}, Entry{nullptr, 5}};
  // Draws 0..5: the zero-weight first entry wins only a = 0, one chance in six.
  EXPECT_EQ(MapRandomProp::chooseIndex(zeroThenFive, 0), 0u);
  for (int a = 1; a <= 5; ++a) EXPECT_EQ(MapRandomProp::chooseIndex(zeroThenFive, a), 1u) << a;
  const std::vector<Entry> threeWays{Entry{nullptr, 2}, Entry{nullptr, 1}, Entry{nullptr, 3}};
  // The first entry whose running total reaches the draw wins. Weights 2, 1, 3 give totals 2, 3,
  // 6, so draws 0 to 2 pick entry 0, draw 3 picks entry 1 and draws 4 to 6 pick entry 2. Because 0
  // is a possible draw, the first entry gets one draw more than its weight.
  const std::size_t expected[] = {0, 0, 0, 1, 2, 2, 2};
  for (int a = 0; a <= 6; ++a) EXPECT_EQ(MapRandomProp::chooseIndex(threeWays, a), expected[a]) << a;
}

// The weights 1, 2, 0 give running totals 1, 3, 3. The third entry never wins because the second
// already reaches the highest draw, 3.
TEST_F(DropTest, RandomDecorationFromItsTemplateKeepsExactlyOneAlternative) {
  const char* json = R"({ "name": "Decor",
    "components": [ { "type": "MapRandomProp", "fields": { "m_listRandomGameObj": [
      { "m_gameObj": "Rock", "m_probability": 1 }, { "m_gameObj": "Bush", "m_probability": 2 },
      { "m_gameObj": "Never", "m_probability": 0 } ] } } ],
    "children": [ { "name": "Rock" }, { "name": "Bush" }, { "name": "Never" } ] })";
  int kept[3] = {0, 0, 0};
  for (int i = 0; i < 40; ++i) {
    std::string error;
    auto tree = platform::TemplateLibrary::shared().buildFromText(json, "test/Decor", &error);
    ASSERT_NE(tree, nullptr) << error;
    SceneObject* decor = scene().adopt(std::move(tree));
    // The choice is made once the component runs in the scene; after this step the losing children
    // must be gone, not merely hidden.
    step();
    ASSERT_EQ(decor->childCount(), 1u);
    const std::string name = decor->child(0)->name();
    // A name other than Rock or Bush lands in the third slot, so an unexpected survivor fails the
    // last count.
    kept[name == "Rock" ? 0 : name == "Bush" ? 1 : 2] += 1;
    decor->destroy();
  }
  // Draws 0..3: Rock takes 0 and 1, Bush 2 and 3; forty makes missing either unthinkable.
  EXPECT_GT(kept[0], 0);
  EXPECT_GT(kept[1], 0);
  EXPECT_EQ(kept[0] + kept[1], 40);
  EXPECT_EQ(kept[2], 0) << "a zero weight after the first entry never wins";
  std::string error;
  // A negative weight is rejected while the template is being built: no tree comes back, and the
  // error names the field so that the data can be corrected.
  EXPECT_EQ(platform::TemplateLibrary::shared().buildFromText(
                R"({ "components": [ { "type": "MapRandomProp", "fields": { "m_listRandomGameObj": [
                  { "m_gameObj": "Rock", "m_probability": -1 } ] } } ], "children": [ { "name": "Rock" } ] })",
                "test/Bad", &error),
            nullptr);
  EXPECT_NE(error.find("m_probability"), std::string::npos) << error;
}

TEST_F(DropTest, TheSprintPadShovesAlongItsFacingAndSparesTheImmune) {
  SceneObject* pad = scene().createObject("Pad");
  // Turned by 90 degrees about z, the pad faces +y instead of +x, so a shove along a fixed world
  // axis would show up as movement in x.
  pad->transform().setLocalEulerAngles(glm::vec3(0.0f, 0.0f, 90.0f));
  auto* sprint = pad->addComponent<MapFixedDirSprintBev>();
  EXPECT_EQ(sprint->m_startSpeed, 30.0f);
  SceneObject* pushed = spawn(c_goldAndManaMob, {3.0f, 0.0f});
  SceneObject* immune = spawn(c_goldAndManaMob, {-3.0f, 0.0f});
  // Set before the contact, so the pad meets a mob that already refuses control effects.
  immune->getComponent<SkillControlEffectCtrl>()->setImmunityControl();
  for (SceneObject* mob : {pushed, immune}) {
    platform::Contact contact;
    contact.otherObject = mob;
    sprint->onTriggerEnter(contact);
  }
  // Six steps are 0.1 s. At the starting speed of 30 the shove covers at most 3 units, so more
  // than 1 shows a real push, while the immune mob may move less than 0.2.
  step(6);
  const glm::vec2 moved = glm::vec2(pushed->transform().position()) - glm::vec2(3.0f, 0.0f);
  EXPECT_GT(moved.y, 1.0f) << "shoved up, the pad's facing";
  EXPECT_NEAR(moved.x, 0.0f, 0.2f);
  EXPECT_LT(glm::length(glm::vec2(immune->transform().position()) - glm::vec2(-3.0f, 0.0f)), 0.2f);
}

TEST_F(DropTest, LayerOrderFollowsHeightOnTheObjectAndItsDescendants) {
  struct Case {
    float y;
    int order;
  };
  // The order is -100 times y with the fraction cut off toward zero: 1.237 gives -123.7 and so
  // -123, and -2.999 gives 299.9 and so 299. Rounding would give -124 and 300. Lower objects get
  // the higher order.
  for (const Case c : {Case{1.237f, -123}, Case{-0.5f, 50}, Case{0.004f, 0}, Case{-2.999f, 299}}) {
    SceneObject* root = scene().createObject("Decor");
    root->transform().setPosition(glm::vec3(4.0f, c.y, 0.0f));
    auto* own = root->addComponent<platform::SpriteRenderer>();
    SceneObject* child = scene().createObject("Leaf");
    child->setParent(root, false);
    SceneObject* grandChild = scene().createObject("Shadow");
    grandChild->setParent(child, false);
    // The deepest object is inactive on purpose: its renderer must get the order too, so that it
    // is right when the object is shown later.
    grandChild->setActive(false);
    auto* deep = grandChild->addComponent<platform::SpriteRenderer>();
    // Added last, when the whole tree with its renderers exists, so that all of them are there to
    // be found.
    root->addComponent<MapLayerOrderInit>();
    step();
    EXPECT_EQ(own->sortingOrder(), c.order) << "y " << c.y;
    EXPECT_EQ(deep->sortingOrder(), c.order) << "y " << c.y;
    root->destroy();
  }
}

TEST_F(DropTest, SelfRotationTurnsAboutTheScreenAxisAtItsSpeed) {
  SceneObject* decor = scene().createObject("Fan");
  auto* rotation = decor->addComponent<MapSelfRotationBev>();
  rotation->m_rotationSpeed = -90;
  // Sixty steps make one second, so a speed of -90 degrees per second should end at -90.
  step(60);
  float z = decor->transform().localEulerAngles().z;
  // The angle may be read back in the range 0 to 360, where -90 appears as 270; subtracting 360
  // makes it comparable.
  if (z > 180.0f) z -= 360.0f;
  EXPECT_NEAR(z, -90.0f, 2.0f);
}

}  // namespace
}  // namespace cg::test
