#pragma once
// An invisible fan of rays (a sector of a circle) that a melee skill attaches to its own
// scene object for the length of a swing. Everything the fan touches is hit once.

#include "actors/HitValues.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace cg {

class SkillShowBase;

class SectorCollisionBehaviour : public platform::Component {
 public:
  static constexpr float m_fixedInterval = 0.5f;

  void setSectorInfo(SkillShowBase* skillShow, const glm::vec3& startPos, const glm::vec2& atkDir, float angle,
                     float length, int layer);
  void setStartPos(const glm::vec3& startPos) { m_startPos = startPos; }
  /// Casts the fan once and hits what it meets for the first time.
  void SectorCheck();
  /// Rays the fan casts (tools and tests).
  int rayCount() const;
  /// Moves the apex of every fan on `obj` to `startPos`.
  static void moveAllTo(platform::SceneObject& obj, const glm::vec3& startPos);
  /// Destroys every fan on `obj`.
  static void destroyAllOn(platform::SceneObject& obj);

  platform::Ref<SkillShowBase> m_skillShow;
  std::shared_ptr<HitValueDic> m_dicHitValue = std::make_shared<HitValueDic>();
  glm::vec3 m_startPos{0.0f};
  glm::vec2 m_atkDir{1.0f, 0.0f};
  float m_angle = 0.0f;
  float m_length = 0.0f;
  int m_layer = 0;
  std::vector<platform::Ref<platform::SceneObject>> m_cacheHitGameObj;

 protected:
  void onFrameTick(float) override { SectorCheck(); }

 private:
  std::vector<platform::RaycastHit> m_listHits;
};

}  // namespace cg
