/*
 * Creates the player of a run, from a chosen hero or from a saved battle, and forwards commands to
 * it by user id. Both ways go through spawn, which builds the object and sets its level's
 * attributes; the caller then adds the attached skill, places the player and enters it in
 * m_dicPlayers. Commands find it there through getPlayerBev and do nothing when it is absent. The
 * hero id and level that spawn stores are what saveBattleCache writes out.
 */
#include "actors/HandlerPlayer.h"

#include "PBHandlerBattleCache.pb.h"
#include "actors/HandlerMob.h"
#include "actors/MobBev.h"
#include "actors/PlayerBev.h"
#include "actors/PlayerMoveBev.h"
#include "config/AttachSkillConfig.h"
#include "config/HeroAttrConfig.h"
#include "config/HeroConfig.h"
#include "config/SkillConfig.h"
#include "persist/StoredLevel.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace cg {

using platform::SceneObject;

void HandlerPlayer::onCreate() { publishInstance(); }

// Returns an object that is neither placed nor registered; both callers do that. The user, hero
// and level members change only after every check has passed, so a failed spawn leaves them as
// they were.
SceneObject* HandlerPlayer::spawn(int userId, int gunId, int gunLevel) {
  const HeroType* hero = HeroConfig::Instance().findHeroType(gunId);
  if (!hero) {
    platform::log::error("HandlerPlayer: no hero {0}", gunId);
    return nullptr;
  }
  const std::vector<const HeroAttrType*> levels = HeroAttrConfig::Instance().findHeroAttr(gunId);
  if (levels.empty()) {
    platform::log::error("HandlerPlayer: hero {0} has no level records", gunId);
    return nullptr;
  }
  // Levels count from 1 and index the records as level - 1: with five records, level 5 reads entry
  // 4. The clamped level is the one stored, so a later save writes it rather than the requested
  // one.
  gunLevel = clampStoredLevel(gunLevel, levels.size(), fmt::format("HandlerPlayer: hero {0}", gunId));
  SceneObject* obj = platform::TemplateLibrary::shared().instantiate(hero->m_resources, nullptr, *gameObject().scene());
  if (!obj) return nullptr;
  auto* player = obj->getComponent<PlayerBev>();
  if (!player) {
    platform::log::error("HandlerPlayer: the template {0} has no PlayerBev", hero->m_resources);
    obj->destroy();
    return nullptr;
  }
  m_selfUserId = userId;
  m_gunId = gunId;
  m_gunLevel = gunLevel;
  player->setAttrType(*levels[static_cast<std::size_t>(gunLevel - 1)]);
  return obj;
}

SceneObject* HandlerPlayer::createPlayer(int userId, int gunId, int gunLevel, int attachSkillId, int attachSkillLevel) {
  SceneObject* obj = spawn(userId, gunId, gunLevel);
  if (!obj) return nullptr;
  const AttachSkillType* attach = AttachSkillConfig::Instance().findAttachSkillType(attachSkillId);
  // An empty list has no valid level to clamp to, so the level is then left alone and the error
  // below reports it as given.
  if (attach && !attach->m_listSkillInfo.empty()) {
    attachSkillLevel = clampStoredLevel(attachSkillLevel, attach->m_listSkillInfo.size(),
                                        fmt::format("HandlerPlayer: attached skill {0}", attachSkillId));
  }
  if (attach && !attach->m_listSkillInfo.empty() &&
      attach->m_listSkillInfo[static_cast<std::size_t>(attachSkillLevel - 1)].m_skillType) {
    obj->getComponent<PlayerBev>()->setAttachSkillType(
        *attach->m_listSkillInfo[static_cast<std::size_t>(attachSkillLevel - 1)].m_skillType);
  } else {
    // The run still starts; the player just has no attached skill.
    platform::log::error("HandlerPlayer: no attached skill {0} at level {1}", attachSkillId, attachSkillLevel);
  }
  obj->transform().setPosition(glm::vec3(c_startPos, 0.0f));
  m_dicPlayers[userId] = obj->ref();
  return obj;
}

// The map holds references that do not keep a player alive. An object that is gone, or is about to
// be destroyed, counts as no player.
PlayerBev* HandlerPlayer::getPlayerBev(int userId) const {
  auto it = m_dicPlayers.find(userId);
  if (it == m_dicPlayers.end()) return nullptr;
  SceneObject* obj = it->second.get();
  return obj && !obj->destroyPending() ? obj->getComponent<PlayerBev>() : nullptr;
}

// The position plays no part in the answer: it is the local player at any distance.
SceneObject* HandlerPlayer::getNearPlayerGameObj(glm::vec2) const {
  PlayerBev* player = getSelfPlayerBev();
  return player ? &player->gameObject() : nullptr;
}

bool HandlerPlayer::hasAlivePlayer() const {
  for (const auto& [id, obj] : m_dicPlayers) {
    // Looked up by id rather than through `obj`, so a player awaiting destruction does not count
    // as alive.
    if (PlayerBev* player = getPlayerBev(id); player && player->isAlive()) return true;
  }
  return false;
}

// Called by HandlerMob::checkMobList when a level's battle ends. It makes no test for being alive
// before refilling a player's HP and MP.
void HandlerPlayer::onBattleEnd() {
  for (const auto& [id, obj] : m_dicPlayers) {
    if (PlayerBev* player = getPlayerBev(id)) {
      player->recoverHP();
      player->recoverMP();
    }
  }
}

void HandlerPlayer::doAtk(int userId) {
  if (PlayerBev* p = getPlayerBev(userId)) p->doAtk();
}
void HandlerPlayer::doAttachSkill(int userId) {
  if (PlayerBev* p = getPlayerBev(userId)) p->doAttachSkill();
}
void HandlerPlayer::startMove(int userId, glm::vec2 dir) {
  // A player without a movement component ignores the command.
  if (PlayerBev* p = getPlayerBev(userId); p && p->playerMoveBev()) p->playerMoveBev()->startMove(dir);
}
void HandlerPlayer::endMove(int userId) {
  if (PlayerBev* p = getPlayerBev(userId); p && p->playerMoveBev()) p->playerMoveBev()->endMove();
}
void HandlerPlayer::refreshPlayerTargetPosByPos(int userId, glm::vec2 pos) {
  if (PlayerBev* p = getPlayerBev(userId)) p->refreshTargetPosByPos(pos);
}
void HandlerPlayer::refreshPlayerTargetPosByMobId(int userId, int mobId) {
  if (PlayerBev* p = getPlayerBev(userId)) p->refreshTargetPosByMobId(mobId);
}
// Nothing interacts with the player yet; kept so the command has somewhere to go.
void HandlerPlayer::playerInteractive(int userId) { (void)userId; }
void HandlerPlayer::addBuff(int userId, int buffId) {
  if (PlayerBev* p = getPlayerBev(userId)) p->addBuff(buffId);
}
void HandlerPlayer::removeBuff(int userId, int buffId) {
  if (PlayerBev* p = getPlayerBev(userId)) p->removeBuff(buffId);
}

// Finds the nearest living mob with a clear line from `from` and returns its id, or 0 when there
// is none. `mask` picks the layers that block the line; without a physics world nothing blocks it.
int HandlerPlayer::searchAimTarget(glm::vec2 from, unsigned mask) {
  const HandlerMob* mobs = HandlerMob::Instance();
  if (!mobs) return 0;
  platform::PhysicsWorld* physics = platform::PhysicsWorld::current();
  float best = 2147483648.0f;
  int target = 0;
  for (const platform::Ref<SceneObject>& ref : mobs->getAllMob()) {
    SceneObject* mob = ref.get();
    if (!mob || mob->destroyPending() || !mob->activeInHierarchy()) continue;
    const MobBev* bev = mob->getComponent<MobBev>();
    if (!bev || !bev->isAlive()) continue;
    const glm::vec2 offset = glm::vec2(mob->transform().position()) - from;
    const float d = glm::length(offset);
    // The distance test comes before the ray, so only a mob that would improve the result costs a
    // raycast: with clear mobs at 5, 7 and 3 units, rays go to the first and third. On a tie the
    // earlier spawned mob stays, as the list is in spawn order.
    if (d < c_minAimDistance || d >= best) continue;
    // A blocked mob leaves `best` unchanged, so a visible mob at 6 units still wins over a hidden
    // one at 4.
    if (physics && physics->raycast(from, offset, d, static_cast<platform::LayerMask>(mask))) continue;
    best = d;
    target = bev->mobID();
  }
  return target;
}

void HandlerPlayer::resetBattleData() {
  m_selfUserId = 0;
  for (auto& [id, obj] : m_dicPlayers) {
    // The map only refers to the players, so clearing it alone would leave their objects in the
    // scene.
    if (SceneObject* o = obj.get()) o->destroy();
  }
  m_dicPlayers.clear();
  m_gunId = 0;
  m_gunLevel = 0;
}

void HandlerPlayer::saveBattleCache(MsgPB::AllHandlerCache& battleCache) {
  // This call makes the sub-message present even when there is no player to fill it from.
  MsgPB::HandlerPlayerCache* cache = battleCache.mutable_playercache();
  const PlayerBev* player = getSelfPlayerBev();
  if (!player) return;
  cache->set_gunid(m_gunId);
  cache->set_gunlevel(m_gunLevel);
  // This is the id of the skill record already chosen for the level, so parseBattleCache looks it
  // up in SkillConfig and needs no separate level. 0 means no attached skill.
  cache->set_attachskillid(player->AttachSkillType() ? player->AttachSkillType()->m_id : 0);
  // add_buffs appends, so a second save into the same message would otherwise list each buff
  // twice.
  cache->clear_buffs();
  for (int buffId : player->getAllBuffID()) cache->add_buffs(buffId);
  cache->set_goldcount(player->getTally(PlayerBev::TallyType::GOLD));
  cache->set_kills(player->getTally(PlayerBev::TallyType::KILLS));
}

void HandlerPlayer::parseBattleCache(const MsgPB::AllHandlerCache& battleCache) {
  if (!battleCache.has_playercache()) return;
  const MsgPB::HandlerPlayerCache& cache = battleCache.playercache();
  // A restored player always gets user id 1, which is also its key in m_dicPlayers below; the two
  // must agree for the local player to be found. The saved level is clamped in spawn, so a
  // shortened level table does not break the restore.
  SceneObject* obj = spawn(1, cache.gunid(), cache.gunlevel());
  if (!obj) return;
  PlayerBev* player = obj->getComponent<PlayerBev>();
  if (const SkillType* skill = SkillConfig::Instance().findSkillType(cache.attachskillid())) {
    player->setAttachSkillType(*skill);
  } else {
    platform::log::error("HandlerPlayer: the saved attached skill {0} has no record", cache.attachskillid());
  }
  // The position is not part of the save: a restored player begins at the start point.
  obj->transform().setPosition(glm::vec3(c_startPos, 0.0f));
  m_dicPlayers[1] = obj->ref();
  player->initTally(PlayerBev::TallyType::GOLD, cache.goldcount());
  player->initTally(PlayerBev::TallyType::KILLS, cache.kills());
  // Buffs are applied again one by one in their saved order, on a player that already has its
  // attributes and skill.
  for (int buffId : cache.buffs()) player->addBuff(buffId);
}

}  // namespace cg
