/*
 * Sweeps a fan of rays from one apex on each frame tick and reports every object met for the first
 * time to the skill that set it up. setSectorInfo must run before the first tick, since the
 * default length and angle are zero. The list of objects already hit lasts as long as the
 * component, so one fan hits an object once however many ticks it stays inside.
 */
#include "combat/SectorCollisionBehaviour.h"

#include "combat/SkillShowBase.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cg {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

void SectorCollisionBehaviour::setSectorInfo(SkillShowBase* skillShow, const glm::vec3& startPos,
                                             const glm::vec2& atkDir, float angle, float length, int layer) {
  m_skillShow = skillShow;
  m_startPos = startPos;
  m_atkDir = atkDir;
  m_angle = angle;
  m_length = length;
  m_layer = layer;
  m_dicHitValue = std::make_shared<HitValueDic>();
  (*m_dicHitValue)[std::string(HitValues::c_keyAtkDir)] = atkDir;
}

// Two rays per unit of arc at the rim, plus two, which keeps neighbours less than half a unit
// apart there. With 180 degrees and length 3 the arc is about 9.42, so 18 + 2 = 20 rays.
int SectorCollisionBehaviour::rayCount() const {
  const float arc = m_length * 2.0f * std::numbers::pi_v<float> * m_angle / 360.0f;
  return static_cast<int>(2.0f * arc) + 2;
}

void SectorCollisionBehaviour::moveAllTo(platform::SceneObject& obj, const glm::vec3& startPos) {
  for (std::size_t i = 0; i < obj.componentCount(); ++i) {
    if (auto* s = dynamic_cast<SectorCollisionBehaviour*>(obj.component(i)); s && !s->destroyPending()) {
      s->setStartPos(startPos);
    }
  }
}

void SectorCollisionBehaviour::destroyAllOn(platform::SceneObject& obj) {
  for (std::size_t i = 0; i < obj.componentCount(); ++i) {
    if (auto* s = dynamic_cast<SectorCollisionBehaviour*>(obj.component(i)); s && !s->destroyPending()) s->destroy();
  }
}

void SectorCollisionBehaviour::SectorCheck() {
  platform::PhysicsWorld* world = platform::PhysicsWorld::current();
  if (!world) return;
  const platform::LayerMask mask = world->collisionMask(m_layer);
  const float a = std::atan2(m_atkDir.y, m_atkDir.x) / kDegToRad;
  const int rays = rayCount();
  if (rays < 1) return;
  // Dividing by rays - 1 puts the first and last ray on the two edges: 20 rays over 180 degrees
  // lie about 9.47 degrees apart.
  const float step = m_angle / static_cast<float>(rays - 1);
  const float first = a - m_angle * 0.5f;
  const glm::vec2 origin(m_startPos.x, m_startPos.y);
  // doHitEffect may destroy this component. The reference shows that, and the loop then returns
  // before touching another member.
  const platform::Ref<SectorCollisionBehaviour> self(this);
  for (int i = 0; i < rays; ++i) {
    const float r = (first + step * static_cast<float>(i)) * kDegToRad;
    world->raycastAll(origin, glm::vec2(std::cos(r), std::sin(r)), m_length, mask, m_listHits);
    for (const platform::RaycastHit& hit : m_listHits) {
      platform::SceneObject* obj = hit.object;
      const bool seen = std::any_of(m_cacheHitGameObj.begin(), m_cacheHitGameObj.end(),
                                    [&](const auto& ref) { return ref.get() == obj; });
      if (seen) continue;
      m_cacheHitGameObj.emplace_back(obj);
      if (SkillShowBase* skill = m_skillShow.get()) skill->doHitEffect(obj, m_dicHitValue);
      if (!self) return;  // the hit ended the swing
    }
  }
  m_listHits.clear();
}

}  // namespace cg
