/*
 * Spawns, tracks and recycles mobs around three shared structures: a list in spawn order, a map
 * from mob id to object, and a grid that answers distance queries from the list. listMob enters a
 * mob and forget takes it out; whatever changes the list must also invalidate the grid, which
 * grid() refreshes before a query. Pools keyed by resource id supply objects before new ones are
 * built. Each frame checkMobList tests whether the running battle is over.
 */
#include "actors/HandlerMob.h"

#include "actors/FollowMobBev.h"
#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/MobBev.h"
#include "config/MobConfig.h"
#include "config/MobResourcesConfig.h"
#include "core/base/BattleState.h"
#include "persist/CodexRecord.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "ui/HpHud.h"
#include "ui/HpHudMgr.h"

#include <algorithm>

namespace cg {

using platform::Ref;
using platform::SceneObject;

void HandlerMob::onCreate() {
  publishInstance();
  // Every mob takes a bar when it spawns; the manager lives with the handlers (their
  // object stays at the origin, and bars are placed in world space).
  if (!HpHudMgr::Instance() && gameObject().scene()) createHpHudMgr(*gameObject().scene(), &gameObject());
}

// The type must have a resource record, which is dereferenced unchecked; spawnMob tests it first.
// `mapTrans` is used only for a new object, not for a pooled one. The result is not listed yet:
// the caller places it and passes it to listMob.
SceneObject* HandlerMob::getInitGameObj(const MobType& mobType, SceneObject* mapTrans) {
  const MobResourcesType& res = *mobType.m_mobResourcesType;
  auto pool = m_dicMobPool.find(res.m_id);
  if (pool != m_dicMobPool.end()) {
    while (!pool->second.empty()) {
      SceneObject* obj = pool->second.front().get();
      pool->second.pop_front();
      if (!obj) continue;  // destroyed while pooled (scene teardown)
      obj->setActive(true);
      return obj;
    }
  }
  auto known = m_dicResId2Prefab.find(res.m_id);
  if (known == m_dicResId2Prefab.end()) {
    auto prefab = m_dicPrefab.find(res.m_prefabABKey);
    if (prefab == m_dicPrefab.end()) {
      prefab =
          m_dicPrefab.emplace(res.m_prefabABKey, platform::TemplateLibrary::shared().exists(res.m_prefabABKey)).first;
    }
    known = m_dicResId2Prefab.emplace(res.m_id, res.m_prefabABKey).first;
  }
  SceneObject* obj = platform::TemplateLibrary::shared().instantiate(known->second, mapTrans, *gameObject().scene());
  // listMob uses the MobBev without a null test, so a template lacking one has to be turned away
  // here.
  if (obj && !obj->getComponent<MobBev>()) {
    platform::log::error("mob template \"{0}\" has no MobBev on its root", known->second);
    obj->destroy();
    return nullptr;
  }
  return obj;
}

void HandlerMob::listMob(SceneObject& obj, const MobType& mobType) {
  auto* mob = obj.getComponent<MobBev>();
  mob->initMobType(mobType);
  // A reused object gets a new number at each spawn, which is how FollowMobBev::knownLeader tells
  // a respawned leader from the mob it remembered. Numbers start at 1 because 0 stands for "no
  // mob" there.
  mob->m_spawnSequence = m_nextSpawnSequence++;
  m_mobList.emplace_back(&obj);
  m_dicMobId2GameObj[mob->mobID()] = &obj;
  m_grid.invalidate();
}

SceneObject* HandlerMob::spawnMob(const MobType& mobType, const glm::vec2& spawnPos) {
  if (!mobType.m_mobResourcesType || !mobType.m_mobAttrType) {
    platform::log::error("mob {0} cannot spawn: its {1} record is missing", mobType.m_id,
                         mobType.m_mobResourcesType ? "attribute" : "resource");
    return nullptr;
  }
  const BattleState* battle = BattleState::Instance();
  SceneObject* mapTrans = battle ? battle->getMapGameObj() : nullptr;
  SceneObject* leader = getInitGameObj(mobType, mapTrans);
  if (!leader) return nullptr;
  leader->transform().setPosition(glm::vec3(spawnPos, 0.0f));
  listMob(*leader, mobType);
  // Reported once per call: the followers of a chain are not reported again.
  CodexRecord::meetMob(mobType.m_id);

  if (auto* follow = leader->getComponent<FollowMobBev>()) {
    // A pooled object may still point at the member it followed in an earlier chain, so the link
    // is cleared.
    follow->LastBev(nullptr);
    FollowMobBev* previous = follow;
    // Starts at 1 because m_initCount includes the leader: a count of 4 adds three followers, a
    // count of 1 none. If a follower cannot be made, the chain stays shorter and the leader is
    // still returned.
    for (int i = 1; i < follow->m_initCount; ++i) {
      SceneObject* member = getInitGameObj(mobType, mapTrans);
      if (!member) break;
      member->transform().setPosition(glm::vec3(spawnPos, 0.0f));
      listMob(*member, mobType);
      auto* memberFollow = member->getComponent<FollowMobBev>();
      if (!memberFollow) {
        platform::log::error("chain template \"{0}\" has no FollowMobBev on a member",
                             mobType.m_mobResourcesType->m_prefabABKey);
        break;
      }
      memberFollow->LastBev(previous);
      previous = memberFollow;
    }
  }
  // Raised only once a mob is listed, so a failed spawn cannot make checkMobList see a battle with
  // an empty list.
  m_bBattleing = true;
  return leader;
}

// May run twice for one mob, first from onMobDie and then from recycle; the second pass finds
// nothing and changes nothing. Erasing from the middle keeps the remaining mobs in spawn order.
void HandlerMob::forget(SceneObject& mobGB, int mobId) {
  m_dicMobId2GameObj.erase(mobId);
  const auto it =
      std::find_if(m_mobList.begin(), m_mobList.end(), [&](const Ref<SceneObject>& r) { return r.get() == &mobGB; });
  if (it != m_mobList.end()) {
    m_mobList.erase(it);
    m_grid.invalidate();
  }
}

void HandlerMob::onMobDie(SceneObject& mobGB, int mobId) { forget(mobGB, mobId); }

// Does not switch the object off; clearAllMob does that before calling.
void HandlerMob::recycle(SceneObject& mobGB, int mobId, int resId) {
  forget(mobGB, mobId);
  m_dicMobPool[resId].emplace_back(&mobGB);
}

std::size_t HandlerMob::pooledCount(int resId) const {
  const auto it = m_dicMobPool.find(resId);
  return it == m_dicMobPool.end() ? 0 : it->second.size();
}

SceneObject* HandlerMob::getMobGameObj(int mobId) const {
  const auto it = m_dicMobId2GameObj.find(mobId);
  return it == m_dicMobId2GameObj.end() ? nullptr : it->second.get();
}

MobGrid& HandlerMob::grid() {
  m_grid.refresh(m_mobList);
  return m_grid;
}

SceneObject* HandlerMob::getNearMob(const glm::vec2& findPos) { return grid().nearest(findPos); }

bool HandlerMob::getNearMobPos(const glm::vec2& startPos, glm::vec2& nearPos) {
  const SceneObject* mob = getNearMob(startPos);
  if (!mob) return false;
  nearPos = glm::vec2(mob->transform().position());
  return true;
}

SceneObject* HandlerMob::getRandomMob() const {
  if (m_mobList.empty()) return nullptr;
  const int index = platform::Random::engine().range(0, static_cast<int>(m_mobList.size()));
  // May be nullptr even for a filled list, when the drawn object has been destroyed.
  return m_mobList[static_cast<std::size_t>(index)].get();
}

std::vector<SceneObject*> HandlerMob::getRangeMobs(const glm::vec2& pos, float range) {
  std::vector<SceneObject*> out;
  getRangeMobs(pos, range, out);
  return out;
}

void HandlerMob::getRangeMobs(const glm::vec2& pos, float range, std::vector<SceneObject*>& out) {
  grid().inRange(pos, range, out);
}

void HandlerMob::clearAllMob() {
  // Recycling edits the list: walk a copy.
  m_listScratch.assign(m_mobList.begin(), m_mobList.end());
  for (const Ref<SceneObject>& ref : m_listScratch) {
    SceneObject* obj = ref.get();
    if (!obj) continue;
    auto* mob = obj->getComponent<MobBev>();
    // Mobs already dead are not pooled here; they only leave the list when it is cleared below.
    if (!mob || !mob->isAlive()) continue;
    // Stopped on every component, so that no routine of this life carries over into the object's
    // next spawn.
    for (std::size_t i = 0; i < obj->componentCount(); ++i) obj->component(i)->stopAllRoutines();
    if (SceneObject* fragments = mob->m_gbFragmentRoot.get()) fragments->setActive(false);
    if (HpHud* hud = mob->m_hpHud.get()) {
      if (HpHudMgr* mgr = HpHudMgr::Instance()) mgr->removeHpHud(*hud);
      mob->m_hpHud.reset();
    }
    obj->setActive(false);
    const MobType* type = mob->getMobType();
    recycle(*obj, mob->mobID(), type && type->m_mobResourcesType ? type->m_mobResourcesType->m_id : 0);
  }
  m_listScratch.clear();
  m_mobList.clear();
  m_dicMobId2GameObj.clear();
  m_grid.invalidate();
}

void HandlerMob::resetBattleData() {
  // With the flag still up, the next checkMobList could take the emptied list for a finished
  // battle and notify the props and players.
  m_bBattleing = false;
  clearAllMob();
}

void HandlerMob::onFrameTick(float) { checkMobList(); }

void HandlerMob::checkMobList() {
  if (!m_bBattleing || !m_mobList.empty()) return;
  // An empty list may just be a pause between spawns while a portal is open. The flag stays up and
  // the test is repeated next frame.
  if (const BattleState* battle = BattleState::Instance(); battle && battle->hasOpenPortal()) return;
  // Lowered before the notices below, so the end is reported once, and a mob spawned during one of
  // them can raise the flag again for a new battle.
  m_bBattleing = false;
  m_mobList.clear();
  m_dicMobId2GameObj.clear();
  m_grid.invalidate();
  if (HandlerPlayerProps* props = HandlerPlayerProps::Instance()) props->onBattleEnd();
  if (HandlerPlayer* players = HandlerPlayer::Instance()) players->onBattleEnd();
}

}  // namespace cg
