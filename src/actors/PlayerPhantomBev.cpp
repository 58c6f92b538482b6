/*
 * Leaves a trail of fading sprite copies behind the player's render object. Each frame first ages
 * the visible copies and moves expired ones to a spare list, then adds one copy if the body is
 * fast enough and the setting allows it. Because fading runs before spawning, a copy that has just
 * expired can be reused in the same frame.
 */
#include "actors/PlayerPhantomBev.h"

#include "actors/PlayerBev.h"
#include "actors/RoleRender.h"
#include "config/HeroAttrConfig.h"
#include "fx/FeedbackSettings.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <glm/geometric.hpp>

namespace cg {

using platform::SceneObject;
using platform::SpriteRenderer;

void PlayerPhantomBev::onStart() {
  // Read once, so the hero's record must be set before this component starts; otherwise the base
  // speed stays 0 and the tick never spawns a copy.
  if (m_playerBev && m_playerBev->AttrType()) m_baseSpeed = m_playerBev->AttrType()->m_speed;
  if (m_playerBev && m_playerBev->m_roleRender) {
    SceneObject& render = m_playerBev->m_roleRender->gameObject();
    m_gbRenderer = render.ref();
    m_spriteRenderer = render.getComponentInChildren<SpriteRenderer>(true);
  }
}

void PlayerPhantomBev::onFrameTick(float) {
  const double now = engine().clock().gameTime();
  fade(now);
  auto* body = getComponent<platform::RigidBody2D>();
  if (!body || m_baseSpeed <= 0) return;
  // One hundredth of a unit per second of slack: walking at exactly the base speed must
  // not leave after-images through rounding.
  if (glm::length(body->velocity()) * 100.0f > static_cast<float>(m_baseSpeed) + 1.0f && FeedbackSettings::afterImages()) {
    spawn(now);
  }
}

void PlayerPhantomBev::fade(double now) {
  m_listScratch.clear();
  for (ViewPhantomInfo& info : m_listViewPhantom) {
    // Falls linearly with game time: 0.09 s after the spawn, f is 1 - 0.09 / 0.18 = 0.5. It is
    // applied to all four colour channels, not just alpha.
    const float f = 1.0f - static_cast<float>(now - info.m_startTime) / c_fadeTime;
    if (f >= 0.0f) {
      if (SpriteRenderer* sprite = info.m_spriteRenderer.get()) sprite->setColor(glm::vec4(f));
      m_listScratch.push_back(info);
    } else {
      if (SceneObject* gb = info.m_gb.get()) gb->setActive(false);
      m_listUnViewPhantom.push_back(info);
    }
  }
  // Swapping instead of copying keeps the capacity of both vectors for the next frame.
  m_listViewPhantom.swap(m_listScratch);
}

void PlayerPhantomBev::spawn(double now) {
  SceneObject* render = m_gbRenderer.get();
  SpriteRenderer* source = m_spriteRenderer.get();
  if (!render || !source) return;
  ViewPhantomInfo info;
  // A spare whose object has been destroyed reads as none and is dropped, so this ends with a
  // living spare or with an empty list and a new object.
  while (!m_listUnViewPhantom.empty() && !info.m_gb) {
    info = m_listUnViewPhantom.front();
    m_listUnViewPhantom.erase(m_listUnViewPhantom.begin());
  }
  if (SceneObject* gb = info.m_gb.get()) {
    gb->setActive(true);
  } else {
    // Top level of the scene: the after-images stay where they were drawn while the
    // player moves on.
    SceneObject* created = gameObject().scene()->createObject("GunPhantom");
    auto* sprite = created->addComponent<SpriteRenderer>();
    sprite->setSprite(source->sprite());
    sprite->setSortingOrder(source->sortingOrder() - 1);
    info.m_gb = created->ref();
    info.m_spriteRenderer = sprite;
  }
  SceneObject* gb = info.m_gb.get();
  if (SpriteRenderer* sprite = info.m_spriteRenderer.get()) sprite->setColor(glm::vec4(1.0f));
  const glm::vec3 renderScale = render->transform().localScale();
  const float playerScaleX = transform().localScale().x;
  gb->transform().setPosition(render->transform().position());
  // The copy is not a child of the player, so the player's x scale has to be multiplied in. With a
  // render scale of 1 and a player scale of -1 the copy gets -1 and stays mirrored.
  gb->transform().setLocalScale(glm::vec3(renderScale.x * playerScaleX, renderScale.y, 1.0f));
  gb->transform().setEulerAngles(render->transform().eulerAngles());
  info.m_startTime = now;
  m_listViewPhantom.push_back(info);
}

void PlayerPhantomBev::onDestroy() {
  // The copies live outside the player's hierarchy, so both lists have to be destroyed by hand.
  for (auto* list : {&m_listViewPhantom, &m_listUnViewPhantom}) {
    for (ViewPhantomInfo& info : *list) {
      if (SceneObject* gb = info.m_gb.get()) gb->destroy();
    }
    list->clear();
  }
}

}  // namespace cg
