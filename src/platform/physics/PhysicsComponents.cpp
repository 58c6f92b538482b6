/*
 * Binds template field names to the data members of the physics components and decodes body types
 * from text or numbers. The bindings name members rather than setters, so a setter's clamping does
 * not apply to template values.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/scene/ComponentRegistry.h"

namespace cg::platform {

/// Body types by name (as authors write them) or by number.
template <>
struct FieldCodec<BodyType> {
  // Writes `out` only on success; on failure it sets `error` and leaves `out` as it was.
  static bool decode(const nlohmann::json& j, BodyType& out, std::string& error) {
    if (j.is_string()) {
      const std::string name = j.get<std::string>();
      // The match is exact: "dynamic" fails, and so does "1", since a string is never tried as a
      // number.
      if (name == "Dynamic") {
        out = BodyType::DYNAMIC;
      } else if (name == "Kinematic") {
        out = BodyType::KINEMATIC;
      } else if (name == "Static") {
        out = BodyType::STATIC;
      } else {
        error = "expected \"Dynamic\", \"Kinematic\" or \"Static\"";
        return false;
      }
      return true;
    }
    int value = 0;
    // The range check keeps the cast below within the three body types: 2 passes, while 3 and -1
    // fail.
    if (!FieldCodec<int>::decode(j, value, error) || value < 0 || value > 2) {
      error = "expected \"Dynamic\", \"Kinematic\", \"Static\" or 0 to 2";
      return false;
    }
    out = static_cast<BodyType>(value);
    return true;
  }
};

void registerPhysicsComponents(ComponentRegistry& registry) {
  registry.add<RigidBody2D>("RigidBody2D")
      .field("bodyType", &RigidBody2D::m_bodyType)
      .field("mass", &RigidBody2D::m_mass)
      .field("linearDamping", &RigidBody2D::m_linearDamping)
      .field("angularDamping", &RigidBody2D::m_angularDamping)
      .field("freezePositionX", &RigidBody2D::m_bFreezePositionX)
      .field("freezePositionY", &RigidBody2D::m_bFreezePositionY)
      .field("freezeRotation", &RigidBody2D::m_bFreezeRotation)
      .field("velocity", &RigidBody2D::m_velocity);
  // offset and isTrigger are members of the base Collider2D, so they are bound through it with
  // their value types spelled out.
  registry.add<CircleCollider2D>("CircleCollider2D")
      .field("radius", &CircleCollider2D::m_radius)
      .field<glm::vec2>("offset", &Collider2D::m_offset)
      .field<bool>("isTrigger", &Collider2D::m_bTrigger);
  registry.add<BoxCollider2D>("BoxCollider2D")
      .field("size", &BoxCollider2D::m_size)
      .field<glm::vec2>("offset", &Collider2D::m_offset)
      .field<bool>("isTrigger", &Collider2D::m_bTrigger);
}

}  // namespace cg::platform
