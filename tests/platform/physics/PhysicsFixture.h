/*
 * Boots the engine for each test, finds or installs a physics world in it, and builds named
 * objects on named layers for the tests to move or query. `ball` goes through `object` and then
 * `circle`, so the layer and position are set before a collider is added. Layer names are resolved
 * by `layer`, which fails the test on an unknown name. What objects touch comes back through
 * ContactRecorder, which keeps contacts in the order they arrive.
 */
#pragma once
// The real engine with its physics world (the boot's, or one installed here with the
// real settings), and helpers that build small bodies and colliders.

#include "EngineFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/scene/ComponentRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cg::test {

/// Notes every contact its object hears; `m_onEnter` runs inside the callback.
struct ContactRecorder : platform::Component, platform::ContactListener {
  struct Entry {
    std::string other;
    bool trigger;
    glm::vec2 normal;
  };
  std::vector<Entry> m_list;
  std::function<void(const platform::Contact&)> m_onEnter;

  void onTriggerEnter(const platform::Contact& c) override { note(c); }
  void onCollisionEnter(const platform::Contact& c) override { note(c); }
  // Triggers and collisions count alike: an object heard once as each gives 2.
  int count(const std::string& other) const {
    int n = 0;
    for (const auto& e : m_list) n += e.other == other ? 1 : 0;
    return n;
  }

 private:
  // The entry is stored before the callback runs, so a callback that asks `count` already sees the
  // contact it is handling. The name is kept as a string of its own and stays readable after the
  // other object is gone.
  void note(const platform::Contact& c) {
    m_list.push_back({c.otherObject->name(), c.isTrigger, c.normal});
    if (m_onEnter) m_onEnter(c);
  }
};

class PhysicsFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    platform::registerPhysicsComponents(platform::ComponentRegistry::shared());
    m_world = platform::PhysicsWorld::of(engine());
    if (!m_world) {
      m_ownWorld = platform::PhysicsWorld::install(engine());
      m_world = m_ownWorld.get();
    }
    // A fatal failure in SetUp makes gtest skip the test body, so `world()` can dereference the
    // pointer without a check.
    ASSERT_NE(m_world, nullptr);
  }
  // The reverse of SetUp: a world installed here is released only after the base teardown, so it
  // outlives whatever that teardown destroys.
  void TearDown() override {
    EngineFixture::TearDown();
    m_ownWorld.reset();
  }

  platform::PhysicsWorld& world() { return *m_world; }
  // The failure is not fatal: the test goes on with the negative number.
  int layer(const std::string& name) {
    const int n = m_world->layer(name);
    EXPECT_GE(n, 0) << "no layer " << name;
    return n;
  }
  platform::LayerMask bit(const std::string& name) { return platform::PhysicsSettings::layerBit(layer(name)); }

  /// A top-level object on `layerName` at `pos`.
  platform::SceneObject* object(const std::string& name, const std::string& layerName, glm::vec2 pos) {
    platform::SceneObject* o = scene().createObject(name);
    o->setLayer(layer(layerName));
    o->transform().setPosition(glm::vec3(pos, 0.0f));
    return o;
  }
  /// A dynamic body with a circle collider.
  platform::RigidBody2D* ball(const std::string& name, const std::string& layerName, glm::vec2 pos, float radius = 0.5f,
                              bool trigger = false) {
    platform::SceneObject* o = object(name, layerName, pos);
    auto* body = o->addComponent<platform::RigidBody2D>();
    circle(*o, radius, trigger);
    return body;
  }
  platform::CircleCollider2D* circle(platform::SceneObject& o, float radius, bool trigger = false) {
    auto* c = o.addComponent<platform::CircleCollider2D>();
    c->setRadius(radius);
    c->setTrigger(trigger);
    return c;
  }
  platform::BoxCollider2D* box(platform::SceneObject& o, glm::vec2 size, bool trigger = false) {
    auto* c = o.addComponent<platform::BoxCollider2D>();
    c->setSize(size);
    c->setTrigger(trigger);
    return c;
  }
  static glm::vec2 pos(const platform::SceneObject& o) { return glm::vec2(o.transform().position()); }

  /// Frames of exactly one default physics step each.
  void steps(int n) { step(n, platform::Clock::kDefaultFixedDelta); }

 private:
  // Borrowed: points at the engine's own world or at the one held by `m_ownWorld`, which stays
  // null when the engine already had one.
  platform::PhysicsWorld* m_world = nullptr;
  std::unique_ptr<platform::PhysicsWorld> m_ownWorld;
};

}  // namespace cg::test
