#pragma once
// The placement of a scene object: local position, Euler rotation in degrees (z is the
// screen axis; rotations apply z, then x, then y) and local scale, which may be negative
// to mirror. World values derive from the parent chain and are cached until a local
// value of the object or one of its ancestors changes.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace cg::platform {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : m_owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return m_owner; }
  Transform* parent() const;

  const glm::vec3& localPosition() const { return m_localPosition; }
  const glm::vec3& localEulerAngles() const { return m_localEuler; }
  const glm::vec3& localScale() const { return m_localScale; }
  const glm::quat& localRotation() const { return m_localRotation; }
  void setLocalPosition(const glm::vec3& position);
  void setLocalPosition(const glm::vec2& position) { setLocalPosition(glm::vec3(position, m_localPosition.z)); }
  void setLocalEulerAngles(const glm::vec3& degrees);
  void setLocalRotation(const glm::quat& rotation);
  void setLocalScale(const glm::vec3& scale);

  /// World position.
  glm::vec3 position() const { return glm::vec3(worldMatrix()[3]); }
  void setPosition(const glm::vec3& world);
  void setPosition(const glm::vec2& world) { setPosition(glm::vec3(world, worldZ())); }
  /// World rotation and its Euler angles in degrees.
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const;
  void setRotation(const glm::quat& world);
  void setEulerAngles(const glm::vec3& worldDegrees);
  /// World scale as the product of the chain's local scales (exact without skew).
  glm::vec3 lossyScale() const;

  /// World direction of the local x and y axes (rotation only; mirroring is ignored).
  glm::vec3 right() const;
  glm::vec3 up() const;

  /// Inline while cached: the renderer and game code ask for it far more often than it changes.
  const glm::mat4& worldMatrix() const { return m_dirty ? refreshWorldMatrix() : m_world; }
  /// The inverse of the world matrix, kept until the placement changes (a parent's, for
  /// the children placed in world coordinates under it every frame).
  const glm::mat4& inverseWorldMatrix() const;
  glm::vec3 transformPoint(const glm::vec3& local) const { return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f)); }
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

  /// Set when the world placement changed since the flag was last cleared (by the
  /// physics sync, which moves bodies after game code moved transforms).
  bool hasChanged() const { return m_changed; }
  void clearChanged() { m_changed = false; }

  /// Euler angles (degrees, z then x then y) to a rotation and back.
  static glm::quat fromEuler(const glm::vec3& degrees);
  static glm::vec3 toEuler(const glm::quat& rotation);

 private:
  friend class SceneObject;
  friend class Scene;
  void markDirty();
  // This transform alone: what markDirty sets before it walks the children.
  void markSelfDirty() {
    m_changed = true;
    m_inverseDirty = true;
    m_dirty = true;
  }
  const glm::mat4& refreshWorldMatrix() const;
  void flatWorldMatrix(const glm::mat4* parentWorld) const;
  /// The world matrix only moves (no turn, scale or mirror), so its inverse is the opposite move.
  bool worldIsTranslationOnly() const;
  /// The world position's z, without the whole world matrix where the parent's gives it.
  float worldZ() const;

  SceneObject& m_owner;
  glm::vec3 m_localPosition{0.0f};
  glm::vec3 m_localEuler{0.0f};
  glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_localScale{1.0f};
  mutable glm::mat4 m_world{1.0f};
  mutable glm::mat4 m_inverse{1.0f};
  // The last world angles asked for under a parent, and that parent's rotation then.
  glm::vec3 m_worldEuler{0.0f};
  glm::quat m_worldEulerParent{1.0f, 0.0f, 0.0f, 0.0f};
  bool m_bWorldEulerKnown = false;
  mutable bool m_dirty = true;
  // The world matrix turns about the screen axis only (its z stays apart from x and y).
  mutable bool m_bWorldFlat = false;
  mutable bool m_inverseDirty = true;
  // Whether the cached world matrix only moves: -1 until asked after it was last built.
  mutable signed char m_translationOnly = -1;
  bool m_changed = true;
};

}  // namespace cg::platform
