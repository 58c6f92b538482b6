#pragma once
// Registers the physics components for templates. Fields:
//   RigidBody2D       bodyType ("Dynamic", "Kinematic", "Static", or 0, 1, 2), mass,
//                     linearDamping, angularDamping, freezePositionX, freezePositionY,
//                     freezeRotation, velocity [x, y]
//   CircleCollider2D  radius, offset [x, y], isTrigger
//   BoxCollider2D     size [w, h], offset [x, y], isTrigger
// The layer is the object's ("layer" on the template node).

namespace cg::platform {

class ComponentRegistry;

void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace cg::platform
