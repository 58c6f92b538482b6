// A frame of a battle: 300 mobs of every moving kind around the crystal, each steering
// and ticking its behaviour tree, seen through the game's camera rig (zoomed out so that
// everything is on screen) with the battle screen over it, beside the physics floor of
// the same crowd. The heavy case adds 1 000 player bullets in flight among them (swept
// ray casts, hits, sparks, the pool refilling what lands).
//
// The floor is what the physics must do for that frame: the same bodies moving at the
// velocities the mobs' steering gave them in the same frame of the same battle (so the
// step has the real frame's contacts; both report them), plus one plain Box2D ray per
// bullet. Frames and floors measure the same fixed window of frames after the warm-up.
// The ratio of a frame to its floor is the game's and the engine's own share.

#include "../support/BattleSize.h"
#include "../support/BenchBoot.h"
#include "../support/BulletStorm.h"
#include "../support/ClosestRay.h"
#include "actors/CameraFollow.h"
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
#include "platform/physics/RigidBody2D.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "ui/HpHudMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIRoot.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace cg;
using platform::SceneObject;

using bench::kBullets;
using bench::kMobs;
using bench::kStep;

/// Half the visible height: the whole crowd (up to 28 units out) and the bullets are on screen.
constexpr float kCameraHalfHeight = 30.0f;
constexpr float kBulletSpeed = 18.0f;
constexpr float kBulletRange = 28.0f;
constexpr int kWarmUpFrames = 300;
/// The frames each frame benchmark and its floor measure: the same 40 s of the battle
/// after the warm-up, long enough that a one-off growth would show in allocsPerFrame.
constexpr benchmark::IterationCount kMeasuredFrames = 2000;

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
    CameraFollow::createRig(scene)->getComponent<platform::Camera>()->setHalfHeight(kCameraHalfHeight);
    m_mobs = scene.createObject("HandlerMob")->addComponent<HandlerMob>();
    scene.createObject("HandlerPlayerProps")->addComponent<HandlerPlayerProps>();
    createHpHudMgr(scene);
    createUIRoot(scene);
    SceneObject* crystal = scene.createObject("Crystal");
    crystal->setLayer(3);
    crystal->addComponent<platform::CircleCollider2D>()->setRadius(0.8f);
    crystal->addComponent<CrystalBev>();
    m_boot->engine().runFrame(kStep);
    if (UIMgr* ui = UIMgr::Instance()) ui->showUI(UIMgr::UI_NAME_BATTLE);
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
      m_storm = std::make_unique<bench::BulletStorm>(scene, *pool, bullets, kBulletRange);
    }
    // Long enough for every pool to reach its steady size (bullets live 1.5 s, sparks
    // less): what the frames measure afterwards is the steady battle, not its warm-up.
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
  }
  ~Battle() {
    CombatSeams::shared() = CombatSeams{};
    m_storm.reset();
    m_boot.reset();
  }
  platform::Engine& engine() { return m_boot->engine(); }
  platform::Renderer& renderer() { return m_boot->boot().renderer(); }
  void frame() {
    m_boot->engine().runFrame(kStep);
    if (m_storm) m_storm->refill();
  }
  std::size_t mobCount() const { return m_mobs->getAllMob().size(); }
  std::size_t bulletCount() const { return m_storm ? m_storm->inFlight() : 0; }
  const HandlerMob& mobs() const { return *m_mobs; }

 private:
  std::unique_ptr<bench::BenchBoot> m_boot;
  HandlerMob* m_mobs = nullptr;
  std::unique_ptr<bench::BulletStorm> m_storm;
};

/// Per-frame figures beside the time: heap allocations (operator new and malloc), draw
/// calls and sprites drawn, and the touching contacts of the physics step.
struct FrameFigures {
  long allocations = 0;
  double drawCalls = 0.0;
  double sprites = 0.0;
  double contacts = 0.0;

  void sample(platform::Renderer& renderer, platform::PhysicsWorld& world) {
    drawCalls += renderer.stats().drawCalls();
    sprites += renderer.stats().spritesDrawn;
    contacts += touchingContacts(world);
  }
  static int touchingContacts(platform::PhysicsWorld& world) {
    int n = 0;
    for (b2Contact* c = world.box2d().GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
    return n;
  }
};

void report(benchmark::State& state, const FrameFigures& figures) {
  const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
  state.counters["allocsPerFrame"] = static_cast<double>(figures.allocations) / frames;
  state.counters["drawCalls"] = figures.drawCalls / frames;
  state.counters["sprites"] = figures.sprites / frames;
  state.counters["contacts"] = figures.contacts / frames;
}

/// Runs frames for the benchmark and reports the per-frame figures beside the time.
void runFrames(benchmark::State& state, Battle& battle) {
  platform::PhysicsWorld& world = *platform::PhysicsWorld::of(battle.engine());
  FrameFigures figures;
  double counted = 0.0;
  const long before = platform::allocationCount();
  for (auto _ : state) {
    battle.frame();
    // Reading the figures allocates nothing; it is left out of the count all the same.
    state.PauseTiming();
    const long paused = platform::allocationCount();
    figures.sample(battle.renderer(), world);
    counted += static_cast<double>(platform::allocationCount() - paused);
    state.ResumeTiming();
  }
  figures.allocations = platform::allocationCount() - before - static_cast<long>(counted);
  report(state, figures);
  state.counters["mobs"] = static_cast<double>(battle.mobCount());
}

// One whole frame at 50 Hz: the physics step, every mob's steering and tree, the health
// bars following, routines, and the render pass (headless back end: culling, vertices
// and batches as for a window, without the SDL calls).
void BM_BattleFrame300Mobs(benchmark::State& state) {
  Battle battle;
  runFrames(state, battle);
}
BENCHMARK(BM_BattleFrame300Mobs)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

// The same frame with 1 000 bullets in flight among the mobs.
void BM_BattleFrame300Mobs1000Bullets(benchmark::State& state) {
  Battle battle(kBullets);
  runFrames(state, battle);
  state.counters["bullets"] = static_cast<double>(battle.bulletCount());
}
BENCHMARK(BM_BattleFrame300Mobs1000Bullets)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

/// The physics work of a battle frame: the mobs' bodies move at the velocities the game
/// gave them in the same frame of the same battle, then the world steps, then each bullet
/// casts one plain Box2D closest-hit ray over its step's path.
///
/// The velocities are recorded from a battle of its own, built exactly like the one the
/// floor steps and played for the frames the benchmark measures: frame for frame, the
/// floor steps the crowd the real frame steps (same bodies, same velocities, about the
/// same contacts; both report them) without the game's work around it.
class PhysicsFloor {
 public:
  /// Every mob's body velocity going into each step, frame after frame, mob after mob.
  struct Velocities {
    std::vector<glm::vec2> list;
    std::size_t mobs = 0;
    std::size_t frames = 0;
  };

  /// Plays `frames` frames of a battle of its own and keeps, for each, the velocity of
  /// every mob's body going into the next step (the mobs steer after their frame's step).
  static Velocities record(std::size_t bullets, std::size_t frames) {
    Battle twin(bullets);
    const std::vector<platform::RigidBody2D*> bodies = bodiesOf(twin);
    Velocities v;
    v.mobs = bodies.size();
    v.frames = frames > 0 ? frames : 1;
    v.list.reserve(v.frames * v.mobs);
    // The last warm-up frame set the velocities of the first measured step.
    for (std::size_t f = 0; f < v.frames; ++f) {
      if (f > 0) twin.frame();
      for (const platform::RigidBody2D* body : bodies) v.list.push_back(body->velocity());
    }
    return v;
  }

  PhysicsFloor(Battle& battle, std::size_t rays, Velocities velocities)
      : m_world(*platform::PhysicsWorld::of(battle.engine())),
        m_walkers(bodiesOf(battle)),
        m_velocities(std::move(velocities)) {
    m_rayMask = static_cast<std::uint16_t>(m_world.collisionMask(13));  // the player bullets' layer
    platform::Random random(12345u);
    for (std::size_t i = 0; i < rays; ++i) {
      const float a = random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
      m_rays.push_back({{random.range(-kBulletRange, kBulletRange), random.range(-kBulletRange, kBulletRange)},
                        {std::cos(a), std::sin(a)}});
    }
  }

  // Kept out of line so a profiler can count the floor's step alone (callgrind's
  // --toggle-collect=*PhysicsFloor::step*).
  [[gnu::noinline]] void step() {
    const std::size_t mobs = std::min(m_walkers.size(), m_velocities.mobs);
    const glm::vec2* v = m_velocities.list.data() + (m_frame % m_velocities.frames) * m_velocities.mobs;
    for (std::size_t i = 0; i < mobs; ++i) m_walkers[i]->setVelocity(v[i]);
    ++m_frame;
    m_world.step(kStep);
    castRays();
  }
  std::size_t walkers() const { return m_walkers.size(); }

 private:
  struct Ray {
    glm::vec2 from;
    glm::vec2 dir;
  };

  static std::vector<platform::RigidBody2D*> bodiesOf(Battle& battle) {
    std::vector<platform::RigidBody2D*> bodies;
    for (const auto& mob : battle.mobs().getAllMob()) {
      SceneObject* object = mob.get();
      if (auto* body = object ? object->getComponent<platform::RigidBody2D>() : nullptr) bodies.push_back(body);
    }
    return bodies;
  }

  void castRays() {
    // The bullets' kind of ray: a mob that walked onto a bullet is met at its start.
    bench::ClosestRayFromInside closest(m_world.box2d(), m_rayMask);
    for (Ray& ray : m_rays) {
      const glm::vec2 to = ray.from + ray.dir * (kBulletSpeed * kStep);
      const bool hit = closest.cast(b2Vec2(ray.from.x, ray.from.y), b2Vec2(to.x, to.y));
      // A ray that hits starts again at the border, like a fresh bullet from the pool.
      ray.from = hit ? glm::vec2(-kBulletRange, ray.from.y) : to;
      for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(ray.from[axis]) > kBulletRange) ray.from[axis] = -ray.from[axis];
      }
    }
  }

  platform::PhysicsWorld& m_world;
  std::vector<platform::RigidBody2D*> m_walkers;
  Velocities m_velocities;
  std::size_t m_frame = 0;
  std::vector<Ray> m_rays;
  std::uint16_t m_rayMask = 0;
};

void runFloor(benchmark::State& state, std::size_t rays) {
  PhysicsFloor::Velocities velocities = PhysicsFloor::record(rays, static_cast<std::size_t>(state.max_iterations));
  // The same scene as the frame it is the floor of; the bullets stay put (no frames run).
  Battle battle(rays);
  PhysicsFloor floor(battle, rays, std::move(velocities));
  platform::PhysicsWorld& world = *platform::PhysicsWorld::of(battle.engine());
  double contacts = 0.0;
  for (auto _ : state) {
    floor.step();
    state.PauseTiming();
    contacts += FrameFigures::touchingContacts(world);
    state.ResumeTiming();
  }
  const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
  state.counters["contacts"] = contacts / frames;
  state.counters["walkers"] = static_cast<double>(floor.walkers());
}

// The floor of BM_BattleFrame300Mobs.
void BM_BattlePhysicsOnly300Mobs(benchmark::State& state) { runFloor(state, 0); }
BENCHMARK(BM_BattlePhysicsOnly300Mobs)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

// The floor of BM_BattleFrame300Mobs1000Bullets: the same crowd and one ray per bullet.
void BM_BattlePhysicsOnly300Mobs1000Bullets(benchmark::State& state) { runFloor(state, kBullets); }
BENCHMARK(BM_BattlePhysicsOnly300Mobs1000Bullets)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

}  // namespace
