/*
 * Finds named anchor points on an actor's render child and plays its animations. The template's
 * anchor list is copied into a table indexed by kind, at creation or at the first lookup,
 * whichever comes first; position queries fall back to the render object when an anchor is
 * missing. Animations are searched by state name through the whole child tree.
 */
#include "actors/RoleRender.h"

#include "platform/log/Log.h"
#include "platform/render/AnimationPlayer.h"
#include "platform/scene/SceneObject.h"

namespace cg {

using platform::SceneObject;

void RoleRender::onCreate() { buildDic(); }

void RoleRender::buildDic() {
  // Also built on first use: a render child authored inactive has not been created yet
  // when a skill or health bar first asks for an anchor.
  m_bDicBuilt = true;
  // Emptied first so that a rebuild keeps no anchor that has left the list.
  for (auto& slot : m_dicPosInfo) slot.reset();
  for (const PosInfo& info : m_listPosInfo) {
    const int key = static_cast<int>(info.m_posTypeEnum);
    if (key < 0 || key >= static_cast<int>(m_dicPosInfo.size())) {
      platform::log::error("RoleRender on \"{0}\": anchor kind {1} is unknown (0..3)", gameObject().name(), key);
      continue;
    }
    // If a kind is listed twice, the later entry wins.
    m_dicPosInfo[static_cast<std::size_t>(key)] = info.m_posGameObj;
  }
}

SceneObject* RoleRender::getGameObjByEnum(PosTypeEnum t) {
  if (!m_bDicBuilt) buildDic();
  const int key = static_cast<int>(t);
  if (key < 0 || key >= static_cast<int>(m_dicPosInfo.size())) return nullptr;
  return m_dicPosInfo[static_cast<std::size_t>(key)].get();
}

glm::vec2 RoleRender::getPosByEnum(PosTypeEnum t) {
  const SceneObject* anchor = getGameObjByEnum(t);
  return glm::vec2(anchor ? anchor->transform().position() : transform().position());
}

glm::vec3 RoleRender::getHudPOs() {
  if (const SceneObject* anchor = getGameObjByEnum(PosTypeEnum::HUD_POS)) return anchor->transform().position();
  platform::log::error("RoleRender on \"{0}\" has no HUD_POS anchor: the health bar sits on the render object",
                       gameObject().name());
  return transform().position();
}

void RoleRender::playAniByKey(std::string_view key) {
  // The list is a reused member, so the results of the last call must go first.
  m_listAnimations.clear();
  gameObject().getComponentsInChildren(m_listAnimations, true);
  for (platform::AnimationPlayer* animation : m_listAnimations) {
    if (!animation->hasState(key)) continue;
    SceneObject& holder = animation->gameObject();
    // Only a child that was switched off is shown for the animation and hidden again at its end;
    // the render object itself and children already on keep their state.
    if (&holder != &gameObject() && !holder.activeSelf()) {
      holder.setActive(true);
      // Holds a reference instead of a pointer because the child may be gone when the state ends.
      animation->setOnStateEnd([ref = holder.ref()](std::string_view) {
        if (SceneObject* obj = ref.get()) obj->setActive(false);
      });
    }
    animation->play(key);
    // Only the first player that knows the key is started; an unknown key does nothing.
    return;
  }
}

}  // namespace cg
