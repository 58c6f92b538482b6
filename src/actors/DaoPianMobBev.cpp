/*
 * Adds the current speed, in degrees per second, to the render object's z angle each frame.
 * onStart looks up the role and its render object once, and without either nothing turns.
 */
#include "actors/DaoPianMobBev.h"

#include "actors/RoleBev.h"
#include "actors/RoleRender.h"
#include "platform/scene/SceneObject.h"

namespace cg {

void DaoPianMobBev::onStart() {
  m_roleBev = getComponent<RoleBev>();
  if (RoleBev* role = m_roleBev.get(); role && role->m_roleRender) m_gameObjRender = &role->m_roleRender->gameObject();
}

void DaoPianMobBev::onFrameTick(float deltaTime) {
  const RoleBev* role = m_roleBev.get();
  platform::SceneObject* render = m_gameObjRender.get();
  if (!role || !render) return;
  const RoleData::SpecialStateType s = role->getSpecialStateType();
  if (s == RoleData::SpecialStateType::REPEL || s == RoleData::SpecialStateType::FROZEN) return;
  glm::vec3 euler = render->transform().localEulerAngles();
  euler.z += deltaTime * static_cast<float>(m_currSpeed);
  // At 720 degrees per second, a 0.05 s frame takes 350 to 386, which wraps to 26.
  if (euler.z >= 360.0f) euler.z -= 360.0f;
  render->transform().setLocalEulerAngles(euler);
}

}  // namespace cg
