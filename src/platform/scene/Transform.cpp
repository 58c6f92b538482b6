#include "platform/scene/Transform.h"

#include "platform/scene/SceneObject.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <cmath>

namespace cg::platform {
namespace {

float normalizeDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // Values a rounding error below 360 read as 0, as a player would expect.
  if (d > 359.9999f) d = 0.0f;
  return d;
}

}  // namespace

Transform* Transform::parent() const {
  SceneObject* p = m_owner.parent();
  return p ? &p->transform() : nullptr;
}

glm::quat Transform::fromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // A turn about the screen axis alone (nearly every turn of a 2D game): the other two
  // factors are the identity.
  if (degrees.x == 0.0f && degrees.y == 0.0f) return glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::toEuler(const glm::quat& rotation) {
  float y = 0.0f, x = 0.0f, z = 0.0f;
  glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
  return {normalizeDegrees(glm::degrees(x)), normalizeDegrees(glm::degrees(y)), normalizeDegrees(glm::degrees(z))};
}

void Transform::markDirty() {
  // A dirty transform's whole subtree is already dirty, so the walk can stop there.
  const bool wasDirty = m_dirty;
  markSelfDirty();
  if (wasDirty) return;
  // Objects moved every frame (bullets, health bars) have a few leaf children: a child
  // that is already dirty, or has no children of its own, is marked without a call.
  for (const auto& child : m_owner.m_children) {
    Transform& t = child->m_transform;
    if (t.m_dirty || child->m_children.empty()) {
      t.markSelfDirty();
    } else {
      t.markDirty();
    }
  }
}

// Setting a value a transform already has changes nothing: actors that face or place
// themselves every tick leave their subtree and their body alone while they stand still.
void Transform::setLocalPosition(const glm::vec3& position) {
  if (position == m_localPosition) return;
  m_localPosition = position;
  markDirty();
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
  m_bWorldEulerKnown = false;
  if (degrees == m_localEuler) return;
  m_localEuler = degrees;
  m_localRotation = fromEuler(degrees);
  markDirty();
}

void Transform::setLocalRotation(const glm::quat& rotation) {
  m_bWorldEulerKnown = false;
  const glm::quat normalized = glm::normalize(rotation);
  if (normalized == m_localRotation) return;
  m_localRotation = normalized;
  m_localEuler = toEuler(m_localRotation);
  markDirty();
}

void Transform::setLocalScale(const glm::vec3& scale) {
  if (scale == m_localScale) return;
  m_localScale = scale;
  markDirty();
}

namespace {

// The product of two affine matrices (last rows 0 0 0 1), summed in the order a full 4x4
// product sums, so it gives the same values without the terms that are known zeros.
glm::mat4 affineProduct(const glm::mat4& a, const glm::mat4& b) {
  glm::mat4 out;
  for (int c = 0; c < 3; ++c) {
    const glm::vec4& col = b[c];
    out[c] = a[0] * col.x + a[1] * col.y + a[2] * col.z;
  }
  const glm::vec4& t = b[3];
  out[3] = a[0] * t.x + a[1] * t.y + a[2] * t.z + a[3];
  return out;
}

}  // namespace

const glm::mat4& Transform::refreshWorldMatrix() const {
  const Transform* p = parent();
  const glm::mat4* parentWorld = p ? &p->worldMatrix() : nullptr;
  const glm::quat& q = m_localRotation;
  if (q.x == 0.0f && q.y == 0.0f && (!p || p->m_bWorldFlat)) {
    flatWorldMatrix(parentWorld);
  } else {
    // Rotation columns scaled, translation beside them: translate * rotate * scale.
    const glm::mat3 r = glm::mat3_cast(q);
    glm::mat4 local;
    local[0] = glm::vec4(r[0] * m_localScale.x, 0.0f);
    local[1] = glm::vec4(r[1] * m_localScale.y, 0.0f);
    local[2] = glm::vec4(r[2] * m_localScale.z, 0.0f);
    local[3] = glm::vec4(m_localPosition, 1.0f);
    m_world = parentWorld ? affineProduct(*parentWorld, local) : local;
    m_bWorldFlat = false;
  }
  m_dirty = false;
  m_translationOnly = -1;
  return m_world;
}

// A turn about the screen axis alone under a parent that is flat too (nearly every object
// of the game): the matrix keeps z apart from x and y, so the product needs only the
// terms that are not known zeros. It gives the values of the general product.
void Transform::flatWorldMatrix(const glm::mat4* parentWorld) const {
  const glm::quat& q = m_localRotation;
  // The quaternion-to-matrix terms with x and y rotation zero, summed as the general form sums them.
  const float qxy = q.x * q.y;
  const float qwz = q.w * q.z;
  const float qzz = q.z * q.z;
  const glm::vec2 localX = glm::vec2(1.0f - 2.0f * (q.y * q.y + qzz), 2.0f * (qxy + qwz)) * m_localScale.x;
  const glm::vec2 localY = glm::vec2(2.0f * (qxy - qwz), 1.0f - 2.0f * (q.x * q.x + qzz)) * m_localScale.y;
  const float localZ = (1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * m_localScale.z;
  const glm::vec3& t = m_localPosition;
  if (!parentWorld) {
    m_world[0] = glm::vec4(localX, 0.0f, 0.0f);
    m_world[1] = glm::vec4(localY, 0.0f, 0.0f);
    m_world[2] = glm::vec4(0.0f, 0.0f, localZ, 0.0f);
    m_world[3] = glm::vec4(t, 1.0f);
  } else {
    const glm::mat4& a = *parentWorld;
    const glm::vec2 ax(a[0]), ay(a[1]);
    m_world[0] = glm::vec4(ax * localX.x + ay * localX.y, 0.0f, 0.0f);
    m_world[1] = glm::vec4(ax * localY.x + ay * localY.y, 0.0f, 0.0f);
    m_world[2] = glm::vec4(0.0f, 0.0f, a[2].z * localZ, 0.0f);
    m_world[3] = glm::vec4(ax * t.x + ay * t.y + glm::vec2(a[3]), a[2].z * t.z + a[3].z, 1.0f);
  }
  m_bWorldFlat = true;
}

const glm::mat4& Transform::inverseWorldMatrix() const {
  if (m_inverseDirty || m_dirty) {
    m_inverse = glm::inverse(worldMatrix());
    m_inverseDirty = false;
  }
  return m_inverse;
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(inverseWorldMatrix() * glm::vec4(world, 1.0f));
}

// Objects placed in world coordinates every frame keep their z: asking for it must not
// build the whole matrix that the move then throws away. Under a flat parent z is its own
// line of the product, whatever the object's turn.
float Transform::worldZ() const {
  if (!m_dirty) return m_world[3].z;
  const Transform* p = parent();
  if (!p) return m_localPosition.z;
  const glm::mat4& a = p->worldMatrix();
  if (p->m_bWorldFlat) return a[2].z * m_localPosition.z + a[3].z;
  return worldMatrix()[3].z;
}

namespace {

// A world matrix that only moves (no turn, scale or mirror): its inverse is the opposite
// move, and world minus its translation gives what the general inverse gives.
bool isTranslationOnly(const glm::mat4& m) {
  return m[0].x == 1.0f && m[0].y == 0.0f && m[0].z == 0.0f && m[1].x == 0.0f && m[1].y == 1.0f &&
         m[1].z == 0.0f && m[2].x == 0.0f && m[2].y == 0.0f && m[2].z == 1.0f;
}

}  // namespace

// Asked of the same few parents (pools, the bar manager) thousands of times a frame, and
// they rarely move: the answer is kept until their matrix is built again.
bool Transform::worldIsTranslationOnly() const {
  const glm::mat4& m = worldMatrix();
  if (m_translationOnly < 0) m_translationOnly = isTranslationOnly(m) ? 1 : 0;
  return m_translationOnly != 0;
}

// Bullets and health bars are placed in world coordinates every frame under parents that
// only move (pools, the bar manager): they skip the general inverse.
void Transform::setPosition(const glm::vec3& world) {
  const Transform* p = parent();
  if (!p) {
    setLocalPosition(world);
    return;
  }
  if (p->worldIsTranslationOnly()) {
    setLocalPosition(world - glm::vec3(p->worldMatrix()[3]));
    return;
  }
  setLocalPosition(p->inverseTransformPoint(world));
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * m_localRotation : m_localRotation;
}

glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }

void Transform::setRotation(const glm::quat& world) {
  const Transform* p = parent();
  setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::setEulerAngles(const glm::vec3& worldDegrees) {
  const Transform* p = parent();
  if (!p) {
    setLocalEulerAngles(worldDegrees);
    return;
  }
  // Objects that face somewhere ask for the same angles frame after frame: under a parent
  // that has not turned since, the answer is the local rotation they already have.
  const glm::quat parentRotation = p->rotation();
  if (m_bWorldEulerKnown && worldDegrees == m_worldEuler && parentRotation == m_worldEulerParent) return;
  setLocalRotation(glm::inverse(parentRotation) * fromEuler(worldDegrees));
  m_worldEuler = worldDegrees;
  m_worldEulerParent = parentRotation;
  m_bWorldEulerKnown = true;
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * m_localScale : m_localScale;
}

// Axes follow the rotation only: a mirrored object still reports its unmirrored right.
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

}  // namespace cg::platform
