#include "actors/FollowMobBev.h"

#include "actors/MobBev.h"
#include "actors/RoleRender.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

namespace cg {

using platform::SceneObject;

void FollowMobBev::LastBev(FollowMobBev* lastBev) {
  m_lastBev = lastBev;
  setSprite(lastBev ? m_headSprite : m_tailSprite);
}

void FollowMobBev::findParts() {
  if (m_bPartsFound && m_mobBev) return;
  m_bPartsFound = true;
  m_mobBev = getComponent<MobBev>();
  const RoleRender* render = m_mobBev ? m_mobBev->m_roleRender.get() : nullptr;
  platform::SpriteRenderer* renderer = render ? render->getComponent<platform::SpriteRenderer>() : nullptr;
  if (render && !renderer) renderer = render->gameObject().getComponentInChildren<platform::SpriteRenderer>(true);
  m_renderer = renderer;
}

MobBev* FollowMobBev::mob() {
  findParts();
  return m_mobBev.get();
}

bool FollowMobBev::memberAlive(FollowMobBev& member) {
  const MobBev* m = member.mob();
  return m && m->isAlive();
}

void FollowMobBev::refreshLast() {
  FollowMobBev* last = m_lastBev.get();
  // Members point at members spawned before them, so the walk ends; the cap guards
  // against a loop through pooled objects that were reused into another chain.
  constexpr int c_maxSkips = 256;
  for (int skips = 0; last && !memberAlive(*last); ++skips) last = skips < c_maxSkips ? last->m_lastBev.get() : nullptr;
  if (last != m_lastBev.get()) m_lastBev = last;
  if (!last) {
    m_lastBev.reset();
    setSprite(m_headSprite);
  }
}

bool FollowMobBev::hasLastMob() {
  refreshLast();
  return m_lastBev.get() != nullptr;
}

SceneObject* FollowMobBev::getLastMob() {
  FollowMobBev* last = hasLastMob() ? m_lastBev.get() : nullptr;
  return last ? &last->gameObject() : nullptr;
}

void FollowMobBev::setSprite(const platform::SpriteRef& sprite) {
  findParts();
  platform::SpriteRenderer* renderer = m_renderer.get();
  if (renderer && sprite && renderer->sprite() != sprite) renderer->setSprite(sprite);
}

}  // namespace cg
