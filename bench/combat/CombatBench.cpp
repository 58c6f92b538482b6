// The battle's worst case for projectiles: 1 000 pooled player bullets in flight among
// 300 mob bodies that chase the crystal, one 50 Hz engine frame per iteration (the bullets'
// swept ray casts in their physics ticks, the Box2D step, the bullets' frame ticks, the
// mobs' movement). Bullets that hit or run out of flight time are fired again from the
// pool right away, so the count in flight stays at 1 000 — that refill is part of the cost.

#include "actors/RoleBev.h"
#include "app/GameBoot.h"
#include "combat/CombatSeams.h"
#include "combat/CommonSkill_AddBuffToSelf.h"
#include "combat/NormalBulletBehaviour.h"
#include "config/BulletConfig.h"
#include "config/SkillConfig.h"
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
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace cg;
using platform::SceneObject;

constexpr int kMobs = 300;
constexpr int kBullets = 1000;
constexpr float kStep = 0.02f;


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
    if (auto* body = getComponent<platform::RigidBody2D>()) body->setVelocity(d > 3.0f ? -p / d * 3.0f : glm::vec2(0.0f));
  }
};

class CombatScene {
 public:
  CombatScene() {
    m_dir = std::filesystem::temp_directory_path() / ("cg-bench-combat-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(m_dir);
    app::BootSettings settings;
    settings.dataDir = m_dir;
    settings.headless = true;
    settings.quietConsole = true;
    m_boot = std::make_unique<app::GameBoot>(settings);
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
    SceneObject* shooter = scene.createObject("Player");
    m_skillType.m_id = 1;
    m_skill = shooter->addComponent<CommonSkill_AddBuffToSelf>();
    m_skill->setSkillType(&m_skillType);  // no effects: the hit itself is what is measured
    m_bulletType.m_bulletRes = "Bullets/PlayerBolt";
    m_bulletType.m_layer = 13;
    m_bulletType.m_speed = 18.0f;
    m_bulletType.m_maxFlyTime = 1.5f;
    m_bulletType.m_boomEffectRes = {"Effect/HitSparkCyan"};
    refill();
    for (int i = 0; i < 100; ++i) frame();  // warm the pools up
  }
  ~CombatScene() {
    CombatSeams::shared() = CombatSeams{};
    m_boot.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  platform::Engine& engine() { return m_boot->engine(); }
  void frame() {
    engine().runFrame(kStep);
    refill();
  }
  std::size_t inFlight() const {
    const ResPool::GBPoolInfo* info = m_pool->findPoolInfo(m_bulletType.m_bulletRes);
    return info ? info->m_listActive.size() : 0;
  }

 private:
  void refill() {
    for (std::size_t n = inFlight(); n < static_cast<std::size_t>(kBullets); ++n) {
      const float a = m_rng.range(0.0f, 6.2831853f);
      const glm::vec2 from(m_rng.range(-28.0f, 28.0f), m_rng.range(-28.0f, 28.0f));
      m_skill->createBulletOfType(m_bulletType, from, {std::cos(a), std::sin(a)}, 1.0f, 0, nullptr);
    }
  }
  std::filesystem::path m_dir;
  std::unique_ptr<app::GameBoot> m_boot;
  ResPool* m_pool = nullptr;
  SkillShowBase* m_skill = nullptr;
  SkillType m_skillType;
  BulletType m_bulletType;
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
