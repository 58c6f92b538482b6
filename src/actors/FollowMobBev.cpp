#include "actors/FollowMobBev.h"

#include "actors/MobBev.h"
#include "actors/RoleRender.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace cg {

using platform::SceneObject;

namespace {
// Members point at members spawned before them, so a walk along a chain ends; the cap
// guards against a loop through pooled objects that were reused into another chain.
constexpr int c_maxSkips = 256;
}  // namespace

void FollowMobBev::LastBev(FollowMobBev* lastBev) {
  m_lastBev = lastBev;
  m_leader.reset();
  setSprite(lastBev ? m_headSprite : m_tailSprite);
}

[[gnu::noinline]] void FollowMobBev::findParts() {
  if (m_bPartsFound && m_mobBev) return;
  m_bPartsFound = true;
  m_mobBev = getComponent<MobBev>();
  const RoleRender* render = m_mobBev ? m_mobBev->m_roleRender.get() : nullptr;
  platform::SpriteRenderer* renderer = render ? render->getComponent<platform::SpriteRenderer>() : nullptr;
  if (render && !renderer) renderer = render->gameObject().getComponentInChildren<platform::SpriteRenderer>(true);
  m_renderer = renderer;
}

MobBev* FollowMobBev::mob() {
  // Asked for every member of a chain each time a member looks for the one ahead.
  if (m_bPartsFound) {
    if (MobBev* m = m_mobBev.get()) return m;
  }
  findParts();
  return m_mobBev.get();
}

bool FollowMobBev::memberAlive(FollowMobBev& member) {
  const MobBev* m = member.mob();
  return m && m->isAlive();
}

void FollowMobBev::refreshLast() {
  FollowMobBev* last = m_lastBev.get();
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

FollowMobBev* FollowMobBev::knownLeader(std::uint64_t frame) {
  FollowMobBev* known = m_leaderFrame == frame ? m_leader.get() : nullptr;
  if (!known) return nullptr;
  const MobBev* m = known->mob();
  return m && m->isAlive() && m->spawnSequence() == m_leaderSpawn ? known : nullptr;
}

void FollowMobBev::rememberLeader(FollowMobBev& leader, std::uint64_t frame) {
  const MobBev* m = leader.mob();
  m_leader = &leader;
  m_leaderFrame = frame;
  m_leaderSpawn = m ? m->spawnSequence() : 0;
}

FollowMobBev& FollowMobBev::leader() {
  const std::uint64_t frame = engine().clock().frameCount();
  if (FollowMobBev* known = knownLeader(frame)) return *known;
  // Up the chain to the head, or to the first member that knows it this frame; each
  // member passed is refreshed (dead members ahead skipped) as its own question would.
  FollowMobBev* head = this;
  FollowMobBev* known = nullptr;
  bool leads = false;
  int passed = 0;
  for (; passed < c_maxSkips; ++passed) {
    if (head != this && (known = head->knownLeader(frame))) break;
    if (!head->hasLastMob()) {
      leads = true;
      break;
    }
    head = head->LastBev();
  }
  FollowMobBev& found = known ? *known : *head;
  // The members passed learn it too (and the head, when it leads); after the refresh
  // their links are the path just walked.
  FollowMobBev* member = this;
  for (int i = 0; member && i < passed; ++i, member = member->m_lastBev.get()) member->rememberLeader(found, frame);
  if (leads) head->rememberLeader(found, frame);
  return found;
}

void FollowMobBev::setSprite(const platform::SpriteRef& sprite) {
  findParts();
  platform::SpriteRenderer* renderer = m_renderer.get();
  if (renderer && sprite && renderer->sprite() != sprite) renderer->setSprite(sprite);
}

}  // namespace cg
