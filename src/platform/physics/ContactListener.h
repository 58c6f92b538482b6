#pragma once
// Contact notifications. A component that also derives from ContactListener hears the
// contacts of its object's colliders:
//
//   class MobMoveBev : public Component, public ContactListener {
//     void onCollisionEnter(const Contact& contact) override;
//   };
//
// Box2D reports contacts while its world is locked; the physics world collects them and
// delivers them right after each step, before the next one, so a listener may create,
// move, disable and destroy bodies freely. A contact goes to the enabled components of
// both objects (the collider's object and, when the collider hangs under a body on an
// ancestor, the body's object too). A contact is dropped when either object was
// deactivated or destroyed, or either collider disabled, by an earlier callback.
// Only the begin of a contact is reported: the game needs no exit events.

#include <glm/vec2.hpp>

namespace cg::platform {

class Collider2D;
class SceneObject;

struct Contact {
  /// The receiving side's collider, and the collider it touched.
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  /// The object of otherCollider. Valid until the end of the frame.
  SceneObject* otherObject = nullptr;
  /// True when either collider is a trigger.
  bool isTrigger = false;
  /// Collision contacts only: a world point of the contact, and the unit normal that
  /// points from the other collider toward this one. Zero for trigger contacts.
  glm::vec2 point{0.0f};
  glm::vec2 normal{0.0f};
};

class ContactListener {
 public:
  virtual ~ContactListener() = default;
  /// A trigger collider started to overlap another collider (either side may be the trigger).
  virtual void onTriggerEnter(const Contact& /*contact*/) {}
  /// Two solid colliders started to touch.
  virtual void onCollisionEnter(const Contact& /*contact*/) {}
};

}  // namespace cg::platform
