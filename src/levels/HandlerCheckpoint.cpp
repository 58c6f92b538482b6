/*
 * Takes a run from level to level and keeps its level, its crystal level and the count of dead
 * defenders. `onCreate` makes the map root and the map, under which the portals and the crystal
 * are placed. For each level `generateNextLevel` lays out the portals of the level after
 * `m_currLevel`, and only `startNextLevel` moves the number on and lets the portals put out mobs,
 * so the two must be called in that order. `resetBattleData` takes the state back to the start of
 * a run, while `parseBattleCache` takes it from a saved one.
 */
#include "levels/HandlerCheckpoint.h"

#include "PBHandlerBattleCache.pb.h"
#include "actors/CrystalBev.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/MapRoomBaseCtrl.h"
#include "actors/PlayerBev.h"
#include "config/CryStalLevelConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "fx/ResPool.h"
#include "levels/LevelPlan.h"
#include "levels/PortalBev.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "ui/IBattleHud.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace cg {

using platform::Random;
using platform::SceneObject;
using platform::TemplateLibrary;
namespace log = platform::log;

namespace {

// Made on first use and shared by the whole program, so a purse can be installed before any
// handler exists and outlasts each of them.
HandlerCheckpoint::GoldPurse& goldPurse() {
  static HandlerCheckpoint::GoldPurse s_purse;
  return s_purse;
}

void showTip(const std::string& text) {
  if (UITextTip* tip = UITextTip::Instance()) {
    tip->showTextTip(text, HandlerCheckpoint::c_tipSeconds);
  } else {
    log::info("tip: {0}", text);
  }
}

/// Gives an object back to the pool, or takes it out of the game when there is no pool.
void releaseObj(SceneObject& gb) {
  if (ResPool* pool = ResPool::Instance()) {
    pool->delObj(&gb);
  } else {
    gb.setActive(false);
    gb.destroy();
  }
}

}  // namespace

// Installing an empty purse brings back the player's own tally as the source of gold.
void HandlerCheckpoint::setGoldPurse(GoldPurse purse) { goldPurse() = std::move(purse); }

void HandlerCheckpoint::onCreate() {
  publishInstance();
  publishBattleState();
  m_listPortalBev.clear();
  platform::Scene* scene = gameObject().scene();
  SceneObject* root = scene->createObject(std::string(c_mapRootName));
  m_gameObjMapRoot = root;
  SceneObject* map = TemplateLibrary::shared().instantiate(m_strMap, root, *scene);
  if (!map) {
    log::error("HandlerCheckpoint: the battle map \"{0}\" cannot be made; no level can be played", m_strMap);
    // `m_mapGameObj` stays empty here; the methods that need the map test for that and give up.
    return;
  }
  m_mapGameObj = map;
  if (auto* ctrl = map->getComponent<MapRoomBaseCtrl>()) ctrl->keepSceneryBeside();
}

std::vector<int> HandlerCheckpoint::portalIds(int a) { return LevelPlan::portalIds(a, Random::engine()); }

const CryStalLevelType* HandlerCheckpoint::crystalLevelType() const {
  return CryStalLevelConfig::Instance().findCryStalLevelType(m_crystalLevel);
}

// Matches what `generateNextLevel` will plan as long as the level, the crystal level and the
// generator's state stay the same in between, since the crystal's range goes into the plan too.
std::optional<LevelPlan> HandlerCheckpoint::previewNextLevel() const {
  const int a = m_currLevel + 1;
  const CryStalLevelType* crystalLevel = crystalLevelType();
  if (!m_mapGameObj || a > c_lastLevel || !crystalLevel) return std::nullopt;
  // A copy of the generator draws what the level will draw; the run's own stream is untouched.
  Random copy = Random::engine();
  return LevelPlan::plan(a, static_cast<float>(crystalLevel->m_defRange), copy);
}

// Mobs and the portal list are cleared before the checks, so a false return also leaves no portals
// listed. `m_currLevel` does not change: at 4 this lays out level 5, and calling it again lays out
// level 5 anew, from further random draws.
bool HandlerCheckpoint::generateNextLevel() {
  if (HandlerMob* mobs = HandlerMob::Instance()) mobs->clearAllMob();
  m_listPortalBev.clear();

  const int a = m_currLevel + 1;
  SceneObject* map = m_mapGameObj.get();
  if (!map) {
    log::error("generateNextLevel: there is no battle map to place the portals of level {0} on", a);
    return false;
  }
  if (a > c_lastLevel) {
    log::error("generateNextLevel: level {0} does not exist, the run ends with level {1}", a, c_lastLevel);
    return false;
  }
  const CryStalLevelType* crystalLevel = crystalLevelType();
  if (!crystalLevel) {
    log::error("generateNextLevel: crystal level {0} has no CryStalLevelConfig row; level {1} cannot be generated",
               m_crystalLevel, a);
    return false;
  }
  const LevelPlan plan = LevelPlan::plan(a, static_cast<float>(crystalLevel->m_defRange), Random::engine());
  const std::string_view portalPath = plan.m_bBoss ? m_strRedPortal : m_strPortal;
  platform::Scene& scene = *map->scene();
  for (const LevelPlan::PortalPlan& planned : plan.m_portals) {
    SceneObject* portal = TemplateLibrary::shared().instantiate(portalPath, map, scene);
    if (!portal) {
      log::error("generateNextLevel: the portal \"{0}\" of level {1} cannot be made", portalPath, a);
      // A portal that cannot be made is left out and the others still stand; the result is true
      // all the same.
      continue;
    }
    portal->transform().setPosition(glm::vec3(planned.m_position, 0.0f));
    PortalBev* bev = portal->getComponent<PortalBev>();
    if (!bev) {
      log::error("generateNextLevel: the portal template \"{0}\" has no PortalBev on its root", portalPath);
      portal->destroy();
      continue;
    }
    bev->initProtalData(planned.m_portalSpawnMobId, planned.m_queue);
    m_listPortalBev.emplace_back(bev);
  }
  return true;
}

namespace {
int s_firstLevel = 1;
}  // namespace

// Takes effect on `m_currLevel` only at the next `resetBattleData`, so set it before the reset
// that opens the run.
void HandlerCheckpoint::setFirstLevel(int level) { s_firstLevel = std::clamp(level, 1, c_lastLevel); }

void HandlerCheckpoint::startNextLevel() {
  // Must be read before the level goes up. With 3 as the first level the reset leaves 2, so the
  // first start sees 2 == 2, makes the crystal and moves on to 3; the next start sees 3 and calls
  // `onBattleStart` instead.
  const bool firstOfRun = m_currLevel == s_firstLevel - 1;
  m_currLevel += 1;
  if (UIMgr* ui = UIMgr::Instance()) {
    if (IBattleHud* hud = ui->findUIAs<IBattleHud>(UIMgr::UI_NAME_BATTLE)) hud->setUIMode(true);
  }
  if (firstOfRun) {
    createCrystal();
  } else if (HandlerPlayerProps* props = HandlerPlayerProps::Instance()) {
    props->onBattleStart();
  }
  for (const auto& portal : m_listPortalBev) {
    if (PortalBev* bev = portal.get()) bev->startOutPutMob();
  }
}

// Portals that are gone stay in the list as empty references until the next `generateNextLevel`,
// so the list's size does not tell how many are open.
bool HandlerCheckpoint::hasOpenPortal() const {
  for (const auto& portal : m_listPortalBev) {
    if (portal) return true;
  }
  return false;
}

void HandlerCheckpoint::createCrystal() {
  SceneObject* map = m_mapGameObj.get();
  if (!map) {
    log::error("HandlerCheckpoint: there is no battle map to put the crystal on");
    return;
  }
  // A run has one crystal: one left from an earlier start makes way for the new one.
  if (CrystalBev* old = CrystalBev::Instance(); old && old->gameObject().activeSelf()) releaseObj(old->gameObject());
  if (!TemplateLibrary::shared().instantiate(m_strCrystal, map, *map->scene())) {
    log::error("HandlerCheckpoint: the crystal \"{0}\" cannot be made", m_strCrystal);
  }
}

void HandlerCheckpoint::makeUpgradeCrystal() {
  const HandlerPlayer* players = HandlerPlayer::Instance();
  doUpgradeCrystal(static_cast<unsigned>(players ? players->selfUserId() : 0));
}

// The price stands in the row of the level to be reached: going from 2 to 3 costs what row 3 says.
// At the top level there is no further row, and the call ends without a tip or a log line.
void HandlerCheckpoint::doUpgradeCrystal(unsigned userId) {
  const CryStalLevelType* next = CryStalLevelConfig::Instance().findCryStalLevelType(m_crystalLevel + 1);
  if (!next) return;
  const int user = static_cast<int>(userId);
  const GoldPurse& purse = goldPurse();
  // Without an installed purse the gold is the player's own tally.
  PlayerBev* player = nullptr;
  if (!purse.getGold) {
    if (const HandlerPlayer* players = HandlerPlayer::Instance()) player = players->getPlayerBev(user);
  }
  const std::optional<int> gold = purse.getGold ? purse.getGold(user)
                                  : player      ? std::optional<int>(player->getTally(PlayerBev::TallyType::GOLD))
                                                : std::nullopt;
  if (!gold) {
    log::error("doUpgradeCrystal: no player has user id {0}", userId);
    return;
  }
  // Gold equal to the cost is enough: 50 gold pays for a cost of 50 and leaves 0.
  if (*gold >= next->m_upgradeCost) {
    if (purse.addGold) {
      purse.addGold(user, -next->m_upgradeCost);
    } else if (player) {
      player->delTally(PlayerBev::TallyType::GOLD, next->m_upgradeCost);
    }
    const int oldLevel = m_crystalLevel;
    // Raised after the payment but before the crystal is refreshed, so that whatever asks for
    // `crystalLevelType` from there on gets the new row. The old number is kept for the tip.
    m_crystalLevel += 1;
    if (CrystalBev* crystal = CrystalBev::Instance()) crystal->refreshCircleRange();
    showTip(log::formatRuntime(MultiLanguage::LC(LocalisedKey::CrystalUpgradeCompleted), oldLevel, m_crystalLevel));
    return;
  }
  const HandlerPlayer* players = HandlerPlayer::Instance();
  // Only the player at this device is told of the shortage; another user's failed upgrade shows
  // nothing here.
  if (players && players->selfUserId() == user) showTip(MultiLanguage::LC(LocalisedKey::NotEnoughGoldCoins));
}

// Counts one dead defender fewer. From 2 to 1 nothing else happens; from 1 to 0 the battle UI is
// shown again.
void HandlerCheckpoint::delEndIndex() {
  if (m_endIndex <= 0) {
    log::error("delEndIndex: no defender is dead; the end index stays 0");
    return;
  }
  m_endIndex -= 1;
  if (m_endIndex == 0) {
    if (UIMgr* ui = UIMgr::Instance()) ui->showUI(UIMgr::UI_NAME_BATTLE);
  }
}

void HandlerCheckpoint::resetBattleData() {
  m_endIndex = 0;
  m_crystalLevel = 1;
  // One below the first level, because `startNextLevel` adds 1 before it plays: a first level of 1
  // gives 0 here.
  m_currLevel = s_firstLevel - 1;
  SceneObject* map = m_mapGameObj.get();
  // The numbers above are reset even without a map; only the clearing of its children needs one.
  if (!map) return;
  // Releasing deactivates and may destroy, so walk a copy of the children.
  std::vector<platform::Ref<SceneObject>> children;
  children.reserve(map->childCount());
  for (std::size_t i = 0; i < map->childCount(); ++i) children.emplace_back(map->child(i));
  for (const auto& child : children) {
    SceneObject* gb = child.get();
    // Each child is tested again at its turn, since releasing an earlier one may have changed it.
    // Inactive children are skipped because the pool logs an error when an idle object is released
    // again.
    if (gb && gb->activeSelf() && !gb->destroyPending()) releaseObj(*gb);
  }
}

// Only the two level numbers are saved; the portals and the end index are not.
void HandlerCheckpoint::saveBattleCache(MsgPB::AllHandlerCache& battleCache) {
  MsgPB::HandlerCheckPointCache* cache = battleCache.mutable_checkpointcache();
  cache->set_checkpointlevel(m_currLevel);
  cache->set_crystallevel(m_crystalLevel);
}

void HandlerCheckpoint::parseBattleCache(const MsgPB::AllHandlerCache& battleCache) {
  // The saved number is the level last started, so after a restore at 7 `generateNextLevel` lays
  // out level 8.
  m_currLevel = battleCache.checkpointcache().checkpointlevel();
  m_crystalLevel = battleCache.checkpointcache().crystallevel();
  // Made here because `startNextLevel` makes a crystal only for the first level of a run, which a
  // restored run has usually passed. It comes after both numbers are set, so the new crystal can
  // already find its restored level.
  createCrystal();
}

}  // namespace cg
