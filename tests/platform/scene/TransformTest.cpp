/*
 * Checks how local position, rotation and scale combine down a chain of parents into a world
 * placement, and how world values set on a child are turned back into local ones. World values are
 * cached, so several tests move an ancestor and then ask a descendant again to prove that the
 * stale value is dropped. Two tests demand exact equality with a plain glm matrix computation,
 * because shortcuts for simple placements may not change results; elsewhere positions are compared
 * with a small tolerance. Angles are in degrees.
 */
#include "EngineFixture.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::SceneObject;

// The tolerance applies to each component separately. Turns go through float sines and cosines, so
// a result such as 0 may come out slightly off.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, WorldPlacementFollowsTheParentChain) {
  SceneObject* a = scene().createObject("A");
  SceneObject* b = a->createChild("B");
  SceneObject* c = b->createChild("C");
  a->transform().setLocalPosition(glm::vec3(10, 0, 0));
  a->transform().setLocalEulerAngles(glm::vec3(0, 0, 90));
  b->transform().setLocalPosition(glm::vec3(1, 0, 0));
  b->transform().setLocalScale(glm::vec3(2, 2, 1));
  c->transform().setLocalPosition(glm::vec3(1, 0, 0));
  expectNear(b->transform().position(), glm::vec3(10, 1, 0));
  // Worked from the inside out: c's (1,0,0) is doubled by b's scale to (2,0,0), b's offset makes
  // it (3,0,0), a's turn gives (0,3,0) and a's position (10,3,0).
  expectNear(c->transform().position(), glm::vec3(10, 3, 0));
  EXPECT_NEAR(c->transform().eulerAngles().z, 90.0f, 1e-3f);
  // Moving the root moves the cached world of the grandchild too.
  a->transform().setLocalPosition(glm::vec3(0, 0, 0));
  expectNear(c->transform().position(), glm::vec3(0, 3, 0));
}

TEST_F(TransformTest, NegativeScaleMirrorsChildrenButNotTheAxes) {
  SceneObject* a = scene().createObject("A");
  SceneObject* b = a->createChild("B");
  b->transform().setLocalPosition(glm::vec3(1, 0.5f, 0));
  a->transform().setLocalScale(glm::vec3(-1, 1, 1));
  expectNear(b->transform().position(), glm::vec3(-1, 0.5f, 0));
  // The axes come from the rotation alone. Taken from the first matrix column, right would be
  // (-1,0,0) here.
  expectNear(a->transform().right(), glm::vec3(1, 0, 0));
  expectNear(b->transform().lossyScale(), glm::vec3(-1, 1, 1));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
  SceneObject* a = scene().createObject("A");
  SceneObject* b = scene().createObject("B");
  SceneObject* moving = a->createChild("M");
  a->transform().setLocalPosition(glm::vec3(3, 4, 0));
  b->transform().setLocalPosition(glm::vec3(-2, 1, 0));
  b->transform().setLocalEulerAngles(glm::vec3(0, 0, 45));
  b->transform().setLocalScale(glm::vec3(2, 2, 1));
  moving->transform().setLocalPosition(glm::vec3(1, 1, 0));
  const glm::vec3 world = moving->transform().position();
  // M stands at (4,5,0) in the world. To stay there under b, which is scaled by 2, turned by 45
  // degrees and placed elsewhere, it needs a local scale of 0.5 in x and y, a turn of -45 degrees
  // and a position near (3.54,-0.71,0).
  moving->setParent(b, true);
  EXPECT_EQ(moving->parent(), b);
  expectNear(moving->transform().position(), world);
  expectNear(moving->transform().lossyScale(), glm::vec3(1, 1, 1));
  EXPECT_NEAR(moving->transform().eulerAngles().z, 0.0f, 1e-3f);

  moving->setParent(a, false);
  expectNear(moving->transform().position(), glm::vec3(3, 4, 0) + moving->transform().localPosition());
  moving->setParent(nullptr, true);
  EXPECT_EQ(moving->parent(), nullptr);
  EXPECT_EQ(scene().findRoot("M"), moving);
}

TEST_F(TransformTest, CannotBecomeItsOwnAncestor) {
  SceneObject* a = scene().createObject("A");
  SceneObject* b = a->createChild("B");
#ifdef NDEBUG
  a->setParent(b);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(platform::log::capturedContains(platform::log::Level::Error, "own descendant"));
#else
  // In debug builds the call aborts instead of logging an error and keeping the hierarchy.
  // EXPECT_DEATH runs it in a child process, so the test itself goes on; the expected text differs
  // from the logged one.
  EXPECT_DEATH({ a->setParent(b); }, "own ancestor");
#endif
}

TEST_F(TransformTest, SetWorldPositionUnderARotatedParent) {
  SceneObject* a = scene().createObject("A");
  SceneObject* b = a->createChild("B");
  a->transform().setLocalEulerAngles(glm::vec3(0, 0, 90));
  a->transform().setLocalPosition(glm::vec3(5, 5, 0));
  b->transform().setPosition(glm::vec3(0, 0, 0));
  expectNear(b->transform().position(), glm::vec3(0, 0, 0));
  // The world origin is (-5,-5,0) away from a; undoing a's quarter turn maps (x,y) to (y,-x),
  // which gives (-5,5,0).
  expectNear(b->transform().localPosition(), glm::vec3(-5, 5, 0));
}

TEST_F(TransformTest, WorldMatrixIsTheProductOfTheLocalPlacementsDownTheChain) {
  SceneObject* a = scene().createObject("A");
  SceneObject* b = a->createChild("B");
  SceneObject* c = b->createChild("C");
  a->transform().setLocalPosition(glm::vec3(3, -2, 1));
  a->transform().setLocalEulerAngles(glm::vec3(0, 0, 30));
  a->transform().setLocalScale(glm::vec3(2, 2, 1));
  b->transform().setLocalPosition(glm::vec3(1, 4, 0));
  b->transform().setLocalEulerAngles(glm::vec3(10, 20, -75));
  b->transform().setLocalScale(glm::vec3(-1, 0.5f, 3));
  c->transform().setLocalPosition(glm::vec3(-2, 0.5f, 2));
  // Translation times rotation times scale, so a point is scaled first, then turned, then moved.
  // The parent's matrix goes on the left when these are chained.
  const auto local = [](const platform::Transform& t) {
    return glm::scale(glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()),
                      t.localScale());
  };
  const glm::mat4 expected = local(a->transform()) * local(b->transform()) * local(c->transform());
  const glm::mat4& world = c->transform().worldMatrix();
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) EXPECT_NEAR(world[col][row], expected[col][row], 1e-5f) << col << "," << row;
  }
}

// Replays and reports depend on placements to the last bit: chains that turn about the
// screen axis only must give the very values of the general product, whether they stay
// flat, leave it (a turn about x) or come back to it.
TEST_F(TransformTest, ChainsTurningAboutTheScreenAxisPlaceExactlyAsTheGeneralProduct) {
  struct Placement {
    glm::vec3 position, degrees, scale;
  };
  const struct {
    const char* name;
    Placement parent, child, grandchild;
  } cases[] = {
      {"unturned", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {{1.5f, -2, 0}, {0, 0, 0}, {1, 1, 1}}, {{0.3f, 0.7f, 0}, {0, 0, 0}, {1, 1, 1}}},
      {"turned, mirrored, scaled",
       {{3.1f, -2.7f, 0.5f}, {0, 0, 33.3f}, {-1.5f, 0.75f, 2}},
       {{0.37f, 4.1f, -1}, {0, 0, -117.9f}, {0.4f, -0.4f, 1}},
       {{-2.2f, 0.9f, 0.25f}, {0, 0, 271}, {1.1f, 3, 0.5f}}},
      {"a parent turned about x",
       {{1, 2, 3}, {25, 0, 40}, {1, 1, 1}},
       {{0.5f, -0.5f, 0}, {0, 0, 15}, {2, 2, 1}},
       {{1, 1, 0}, {0, 0, -60}, {1, 1, 1}}},
      {"a child turned about y",
       {{-4, 1, 0}, {0, 0, 200}, {0.9f, 0.9f, 1}},
       {{0.5f, 0.25f, 0}, {0, 30, 10}, {1, 1, 1}},
       {{0.1f, -1.3f, 0}, {0, 0, 95}, {1, -1, 1}}},
  };
  // Starts from the stored quaternion, not from the degrees, so rounding in the angle conversion
  // is the same on both sides and only the products are compared.
  const auto local = [](const platform::Transform& t) {
    return glm::scale(glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()),
                      t.localScale());
  };
  const auto place = [](SceneObject* object, const Placement& p) {
    object->transform().setLocalPosition(p.position);
    object->transform().setLocalEulerAngles(p.degrees);
    object->transform().setLocalScale(p.scale);
  };
  SceneObject* a = scene().createObject("A");
  SceneObject* b = a->createChild("B");
  SceneObject* c = b->createChild("C");
  // One chain placed case after case: each case also checks the cached values left by
  // the previous one were recomputed.
  for (int pass = 0; pass < 2; ++pass) {
    // The second pass begins with the unturned case straight after the chain whose child turned
    // about y, which covers the return from a general placement to a flat one.
    for (const auto& test : cases) {
      place(a, test.parent);
      place(b, test.child);
      place(c, test.grandchild);
      const glm::mat4 expectedB = local(a->transform()) * local(b->transform());
      // Float matrix products are not associative: (A*B)*C and A*(B*C) can differ in the last bit.
      // The grandchild therefore extends expectedB, matching a chain built from the root down.
      const glm::mat4 expectedC = expectedB * local(c->transform());
      const glm::mat4& worldB = b->transform().worldMatrix();
      const glm::mat4& worldC = c->transform().worldMatrix();
      for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
          EXPECT_EQ(worldB[col][row], expectedB[col][row]) << test.name << " child " << col << "," << row;
          EXPECT_EQ(worldC[col][row], expectedC[col][row]) << test.name << " grandchild " << col << "," << row;
        }
      }
    }
  }
}

TEST_F(TransformTest, WorldPositionsSetUnderAParentGiveTheLocalValuesOfTheGeneralInverse) {
  // Parents that only move take a shorter path than turned, scaled or mirrored ones; both
  // must give the local values the full inverse gives, to the last bit.
  const struct {
    const char* name;
    glm::vec3 position, degrees, scale;
  } parents[] = {
      {"at the origin", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {"moved", {3.1f, -2.7f, 0.5f}, {0, 0, 0}, {1, 1, 1}},
      {"moved far", {1234.567f, -0.001f, -7}, {0, 0, 0}, {1, 1, 1}},
      {"turned", {0.3f, 0.2f, 0}, {0, 0, 30}, {1, 1, 1}},
      {"scaled", {1, 1, 0}, {0, 0, 0}, {2, 2, 1}},
      {"mirrored", {-1, 0.5f, 0}, {0, 0, 0}, {-1, 1, 1}},
      {"depth scaled", {0, 0, 1}, {0, 0, 0}, {1, 1, 3}},
  };
  const glm::vec3 worlds[] = {{0, 0, 0}, {0.1f, -0.7f, 0}, {-13.37f, 42.5f, 0.25f}, {1e-7f, 300.5f, -2}};
  SceneObject* grand = scene().createObject("Grand");
  // Offsetting the grandparent keeps the parent's world position apart from its local one, so a
  // conversion that used only the parent's local values would fail.
  grand->transform().setLocalPosition(glm::vec3(0.75f, -1.25f, 0));
  SceneObject* parent = grand->createChild("Parent");
  SceneObject* child = parent->createChild("Child");
  SceneObject* leaf = child->createChild("Leaf");
  for (const auto& p : parents) {
    parent->transform().setLocalPosition(p.position);
    parent->transform().setLocalEulerAngles(p.degrees);
    parent->transform().setLocalScale(p.scale);
    for (const glm::vec3& world : worlds) {
      const glm::mat4 inverse = glm::inverse(parent->transform().worldMatrix());
      child->transform().setPosition(world);
      // For example, the scaled parent stands at (1.75,-0.25,0) in the world, so world
      // (0.1,-0.7,0) becomes about (-0.825,-0.225,0) after subtracting that and halving.
      const glm::vec3 expected(inverse * glm::vec4(world, 1.0f));
      const glm::vec3& got = child->transform().localPosition();
      EXPECT_EQ(got.x, expected.x) << p.name;
      EXPECT_EQ(got.y, expected.y) << p.name;
      EXPECT_EQ(got.z, expected.z) << p.name;
      // The round trip gets a wider tolerance. The "moved far" parent lies beyond x = 1234, where
      // neighbouring floats are about 0.00012 apart, already more than the default 1e-4.
      expectNear(child->transform().position(), world, 1e-3f);
      // The move reaches the child's own children.
      expectNear(leaf->transform().position(), child->transform().position());
    }
  }
}

TEST_F(TransformTest, WorldPositionsSetUnderAParentFollowItsLaterMoves) {
  SceneObject* a = scene().createObject("A");
  SceneObject* b = a->createChild("B");
  a->transform().setLocalPosition(glm::vec3(5, 5, 0));
  b->transform().setPosition(glm::vec3(1, 1, 0));
  expectNear(b->transform().localPosition(), glm::vec3(-4, -4, 0));
  // The parent turns and moves: a world position set afterwards uses its new placement.
  a->transform().setLocalEulerAngles(glm::vec3(0, 0, 90));
  a->transform().setLocalPosition(glm::vec3(-3, 0, 0));
  b->transform().setPosition(glm::vec3(1, 1, 0));
  expectNear(b->transform().position(), glm::vec3(1, 1, 0));
  // From a at (-3,0,0) the target lies at (4,1,0); undoing the quarter turn gives (1,-4,0).
  // Keeping the earlier local (-4,-4,0) would be wrong although the same world position was asked
  // for.
  expectNear(b->transform().localPosition(), glm::vec3(1, -4, 0));
}

TEST_F(TransformTest, TheSameWorldAnglesAskedAgainAfterTheParentOrTheObjectTurnedStillHold) {
  SceneObject* a = scene().createObject("A");
  SceneObject* b = a->createChild("B");
  b->transform().setEulerAngles(glm::vec3(0, 0, 30));
  a->transform().setLocalEulerAngles(glm::vec3(0, 0, 50));
  // a's turn has carried b to 80 degrees, so repeating the earlier request is real work: the local
  // angle must become 30 - 50 = -20, read back as 340.
  b->transform().setEulerAngles(glm::vec3(0, 0, 30));
  EXPECT_NEAR(b->transform().eulerAngles().z, 30.0f, 1e-3f);
  EXPECT_NEAR(b->transform().localEulerAngles().z, 340.0f, 1e-3f);
  b->transform().setLocalEulerAngles(glm::vec3(0, 0, 5));
  // This time b itself was turned, to 55 degrees in the world. Skipping the call because 30 was
  // the last value asked for would leave it there.
  b->transform().setEulerAngles(glm::vec3(0, 0, 30));
  EXPECT_NEAR(b->transform().eulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(TransformTest, SettingTheSamePlacementAgainIsNoChange) {
  SceneObject* a = scene().createObject("A");
  a->transform().setLocalPosition(glm::vec3(1, 2, 0));
  a->transform().setLocalEulerAngles(glm::vec3(0, 0, 40));
  a->transform().setLocalScale(glm::vec3(2, 2, 1));
  // The first placement set the flag, so it has to be cleared before equal values are set again.
  a->transform().clearChanged();
  a->transform().setLocalPosition(glm::vec3(1, 2, 0));
  a->transform().setLocalEulerAngles(glm::vec3(0, 0, 40));
  a->transform().setLocalScale(glm::vec3(2, 2, 1));
  EXPECT_FALSE(a->transform().hasChanged());
  a->transform().setLocalEulerAngles(glm::vec3(0, 0, 41));
  EXPECT_TRUE(a->transform().hasChanged());
}

TEST_F(TransformTest, HasChangedIsSetByAnAncestorMove) {
  SceneObject* a = scene().createObject("A");
  SceneObject* b = a->createChild("B");
  (void)b->transform().position();
  // Reading the position first brings b's cached placement up to date, so the flag seen below can
  // come only from a's move.
  b->transform().clearChanged();
  a->transform().setLocalPosition(glm::vec3(1, 0, 0));
  EXPECT_TRUE(b->transform().hasChanged());
}

TEST_F(TransformTest, EulerAnglesRoundTripInZXYOrder) {
  const glm::vec3 angles(10, 20, 30);
  const glm::vec3 back = platform::Transform::toEuler(platform::Transform::fromEuler(angles));
  expectNear(back, angles, 1e-3f);
  // z is applied first: rotating (1,0,0) by z=90 then y=90 gives (0,1,0) unchanged by y.
  const glm::vec3 v = platform::Transform::fromEuler(glm::vec3(0, 90, 90)) * glm::vec3(1, 0, 0);
  // Turning about y first would give a different answer: (1,0,0) would go to (0,0,-1), which the
  // turn about z leaves alone.
  expectNear(v, glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace cg::test
