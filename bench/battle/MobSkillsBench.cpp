// A frame of a battle in which the mobs fight: 300 mobs of every kind pressed around the
// crystal, each casting its skills (contact, sweeps, dashes, blasts, bites, blades,
// bursts), beside the physics step alone for the same bodies. The crystal is kept alive
// and mobs that blow themselves up are replaced from the pool, so the crowd stays at its
// size and keeps attacking for as long as the benchmark runs.

#include "../support/BattleSize.h"
#include "../support/BenchBoot.h"
#include "actors/CrystalBev.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/IActiveSkill.h"
#include "actors/MobBev.h"
#include "app/GameBoot.h"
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

using bench::kMobs;
using bench::kStep;

class FightingBattle {
 public:
  FightingBattle() : m_random(5) {
    app::BootSettings settings;
    settings.seed = 11;
    m_boot = std::make_unique<bench::BenchBoot>("mob-skills", settings);
    platform::Scene& scene = m_boot->engine().scene();
    scene.createObject("ConfigMgr")->addComponent<ConfigMgr>();
    scene.createObject("Pools")->addComponent<ResPool>();
    m_mobs = scene.createObject("HandlerMob")->addComponent<HandlerMob>();
    scene.createObject("HandlerPlayerProps")->addComponent<HandlerPlayerProps>();
    createHpHudMgr(scene);
    SceneObject* crystal = scene.createObject("Crystal");
    crystal->setLayer(3);
    crystal->addComponent<platform::CircleCollider2D>()->setRadius(0.75f);
    m_crystal = crystal->addComponent<CrystalBev>();
    m_boot->engine().runFrame(kStep);
    fill();
    // Long enough for the crowd to close in and every kind to have cast.
    for (int i = 0; i < 250; ++i) frame();
  }
  platform::Engine& engine() { return m_boot->engine(); }
  void frame() {
    m_crystal->setRoleAttrValue(RoleBev::AttrLevelType::CURR, RoleBev::AttrType::HP, 1000000);
    m_boot->engine().runFrame(kStep);
    fill();
  }
  std::size_t mobCount() const { return m_mobs->getAllMob().size(); }
  /// Mobs with a skill winding up, casting or cooling down (they have attacked).
  std::size_t attackingCount() const {
    std::size_t n = 0;
    for (const auto& ref : m_mobs->getAllMob()) {
      const MobBev* mob = ref ? ref->getComponent<MobBev>() : nullptr;
      if (!mob) continue;
      for (std::size_t i = 0; i < mob->activeSkillCount(); ++i) {
        const IActiveSkill* s = mob->activeSkill(i);
        if (s && s->getSkillState() != IActiveSkill::SkillState::NONE) {
          ++n;
          break;
        }
      }
    }
    return n;
  }

 private:
  /// Tops the crowd up to its size on a ring close to the crystal.
  void fill() {
    // Chasers, strollers, shooters, dashers, exploders, splitters, mandibles, blades, chains.
    static constexpr int c_kinds[] = {101, 201, 302, 401, 501, 601, 801, 901, 701};
    while (static_cast<int>(m_mobs->getAllMob().size()) < kMobs) {
      const int id = c_kinds[m_next++ % std::size(c_kinds)];
      const float a = m_random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
      const float r = m_random.range(1.5f, 9.0f);
      m_mobs->spawnMob(*MobConfig::Instance().findMobType(id), {r * std::cos(a), r * std::sin(a)});
    }
  }

  std::unique_ptr<bench::BenchBoot> m_boot;
  HandlerMob* m_mobs = nullptr;
  CrystalBev* m_crystal = nullptr;
  platform::Random m_random;
  std::size_t m_next = 0;
};

// One whole frame at 50 Hz with the crowd attacking: the physics step, steering, trees,
// every skill's tick and hits, the pool handing out bolts, orbs and effects.
void BM_BattleFrame300MobsCasting(benchmark::State& state) {
  FightingBattle battle;
  const long before = platform::allocationCount();
  for (auto _ : state) battle.frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocsPerFrame"] =
      frames > 0 ? static_cast<double>(platform::allocationCount() - before) / frames : 0.0;
  state.counters["mobs"] = static_cast<double>(battle.mobCount());
  state.counters["attacking"] = static_cast<double>(battle.attackingCount());
}
BENCHMARK(BM_BattleFrame300MobsCasting)->Unit(benchmark::kMicrosecond);

// The physics step alone, on the same crowd.
void BM_BattlePhysicsOnly300MobsCasting(benchmark::State& state) {
  FightingBattle battle;
  platform::PhysicsWorld* world = platform::PhysicsWorld::of(battle.engine());
  for (auto _ : state) world->step(kStep);
  state.counters["bodies"] = static_cast<double>(world->bodyCount());
}
BENCHMARK(BM_BattlePhysicsOnly300MobsCasting)->Unit(benchmark::kMicrosecond);

}  // namespace
