// A frame of a battle: 300 mobs of every moving kind around the crystal, each steering
// and ticking its behaviour tree, beside the physics step alone for the same bodies.
// The difference is the game logic's share of the frame. The heavy case adds 1 000 player
// bullets in flight among them (swept ray casts, hits, the pool refilling what lands).

#include "../support/BattleSize.h"
#include "../support/BenchBoot.h"
#include "../support/BulletStorm.h"
#include "actors/CrystalBev.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayerProps.h"
#include "app/GameBoot.h"
#include "combat/CombatSeams.h"
#include "config/ConfigMgr.h"
#include "config/MobConfig.h"
#include "fx/ResPool.h"
#include "platform/memory/AllocationCounter.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "ui/HpHudMgr.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using namespace cg;
using platform::SceneObject;

using bench::kBullets;
using bench::kMobs;
using bench::kStep;

class Battle {
 public:
  /// `bullets` > 0 keeps that many player bullets in flight from the first frame on.
  explicit Battle(std::size_t bullets = 0) {
    app::BootSettings settings;
    settings.seed = 7;
    m_boot = std::make_unique<bench::BenchBoot>("battle", settings);
    platform::Scene& scene = m_boot->engine().scene();
    scene.createObject("ConfigMgr")->addComponent<ConfigMgr>();
    ResPool* pool = scene.createObject("Pools")->addComponent<ResPool>();
    m_mobs = scene.createObject("HandlerMob")->addComponent<HandlerMob>();
    scene.createObject("HandlerPlayerProps")->addComponent<HandlerPlayerProps>();
    createHpHudMgr(scene);
    SceneObject* crystal = scene.createObject("Crystal");
    crystal->setLayer(3);
    crystal->addComponent<platform::CircleCollider2D>()->setRadius(0.8f);
    crystal->addComponent<CrystalBev>();
    m_boot->engine().runFrame(kStep);
    // Chasers, strollers, shooters, dashers, exploders, splitters, mandibles, blades, chains.
    const int kinds[] = {101, 201, 301, 401, 501, 601, 801, 901, 701};
    platform::Random random(3);
    while (static_cast<int>(m_mobs->getAllMob().size()) < kMobs) {
      const int id = kinds[m_mobs->getAllMob().size() % std::size(kinds)];
      const float a = random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
      const float r = random.range(8.0f, 28.0f);
      m_mobs->spawnMob(*MobConfig::Instance().findMobType(id), {r * std::cos(a), r * std::sin(a)});
    }
    if (bullets > 0) {
      CombatSeams::shared().battleRunning = [] { return true; };
      m_storm = std::make_unique<bench::BulletStorm>(scene, *pool, bullets, 28.0f);
    }
    for (int i = 0; i < 30; ++i) frame();
  }
  ~Battle() {
    CombatSeams::shared() = CombatSeams{};
    m_storm.reset();
    m_boot.reset();
  }
  platform::Engine& engine() { return m_boot->engine(); }
  void frame() {
    m_boot->engine().runFrame(kStep);
    if (m_storm) m_storm->refill();
  }
  std::size_t mobCount() const { return m_mobs->getAllMob().size(); }
  std::size_t bulletCount() const { return m_storm ? m_storm->inFlight() : 0; }

 private:
  std::unique_ptr<bench::BenchBoot> m_boot;
  HandlerMob* m_mobs = nullptr;
  std::unique_ptr<bench::BulletStorm> m_storm;
};

// One whole frame at 50 Hz: the physics step, every mob's steering and tree, the health
// bars following, routines, and the headless render pass.
/// Runs frames for the benchmark and reports heap allocations per frame beside the time.
void runFrames(benchmark::State& state, Battle& battle) {
  const long before = platform::allocationCount();
  for (auto _ : state) battle.frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocsPerFrame"] =
      frames > 0 ? static_cast<double>(platform::allocationCount() - before) / frames : 0.0;
  state.counters["mobs"] = static_cast<double>(battle.mobCount());
}

void BM_BattleFrame300Mobs(benchmark::State& state) {
  Battle battle;
  runFrames(state, battle);
}
BENCHMARK(BM_BattleFrame300Mobs)->Unit(benchmark::kMicrosecond);

// The same frame with 1 000 bullets in flight among the mobs.
void BM_BattleFrame300Mobs1000Bullets(benchmark::State& state) {
  Battle battle(kBullets);
  runFrames(state, battle);
  state.counters["bullets"] = static_cast<double>(battle.bulletCount());
}
BENCHMARK(BM_BattleFrame300Mobs1000Bullets)->Unit(benchmark::kMicrosecond);

// The physics step alone, on the same bodies.
void BM_BattlePhysicsOnly300Mobs(benchmark::State& state) {
  Battle battle;
  platform::PhysicsWorld* world = platform::PhysicsWorld::of(battle.engine());
  for (auto _ : state) world->step(kStep);
  state.counters["bodies"] = static_cast<double>(world->bodyCount());
}
BENCHMARK(BM_BattlePhysicsOnly300Mobs)->Unit(benchmark::kMicrosecond);

// The physics step alone in the scene with the bullets: they are no bodies (each casts a
// ray in its own physics tick), so this is the floor the whole frame above is set against.
void BM_BattlePhysicsOnly300Mobs1000Bullets(benchmark::State& state) {
  Battle battle(kBullets);
  platform::PhysicsWorld* world = platform::PhysicsWorld::of(battle.engine());
  for (auto _ : state) world->step(kStep);
  state.counters["bodies"] = static_cast<double>(world->bodyCount());
}
BENCHMARK(BM_BattlePhysicsOnly300Mobs1000Bullets)->Unit(benchmark::kMicrosecond);

}  // namespace
