#pragma once
// The 2D physics world of one engine, on Box2D: no gravity, one step per fixed step of
// the engine clock (the step length the clock hands the physics-step hook, so changing
// `Clock::setFixedDeltaTime` changes it at once). Each step:
//   1. moved transforms are pushed into their bodies and colliders (Transform::hasChanged),
//      objects scheduled for destruction leave the simulation; a turn alone is not pushed
//      into a rotation-frozen body of centred circles, which looks the same at any angle;
//   2. Box2D steps (contacts are collected while it is locked);
//   3. positions and rotations of moved bodies are written back to their transforms;
//   4. the contacts of the step are delivered (ContactListener).
// Queries see the bodies as of the last step or syncTransforms(); every query includes
// triggers, and a shape that already contains the start of a ray or a cast is hit at
// distance 0. Results name colliders and objects that stay valid until the end of the
// frame.

#include "platform/physics/ContactListenerLookup.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/HookList.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class b2World;
class b2Fixture;
class b2Body;

namespace cg::platform {

class Collider2D;
class Component;
class Engine;
class RigidBody2D;
class SceneObject;
class Transform;

struct RaycastHit {
  Collider2D* collider = nullptr;
  SceneObject* object = nullptr;  // the collider's object
  glm::vec2 point{0.0f};          // where the ray meets the shape
  glm::vec2 normal{0.0f};         // surface normal there (minus the direction for a start inside)
  float distance = 0.0f;          // from the origin, world units
};

/// Decides, for a ray, whether a collider it meets stops it or is passed through (a
/// bullet flying on through the dead). Asked while the ray is cast; must not change the world.
class RayFilter {
 public:
  virtual bool stopsRay(Collider2D& collider) const = 0;

 protected:
  ~RayFilter() = default;
};

struct CircleCastHit : RaycastHit {
  /// Centre of the cast circle when it touches the shape.
  glm::vec2 centroid{0.0f};
};

class PhysicsWorld {
 public:
  /// Creates the world of `engine`: loads the layers and the collision matrix
  /// (settings/physics.json), fills LayerNames::shared() (call it before templates
  /// load) and hooks the step into the engine's physics steps. Keep the world for as
  /// long as the engine runs and destroy it after `Engine::shutdownScene()`; bodies and
  /// colliders that outlive it turn inert. Returns none when the engine has one already.
  static std::unique_ptr<PhysicsWorld> install(Engine& engine);
  /// A world with the given settings, hooked into `engine` (tests, benchmarks).
  PhysicsWorld(Engine& engine, const PhysicsSettings& settings);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world of Engine::current(), or nullptr.
  static PhysicsWorld* current();
  /// The world installed on `engine`, or nullptr.
  static PhysicsWorld* of(const Engine& engine);

  Engine& engine() const { return m_engine; }
  const PhysicsSettings& settings() const { return m_settings; }

  /// The collision mask of a layer: the layers it collides with.
  LayerMask collisionMask(int layer) const { return m_settings.collisionMask(layer); }
  /// The collision mask of a named layer; an unknown name is logged and gives 0.
  LayerMask collisionMask(std::string_view layerName) const;
  /// The bits of the named layers themselves.
  LayerMask maskOf(std::initializer_list<std::string_view> names) const { return m_settings.maskOf(names); }
  /// The layer with this name, or -1.
  int layer(std::string_view name) const { return m_settings.findLayer(name); }

  /// One simulation step of `seconds` (the engine calls it; tests may too).
  /// @warning Not from inside a contact callback: such a call is logged and skipped.
  void step(float seconds);
  /// Pushes moved transforms into the simulation now, so that queries made later in the
  /// frame see them. The step does this by itself.
  void syncTransforms();

  /// Every collider overlapping the circle on the layers of `mask`, nearest first by the
  /// distance from `center` to the collider's centre, equal distances in the order the
  /// colliders joined the world. Fills `out` (cleared first); returns the count.
  std::size_t overlapCircle(const glm::vec2& center, float radius, LayerMask mask, std::vector<Collider2D*>& out);
  /// The first collider along the ray from `origin` in `direction` (any length) within
  /// `distance`, or none.
  std::optional<RaycastHit> raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                    LayerMask mask);
  /// The first collider along the ray that `filter` lets stop it (any, without a
  /// filter), or none: one pass through Box2D's tree, the filter asked in its callback.
  std::optional<RaycastHit> raycastClosest(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                           LayerMask mask, const RayFilter* filter);
  /// Every collider along the ray, nearest first (ties in joining order). Fills `out`.
  std::size_t raycastAll(const glm::vec2& origin, const glm::vec2& direction, float distance, LayerMask mask,
                         std::vector<RaycastHit>& out);
  /// The first collider a circle of `radius` meets when moved from `origin` along
  /// `direction` for at most `distance`, or none. A collider the circle already overlaps
  /// at the start is hit at distance 0 (centroid = origin).
  std::optional<CircleCastHit> circleCast(const glm::vec2& origin, float radius, const glm::vec2& direction,
                                          float distance, LayerMask mask);

  std::size_t bodyCount() const { return m_listBodies.size(); }
  /// The Box2D world underneath, for benchmarks that set the engine against plain Box2D.
  b2World& box2d() { return *m_world; }
  std::size_t colliderCount() const { return m_listColliders.size(); }
  std::uint64_t stepCount() const { return m_stepCount; }

 private:
  friend class RigidBody2D;
  friend class Collider2D;
  class ContactCollector;
  struct ClosestRayWalk;
  struct PendingContact {
    Collider2D* a;
    Collider2D* b;
    std::uint32_t generationA;
    std::uint32_t generationB;
    bool trigger;
    glm::vec2 point;
    glm::vec2 normal;  // from a toward b
  };
  struct Candidate {
    Collider2D* collider;
    float key;
  };

  /// The world of a component's engine; logs once when there is none.
  static PhysicsWorld* forComponent(Component& component);

  // Membership, called by the components.
  void addBody(RigidBody2D& body);
  void removeBody(RigidBody2D& body);
  void bodyDestroyed(RigidBody2D& body);
  void addCollider(Collider2D& collider);
  void removeCollider(Collider2D& collider);
  void colliderChanged(Collider2D& collider);
  void bodySettingsChanged(RigidBody2D& body);

  void resolve(Collider2D& collider);
  void attach(Collider2D& collider, b2Body& body);
  void detach(Collider2D& collider);
  void attachSubtree(RigidBody2D& body, SceneObject& object, bool top);
  void reresolveSubtree(SceneObject& object, bool top);
  bool updateGeometry(Collider2D& collider, b2Body& body, bool force);
  void applyMass(RigidBody2D& body);
  static bool turnsNothing(const RigidBody2D& body);
  void writeBack();
  void deliverContacts();
  bool deliverSide(std::size_t index, bool sideA);
  bool contactLive(std::size_t index) const;
  bool inWorld(const Collider2D& collider) const;
  Collider2D* colliderOf(b2Fixture& fixture, LayerMask mask) const;
  void listByLayer(Collider2D& collider, int layer);
  void unlistByLayer(Collider2D& collider);
  /// False when no collider on the layers of `mask` reaches into the box: a query of it
  /// would find nothing. Only answered where those layers hold few colliders.
  bool mayFindInBox(LayerMask mask, const glm::vec2& lower, const glm::vec2& upper);
  void collectRay(const glm::vec2& origin, const glm::vec2& direction, float distance, LayerMask mask, bool all);

  Engine& m_engine;
  PhysicsSettings m_settings;
  std::unique_ptr<b2World> m_world;
  std::unique_ptr<ContactCollector> m_collector;
  HookList<float>::Token m_stepHook;
  std::vector<RigidBody2D*> m_listBodies;
  std::vector<Collider2D*> m_listColliders;
  // The same colliders by their object's layer, looked over again after any layer change.
  std::array<std::vector<Collider2D*>, 16> m_byLayer;
  std::uint64_t m_byLayerChanges = 0;
  std::vector<PendingContact> m_listContacts;
  ContactListenerLookup m_listenerLookup;
  std::vector<Candidate> m_listCandidates;
  std::vector<RaycastHit> m_listHits;
  std::vector<Transform*> m_listToClear;
  std::uint64_t m_nextSerial = 1;
  std::uint64_t m_stepCount = 0;
  std::uint32_t m_queryStamp = 0;
  bool m_bDelivering = false;
};

}  // namespace cg::platform
