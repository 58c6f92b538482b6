#include "platform/physics/PhysicsWorld.h"

#include "platform/log/Log.h"
#include "platform/physics/Box2DMemory.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

namespace cg::platform {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Longest ray or cast; keeps the tree queries in float range.
constexpr float kMaxQueryDistance = 1.0e5f;
// Geometry drift below this (float noise of a child collider under a moving body) does
// not rebuild a fixture: a rebuild would report every overlap again.
constexpr float kGeometryTolerance = 1.0e-5f;
// A circle cast queries the tree in stretches of this many radii (at least 2 units), so
// that its cost follows the distance to the first hit rather than the cast's length.
constexpr float kCastStretchRadii = 4.0f;
constexpr float kCastMinStretch = 2.0f;

std::vector<PhysicsWorld*>& worlds() {
  static std::vector<PhysicsWorld*> list;
  return list;
}

// Bullets and mob skills ask for the world every tick: the last answer is kept until a
// world comes or goes.
const Engine* s_lastEngine = nullptr;
PhysicsWorld* s_lastWorld = nullptr;

b2Vec2 toB2(const glm::vec2& v) { return {v.x, v.y}; }
glm::vec2 toGlm(const b2Vec2& v) { return {v.x, v.y}; }

bool finite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

struct Pose {
  glm::vec2 position;
  float angle;  // radians
};

// The 2D placement of a transform: world x, y, and the angle of its world right axis
// (mirroring by negative scale stays in the transform, as sprites expect).
Pose poseOf(const Transform& t) {
  const glm::mat4& m = t.worldMatrix();
  const glm::vec3 right = t.right();
  return {{m[3].x, m[3].y}, std::atan2(right.y, right.x)};
}

bool destroyScheduled(const SceneObject& object) {
  for (const SceneObject* p = &object; p; p = p->parent()) {
    if (p->destroyPending()) return true;
  }
  return false;
}

b2BodyType toB2(BodyType type) {
  switch (type) {
    case BodyType::KINEMATIC:
      return b2_kinematicBody;
    case BodyType::STATIC:
      return b2_staticBody;
    case BodyType::DYNAMIC:
      break;
  }
  return b2_dynamicBody;
}

// Contacts come from the world's block pool (a contact of any shape pair has the size of
// b2Contact); taking the reserve once and giving it back leaves it on the pool's free list.
void reserveContacts(b2World& world, int count) {
  b2BlockAllocator& pool = *world.GetContactManager().m_allocator;
  std::vector<void*> blocks(static_cast<std::size_t>(count));
  for (void*& block : blocks) block = pool.Allocate(sizeof(b2Contact));
  for (void* block : blocks) pool.Free(block, sizeof(b2Contact));
}

bool samePose(const glm::vec2& a, float angleA, const glm::vec2& b, float angleB) { return a == b && angleA == angleB; }

glm::vec2 shapeCenter(const b2Fixture& fixture) {
  const b2Transform& xf = fixture.GetBody()->GetTransform();
  const b2Shape* shape = fixture.GetShape();
  if (shape->GetType() == b2Shape::e_circle) return toGlm(b2Mul(xf, static_cast<const b2CircleShape*>(shape)->m_p));
  return toGlm(b2Mul(xf, static_cast<const b2PolygonShape*>(shape)->m_centroid));
}

template <typename F>
struct QueryCallback : b2QueryCallback {
  explicit QueryCallback(F f) : fn(std::move(f)) {}
  bool ReportFixture(b2Fixture* fixture) override { return fn(fixture); }
  F fn;
};

template <typename F>
void queryBox(b2World& world, const glm::vec2& lower, const glm::vec2& upper, F fn) {
  QueryCallback<F> callback(std::move(fn));
  b2AABB box;
  box.lowerBound = toB2(lower);
  box.upperBound = toB2(upper);
  world.QueryAABB(&callback, box);
}

template <typename F>
struct RayCallback : b2RayCastCallback {
  explicit RayCallback(F f) : fn(std::move(f)) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    return fn(fixture, point, normal, fraction);
  }
  F fn;
};

bool warnedNoWorld = false;

}  // namespace

// Box2D calls this while its world is locked: it only records what happened.
class PhysicsWorld::ContactCollector : public b2ContactListener {
 public:
  explicit ContactCollector(std::vector<PendingContact>& out) : m_out(out) {}

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (!a || !b) return;
    PendingContact pending{
        a, b, a->m_generation, b->m_generation, fa->IsSensor() || fb->IsSensor(), glm::vec2(0.0f), glm::vec2(0.0f)};
    if (!pending.trigger) {
      b2WorldManifold manifold;
      contact->GetWorldManifold(&manifold);
      pending.normal = toGlm(manifold.normal);
      if (contact->GetManifold()->pointCount > 0) pending.point = toGlm(manifold.points[0]);
    }
    m_out.push_back(pending);
  }

 private:
  std::vector<PendingContact>& m_out;
};

// ---------------------------------------------------------------------------------------
// Set-up

std::unique_ptr<PhysicsWorld> PhysicsWorld::install(Engine& engine) {
  if (of(engine)) {
    assert(!"a physics world is already installed on this engine");
    log::error("a physics world is already installed on this engine; the second one is not created");
    return nullptr;
  }
  PhysicsSettings settings;
  settings.load(Resources::shared());
  settings.publishLayerNames();
  return std::make_unique<PhysicsWorld>(engine, settings);
}

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsSettings& settings)
    : m_engine(engine),
      m_settings(settings),
      m_world(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      m_collector(std::make_unique<ContactCollector>(m_listContacts)) {
  m_world->SetContactListener(m_collector.get());
  reserveContacts(*m_world, kReservedContacts);
  reserveKeptBox2DBlocks();
  m_listContacts.reserve(256);
  m_listCandidates.reserve(64);
  m_listHits.reserve(64);
  m_listToClear.reserve(64);
  m_stepHook = engine.physicsStepHooks().add([this](float seconds) { step(seconds); });
  worlds().push_back(this);
  s_lastEngine = nullptr;
}

PhysicsWorld::~PhysicsWorld() {
  m_stepHook.reset();
  // Components that outlive the world become inert instead of pointing into freed Box2D memory.
  for (RigidBody2D* body : m_listBodies) {
    body->m_world = nullptr;
    body->m_body = nullptr;
    body->m_worldIndex = -1;
    body->m_listColliders.clear();
  }
  for (Collider2D* collider : m_listColliders) {
    collider->m_world = nullptr;
    collider->m_fixture = nullptr;
    collider->m_staticBody = nullptr;
    collider->m_attachedBody = nullptr;
    collider->m_worldIndex = -1;
  }
  m_world.reset();
  std::erase(worlds(), this);
  s_lastEngine = nullptr;
  if (worlds().empty()) releaseKeptBox2DBlocks();
}

PhysicsWorld* PhysicsWorld::current() {
  Engine* engine = Engine::current();
  return engine ? of(*engine) : nullptr;
}

PhysicsWorld* PhysicsWorld::of(const Engine& engine) {
  if (&engine == s_lastEngine) return s_lastWorld;
  PhysicsWorld* found = nullptr;
  for (PhysicsWorld* world : worlds()) {
    if (&world->m_engine == &engine) found = world;
  }
  s_lastEngine = &engine;
  s_lastWorld = found;
  return found;
}

PhysicsWorld* PhysicsWorld::forComponent(Component& component) {
  PhysicsWorld* world = of(component.engine());
  if (!world && !warnedNoWorld) {
    warnedNoWorld = true;
    log::error("\"{0}\": no physics world is installed on this engine; its bodies and colliders stay inert",
               component.gameObject().name());
  }
  return world;
}

LayerMask PhysicsWorld::collisionMask(std::string_view layerName) const {
  const int layer = m_settings.findLayer(layerName);
  if (layer < 0) {
    log::error("no physics layer is named \"{0}\" (see {1})", layerName, PhysicsSettings::kResourcePath);
    return 0;
  }
  return m_settings.collisionMask(layer);
}

// ---------------------------------------------------------------------------------------
// Membership

void PhysicsWorld::addBody(RigidBody2D& rb) {
  if (rb.m_body) return;
  assert(!m_world->IsLocked());
  if (m_world->IsLocked()) return;
  SceneObject& object = rb.gameObject();
  if (destroyScheduled(object)) return;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    auto* other = dynamic_cast<RigidBody2D*>(object.component(i));
    if (other && other != &rb && other->m_body) {
      log::error("\"{0}\" has more than one rigid body; only the first one simulates", object.name());
      return;
    }
  }
  Pose pose = poseOf(object.transform());
  if (!finite(pose.position) || !std::isfinite(pose.angle)) {
    log::error("\"{0}\": its position is not a finite number; its body starts at the origin", object.name());
    pose = {glm::vec2(0.0f), 0.0f};
  }
  glm::vec2 velocity = rb.m_velocity;
  if (rb.m_bFreezePositionX) velocity.x = 0.0f;
  if (rb.m_bFreezePositionY) velocity.y = 0.0f;

  b2BodyDef def;
  def.type = toB2(rb.m_bodyType);
  def.position = toB2(pose.position);
  def.angle = pose.angle;
  def.linearVelocity = toB2(velocity);
  def.angularVelocity = rb.m_bFreezeRotation ? 0.0f : glm::radians(rb.m_angularVelocity);
  def.linearDamping = std::max(0.0f, rb.m_linearDamping);
  def.angularDamping = std::max(0.0f, rb.m_angularDamping);
  def.fixedRotation = rb.m_bFreezeRotation;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.m_body = m_world->CreateBody(&def);
  rb.m_world = this;
  rb.m_worldIndex = static_cast<int>(m_listBodies.size());
  m_listBodies.push_back(&rb);
  rb.m_syncedPosition = pose.position;
  rb.m_syncedAngle = pose.angle;
  rb.m_frozenPosition = pose.position;

  attachSubtree(rb, object, true);
  applyMass(rb);
}

void PhysicsWorld::removeBody(RigidBody2D& rb) {
  if (!rb.m_body) return;
  assert(!m_world->IsLocked());
  if (m_world->IsLocked()) return;
  // The colliders' fixtures go with the body; they wait for it to come back.
  for (Collider2D* collider : rb.m_listColliders) {
    ++collider->m_generation;
    collider->m_fixture = nullptr;
    collider->m_attachedBody = nullptr;
  }
  rb.m_listColliders.clear();
  m_world->DestroyBody(rb.m_body);
  rb.m_body = nullptr;
  const auto index = static_cast<std::size_t>(rb.m_worldIndex);
  m_listBodies[index] = m_listBodies.back();
  m_listBodies[index]->m_worldIndex = static_cast<int>(index);
  m_listBodies.pop_back();
  rb.m_worldIndex = -1;
  rb.m_world = nullptr;
  rb.m_velocity = glm::vec2(0.0f);
  rb.m_angularVelocity = 0.0f;
}

void PhysicsWorld::bodyDestroyed(RigidBody2D& rb) {
  // Colliders that hung on the removed component look for another body, or turn static.
  SceneObject& object = rb.gameObject();
  if (object.activeInHierarchy() && !destroyScheduled(object)) reresolveSubtree(object, true);
}

void PhysicsWorld::addCollider(Collider2D& collider) {
  if (collider.m_world == this) return;
  collider.m_world = this;
  collider.m_serial = m_nextSerial++;
  collider.m_worldIndex = static_cast<int>(m_listColliders.size());
  m_listColliders.push_back(&collider);
  listByLayer(collider, collider.gameObject().layer());
  resolve(collider);
}

void PhysicsWorld::removeCollider(Collider2D& collider) {
  if (collider.m_world != this) return;
  detach(collider);
  const auto index = static_cast<std::size_t>(collider.m_worldIndex);
  m_listColliders[index] = m_listColliders.back();
  m_listColliders[index]->m_worldIndex = static_cast<int>(index);
  m_listColliders.pop_back();
  unlistByLayer(collider);
  collider.m_worldIndex = -1;
  collider.m_world = nullptr;
}

void PhysicsWorld::listByLayer(Collider2D& collider, int layer) {
  std::vector<Collider2D*>& list = m_byLayer[static_cast<std::size_t>(layer)];
  collider.m_listedLayer = layer;
  collider.m_listedIndex = static_cast<int>(list.size());
  list.push_back(&collider);
}

void PhysicsWorld::unlistByLayer(Collider2D& collider) {
  if (collider.m_listedLayer < 0) return;
  std::vector<Collider2D*>& list = m_byLayer[static_cast<std::size_t>(collider.m_listedLayer)];
  const auto index = static_cast<std::size_t>(collider.m_listedIndex);
  list[index] = list.back();
  list[index]->m_listedIndex = static_cast<int>(index);
  list.pop_back();
  collider.m_listedLayer = -1;
  collider.m_listedIndex = -1;
}

bool PhysicsWorld::mayFindInBox(LayerMask mask, const glm::vec2& lower, const glm::vec2& upper) {
  // Beyond this many colliders the tree's walk is the cheaper way to know.
  constexpr std::size_t kFew = 16;
  if (m_byLayerChanges != SceneObject::layerChanges()) {
    m_byLayerChanges = SceneObject::layerChanges();
    for (Collider2D* collider : m_listColliders) {
      const int layer = collider->gameObject().layer();
      if (layer == collider->m_listedLayer) continue;
      unlistByLayer(*collider);
      listByLayer(*collider, layer);
    }
  }
  // A mask names one to three layers: only its set bits are visited.
  std::size_t count = 0;
  for (unsigned bits = mask; bits != 0; bits &= bits - 1) {
    count += m_byLayer[static_cast<std::size_t>(std::countr_zero(bits))].size();
  }
  if (count > kFew) return true;
  for (unsigned bits = mask; bits != 0; bits &= bits - 1) {
    for (const Collider2D* collider : m_byLayer[static_cast<std::size_t>(std::countr_zero(bits))]) {
      const b2Fixture* fixture = collider->m_fixture;
      if (!fixture) continue;
      const b2Shape& shape = *fixture->GetShape();
      for (int child = 0; child < shape.GetChildCount(); ++child) {
        b2AABB box;
        shape.ComputeAABB(&box, fixture->GetBody()->GetTransform(), child);
        if (box.upperBound.x >= lower.x && box.lowerBound.x <= upper.x && box.upperBound.y >= lower.y &&
            box.lowerBound.y <= upper.y) {
          return true;
        }
      }
    }
  }
  return false;
}

void PhysicsWorld::colliderChanged(Collider2D& collider) {
  if (!collider.m_fixture) return;
  b2Body* body = collider.m_staticBody ? collider.m_staticBody : collider.m_fixture->GetBody();
  updateGeometry(collider, *body, true);
  if (collider.m_attachedBody) applyMass(*collider.m_attachedBody);
}

void PhysicsWorld::bodySettingsChanged(RigidBody2D& rb) {
  if (!rb.m_body) return;
  b2Body& body = *rb.m_body;
  if (body.GetType() != toB2(rb.m_bodyType)) body.SetType(toB2(rb.m_bodyType));
  body.SetLinearDamping(std::max(0.0f, rb.m_linearDamping));
  body.SetAngularDamping(std::max(0.0f, rb.m_angularDamping));
  if (body.IsFixedRotation() != rb.m_bFreezeRotation) body.SetFixedRotation(rb.m_bFreezeRotation);
  b2Vec2 v = body.GetLinearVelocity();
  if ((rb.m_bFreezePositionX && v.x != 0.0f) || (rb.m_bFreezePositionY && v.y != 0.0f)) {
    if (rb.m_bFreezePositionX) v.x = 0.0f;
    if (rb.m_bFreezePositionY) v.y = 0.0f;
    body.SetLinearVelocity(v);
  }
  rb.m_frozenPosition = toGlm(body.GetPosition());
  applyMass(rb);
}

void PhysicsWorld::resolve(Collider2D& collider) {
  SceneObject& object = collider.gameObject();
  collider.m_resolvedParent = object.parent();
  if (destroyScheduled(object)) return;
  for (SceneObject* p = &object; p; p = p->parent()) {
    if (RigidBody2D* rb = p->getComponent<RigidBody2D>()) {
      // The nearest body owns the collider; while it is out of the simulation so is the collider.
      if (rb->m_body && rb->m_world == this) {
        collider.m_attachedBody = rb;
        rb->m_listColliders.push_back(&collider);
        attach(collider, *rb->m_body);
        applyMass(*rb);
      }
      return;
    }
  }
  Pose pose = poseOf(object.transform());
  if (!finite(pose.position) || !std::isfinite(pose.angle)) pose = {glm::vec2(0.0f), 0.0f};
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = toB2(pose.position);
  def.angle = pose.angle;
  collider.m_staticBody = m_world->CreateBody(&def);
  attach(collider, *collider.m_staticBody);
}

void PhysicsWorld::attach(Collider2D& collider, b2Body& body) {
  collider.m_fixture = nullptr;
  updateGeometry(collider, body, true);
}

void PhysicsWorld::detach(Collider2D& collider) {
  ++collider.m_generation;
  if (collider.m_staticBody) {
    m_world->DestroyBody(collider.m_staticBody);
    collider.m_staticBody = nullptr;
  } else if (RigidBody2D* rb = collider.m_attachedBody) {
    if (collider.m_fixture && rb->m_body) rb->m_body->DestroyFixture(collider.m_fixture);
    std::erase(rb->m_listColliders, &collider);
    collider.m_attachedBody = nullptr;
    applyMass(*rb);
  }
  collider.m_fixture = nullptr;
}

void PhysicsWorld::attachSubtree(RigidBody2D& rb, SceneObject& object, bool top) {
  if (!object.activeInHierarchy()) return;
  if (!top && object.getComponent<RigidBody2D>()) return;  // a nested body owns its own part
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    auto* collider = dynamic_cast<Collider2D*>(object.component(i));
    if (!collider || collider->m_world != this || !collider->isActiveAndEnabled()) continue;
    if (collider->m_attachedBody == &rb) continue;
    detach(*collider);
    if (destroyScheduled(object)) continue;
    collider->m_resolvedParent = object.parent();
    collider->m_attachedBody = &rb;
    rb.m_listColliders.push_back(collider);
    attach(*collider, *rb.m_body);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) attachSubtree(rb, *object.child(i), false);
}

void PhysicsWorld::reresolveSubtree(SceneObject& object, bool top) {
  if (!object.activeInHierarchy()) return;
  if (!top && object.getComponent<RigidBody2D>()) return;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    auto* collider = dynamic_cast<Collider2D*>(object.component(i));
    if (collider && collider->m_world == this && collider->isActiveAndEnabled() && !collider->m_fixture) {
      resolve(*collider);
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) reresolveSubtree(*object.child(i), false);
}

// Builds (or rebuilds) the collider's fixture on `body` from its shape, offset and the
// world scale and placement of its object relative to the body. Returns true when a
// fixture was made.
bool PhysicsWorld::updateGeometry(Collider2D& collider, b2Body& body, bool force) {
  const Transform& t = collider.transform();
  const ColliderShape shape = collider.shape();
  const glm::vec3 scale = t.lossyScale();
  glm::vec2 center;
  float angle = 0.0f;
  if (&body == collider.m_staticBody ||
      (collider.m_attachedBody && &collider.m_attachedBody->gameObject() == &collider.gameObject())) {
    // The body sits at the object's own pose: the offset only scales (and mirrors).
    center = collider.m_offset * glm::vec2(scale);
  } else {
    const glm::vec3 world = t.transformPoint(glm::vec3(collider.m_offset, 0.0f));
    center = toGlm(b2MulT(body.GetTransform(), b2Vec2(world.x, world.y)));
    const glm::vec3 right = t.right();
    angle = std::atan2(right.y, right.x) - body.GetAngle();
  }
  const glm::vec2 absScale = glm::abs(glm::vec2(scale));
  // Degenerate shapes would give Box2D a zero area; keep them tiny instead.
  constexpr float kMinExtent = 1.0e-3f;
  glm::vec2 extent;
  if (shape.kind == ColliderShape::Kind::CIRCLE) {
    extent = glm::vec2(std::max(kMinExtent, shape.radius * std::max(absScale.x, absScale.y)), 0.0f);
  } else {
    extent = glm::max(glm::vec2(kMinExtent), shape.size * 0.5f * absScale);
  }
  if (!finite(center) || !std::isfinite(angle) || !finite(extent)) {
    log::error("\"{0}\": collider placement is not a finite number; it keeps its last shape",
               collider.gameObject().name());
    return false;
  }
  if (!force && collider.m_fixture &&
      glm::all(glm::lessThan(glm::abs(center - collider.m_shapeCenter), glm::vec2(kGeometryTolerance))) &&
      glm::all(glm::lessThan(glm::abs(extent - collider.m_shapeExtent), glm::vec2(kGeometryTolerance))) &&
      std::abs(angle - collider.m_shapeAngle) < kGeometryTolerance) {
    return false;
  }
  if (collider.m_fixture) body.DestroyFixture(collider.m_fixture);

  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef def;
  if (shape.kind == ColliderShape::Kind::CIRCLE) {
    circle.m_p = toB2(center);
    circle.m_radius = extent.x;
    def.shape = &circle;
  } else {
    box.SetAsBox(extent.x, extent.y, toB2(center), angle);
    def.shape = &box;
  }
  // Actors steer by setting velocities: frictionless, unbouncy contacts keep them from
  // sticking to walls and to each other.
  def.friction = 0.0f;
  def.restitution = 0.0f;
  def.density = 1.0f;
  def.isSensor = collider.m_bTrigger;
  const int layer = collider.gameObject().layer();
  def.filter.categoryBits = PhysicsSettings::layerBit(layer);
  def.filter.maskBits = m_settings.collisionMask(layer);
  def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
  collider.m_fixture = body.CreateFixture(&def);
  collider.m_filterLayer = layer;
  collider.m_shapeCenter = center;
  collider.m_shapeExtent = extent;
  collider.m_shapeAngle = angle;
  return true;
}

void PhysicsWorld::applyMass(RigidBody2D& rb) {
  if (!rb.m_body || rb.m_body->GetType() != b2_dynamicBody) return;
  rb.m_body->ResetMassData();
  b2MassData data;
  rb.m_body->GetMassData(&data);
  const float target = std::max(1.0e-3f, rb.m_mass);
  if (data.mass > 0.0f) {
    data.I *= target / data.mass;  // inertia about the body origin scales with the mass
  } else {
    data.I = 0.0f;
  }
  data.mass = target;
  rb.m_body->SetMassData(&data);
}

// ---------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::step(float seconds) {
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
  if (m_bDelivering) {
    assert(!"PhysicsWorld::step called from a contact callback");
    log::error("the physics world cannot step from inside a contact callback; the step is skipped");
    return;
  }
  syncTransforms();
  m_listContacts.clear();
  m_world->Step(seconds, kVelocityIterations, kPositionIterations);
  writeBack();
  deliverContacts();
  ++m_stepCount;
}

void PhysicsWorld::syncTransforms() {
  if (m_world->IsLocked()) return;
  for (std::size_t i = 0; i < m_listBodies.size();) {
    RigidBody2D& rb = *m_listBodies[i];
    SceneObject& object = rb.gameObject();
    if (destroyScheduled(object)) {
      removeBody(rb);  // the last body moved into slot i
      continue;
    }
    b2Body& body = *rb.m_body;
    Transform& t = object.transform();
    if (t.hasChanged()) {
      const Pose pose = poseOf(t);
      if (!finite(pose.position) || !std::isfinite(pose.angle)) {
        log::error("\"{0}\": its position is not a finite number; its body stays where it was", object.name());
      } else if (!samePose(pose.position, pose.angle, rb.m_syncedPosition, rb.m_syncedAngle) &&
                 !(pose.position == rb.m_syncedPosition && turnsNothing(rb))) {
        body.SetTransform(toB2(pose.position), pose.angle);
        body.SetAwake(true);
        rb.m_syncedPosition = pose.position;
        rb.m_syncedAngle = pose.angle;
      }
      for (Collider2D* collider : rb.m_listColliders) {
        if (&collider->gameObject() == &object) updateGeometry(*collider, body, false);
      }
      t.clearChanged();
    }
    if (rb.m_bFreezePositionX || rb.m_bFreezePositionY) {
      b2Vec2 v = body.GetLinearVelocity();
      if (rb.m_bFreezePositionX) v.x = 0.0f;
      if (rb.m_bFreezePositionY) v.y = 0.0f;
      body.SetLinearVelocity(v);
      rb.m_frozenPosition = toGlm(body.GetPosition());
    }
    ++i;
  }

  // Static colliders and colliders on children of a body follow their own transforms.
  // Flags are cleared after the pass: several colliders may share one object.
  m_listToClear.clear();
  for (Collider2D* collider : m_listColliders) {
    if (!collider->m_fixture) continue;
    SceneObject& object = collider->gameObject();
    RigidBody2D* rb = collider->m_attachedBody;
    if (!rb || &rb->gameObject() != &object) {
      if (destroyScheduled(object)) {
        detach(*collider);
        continue;
      }
      Transform& t = object.transform();
      if (t.hasChanged()) {
        if (object.parent() != collider->m_resolvedParent) {
          detach(*collider);
          resolve(*collider);
        } else if (collider->m_staticBody) {
          const Pose pose = poseOf(t);
          b2Body& body = *collider->m_staticBody;
          if (finite(pose.position) && std::isfinite(pose.angle) &&
              !samePose(pose.position, pose.angle, toGlm(body.GetPosition()), body.GetAngle())) {
            body.SetTransform(toB2(pose.position), pose.angle);
          }
          updateGeometry(*collider, body, false);
        } else {
          updateGeometry(*collider, *rb->m_body, false);
        }
        m_listToClear.push_back(&t);
      }
    }
    if (collider->m_fixture && object.layer() != collider->m_filterLayer) {
      const int layer = object.layer();
      b2Filter filter;
      filter.categoryBits = PhysicsSettings::layerBit(layer);
      filter.maskBits = m_settings.collisionMask(layer);
      collider->m_fixture->SetFilterData(filter);
      collider->m_filterLayer = layer;
    }
  }
  for (Transform* t : m_listToClear) t->clearChanged();
}

// A body whose rotation is frozen and whose shapes are all circles about its origin looks
// the same at any angle: an object that only turns (a mob facing its target every frame)
// leaves it alone, which spares Box2D a fixture sync and a contact search. The body keeps
// its angle, so the write-back never turns the transform back.
bool PhysicsWorld::turnsNothing(const RigidBody2D& rb) {
  if (!rb.m_bFreezeRotation) return false;
  for (const Collider2D* collider : rb.m_listColliders) {
    const b2Fixture* fixture = collider->m_fixture;
    if (!fixture) continue;
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() != b2Shape::e_circle) return false;
    const b2Vec2& centre = static_cast<const b2CircleShape*>(shape)->m_p;
    if (centre.x != 0.0f || centre.y != 0.0f) return false;
  }
  return true;
}

void PhysicsWorld::writeBack() {
  // Bodies under one parent (the battle map) share the parent's inverse.
  const Transform* cachedParent = nullptr;
  glm::mat4 cachedParentWorld(1.0f);
  glm::mat4 cachedInverse(1.0f);
  for (RigidBody2D* rbp : m_listBodies) {
    RigidBody2D& rb = *rbp;
    b2Body& body = *rb.m_body;
    if (body.GetType() == b2_staticBody) continue;
    if (rb.m_bFreezePositionX || rb.m_bFreezePositionY) {
      // Contacts may have pushed a frozen axis: put it back.
      b2Vec2 p = body.GetPosition();
      b2Vec2 v = body.GetLinearVelocity();
      const b2Vec2 before = p;
      if (rb.m_bFreezePositionX) {
        p.x = rb.m_frozenPosition.x;
        v.x = 0.0f;
      }
      if (rb.m_bFreezePositionY) {
        p.y = rb.m_frozenPosition.y;
        v.y = 0.0f;
      }
      if (p.x != before.x || p.y != before.y) body.SetTransform(p, body.GetAngle());
      body.SetLinearVelocity(v);
    }
    if (!body.IsAwake()) continue;
    const glm::vec2 p = toGlm(body.GetPosition());
    const float angle = body.GetAngle();
    if (samePose(p, angle, rb.m_syncedPosition, rb.m_syncedAngle)) continue;

    Transform& t = rb.transform();
    glm::vec3 world = t.position();
    world.x = p.x;
    world.y = p.y;
    if (Transform* parent = t.parent()) {
      const glm::mat4& parentWorld = parent->worldMatrix();
      if (parent != cachedParent || parentWorld != cachedParentWorld) {
        cachedParent = parent;
        cachedParentWorld = parentWorld;
        cachedInverse = glm::inverse(parentWorld);
      }
      t.setLocalPosition(glm::vec3(cachedInverse * glm::vec4(world, 1.0f)));
    } else {
      t.setLocalPosition(world);
    }
    if (angle != rb.m_syncedAngle) {
      // Turn about the screen axis by what the body turned; x and y rotations stay.
      t.setRotation(glm::angleAxis(angle - rb.m_syncedAngle, glm::vec3(0.0f, 0.0f, 1.0f)) * t.rotation());
    }
    rb.m_syncedPosition = p;
    rb.m_syncedAngle = angle;
    // Leave the transform clean: a later move by game code must raise hasChanged again.
    (void)t.worldMatrix();
    t.clearChanged();
  }
}

// ---------------------------------------------------------------------------------------
// Contacts

bool PhysicsWorld::inWorld(const Collider2D& collider) const {
  return collider.m_world == this && collider.m_fixture && collider.isActiveAndEnabled() &&
         !destroyScheduled(collider.gameObject());
}

// A pending contact is void once either collider left the simulation after Box2D
// reported it, even if it came back at once (a pooled bullet handed out again). The
// pointers stay valid: components are freed only at the end of the frame.
bool PhysicsWorld::contactLive(std::size_t index) const {
  const PendingContact& pending = m_listContacts[index];
  return pending.a->m_generation == pending.generationA && pending.b->m_generation == pending.generationB &&
         inWorld(*pending.a) && inWorld(*pending.b);
}

void PhysicsWorld::deliverContacts() {
  if (m_listContacts.empty()) return;
  m_bDelivering = true;
  for (std::size_t i = 0; i < m_listContacts.size(); ++i) {
    if (deliverSide(i, true)) deliverSide(i, false);
  }
  m_bDelivering = false;
  m_listContacts.clear();
}

bool PhysicsWorld::deliverSide(std::size_t index, bool sideA) {
  if (!contactLive(index)) return false;
  const PendingContact pending = m_listContacts[index];
  Collider2D& self = sideA ? *pending.a : *pending.b;
  Collider2D& other = sideA ? *pending.b : *pending.a;
  Contact contact;
  contact.collider = &self;
  contact.otherCollider = &other;
  contact.otherObject = &other.gameObject();
  contact.isTrigger = pending.trigger;
  contact.point = pending.point;
  contact.normal = sideA ? -pending.normal : pending.normal;

  SceneObject* targets[2] = {&self.gameObject(), nullptr};
  if (self.m_attachedBody && &self.m_attachedBody->gameObject() != targets[0]) {
    targets[1] = &self.m_attachedBody->gameObject();
  }
  for (SceneObject* target : targets) {
    if (!target) continue;
    const std::size_t count = target->componentCount();
    for (std::size_t k = 0; k < count && k < target->componentCount(); ++k) {
      Component* component = target->component(k);
      if (!component->isActiveAndEnabled()) continue;
      ContactListener* listener = m_listenerLookup.of(*component);
      if (!listener) continue;
      if (!contactLive(index)) return false;
      if (pending.trigger) {
        listener->onTriggerEnter(contact);
      } else {
        listener->onCollisionEnter(contact);
      }
    }
  }
  return contactLive(index);
}

// ---------------------------------------------------------------------------------------
// Queries

// The collider of a fixture when it is in the world and on a layer of `mask`. The layer
// is read from the object, so a layer changed this frame already counts.
Collider2D* PhysicsWorld::colliderOf(b2Fixture& fixture, LayerMask mask) const {
  auto* collider = reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
  if (!collider || (PhysicsSettings::layerBit(collider->gameObject().layer()) & mask) == 0) return nullptr;
  return inWorld(*collider) ? collider : nullptr;
}

std::size_t PhysicsWorld::overlapCircle(const glm::vec2& center, float radius, LayerMask mask,
                                        std::vector<Collider2D*>& out) {
  out.clear();
  if (!finite(center) || !std::isfinite(radius) || radius < 0.0f || mask == 0) return 0;
  b2CircleShape circle;
  circle.m_radius = radius;
  const b2Transform xf(toB2(center), b2Rot(0.0f));
  m_listCandidates.clear();
  // A circle overlaps only shapes whose box reaches into its own: when the layers asked
  // for hold a few colliders none of which does (a mob's contact check in a crowd that
  // has not reached the crystal), the walk through the crowd in Box2D's tree is spared.
  if (!mayFindInBox(mask, center - glm::vec2(radius), center + glm::vec2(radius))) return 0;
  queryBox(*m_world, center - glm::vec2(radius), center + glm::vec2(radius), [&](b2Fixture* fixture) {
    Collider2D* collider = colliderOf(*fixture, mask);
    if (!collider) return true;
    if (!b2TestOverlap(&circle, 0, fixture->GetShape(), 0, xf, fixture->GetBody()->GetTransform())) return true;
    const glm::vec2 d = shapeCenter(*fixture) - center;
    m_listCandidates.push_back({collider, glm::dot(d, d)});
    return true;
  });
  std::sort(m_listCandidates.begin(), m_listCandidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.key != b.key ? a.key < b.key : a.collider->m_serial < b.collider->m_serial;
  });
  for (const Candidate& c : m_listCandidates) out.push_back(c.collider);
  return out.size();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                                LayerMask mask) {
  return raycastClosest(origin, direction, distance, mask, nullptr);
}

// Walks Box2D's broad-phase tree along the ray and keeps the closest accepted shape. A
// shape the ray starts inside (Box2D's own ray test skips those) is met at distance 0;
// only shapes whose boxes the ray crosses are asked, so no query runs before the ray.
// A shape the ray misses costs its own ray test and, when its box holds the start, a
// point test; the collider behind a shape is looked at only when the shape is met, and
// a miss leaves the walk's clip where it was.
struct PhysicsWorld::ClosestRayWalk {
  const PhysicsWorld& world;
  const b2BroadPhase& broadPhase;
  b2Vec2 origin;
  float reach;  // the ray's length; 0 for a ray of no length
  LayerMask mask;
  const RayFilter* filter;
  // The best shape so far.
  Collider2D* collider = nullptr;
  float fraction = 0.0f;
  b2Vec2 point{0.0f, 0.0f};
  b2Vec2 normal{0.0f, 0.0f};
  bool inside = false;

  // Box2D's tree calls this for each shape whose box the ray crosses.
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
    b2Fixture* fixture = proxy->fixture;
    b2RayCastOutput output;
    if (fixture->RayCast(&output, input, proxy->childIndex)) {
      // A ray of no length is a hair long: it only meets the shapes containing its start.
      if (reach <= 0.0f) return -1.0f;
      return offer(*fixture, output.fraction, output.normal, false, input);
    }
    // Only a shape whose box holds the start can contain it: most boxes the ray crosses don't.
    const b2AABB& box = broadPhase.GetFatAABB(proxyId);
    const bool startInBox = box.lowerBound.x <= origin.x && origin.x <= box.upperBound.x &&
                            box.lowerBound.y <= origin.y && origin.y <= box.upperBound.y;
    if (startInBox && fixture->TestPoint(origin)) return offer(*fixture, 0.0f, b2Vec2_zero, true, input);
    return -1.0f;
  }

  // The clip value for Box2D's walk after the shape met at `at` (-1: passed through).
  float offer(b2Fixture& fixture, float at, const b2Vec2& surfaceNormal, bool startInside,
              const b2RayCastInput& input) {
    // Smallest clip value: a hit at the start must not end the walk (Box2D stops at 0),
    // other shapes containing the start may come first in joining order.
    constexpr float kStartClip = 1.0e-7f;
    Collider2D* candidate = world.colliderOf(fixture, mask);
    if (!candidate || (filter && !filter->stopsRay(*candidate))) return -1.0f;  // passed through
    const float clip = std::max(at, kStartClip);
    if (collider) {
      const float d = startInside ? 0.0f : at * reach;
      const float bestD = inside ? 0.0f : fraction * reach;
      if (d > bestD || (d == bestD && candidate->m_serial >= collider->m_serial)) return clip;
    }
    collider = candidate;
    fraction = at;
    inside = startInside;
    normal = surfaceNormal;
    point = (1.0f - at) * input.p1 + at * input.p2;
    return clip;
  }
};

std::optional<RaycastHit> PhysicsWorld::raycastClosest(const glm::vec2& origin, const glm::vec2& direction,
                                                       float distance, LayerMask mask, const RayFilter* filter) {
  if (!finite(origin) || !finite(direction) || std::isnan(distance) || mask == 0) return std::nullopt;
  distance = std::clamp(distance, 0.0f, kMaxQueryDistance);
  const float length = glm::length(direction);
  const glm::vec2 dir = length > 1.0e-6f ? direction / length : glm::vec2(0.0f);
  // A ray of no length still meets the shapes that contain its start.
  const float reach = length > 1.0e-6f && distance > 1.0e-6f ? distance : 0.0f;

  const b2BroadPhase& broadPhase = m_world->GetContactManager().m_broadPhase;
  ClosestRayWalk walk{*this, broadPhase, toB2(origin), reach, mask, filter};
  b2RayCastInput input;
  input.p1 = toB2(origin);
  // Box2D's tree needs a segment: a ray of no length is a hair long, and only shapes
  // containing its start can be met.
  input.p2 = toB2(origin + (reach > 0.0f ? dir * reach : glm::vec2(1.0e-5f, 0.0f)));
  input.maxFraction = 1.0f;
  broadPhase.RayCast(&walk, input);
  if (!walk.collider) return std::nullopt;
  if (walk.inside) return RaycastHit{walk.collider, &walk.collider->gameObject(), origin, -dir, 0.0f};
  return RaycastHit{walk.collider, &walk.collider->gameObject(), toGlm(walk.point), toGlm(walk.normal),
                    walk.fraction * reach};
}

std::size_t PhysicsWorld::raycastAll(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                     LayerMask mask, std::vector<RaycastHit>& out) {
  out.clear();
  collectRay(origin, direction, distance, mask, true);
  out.assign(m_listHits.begin(), m_listHits.end());
  return out.size();
}

// Fills m_listHits: every hit sorted by distance (`all`), or the first hit only.
void PhysicsWorld::collectRay(const glm::vec2& origin, const glm::vec2& direction, float distance, LayerMask mask,
                              bool all) {
  m_listHits.clear();
  if (!finite(origin) || !finite(direction) || std::isnan(distance) || mask == 0) return;
  distance = std::clamp(distance, 0.0f, kMaxQueryDistance);
  const float length = glm::length(direction);
  const glm::vec2 dir = length > 1.0e-6f ? direction / length : glm::vec2(0.0f);
  const std::uint32_t stamp = ++m_queryStamp;
  const auto better = [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->m_serial < b.collider->m_serial;
  };
  const auto keep = [&](const RaycastHit& hit) {
    if (all) {
      m_listHits.push_back(hit);
    } else if (m_listHits.empty()) {
      m_listHits.push_back(hit);
    } else if (better(hit, m_listHits.front())) {
      m_listHits.front() = hit;
    }
  };

  // Shapes that contain the origin are hit at once (Box2D's ray cast skips them).
  constexpr float kPointBox = 1.0e-4f;
  queryBox(*m_world, origin - glm::vec2(kPointBox), origin + glm::vec2(kPointBox), [&](b2Fixture* fixture) {
    Collider2D* collider = colliderOf(*fixture, mask);
    if (!collider || !fixture->TestPoint(toB2(origin))) return true;
    collider->m_queryStamp = stamp;
    keep({collider, &collider->gameObject(), origin, -dir, 0.0f});
    return true;
  });
  if (!all && !m_listHits.empty()) return;

  if (length > 1.0e-6f && distance > 1.0e-6f) {
    RayCallback callback([&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
      Collider2D* collider = colliderOf(*fixture, mask);
      if (!collider || collider->m_queryStamp == stamp) return -1.0f;
      keep({collider, &collider->gameObject(), toGlm(point), toGlm(normal), fraction * distance});
      return all ? 1.0f : fraction;
    });
    m_world->RayCast(&callback, toB2(origin), toB2(origin + dir * distance));
  }
  if (all) std::sort(m_listHits.begin(), m_listHits.end(), better);
}

std::optional<CircleCastHit> PhysicsWorld::circleCast(const glm::vec2& origin, float radius, const glm::vec2& direction,
                                                      float distance, LayerMask mask) {
  if (!finite(origin) || !finite(direction) || !std::isfinite(radius) || radius < 0.0f || std::isnan(distance) ||
      mask == 0) {
    return std::nullopt;
  }
  distance = std::clamp(distance, 0.0f, kMaxQueryDistance);
  const float length = glm::length(direction);
  const glm::vec2 dir = length > 1.0e-6f ? direction / length : glm::vec2(0.0f);
  const float total = length > 1.0e-6f ? distance : 0.0f;

  b2CircleShape circle;
  circle.m_radius = radius;
  b2ShapeCastInput input;
  input.proxyB.Set(&circle, 0);
  input.transformB = b2Transform(toB2(origin), b2Rot(0.0f));
  input.translationB = toB2(dir * total);
  const std::uint32_t stamp = ++m_queryStamp;

  std::optional<CircleCastHit> best;
  const auto offer = [&](Collider2D* collider, float d, const glm::vec2& point, const glm::vec2& normal) {
    if (best && (d > best->distance || (d == best->distance && collider->m_serial >= best->collider->m_serial))) {
      return;
    }
    CircleCastHit hit;
    hit.collider = collider;
    hit.object = &collider->gameObject();
    hit.point = point;
    hit.normal = normal;
    hit.distance = d;
    hit.centroid = origin + dir * d;
    best = hit;
  };

  const float stretch = std::max(kCastMinStretch, radius * kCastStretchRadii);
  const float margin = radius + 2.0f * b2_linearSlop;
  float start = 0.0f;
  for (;;) {
    const float end = std::min(total, start + stretch);
    const glm::vec2 a = origin + dir * start;
    const glm::vec2 b = origin + dir * end;
    const bool first = start == 0.0f;
    queryBox(*m_world, glm::min(a, b) - glm::vec2(margin), glm::max(a, b) + glm::vec2(margin), [&](b2Fixture* fixture) {
      Collider2D* collider = colliderOf(*fixture, mask);
      if (!collider || collider->m_queryStamp == stamp) return true;
      collider->m_queryStamp = stamp;
      const b2Transform& xf = fixture->GetBody()->GetTransform();
      // b2ShapeCast reports no hit for shapes that overlap at the start: test that first.
      if (first && b2TestOverlap(fixture->GetShape(), 0, &circle, 0, xf, input.transformB)) {
        offer(collider, 0.0f, origin, -dir);
        return true;
      }
      if (total <= 0.0f) return true;
      input.proxyA.Set(fixture->GetShape(), 0);
      input.transformA = xf;
      b2ShapeCastOutput output;
      if (b2ShapeCast(&output, &input)) {
        offer(collider, output.lambda * total, toGlm(output.point), toGlm(output.normal));
      } else if (first && output.iterations == 0) {
        // Within Box2D's tolerance at the start: touching counts as overlapping.
        offer(collider, 0.0f, origin, -dir);
      }
      return true;
    });
    // Colliders not met yet lie beyond this stretch: a hit inside it is the first one.
    if ((best && best->distance <= end) || end >= total) break;
    start = end;
  }
  return best;
}

}  // namespace cg::platform
