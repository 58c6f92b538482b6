// The physics world against plain Box2D on the battle's worst case: 300 mobs crowding
// toward the crystal inside a walled 60 x 60 area while 1000 small trigger bullets fly
// through it, one 50 Hz step per iteration. A third case flies the same bullets as one
// ray cast each per step instead of as sensor bodies.

#include "../support/ClosestRay.h"
#include "app/GameBoot.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace cg::platform;

constexpr int kMobs = 300;
constexpr int kBullets = 1000;
constexpr float kHalf = 30.0f;         // walls at +-30
constexpr float kBulletRange = 28.0f;  // bullets wrap around before the walls
constexpr float kStep = 0.02f;
constexpr float kMobSpeed = 3.0f;
constexpr float kBulletSpeed = 15.0f;
constexpr int kWarmUpSteps = 100;

// A fixed sequence of draws, the same for every variant.
struct Lcg {
  std::uint32_t state = 12345u;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

struct Layout {
  std::vector<glm::vec2> mobs;
  std::vector<glm::vec2> bullets;
  std::vector<glm::vec2> bulletVelocity;
  Layout() {
    Lcg rng;
    for (int i = 0; i < kMobs; ++i) mobs.emplace_back(rng.range(-27, 27), rng.range(-27, 27));
    for (int i = 0; i < kBullets; ++i) {
      bullets.emplace_back(rng.range(-kBulletRange, kBulletRange), rng.range(-kBulletRange, kBulletRange));
      const float a = rng.range(0.0f, 6.2831853f);
      bulletVelocity.emplace_back(std::cos(a) * kBulletSpeed, std::sin(a) * kBulletSpeed);
    }
  }
};
const Layout& layout() {
  static const Layout l;
  return l;
}

// Mobs chase the crystal at the origin, as their movement code does every frame.
glm::vec2 chase(const glm::vec2& p) {
  const float d = glm::length(p);
  return d > 0.5f ? -p / d * kMobSpeed : glm::vec2(0.0f);
}

// A bullet leaving the area comes back on the other side (a pool handing it out again).
bool wrap(glm::vec2& p) {
  bool moved = false;
  for (int axis = 0; axis < 2; ++axis) {
    if (p[axis] > kBulletRange) {
      p[axis] -= 2.0f * kBulletRange;
      moved = true;
    } else if (p[axis] < -kBulletRange) {
      p[axis] += 2.0f * kBulletRange;
      moved = true;
    }
  }
  return moved;
}

const glm::vec2 kWallCenters[4] = {{0, kHalf + 0.5f}, {0, -kHalf - 0.5f}, {kHalf + 0.5f, 0}, {-kHalf - 0.5f, 0}};
const glm::vec2 kWallSizes[4] = {{62, 1}, {62, 1}, {1, 62}, {1, 62}};

// ---------------------------------------------------------------------------------------

struct HitCounter : Component, ContactListener {
  static inline std::int64_t s_count = 0;
  void onTriggerEnter(const Contact&) override { ++s_count; }
  void onCollisionEnter(const Contact&) override { ++s_count; }
};

struct EngineScene {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> world;
  std::vector<RigidBody2D*> mobs;
  std::vector<RigidBody2D*> bullets;
  SceneObject* map = nullptr;

  explicit EngineScene(bool bulletBodies) {
    static const bool rooted = [] {
      Resources::shared().addRoot(cg::app::GameBoot::builtInAssetsDir());
      return true;
    }();
    (void)rooted;
    engine = std::make_unique<Engine>();
    world = PhysicsWorld::install(*engine);
    map = engine->scene().createObject("Map");
    const int wallLayer = world->layer("Wall");
    for (int i = 0; i < 4; ++i) {
      SceneObject* wall = map->createChild("Wall");
      wall->setLayer(wallLayer);
      wall->transform().setPosition(glm::vec3(kWallCenters[i], 0.0f));
      wall->addComponent<BoxCollider2D>()->setSize(kWallSizes[i]);
    }
    const int mobLayer = world->layer("Mob");
    for (const glm::vec2& p : layout().mobs) {
      SceneObject* mob = map->createChild("Mob");
      mob->setLayer(mobLayer);
      mob->transform().setPosition(glm::vec3(p, 0.0f));
      auto* body = mob->addComponent<RigidBody2D>();
      body->setConstraints(Freeze::ROTATION);
      mob->addComponent<CircleCollider2D>()->setRadius(0.4f);
      mob->addComponent<HitCounter>();
      mobs.push_back(body);
    }
    if (bulletBodies) {
      const int bulletLayer = world->layer("Bullet");
      for (int i = 0; i < kBullets; ++i) {
        SceneObject* bullet = map->createChild("Bullet");
        bullet->setLayer(bulletLayer);
        bullet->transform().setPosition(glm::vec3(layout().bullets[static_cast<std::size_t>(i)], 0.0f));
        auto* body = bullet->addComponent<RigidBody2D>();
        body->setConstraints(Freeze::ROTATION);
        auto* c = bullet->addComponent<CircleCollider2D>();
        c->setRadius(0.1f);
        c->setTrigger(true);
        bullet->addComponent<HitCounter>();
        body->setVelocity(layout().bulletVelocity[static_cast<std::size_t>(i)]);
        bullets.push_back(body);
      }
    }
  }
  ~EngineScene() {
    engine->shutdownScene();
    world.reset();
  }

  void gameLogic() {
    for (RigidBody2D* mob : mobs) mob->setVelocity(chase(glm::vec2(mob->transform().position())));
    for (RigidBody2D* bullet : bullets) {
      glm::vec2 p(bullet->transform().position());
      if (wrap(p)) bullet->transform().setPosition(glm::vec3(p, 0.0f));
    }
  }
};

void BM_PhysicsWorldStep(benchmark::State& state) {
  EngineScene s(true);
  for (int i = 0; i < kWarmUpSteps; ++i) {
    s.gameLogic();
    s.world->step(kStep);
  }
  HitCounter::s_count = 0;
  for (auto _ : state) {
    s.gameLogic();
    s.world->step(kStep);
  }
  state.counters["contacts/step"] =
      benchmark::Counter(static_cast<double>(HitCounter::s_count) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------

// What a game written on Box2D directly would do: the same bodies, a listener that
// keeps the step's contacts, velocities and wrap-arounds set on the bodies.
struct RawContacts : b2ContactListener {
  std::vector<std::pair<b2Fixture*, b2Fixture*>> list;
  void BeginContact(b2Contact* contact) override { list.emplace_back(contact->GetFixtureA(), contact->GetFixtureB()); }
};

struct RawScene {
  b2World world{b2Vec2(0.0f, 0.0f)};
  RawContacts contacts;
  std::vector<b2Body*> mobs;
  std::vector<b2Body*> bullets;
  std::int64_t delivered = 0;

  explicit RawScene(bool bulletBodies) {
    world.SetContactListener(&contacts);
    contacts.list.reserve(1024);
    constexpr std::uint16_t kMob = 1u << 2, kWall = 1u << 6, kBullet = 1u << 13;
    for (int i = 0; i < 4; ++i) {
      b2BodyDef def;
      def.position.Set(kWallCenters[i].x, kWallCenters[i].y);
      b2Body* body = world.CreateBody(&def);
      b2PolygonShape shape;
      shape.SetAsBox(kWallSizes[i].x * 0.5f, kWallSizes[i].y * 0.5f);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.filter.categoryBits = kWall;
      fd.filter.maskBits = kMob | kBullet;
      body->CreateFixture(&fd);
    }
    for (const glm::vec2& p : layout().mobs) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.fixedRotation = true;
      def.position.Set(p.x, p.y);
      b2Body* body = world.CreateBody(&def);
      b2CircleShape shape;
      shape.m_radius = 0.4f;
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.density = 1.0f;
      fd.friction = 0.0f;
      fd.filter.categoryBits = kMob;
      fd.filter.maskBits = kMob | kWall | kBullet;
      body->CreateFixture(&fd);
      mobs.push_back(body);
    }
    if (!bulletBodies) return;
    for (int i = 0; i < kBullets; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.fixedRotation = true;
      const glm::vec2 p = layout().bullets[static_cast<std::size_t>(i)];
      const glm::vec2 v = layout().bulletVelocity[static_cast<std::size_t>(i)];
      def.position.Set(p.x, p.y);
      def.linearVelocity.Set(v.x, v.y);
      b2Body* body = world.CreateBody(&def);
      b2CircleShape shape;
      shape.m_radius = 0.1f;
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.density = 1.0f;
      fd.isSensor = true;
      fd.filter.categoryBits = kBullet;
      fd.filter.maskBits = kMob | kWall;
      body->CreateFixture(&fd);
      bullets.push_back(body);
    }
  }

  void gameLogic() {
    for (b2Body* mob : mobs) {
      const glm::vec2 v = chase({mob->GetPosition().x, mob->GetPosition().y});
      mob->SetLinearVelocity(b2Vec2(v.x, v.y));
    }
    for (b2Body* bullet : bullets) {
      glm::vec2 p(bullet->GetPosition().x, bullet->GetPosition().y);
      if (wrap(p)) bullet->SetTransform(b2Vec2(p.x, p.y), 0.0f);
    }
  }
  void step() {
    contacts.list.clear();
    world.Step(kStep, 8, 3);
    delivered += static_cast<std::int64_t>(contacts.list.size()) * 2;  // both sides hear it
  }
};

void BM_RawBox2DStep(benchmark::State& state) {
  RawScene s(true);
  for (int i = 0; i < kWarmUpSteps; ++i) {
    s.gameLogic();
    s.step();
  }
  s.delivered = 0;
  for (auto _ : state) {
    s.gameLogic();
    s.step();
  }
  state.counters["contacts/step"] =
      benchmark::Counter(static_cast<double>(s.delivered) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------

// Bullets without bodies: each moves itself and casts one ray over its step's path;
// a bullet that hits something comes back at the far side, like a fresh one from the pool.
// The engine's rays and the plain Box2D ones fly through the same world (the engine's,
// stepped alike), so they meet the same bodies; only the flight is timed, and the two
// report the same hits per step as long as they find the same first hits.
// A fixed number of steps, so that both fly the same bullets through the same window.
constexpr int kRayBulletSteps = 1000;

// `makeCaster(scene, mask)` gives the bullets' ray: (from, move) -> whether it hit.
template <typename MakeCaster>
void flyRayBullets(benchmark::State& state, MakeCaster makeCaster) {
  EngineScene s(false);
  auto castRay = makeCaster(s, s.world->collisionMask("Bullet"));
  std::vector<glm::vec2> positions = layout().bullets;
  const std::vector<glm::vec2>& velocity = layout().bulletVelocity;
  std::int64_t hits = 0;
  const auto flyBullets = [&] {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const glm::vec2 move = velocity[i] * kStep;
      if (castRay(positions[i], move)) {
        ++hits;
        positions[i] = glm::vec2(-kBulletRange, positions[i].y);  // a fresh bullet at the border
        continue;
      }
      positions[i] += move;
      wrap(positions[i]);
    }
  };
  for (int i = 0; i < kWarmUpSteps; ++i) {
    s.gameLogic();
    s.world->step(kStep);
    flyBullets();
  }
  hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.gameLogic();
    s.world->step(kStep);
    state.ResumeTiming();
    flyBullets();
  }
  state.counters["hits/step"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}

void BM_BulletRayCasts(benchmark::State& state) {
  flyRayBullets(state, [](EngineScene& s, LayerMask mask) {
    return [&s, mask](const glm::vec2& from, const glm::vec2& move) {
      return s.world->raycastClosest(from, move, kBulletSpeed * kStep, mask, nullptr).has_value();
    };
  });
}
BENCHMARK(BM_BulletRayCasts)->Unit(benchmark::kMicrosecond)->Iterations(kRayBulletSteps);

// The same ray-cast bullets on plain Box2D (closest hit, category filter, a start inside
// a shape meets it).
using cg::bench::ClosestRayFromInside;

void BM_RawBulletRayCasts(benchmark::State& state) {
  flyRayBullets(state, [](EngineScene& s, LayerMask mask) {
    return [ray = ClosestRayFromInside(s.world->box2d(), static_cast<std::uint16_t>(mask))](
               const glm::vec2& from, const glm::vec2& move) mutable {
      const glm::vec2 end = from + move;
      return ray.cast(b2Vec2(from.x, from.y), b2Vec2(end.x, end.y));
    };
  });
}
BENCHMARK(BM_RawBulletRayCasts)->Unit(benchmark::kMicrosecond)->Iterations(kRayBulletSteps);

// The ray casts alone, on a crowd frozen after the warm-up: 1 000 rays per iteration
// through the engine's closest-hit ray (with a filter that lets everything stop it, as a
// bullet's skip-the-dead filter does for the living) against plain Box2D in the same
// world. Before timing, the raw rays are checked to find the engine's first hits.
struct AcceptAll final : RayFilter {
  bool stopsRay(Collider2D&) const override { return true; }
};

struct FrozenCrowd {
  EngineScene scene{false};
  LayerMask mask = 0;
  FrozenCrowd() {
    for (int i = 0; i < kWarmUpSteps; ++i) {
      scene.gameLogic();
      scene.world->step(kStep);
    }
    mask = scene.world->collisionMask("Bullet");
  }
  glm::vec2 move(std::size_t i) const { return layout().bulletVelocity[i] * kStep; }
  // Out of line, so that a profiler can count one ray (callgrind's --toggle-collect).
  [[gnu::noinline]] std::optional<RaycastHit> engineRay(std::size_t i, const RayFilter* filter) const {
    return scene.world->raycastClosest(layout().bullets[i], move(i), kBulletSpeed * kStep, mask, filter);
  }
  [[gnu::noinline]] bool rawRay(ClosestRayFromInside& ray, std::size_t i) const {
    const glm::vec2 from = layout().bullets[i];
    const glm::vec2 end = from + move(i);
    return ray.cast(b2Vec2(from.x, from.y), b2Vec2(end.x, end.y));
  }
  /// Rays whose first hit differs between the two (a tie between shapes that both hold
  /// the start counts as the same hit).
  std::size_t mismatches() const {
    ClosestRayFromInside ray(scene.world->box2d(), static_cast<std::uint16_t>(mask));
    const AcceptAll all;
    std::size_t count = 0;
    for (std::size_t i = 0; i < layout().bullets.size(); ++i) {
      const std::optional<RaycastHit> engine = engineRay(i, &all);
      const bool raw = rawRay(ray, i);
      if (!engine || !raw) {
        count += engine.has_value() != raw ? 1 : 0;
        continue;
      }
      const bool tieInside = engine->distance == 0.0f && ray.fraction == 0.0f;
      if (!tieInside && engine->collider != colliderOfFixture(*ray.fixture)) ++count;
    }
    return count;
  }
  static Collider2D* colliderOfFixture(b2Fixture& fixture) {
    return reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
  }
};

void BM_EngineRaysOnly(benchmark::State& state) {
  const FrozenCrowd crowd;
  const AcceptAll filter;
  std::int64_t hits = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < layout().bullets.size(); ++i) hits += crowd.engineRay(i, &filter) ? 1 : 0;
  }
  state.counters["hits"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EngineRaysOnly)->Unit(benchmark::kMicrosecond);

void BM_RawRaysOnly(benchmark::State& state) {
  FrozenCrowd crowd;
  if (const std::size_t wrong = crowd.mismatches(); wrong > 0) {
    state.SkipWithError("the raw rays find other first hits than the engine's");
    return;
  }
  ClosestRayFromInside ray(crowd.scene.world->box2d(), static_cast<std::uint16_t>(crowd.mask));
  std::int64_t hits = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < layout().bullets.size(); ++i) hits += crowd.rawRay(ray, i) ? 1 : 0;
  }
  state.counters["hits"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RawRaysOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
