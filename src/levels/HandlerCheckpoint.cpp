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

bool isBossLevel(int a) { return a % 10 == 0; }

/// An extra portal takes the level's own configuration or a neighbour's, never one
/// across a boss level.
int extraPortalId(int a, float x) {
  if (x < 0.3f) return a % 10 == 9 ? a : a + 1;
  if (x < 0.7f) return a;
  return a % 10 == 1 ? a : a - 1;
}

}  // namespace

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
    return;
  }
  m_mapGameObj = map;
  if (auto* ctrl = map->getComponent<MapRoomBaseCtrl>()) ctrl->keepSceneryBeside();
}

std::vector<int> HandlerCheckpoint::portalIds(int a) {
  Random& random = Random::engine();
  std::vector<int> ids;
  if (a < 1 || a > c_lastLevel) return ids;
  if (a == 1) {
    ids = {1, 1};
  } else if (a == c_lastLevel) {
    switch (random.range(1, 4)) {
      case 1:
        ids = {31, 20, 30};
        break;
      case 2:
        ids = {32, 10, 30};
        break;
      default:
        ids = {33, 10, 20};
        break;
    }
    ids.push_back(30 - random.range(1, 10));
    ids.push_back(30 - random.range(1, 10));
  } else if (isBossLevel(a)) {
    ids.push_back(a);
    for (int i = 0; i < 3; ++i) ids.push_back(a - random.range(1, 10));
    if (random.value() > 0.5f) ids.push_back(a - random.range(1, 10));
  } else {
    ids = {a, a};
    if (a >= 10) ids.push_back(a);
    if (a >= 20) ids.push_back(a);
    ids.push_back(extraPortalId(a, random.range(0.0f, 1.0f)));
    if (a % 10 != 1 && random.value() > 0.5f) ids.push_back(extraPortalId(a, random.range(0.0f, 1.0f)));
  }
  return ids;
}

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
  const CryStalLevelType* crystalLevel = CryStalLevelConfig::Instance().findCryStalLevelType(m_crystalLevel);
  if (!crystalLevel) {
    log::error("generateNextLevel: crystal level {0} has no CryStalLevelConfig row; level {1} cannot be generated",
               m_crystalLevel, a);
    return false;
  }
  const float range = static_cast<float>(crystalLevel->m_defRange);
  const bool boss = isBossLevel(a);
  const std::string_view portalPath = boss ? m_strRedPortal : m_strPortal;

  Random& random = Random::engine();
  platform::Scene& scene = *map->scene();
  for (const int id : portalIds(a)) {
    const float outside = random.range(2.0f, 6.0f);
    const float radius = boss ? random.range(4.0f, range) : range + outside;
    // The whole number is used as an angle in radians, so directions cluster on 360
    // fixed points spread unevenly around the circle.
    const float angle = static_cast<float>(random.range(0, 360));
    const glm::vec2 dir = glm::normalize(glm::vec2(std::cos(angle), std::sin(angle)));
    SceneObject* portal = TemplateLibrary::shared().instantiate(portalPath, map, scene);
    if (!portal) {
      log::error("generateNextLevel: the portal \"{0}\" of level {1} cannot be made", portalPath, a);
      continue;
    }
    portal->transform().setPosition(glm::vec3(dir * radius, 0.0f));
    PortalBev* bev = portal->getComponent<PortalBev>();
    if (!bev) {
      log::error("generateNextLevel: the portal template \"{0}\" has no PortalBev on its root", portalPath);
      portal->destroy();
      continue;
    }
    bev->initProtalData(id);
    m_listPortalBev.emplace_back(bev);
  }
  return true;
}

namespace {
int s_firstLevel = 1;
}  // namespace

void HandlerCheckpoint::setFirstLevel(int level) { s_firstLevel = std::clamp(level, 1, c_lastLevel); }

void HandlerCheckpoint::startNextLevel() {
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
  if (*gold >= next->m_upgradeCost) {
    if (purse.addGold) {
      purse.addGold(user, -next->m_upgradeCost);
    } else if (player) {
      player->delTally(PlayerBev::TallyType::GOLD, next->m_upgradeCost);
    }
    const int oldLevel = m_crystalLevel;
    m_crystalLevel += 1;
    if (CrystalBev* crystal = CrystalBev::Instance()) crystal->refreshCircleRange();
    showTip(log::formatRuntime(MultiLanguage::LC(LocalisedKey::CrystalUpgradeCompleted), oldLevel, m_crystalLevel));
    return;
  }
  const HandlerPlayer* players = HandlerPlayer::Instance();
  if (players && players->selfUserId() == user) showTip(MultiLanguage::LC(LocalisedKey::NotEnoughGoldCoins));
}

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
  m_currLevel = s_firstLevel - 1;
  SceneObject* map = m_mapGameObj.get();
  if (!map) return;
  // Releasing deactivates and may destroy, so walk a copy of the children.
  std::vector<platform::Ref<SceneObject>> children;
  children.reserve(map->childCount());
  for (std::size_t i = 0; i < map->childCount(); ++i) children.emplace_back(map->child(i));
  for (const auto& child : children) {
    SceneObject* gb = child.get();
    if (gb && gb->activeSelf() && !gb->destroyPending()) releaseObj(*gb);
  }
}

void HandlerCheckpoint::saveBattleCache(MsgPB::AllHandlerCache& battleCache) {
  MsgPB::HandlerCheckPointCache* cache = battleCache.mutable_checkpointcache();
  cache->set_checkpointlevel(m_currLevel);
  cache->set_crystallevel(m_crystalLevel);
}

void HandlerCheckpoint::parseBattleCache(const MsgPB::AllHandlerCache& battleCache) {
  m_currLevel = battleCache.checkpointcache().checkpointlevel();
  m_crystalLevel = battleCache.checkpointcache().crystallevel();
  createCrystal();
}

}  // namespace cg
