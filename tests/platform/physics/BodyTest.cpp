/*
 * Runs the physics layer over Box2D and checks where objects end up, what overlap queries find and
 * which body a collider belongs to. Data flows both ways: a transform moved by hand is carried
 * into the simulation, and a step writes the simulated motion back to the transform. Tests set a
 * velocity, transform or state, run steps() at 0.02 s each, then read pos() or query the world;
 * where a change must count at once, they query without a step in between. Two tests look instead
 * at the allocator behind Box2D, whose kept blocks are shared by the whole process.
 */
#include "PhysicsFixture.h"
#include "platform/log/Log.h"
#include "platform/physics/Box2DMemory.h"
#include "platform/scene/TemplateLibrary.h"

#include <box2d/box2d.h>
#include <cstring>
#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::BodyType;
using platform::Freeze;
using platform::RigidBody2D;
using platform::SceneObject;

class PhysicsBodies : public PhysicsFixture {
 protected:
  /// Every collider found around `p` on any layer.
  std::size_t foundAt(glm::vec2 p, float radius = 0.1f) {
    // The result counts colliders, not bodies: an object with two shapes under the circle counts
    // twice.
    std::vector<platform::Collider2D*> out;
    return world().overlapCircle(p, radius, platform::PhysicsSettings::kAllLayers, out);
  }
};

TEST_F(PhysicsBodies, VelocityMovesTheBodyAndTheStepWritesTheTransform) {
  RigidBody2D* body = ball("Mob", "Mob", {0, 0});
  body->setVelocity({5, 0});
  steps(50);  // one second
  // 50 steps of 0.02 s at 5 units per second give 5 units. The unchanged y and speed also show
  // that no gravity or damping acts on the body.
  EXPECT_NEAR(pos(body->gameObject()).x, 5.0f, 1e-3f);
  EXPECT_NEAR(pos(body->gameObject()).y, 0.0f, 1e-4f);
  EXPECT_NEAR(body->velocity().x, 5.0f, 1e-4f);
  EXPECT_EQ(foundAt({5, 0}), 1u);
}

TEST_F(PhysicsBodies, MovingTheTransformMovesTheBodyAlsoRightAfterAStepWroteIt) {
  RigidBody2D* body = ball("Mob", "Mob", {0, 0});
  SceneObject* parent = scene().createObject("Map");
  parent->transform().setPosition(glm::vec3(10, 0, 0));
  // With the parent at x = 10, mixing up local and world coordinates would put the body 10 units
  // off.
  body->gameObject().setParent(parent);
  body->setVelocity({1, 0});
  steps(1);
  // A teleport right after the step wrote the transform back must not be lost.
  body->transform().setPosition(glm::vec3(-20, 3, 0));
  steps(1);
  // The teleport target plus one step of motion: 1 unit per second for 0.02 s.
  EXPECT_NEAR(pos(body->gameObject()).x, -20.0f + 0.02f, 1e-4f);
  EXPECT_NEAR(pos(body->gameObject()).y, 3.0f, 1e-4f);
  EXPECT_EQ(foundAt({-19.98f, 3}), 1u);
  // The wide circle would catch a collider left behind near the old place.
  EXPECT_EQ(foundAt({0, 0}, 2.0f), 0u);
}

TEST_F(PhysicsBodies, AStaticColliderFollowsItsTransformWithEveryColliderOnIt) {
  SceneObject* wall = object("Wall", "Wall", {0, 0});
  box(*wall, {1, 1});
  circle(*wall, 0.5f);
  wall->transform().setPosition(glm::vec3(7, 7, 0));
  steps(1);
  std::vector<platform::Collider2D*> out;
  // The box and the circle are both centred on the wall, so a small query at its new centre must
  // find the two of them.
  world().overlapCircle({7, 7}, 0.1f, bit("Wall"), out);
  EXPECT_EQ(out.size(), 2u);
  EXPECT_EQ(foundAt({0, 0}), 0u);
  // The wall has no RigidBody2D, so its colliders are in the world without a body component to
  // report.
  EXPECT_EQ(out[0]->attachedRigidBody(), nullptr);
}

TEST_F(PhysicsBodies, AStepLengthChangedMidRunIsUsedFromTheNextStep) {
  RigidBody2D* body = ball("Mob", "Mob", {0, 0});
  body->setVelocity({1, 0});
  const auto before = world().stepCount();
  step(1, 0.02f);
  EXPECT_EQ(world().stepCount(), before + 1);
  EXPECT_NEAR(pos(body->gameObject()).x, 0.02f, 1e-5f);
  // The death slow motion divides the step by ten.
  engine().clock().setFixedDeltaTime(0.002f);
  // The frame is still 0.02 s long, so it now holds 0.02 / 0.002 = 10 steps and the count goes
  // from 1 to 11. Ten steps of 0.002 s move the body by the same 0.02 as before, to 0.04.
  step(1, 0.02f);
  EXPECT_EQ(world().stepCount(), before + 11);
  EXPECT_NEAR(pos(body->gameObject()).x, 0.04f, 1e-4f);
  engine().clock().setFixedDeltaTime(0.02f);
  // Back at the normal length one frame is one step again, so the count ends at 12 with no extra
  // step from left-over time.
  step(1, 0.02f);
  EXPECT_EQ(world().stepCount(), before + 12);
  EXPECT_NEAR(pos(body->gameObject()).x, 0.06f, 1e-4f);
}

TEST_F(PhysicsBodies, FrozenAxesAreNotMovedByVelocityOrContactsButTransformsStillMoveThem) {
  RigidBody2D* frozen = ball("Dead", "Mob", {0, 0});
  frozen->setConstraints(Freeze::ALL);
  frozen->setVelocity({3, 3});
  // Frozen axes drop the velocity as soon as it is set, before a step runs.
  EXPECT_EQ(frozen->velocity(), glm::vec2(0.0f));
  // The 0.3 offset makes the hit oblique, so it would push the frozen body along both axes if it
  // could be moved.
  RigidBody2D* pusher = ball("Pusher", "Mob", {-2, 0.3f});
  pusher->setVelocity({4, 0});
  steps(50);
  EXPECT_NEAR(pos(frozen->gameObject()).x, 0.0f, 1e-5f);
  EXPECT_NEAR(pos(frozen->gameObject()).y, 0.0f, 1e-5f);
  EXPECT_NEAR(frozen->gameObject().transform().eulerAngles().z, 0.0f, 1e-3f);
  // The homing bullet moves itself through its transform.
  frozen->transform().setPosition(glm::vec3(0, 5, 0));
  steps(1);
  EXPECT_NEAR(pos(frozen->gameObject()).y, 5.0f, 1e-5f);

  // Only x is frozen here: the 2 along x is ignored, while y covers 1 unit in the second that 50
  // steps take.
  RigidBody2D* slider = ball("Slider", "Mob", {10, 0});
  slider->setConstraints(Freeze::POSITION_X);
  slider->setVelocity({2, 1});
  steps(50);
  EXPECT_NEAR(pos(slider->gameObject()).x, 10.0f, 1e-5f);
  EXPECT_NEAR(pos(slider->gameObject()).y, 1.0f, 1e-3f);
}

TEST_F(PhysicsBodies, FreezeRotationKeepsAnOffCentreHitFromTurningTheBody) {
  struct Case {
    std::uint8_t freeze;
    bool turns;
  };
  for (const Case& c : {Case{Freeze::ROTATION, false}, Case{Freeze::NONE, true}}) {
    RigidBody2D* target = ball("Target", "Mob", {0, 0});
    SceneObject& o = target->gameObject();
    box(o, {2, 0.5f});
    // Leaves the 2 x 0.5 box as the only shape, because a hit on a long box has a lever arm to
    // turn it.
    o.getComponent<platform::CircleCollider2D>()->setEnabled(false);
    target->setConstraints(c.freeze);
    // The box reaches from -1 to 1, so a hitter coming down at x = -0.9 strikes close to its left
    // end. In 40 steps it could travel 8 * 0.8 = 6.4 units, more than enough to get there from y =
    // 3.
    RigidBody2D* hitter = ball("Hitter", "Mob", {-0.9f, 3});
    hitter->setVelocity({0, -8});
    steps(40);
    const float z = o.transform().eulerAngles().z;
    // Angles wrap at 360, so a small clockwise turn reads as a large one: 355 gives min(355, 5) =
    // 5 degrees.
    const float turned = std::min(z, 360.0f - z);
    if (c.turns) {
      EXPECT_GT(turned, 1.0f);
    } else {
      EXPECT_LT(turned, 1e-3f);
    }
    // Both cases use the same spot. The objects must go, and a frame must pass to carry that out,
    // before the next pair is created.
    o.destroy();
    hitter->gameObject().destroy();
    steps(1);
  }
}

// A body that cannot turn and is round about its origin looks the same at any angle: an
// object that only faces somewhere (a mob, every frame) does not set it again.
TEST_F(PhysicsBodies, TurningARoundBodyThatCannotTurnLeavesItAloneAndAnyOtherShapeFollows) {
  // Reads the angle held by Box2D itself, since the transform alone cannot show whether the turn
  // was passed on. The body is found through the collider stored in its first fixture and matched
  // by object name, so names must be unique within this test. A body that is not found gives -1,
  // which none of the expected angles equals.
  const auto boxAngle = [&](const RigidBody2D& body) {
    for (b2Body* b = world().box2d().GetBodyList(); b; b = b->GetNext()) {
      if (b->GetFixtureList() &&
          reinterpret_cast<platform::Collider2D*>(b->GetFixtureList()->GetUserData().pointer)->gameObject().name() ==
              body.gameObject().name()) {
        return b->GetAngle();
      }
    }
    return -1.0f;
  };
  RigidBody2D* round = ball("Round", "Mob", {0, 0});
  round->setConstraints(Freeze::ROTATION);
  round->setVelocity({1, 0});
  RigidBody2D* square = ball("Square", "Mob", {10, 0});
  box(square->gameObject(), {2, 0.5f});
  // Without the circle only the long box is left, a shape for which the angle matters.
  square->gameObject().getComponent<platform::CircleCollider2D>()->setEnabled(false);
  square->setConstraints(Freeze::ROTATION);
  steps(1);
  for (RigidBody2D* body : {round, square}) body->transform().setEulerAngles(glm::vec3(0, 0, 90));
  steps(1);
  // The turn stays in the transform: Box2D still has 0 for the round body while the object faces
  // 90 degrees.
  EXPECT_FLOAT_EQ(boxAngle(*round), 0.0f);
  EXPECT_NEAR(round->transform().eulerAngles().z, 90.0f, 1e-3f) << "the step must not turn it back";
  // Two steps at 1 unit per second: 2 * 0.02 = 0.04.
  EXPECT_NEAR(pos(round->gameObject()).x, 0.04f, 1e-4f) << "it still moves";
  EXPECT_NEAR(boxAngle(*square), glm::radians(90.0f), 1e-5f);
  // A quarter turn swaps the sides of the 2 x 0.5 box, so its bounds become 0.5 wide and 2 high.
  const platform::Bounds bounds = square->gameObject().getComponent<platform::BoxCollider2D>()->bounds();
  EXPECT_NEAR(bounds.max.x - bounds.min.x, 0.5f, 0.05f);
  EXPECT_NEAR(bounds.max.y - bounds.min.y, 2.0f, 0.05f);
  // A move with the turn moves it, angle and all.
  round->transform().setPosition(glm::vec3(3, 0, 0));
  steps(1);
  // The angle skipped earlier is caught up here, because a changed position sends the whole pose
  // to Box2D.
  EXPECT_NEAR(boxAngle(*round), glm::radians(90.0f), 1e-5f);
  EXPECT_NEAR(round->transform().eulerAngles().z, 90.0f, 1e-3f);
}

// A big crowd overflows Box2D's step stack into a heap block taken and given back every
// step: the block is kept and handed out again, the smallest that fits first.
TEST(Box2DMemory, LargeBlocksGivenBackAreHandedOutAgainAndSmallOnesAreNot) {
  // Blocks kept by worlds from earlier tests would upset the counts below, so start from none.
  platform::releaseKeptBox2DBlocks();
  void* large = b2Alloc_Default(200 * 1024);
  void* larger = b2Alloc_Default(400 * 1024);
  std::memset(large, 1, 200 * 1024);
  // Only the pointer is passed back, so the allocator has to know the block's size by itself to
  // decide whether to keep it.
  b2Free_Default(large);
  b2Free_Default(larger);
  EXPECT_EQ(platform::keptBox2DBlocks(), 2u);
  // Both kept blocks could hold 150 KB; the 200 KB one is chosen, which leaves the 400 KB one for
  // the 300 KB request that follows. Taking the larger first would leave nothing that fits.
  EXPECT_EQ(b2Alloc_Default(150 * 1024), large) << "the smallest kept block that fits";
  EXPECT_EQ(b2Alloc_Default(300 * 1024), larger);
  EXPECT_EQ(platform::keptBox2DBlocks(), 0u);
  b2Free_Default(large);
  b2Free_Default(larger);
  void* small = b2Alloc_Default(64);
  b2Free_Default(small);
  // Still just the two large blocks: the 64 byte one was not added.
  EXPECT_EQ(platform::keptBox2DBlocks(), 2u);
  platform::releaseKeptBox2DBlocks();
  EXPECT_EQ(platform::keptBox2DBlocks(), 0u);
}

// A new world keeps large blocks ready for a crowded step; the block pool's 16 KB chunks,
// which Box2D holds for the world's life, never take one of them.
TEST_F(PhysicsBodies, NewWorldKeepsLargeBlocksReadyThatChunksNeverTake) {
  // The fixture's world has just been made, and nothing has drawn on its reserve yet.
  EXPECT_EQ(platform::keptBox2DBlocks(), platform::kReservedLargeBlocks);
  void* chunk = b2Alloc_Default(16 * 1024);
  EXPECT_EQ(platform::keptBox2DBlocks(), platform::kReservedLargeBlocks);
  b2Free_Default(chunk);
  EXPECT_EQ(platform::keptBox2DBlocks(), platform::kReservedLargeBlocks) << "a chunk given back is not kept";
  // Large enough to be served from the reserve, so the count drops by one until the block is given
  // back.
  void* overflow = b2Alloc_Default(120 * 1024);
  EXPECT_EQ(platform::keptBox2DBlocks(), platform::kReservedLargeBlocks - 1);
  b2Free_Default(overflow);
  EXPECT_EQ(platform::keptBox2DBlocks(), platform::kReservedLargeBlocks);
}

TEST_F(PhysicsBodies, KinematicBodiesMoveByVelocityAndAreNotPushed) {
  RigidBody2D* platformBody = ball("Kinematic", "Mob", {0, 0});
  platformBody->setBodyType(BodyType::KINEMATIC);
  platformBody->setVelocity({1, 0});
  RigidBody2D* pusher = ball("Pusher", "Mob", {3, 0});
  pusher->setVelocity({-5, 0});
  steps(50);
  EXPECT_NEAR(pos(platformBody->gameObject()).x, 1.0f, 1e-3f);
  // Unhindered, the pusher would be at 3 - 5 = -2 by now. Being well to the right of the kinematic
  // body shows that it was blocked, while that body kept its full 1 unit of travel.
  EXPECT_GT(pos(pusher->gameObject()).x, pos(platformBody->gameObject()).x + 0.9f);
}

TEST_F(PhysicsBodies, DeactivatingDisablingOrDestroyingLeavesTheSimulationAtOnce) {
  RigidBody2D* body = ball("Mob", "Mob", {0, 0});
  steps(1);
  ASSERT_EQ(foundAt({0, 0}), 1u);

  // From here to the destroy call no step runs between a change and its query, so each change must
  // reach Box2D immediately.
  body->gameObject().setActive(false);
  EXPECT_FALSE(body->isSimulated());
  EXPECT_EQ(foundAt({0, 0}), 0u);
  body->gameObject().setActive(true);
  EXPECT_EQ(foundAt({0, 0}), 1u);

  body->gameObject().getComponent<platform::CircleCollider2D>()->setEnabled(false);
  EXPECT_EQ(foundAt({0, 0}), 0u);
  body->gameObject().getComponent<platform::CircleCollider2D>()->setEnabled(true);
  EXPECT_EQ(foundAt({0, 0}), 1u);

  // A disabled body takes its colliders along: they do not turn static.
  body->setEnabled(false);
  EXPECT_EQ(foundAt({0, 0}), 0u);
  body->setEnabled(true);
  EXPECT_EQ(foundAt({0, 0}), 1u);

  body->gameObject().destroy();  // carried out at the end of the frame, but gone for physics now
  EXPECT_EQ(foundAt({0, 0}), 0u);
  // The step lets the pending destroy finish, after which the world must hold no record of the
  // body or its collider.
  steps(1);
  EXPECT_EQ(world().bodyCount(), 0u);
  EXPECT_EQ(world().colliderCount(), 0u);
}

TEST_F(PhysicsBodies, APooledBodyComesBackAtRestWhereItWasPlaced) {
  RigidBody2D* body = ball("Bullet", "Bullet", {0, 0}, 0.1f, true);
  body->setVelocity({10, 0});
  steps(5);
  body->gameObject().setActive(false);
  // Moved while inactive, so reactivation has to place the body from the transform and not from
  // where it last was.
  body->transform().setPosition(glm::vec3(-5, -5, 0));
  body->gameObject().setActive(true);
  EXPECT_EQ(body->velocity(), glm::vec2(0.0f));
  EXPECT_EQ(foundAt({-5, -5}), 1u);
  // With the old velocity of 10, three steps would carry it 0.6 units. Staying put shows that the
  // simulated body is at rest too, not just the reported value.
  steps(3);
  EXPECT_NEAR(pos(body->gameObject()).x, -5.0f, 1e-5f);
}

TEST_F(PhysicsBodies, CollidersBelongToTheNearestBodyUpTheChain) {
  SceneObject* root = object("Mob", "Mob", {0, 0});
  SceneObject* child = root->createChild("Blade");
  child->setLayer(layer("Mob"));
  child->transform().setLocalPosition(glm::vec3(2, 0, 0));
  platform::CircleCollider2D* bladeCollider = circle(*child, 0.25f);
  EXPECT_EQ(bladeCollider->attachedRigidBody(), nullptr);  // static until a body appears

  // Adding a body to the root takes over colliders already present below it, without a step.
  auto* body = root->addComponent<RigidBody2D>();
  EXPECT_EQ(bladeCollider->attachedRigidBody(), body);
  body->setVelocity({0, 1});
  steps(50);
  // The blade sits 2 units to the side of the root and rides along with it: one second at speed 1
  // takes it to (2, 1).
  EXPECT_EQ(foundAt({2, 1}), 1u);
  EXPECT_NEAR(pos(*child).y, 1.0f, 1e-3f);

  // Moving the child relative to its body moves its collider.
  child->transform().setLocalPosition(glm::vec3(-2, 0, 0));
  steps(1);
  // The local x is now -2, and the extra step adds 0.02 to the height of 1.
  EXPECT_EQ(foundAt({-2, 1.02f}), 1u);

  // Without the body the collider stays where it is, static.
  body->destroy();
  // A frame of zero length carries out the destroy without adding any simulated time.
  step(1, 0.0f);
  EXPECT_EQ(bladeCollider->attachedRigidBody(), nullptr);
  EXPECT_TRUE(bladeCollider->isSimulated());
  const glm::vec2 p = pos(*child);
  steps(5);
  // Exact equality is meant: nothing may move the collider once it is static.
  EXPECT_EQ(pos(*child), p);
  EXPECT_EQ(foundAt(p), 1u);
}

TEST_F(PhysicsBodies, ScaleResizesTheColliderAndALayerChangeFiltersAtOnce) {
  RigidBody2D* body = ball("Mob", "Mob", {0, 0}, 0.5f);
  body->transform().setLocalScale(glm::vec3(3, 3, 1));
  steps(1);
  // The scaled radius is 0.5 * 3 = 1.5, which covers x = 1.4. Unscaled, the shape and the query
  // would reach only 0.5 + 0.1 = 0.6.
  EXPECT_EQ(foundAt({1.4f, 0}), 1u);
  std::vector<platform::Collider2D*> out;
  body->gameObject().setLayer(layer("Bullet"));
  // No step follows the layer change, so the old layer must stop matching and the new one start
  // right away.
  EXPECT_EQ(world().overlapCircle({0, 0}, 0.1f, bit("Mob"), out), 0u);
  EXPECT_EQ(world().overlapCircle({0, 0}, 0.1f, bit("Bullet"), out), 1u);
}

TEST_F(PhysicsBodies, TemplatesCarryBodiesAndColliders) {
  const char* json = R"({
    "name": "Bullet", "layer": "Bullet", "position": [1, 2],
    "components": [
      { "type": "RigidBody2D", "fields": { "bodyType": "Kinematic", "freezeRotation": true, "velocity": [3, 0] } },
      { "type": "CircleCollider2D", "fields": { "radius": 0.25, "offset": [0.5, 0], "isTrigger": true } },
      { "type": "BoxCollider2D", "enabled": false, "fields": { "size": [2, 1] } }
    ] })";
  std::string error;
  auto tree = platform::TemplateLibrary::shared().buildFromText(json, "test", &error);
  ASSERT_TRUE(tree) << error;
  // The scene takes over the built tree; the pointer kept here does not own it.
  SceneObject* bullet = scene().adopt(std::move(tree));
  auto* body = bullet->getComponent<RigidBody2D>();
  auto* c = bullet->getComponent<platform::CircleCollider2D>();
  ASSERT_TRUE(body && c);
  EXPECT_EQ(body->bodyType(), BodyType::KINEMATIC);
  EXPECT_EQ(body->constraints(), Freeze::ROTATION);
  EXPECT_EQ(body->velocity(), glm::vec2(3, 0));
  EXPECT_TRUE(c->isTrigger());
  EXPECT_EQ(c->radius(), 0.25f);
  EXPECT_EQ(c->attachedRigidBody(), body);
  EXPECT_EQ(bullet->layer(), layer("Bullet"));
  // The template switches this collider off, so it exists as a component but stays out of the
  // simulation.
  EXPECT_FALSE(bullet->getComponent<platform::BoxCollider2D>()->isSimulated());
  steps(1);
  std::vector<platform::Collider2D*> out;
  // The object starts at x = 1, one step at speed 3 adds 0.06 and the collider's offset 0.5, which
  // gives 1.56. The query radius of 0.01 is far smaller than the 0.25 of the collider.
  EXPECT_EQ(world().overlapCircle({1.56f, 2}, 0.01f, bit("Bullet"), out), 1u);

  // An unknown bodyType must fail the whole build, with an error that names the field, and not
  // fall back to a default.
  const char* bad =
      R"({ "name": "X", "components": [ { "type": "RigidBody2D", "fields": { "bodyType": "Floating" } } ] })";
  EXPECT_FALSE(platform::TemplateLibrary::shared().buildFromText(bad, "bad", &error));
  EXPECT_NE(error.find("bodyType"), std::string::npos) << error;
}

}  // namespace
}  // namespace cg::test
