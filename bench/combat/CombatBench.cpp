// The battle's worst case for projectiles: 1 000 pooled player bullets in flight among
// 300 mob bodies that chase the crystal, one 50 Hz engine frame per iteration (the bullets'
// swept ray casts in their physics ticks, the Box2D step, the bullets' frame ticks, the
// mobs' movement). Bullets that hit or run out of flight time are fired again from the
// pool right away, so the count in flight stays at 1 000 — that refill is part of the cost.

#include "../support/BattleSize.h"
#include "../support/BenchBoot.h"
#include "../support/BulletStorm.h"
#include "actors/RoleBev.h"
#include "app/GameBoot.h"
#include "combat/CombatSeams.h"
#include "fx/ResPool.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace cg;
using platform::SceneObject;

using bench::kBullets;
using bench::kMobs;
using bench::kStep;

/// A mob that never dies and walks toward the crystal at the origin.
class BenchMob : public RoleBev {
 public:
  bool isAlive() const override { return true; }
  void onHit(const HitValues&) override { ++m_hits; }
  int m_hits = 0;

 protected:
  void onFrameTick(float) override {
    const glm::vec2 p(transform().position());
    const float d = glm::length(p);
    if (auto* body = getComponent<platform::RigidBody2D>())
      body->setVelocity(d > 3.0f ? -p / d * 3.0f : glm::vec2(0.0f));
  }
};

class CombatScene {
 public:
  CombatScene() {
    m_boot = std::make_unique<bench::BenchBoot>("combat", app::BootSettings{});
    engine().clock().setFixedDeltaTime(kStep);
    CombatSeams::shared().battleRunning = [] { return true; };
    platform::Scene& scene = engine().scene();
    m_pool = scene.createObject("Pools")->addComponent<ResPool>();
    platform::PhysicsWorld& world = *platform::PhysicsWorld::current();
    for (int i = 0; i < kMobs; ++i) {
      SceneObject* mob = scene.createObject("Mob");
      mob->setLayer(world.layer("Mob"));
      mob->transform().setPosition(glm::vec3(m_rng.range(-27.0f, 27.0f), m_rng.range(-27.0f, 27.0f), 0.0f));
      mob->addComponent<platform::RigidBody2D>();
      mob->addComponent<platform::CircleCollider2D>()->setRadius(0.4f);
      mob->addComponent<BenchMob>();
    }
    m_storm = std::make_unique<bench::BulletStorm>(scene, *m_pool, kBullets, 28.0f);
    m_storm->refill();
    for (int i = 0; i < 100; ++i) frame();  // warm the pools up
  }
  ~CombatScene() {
    CombatSeams::shared() = CombatSeams{};
    m_storm.reset();
    m_boot.reset();
  }
  platform::Engine& engine() { return m_boot->engine(); }
  void frame() {
    engine().runFrame(kStep);
    m_storm->refill();
  }
  std::size_t inFlight() const { return m_storm->inFlight(); }

 private:
  std::unique_ptr<bench::BenchBoot> m_boot;
  ResPool* m_pool = nullptr;
  std::unique_ptr<bench::BulletStorm> m_storm;
  platform::Random m_rng{12345u};
};

void BM_CombatBulletsVsMobs(benchmark::State& state) {
  CombatScene s;
  for (auto _ : state) s.frame();
  state.counters["bullets"] = static_cast<double>(s.inFlight());
}
BENCHMARK(BM_CombatBulletsVsMobs)->Unit(benchmark::kMicrosecond);

// The physics step alone for the same bodies (bullets are no bodies: they cast rays),
// so the ratio to BM_CombatBulletsVsMobs is the share of the bullets and the game.
void BM_CombatPhysicsStepOnly(benchmark::State& state) {
  CombatScene s;
  platform::PhysicsWorld& world = *platform::PhysicsWorld::current();
  for (auto _ : state) world.step(kStep);
}
BENCHMARK(BM_CombatPhysicsStepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
