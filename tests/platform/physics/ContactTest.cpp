#include "PhysicsFixture.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::Contact;
using platform::RigidBody2D;
using platform::SceneObject;

class PhysicsContacts : public PhysicsFixture {
 protected:
  ContactRecorder* recorder(SceneObject& o) { return o.addComponent<ContactRecorder>(); }
};

TEST_F(PhysicsContacts, LayersDecideWhetherAndHowTwoCollidersMeet) {
  struct Case {
    const char* moverLayer;
    bool moverTrigger;
    const char* targetLayer;
    bool targetHasBody;  // false: a static collider
    int expectTriggers;
    int expectCollisions;
  };
  const Case cases[] = {
      {"Mob", false, "Player", true, 0, 1},    // solid actors bump
      {"Mob", false, "Wall", false, 0, 1},     // and stop at walls
      {"Bullet", true, "Mob", true, 1, 0},     // the player's bullet hits a mob
      {"Bullet", true, "Wall", false, 1, 0},   // and a wall
      {"Bullet", true, "Player", true, 0, 0},  // but never the player
      {"MobBullet", true, "Crystal", false, 1, 0}, {"MobBullet", true, "Mob", true, 0, 0},
      {"Player", false, "Trigger", false, 1, 0},  // a teleporter pad (trigger) sees the player
      {"Drop", false, "Player", true, 0, 0},
  };
  int index = 0;
  for (const Case& c : cases) {
    const float y = static_cast<float>(index++) * 10.0f;
    RigidBody2D* mover = ball("Mover", c.moverLayer, {-3, y}, 0.3f, c.moverTrigger);
    auto* moverLog = recorder(mover->gameObject());
    SceneObject* target = object("Target", c.targetLayer, {0, y});
    const bool targetTrigger = std::string(c.targetLayer) == "Trigger";
    if (c.targetHasBody) {
      auto* body = target->addComponent<RigidBody2D>();
      body->setConstraints(platform::Freeze::ALL);
    }
    box(*target, {1, 1}, targetTrigger);
    auto* targetLog = recorder(*target);
    mover->setVelocity({5, 0});
    steps(60);

    const std::string what = std::string(c.moverLayer) + " -> " + c.targetLayer;
    int triggers = 0, collisions = 0;
    for (const auto& e : moverLog->m_list) (e.trigger ? triggers : collisions)++;
    EXPECT_EQ(triggers, c.expectTriggers) << what;
    EXPECT_EQ(collisions, c.expectCollisions) << what;
    // Both sides hear the same contact, each naming the other.
    EXPECT_EQ(targetLog->m_list.size(), moverLog->m_list.size()) << what;
    EXPECT_EQ(moverLog->count("Target"), c.expectTriggers + c.expectCollisions) << what;
    EXPECT_EQ(targetLog->count("Mover"), c.expectTriggers + c.expectCollisions) << what;
    // Solid contacts block, triggers let the mover through.
    const float x = pos(mover->gameObject()).x;
    if (c.expectCollisions > 0) {
      EXPECT_LT(x, -0.7f) << what;
    } else {
      EXPECT_GT(x, 2.0f) << what;
    }
  }
}

TEST_F(PhysicsContacts, CollisionNormalsPointFromTheOtherColliderTowardTheReceiver) {
  RigidBody2D* left = ball("Left", "Mob", {-1, 0});
  RigidBody2D* right = ball("Right", "Mob", {1, 0});
  auto* leftLog = recorder(left->gameObject());
  auto* rightLog = recorder(right->gameObject());
  left->setVelocity({3, 0});
  right->setVelocity({-3, 0});
  steps(30);
  ASSERT_EQ(leftLog->m_list.size(), 1u);
  ASSERT_EQ(rightLog->m_list.size(), 1u);
  EXPECT_NEAR(leftLog->m_list[0].normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(rightLog->m_list[0].normal.x, 1.0f, 1e-4f);
}

TEST_F(PhysicsContacts, AContactIsDroppedWhenAnEarlierCallbackOfTheBatchTookAnObjectAway) {
  enum class Removal { DESTROY, DEACTIVATE, DISABLE_COLLIDER };
  for (Removal removal : {Removal::DESTROY, Removal::DEACTIVATE, Removal::DISABLE_COLLIDER}) {
    // Two bullets enter one mob in the same step; whichever hears it first removes the other.
    RigidBody2D* mob = ball("Mob", "Mob", {0, 0});
    auto* mobLog = recorder(mob->gameObject());
    RigidBody2D* a = ball("A", "Bullet", {-1.5f, 0.2f}, 0.1f, true);
    RigidBody2D* b = ball("B", "Bullet", {-1.5f, -0.2f}, 0.1f, true);
    auto* aLog = recorder(a->gameObject());
    auto* bLog = recorder(b->gameObject());
    const auto removeOther = [removal](SceneObject& other) {
      switch (removal) {
        case Removal::DESTROY:
          other.destroy();
          break;
        case Removal::DEACTIVATE:
          other.setActive(false);
          break;
        case Removal::DISABLE_COLLIDER:
          other.getComponent<platform::CircleCollider2D>()->setEnabled(false);
          break;
      }
    };
    // Counted here: a destroyed bullet's recorder is gone by the end of the frame.
    int bulletsHeard = 0;
    platform::Ref<SceneObject> aRef = a->gameObject().ref(), bRef = b->gameObject().ref();
    aLog->m_onEnter = [&, removeOther](const Contact&) {
      ++bulletsHeard;
      removeOther(*bRef);
    };
    bLog->m_onEnter = [&, removeOther](const Contact&) {
      ++bulletsHeard;
      removeOther(*aRef);
    };
    a->setVelocity({10, 0});
    b->setVelocity({10, 0});
    steps(10);
    EXPECT_EQ(bulletsHeard, 1) << static_cast<int>(removal);
    EXPECT_EQ(mobLog->m_list.size(), 1u) << static_cast<int>(removal);
    for (const platform::Ref<SceneObject>& o : {mob->gameObject().ref(), aRef, bRef}) {
      if (o) o->destroy();
    }
    steps(1);
  }
}

TEST_F(PhysicsContacts, ABulletRecycledInsideItsCallbackDoesNotHearItsOldContacts) {
  // One bullet touches two mobs in the same step. On its first hit it goes back to the
  // pool and is handed out again at once, somewhere else: its second old contact is void.
  RigidBody2D* bullet = ball("Bullet", "Bullet", {-1.2f, 0}, 0.2f, true);
  RigidBody2D* m1 = ball("M1", "Mob", {0, 0.45f}, 0.4f);
  RigidBody2D* m2 = ball("M2", "Mob", {0, -0.45f}, 0.4f);
  m1->setConstraints(platform::Freeze::ALL);
  m2->setConstraints(platform::Freeze::ALL);
  auto* bulletLog = recorder(bullet->gameObject());
  auto* log1 = recorder(m1->gameObject());
  auto* log2 = recorder(m2->gameObject());
  SceneObject* spawned = nullptr;
  bulletLog->m_onEnter = [&](const Contact&) {
    if (spawned) return;
    SceneObject& o = bullet->gameObject();
    o.setActive(false);
    o.transform().setPosition(glm::vec3(50, 50, 0));
    o.setActive(true);
    // Game code may create bodies from a callback too.
    spawned = object("Spawned", "Mob", {50, 50});
    spawned->addComponent<RigidBody2D>();
    circle(*spawned, 0.5f);
  };
  bullet->setVelocity({20, 0});
  steps(10);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(bulletLog->count("M1") + bulletLog->count("M2"), 1);
  // A mob may have heard the contact before the bullet's callback ran, never after.
  EXPECT_LE(log1->m_list.size() + log2->m_list.size(), 1u);
  // The reused bullet and the new body meet as two fresh colliders, once.
  EXPECT_EQ(bulletLog->count("Spawned"), 1);
}

TEST_F(PhysicsContacts, OnlyEnabledListenersOnLiveObjectsHearContacts) {
  RigidBody2D* mob = ball("Mob", "Mob", {0, 0});
  auto* quiet = recorder(mob->gameObject());
  quiet->setEnabled(false);
  auto* loud = recorder(mob->gameObject());
  // A listener on the body's object hears the contacts of colliders on its children.
  SceneObject* child = mob->gameObject().createChild("Hitbox");
  child->setLayer(layer("Mob"));
  circle(*child, 0.3f, true);
  auto* childLog = recorder(*child);
  RigidBody2D* bullet = ball("Bullet", "Bullet", {-3, 0}, 0.1f, true);
  bullet->setVelocity({10, 0});
  steps(30);
  EXPECT_TRUE(quiet->m_list.empty());
  EXPECT_EQ(loud->count("Bullet"), 2);  // its own collider and the child's
  EXPECT_EQ(childLog->count("Bullet"), 1);
}

// Listener faces are found once per component type: types that carry the face at other
// places in their layout, and types that carry none, on one object, each hear their own.
TEST_F(PhysicsContacts, EveryListenerTypeOnAnObjectHearsItsContactsOnce) {
  struct ListenerFirst : platform::ContactListener, platform::Component {
    int heard = 0;
    void onTriggerEnter(const Contact&) override { ++heard; }
  };
  struct NotAListener : platform::Component {
    int extra = 0;
  };
  RigidBody2D* mob = ball("Mob", "Mob", {0, 0});
  mob->gameObject().addComponent<NotAListener>();
  auto* first = mob->gameObject().addComponent<ListenerFirst>();
  auto* recorderAfter = recorder(mob->gameObject());
  RigidBody2D* other = ball("Other", "Mob", {0, 5});
  auto* otherFirst = other->gameObject().addComponent<ListenerFirst>();
  for (int i = 0; i < 3; ++i) {
    RigidBody2D* bullet = ball("Bullet", "Bullet", {-3, 0}, 0.1f, true);
    bullet->setVelocity({10, 0});
    steps(30);
    bullet->gameObject().destroy();
    steps(1);
  }
  EXPECT_EQ(first->heard, 3);
  EXPECT_EQ(recorderAfter->count("Bullet"), 3);
  EXPECT_EQ(otherFirst->heard, 0);
}

}  // namespace
}  // namespace cg::test
