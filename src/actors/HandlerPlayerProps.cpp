/*
 * Keeps two lists in step: the placed props, and the taken cells, which begin with the crystal's
 * nine. Placing goes from a world position to a rounded cell, a range and occupancy check, object
 * creation and then payment; taking back and the end of a level undo the bookkeeping on both
 * lists. A prop's object can die while its entry stays, so the queries test each entry before
 * using it. Restoring a saved run creates props directly, bypassing payment and the purchase
 * count.
 */
#include "actors/HandlerPlayerProps.h"

#include "PBHandlerBattleCache.pb.h"
#include "actors/CrystalBev.h"
#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "actors/PlayerPropBev.h"
#include "actors/PlayerPutPropsBev.h"
#include "config/CryStalLevelConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "config/PlayerPropsConfig.h"
#include "core/base/BattleState.h"
#include "persist/CodexRecord.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "ui/IBattleHud.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace cg {

using platform::SceneObject;

namespace {

/// Nearest integer, exact halves to the even one, whatever the floating-point mode.
int roundHalfEven(float v) {
  // For 2.5 the floor is 2 and even, so the result is 2; for 3.5 the floor 3 is odd, so it becomes
  // 4. Negative halves work too: -1.5 has floor -2 and stays there, while -0.5 has floor -1 and
  // goes up to 0.
  const double x = static_cast<double>(v);
  const double f = std::floor(x);
  const double diff = x - f;
  double r = f;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) r = f + 1.0;
  return static_cast<int>(r);
}

PlayerBev* localPlayer() {
  const HandlerPlayer* players = HandlerPlayer::Instance();
  return players ? players->getSelfPlayerBev() : nullptr;
}

IBattleHud* battleHud() {
  UIMgr* ui = UIMgr::Instance();
  return ui ? ui->findUIAs<IBattleHud>(UIMgr::UI_NAME_BATTLE) : nullptr;
}

PlayerPropBev* propOf(const PlayerPropsInfo& info) {
  // An object already marked for destruction counts as gone, even though the reference may still
  // reach it.
  SceneObject* obj = info.m_gb.get();
  return obj && !obj->destroyPending() ? obj->getComponent<PlayerPropBev>() : nullptr;
}

bool isLivingBreakable(const PlayerPropsInfo& info) {
  // True also guarantees that the entry's object exists, which lets the target queries dereference
  // it without another test.
  const PlayerPropBev* prop = propOf(info);
  return prop && prop->isAlive() && prop->m_playerPropsType && prop->m_playerPropsType->m_canBorken;
}

}  // namespace

void HandlerPlayerProps::onCreate() {
  publishInstance();
  resetCells();
}

void HandlerPlayerProps::resetCells() {
  m_listHasPropsPos.clear();
  // Fills the 3 by 3 block around the origin first; onBattleEnd relies on these nine entries
  // staying at the front.
  for (int x = -1; x <= 1; ++x) {
    for (int y = -1; y <= 1; ++y) m_listHasPropsPos.emplace_back(x, y);
  }
}

glm::ivec2 HandlerPlayerProps::cellOf(const glm::vec2& pos) { return {roundHalfEven(pos.x), roundHalfEven(pos.y)}; }

bool HandlerPlayerProps::inDefRange(const glm::ivec2& cell) {
  const BattleState* battle = BattleState::Instance();
  const CryStalLevelType* level =
      battle ? CryStalLevelConfig::Instance().findCryStalLevelType(battle->CrystalLevel()) : nullptr;
  // Without a battle or a record for the crystal's level, no cell is in range.
  if (!level) return false;
  const long long r = level->m_defRange;
  // Compares squares in 64 bits, so large coordinates cannot overflow. With radius 3, cell (2, 2)
  // gives 8 <= 9 and is inside; (3, 1) gives 10 and is outside.
  return static_cast<long long>(cell.x) * cell.x + static_cast<long long>(cell.y) * cell.y <= r * r;
}

HandlerPlayerProps::PosCheck HandlerPlayerProps::checkPos(const glm::vec2& transPos) const {
  PosCheck check;
  check.putPos = cellOf(transPos);
  // Range is judged on the rounded cell, not on the exact position. Returning here leaves both
  // flags false, which the caller reads as out of range.
  if (!inDefRange(check.putPos)) return check;
  check.bView = true;
  // The crystal's own cells are in the list as well, so they come out as visible but taken.
  check.canPut = std::find(m_listHasPropsPos.begin(), m_listHasPropsPos.end(), check.putPos) == m_listHasPropsPos.end();
  return check;
}

HandlerPlayerProps::PutResult HandlerPlayerProps::putPlayerProps(const glm::vec2& pos) {
  const IBattleHud* hud = battleHud();
  const int id = hud ? hud->currSelectPropsId() : 0;
  return putPlayerProps(PlayerPropsConfig::Instance().findPlayerPropsType(id), pos);
}

HandlerPlayerProps::PutResult HandlerPlayerProps::putPlayerProps(const PlayerPropsType* playerPropsType,
                                                                 const glm::vec2& pos) {
  if (!playerPropsType) return PutResult::NO_RECORD;
  PlayerBev* player = localPlayer();
  // Gold is checked before the position, so a player who is short of it gets that tip wherever
  // they stand.
  if (!player || player->getTally(PlayerBev::TallyType::GOLD) < playerPropsType->m_cost) {
    showTip(LocalisedKey::NotEnoughGoldCoins);
    return PutResult::NOT_ENOUGH_GOLD;
  }
  const PosCheck check = checkPos(pos);
  if (check.canPut) {
    // Payment follows creation, so a failed creation costs nothing and is not counted as bought.
    if (!createProp(*playerPropsType, check.putPos)) return PutResult::NO_RECORD;
    player->delTally(PlayerBev::TallyType::GOLD, playerPropsType->m_cost);
    ++m_dicBoughtByProps[playerPropsType->m_id];
    CodexRecord::meetProp(playerPropsType->m_id);
    return PutResult::PLACED;
  }
  if (check.bView) {
    showTip(LocalisedKey::PropsNeedFreePosition);
    return PutResult::CELL_TAKEN;
  }
  // Out of range: told on every second attempt, so walking along the edge does not
  // flood the screen with the same tip.
  if (!m_bHintTip) {
    // The first attempt only arms the flag and the second shows the tip. A successful placement in
    // between does not clear it.
    m_bHintTip = true;
  } else {
    m_bHintTip = false;
    showTip(LocalisedKey::PropsNeedDefenseRange);
  }
  return PutResult::OUT_OF_RANGE;
}

SceneObject* HandlerPlayerProps::createProp(const PlayerPropsType& type, const glm::ivec2& cell) {
  const BattleState* battle = BattleState::Instance();
  SceneObject* map = battle ? battle->getMapGameObj() : nullptr;
  if (!map || !map->scene()) {
    platform::log::error("HandlerPlayerProps: no battle map to place prop {0} on", type.m_id);
    return nullptr;
  }
  SceneObject* obj = platform::TemplateLibrary::shared().instantiate(type.m_res, map, *map->scene());
  if (!obj) return nullptr;
  obj->transform().setPosition(glm::vec3(static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f));
  PlayerPropBev* prop = obj->getComponent<PlayerPropBev>();
  // Nothing has been recorded yet at this point, so destroying the object is the only cleanup
  // needed.
  if (!prop) {
    platform::log::error("HandlerPlayerProps: template {0} has no PlayerPropBev", type.m_res);
    obj->destroy();
    return nullptr;
  }
  prop->initPlayerPropsType(type);
  // Both lists grow together and only after every failure exit, so each recorded prop has its
  // cell.
  m_listMapPropsInfo.push_back({platform::Ref<SceneObject>(obj), cell});
  m_listHasPropsPos.push_back(cell);
  return obj;
}

bool HandlerPlayerProps::recoverPlayerProps(const glm::vec2& transPos) {
  const glm::ivec2 cell = cellOf(transPos);
  // Reserved cells must be refused first: they are in the taken list, and erasing one would break
  // the block of nine at its front.
  if (isReservedCell(cell)) return false;
  const auto taken = std::find(m_listHasPropsPos.begin(), m_listHasPropsPos.end(), cell);
  if (taken == m_listHasPropsPos.end()) return false;
  const auto found = std::find_if(m_listMapPropsInfo.rbegin(), m_listMapPropsInfo.rend(),
                                  [&](const PlayerPropsInfo& info) { return info.m_pos == cell; });
  if (found == m_listMapPropsInfo.rend()) return false;
  // A copy, because the erase below would invalidate a reference into the vector; the object is
  // still needed for the refund and its destruction.
  const PlayerPropsInfo info = *found;
  m_listHasPropsPos.erase(taken);
  // A reverse iterator's base points one element past it, so stepping on once before taking the
  // base gives the element that was found.
  m_listMapPropsInfo.erase(std::next(found).base());
  const PlayerPropBev* prop = info.m_gb ? info.m_gb->getComponent<PlayerPropBev>() : nullptr;
  if (prop && prop->m_playerPropsType) {
    if (PlayerBev* player = localPlayer()) player->addTally(PlayerBev::TallyType::GOLD, prop->m_playerPropsType->m_cost);
  }
  if (SceneObject* obj = info.m_gb.get()) obj->destroy();
  return true;
}

SceneObject* HandlerPlayerProps::getNearPropsGB(const glm::vec2& pos) const {
  CrystalBev* crystal = CrystalBev::Instance();
  SceneObject* best = crystal ? &crystal->gameObject() : nullptr;
  // Squared distances suffice for comparing and avoid a root. Without a crystal the huge start
  // value lets the first eligible prop win.
  float bestSqr = best ? glm::dot(glm::vec2(best->transform().position()) - pos,
                                  glm::vec2(best->transform().position()) - pos)
                       : 1e30f;
  for (const PlayerPropsInfo& info : m_listMapPropsInfo) {
    if (!isLivingBreakable(info)) continue;
    const glm::vec2 d = glm::vec2(info.m_gb->transform().position()) - pos;
    const float sqr = glm::dot(d, d);
    // Strictly less: at equal distance the crystal keeps its place, and among props the earlier
    // one does. A crystal at distance 5 (25) loses to a prop at 4 (16).
    if (sqr < bestSqr) {
      bestSqr = sqr;
      best = info.m_gb.get();
    }
  }
  return best;
}

SceneObject* HandlerPlayerProps::getRandomPropsGB() const {
  std::vector<SceneObject*> candidates;
  CrystalBev* crystal = CrystalBev::Instance();
  // Unlike the nearest-target query, this one leaves out a crystal that is no longer alive.
  if (crystal && crystal->isAlive()) candidates.push_back(&crystal->gameObject());
  for (const PlayerPropsInfo& info : m_listMapPropsInfo) {
    if (isLivingBreakable(info)) candidates.push_back(info.m_gb.get());
  }
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<std::size_t>(platform::Random::engine().range(0, static_cast<int>(candidates.size())))];
}

void HandlerPlayerProps::onBattleStart() {
  for (const PlayerPropsInfo& info : m_listMapPropsInfo) {
    if (PlayerPropBev* prop = propOf(info)) {
      if (IActiveSkill* skill = prop->skill()) skill->onBattleStart();
    }
  }
  setPlacingMode(false);
  closePutTip();
}

void HandlerPlayerProps::onBattleEnd() {
  // Props found dead or gone give their cells back; the living ones stay.
  for (std::size_t i = 0; i < m_listMapPropsInfo.size();) {
    const PlayerPropsInfo& info = m_listMapPropsInfo[i];
    const PlayerPropBev* prop = propOf(info);
    if (prop && prop->isAlive()) {
      ++i;
      continue;
    }
    // The search starts after the nine reserved cells so that none of them can be released. It
    // must come before the entry's erase, because `info` refers into that vector.
    const auto cell = std::find(m_listHasPropsPos.begin() + 9, m_listHasPropsPos.end(), info.m_pos);
    if (cell != m_listHasPropsPos.end()) m_listHasPropsPos.erase(cell);
    m_listMapPropsInfo.erase(m_listMapPropsInfo.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // A second pass, so that only survivors are healed and have their skills put to rest.
  for (const PlayerPropsInfo& info : m_listMapPropsInfo) {
    if (PlayerPropBev* prop = propOf(info)) {
      prop->recoverHP();
      if (IActiveSkill* skill = prop->skill()) skill->onBattleEnd();
    }
  }
  if (CrystalBev* crystal = CrystalBev::Instance()) crystal->doAbsorbAllGold();
  setPlacingMode(true);
}

void HandlerPlayerProps::openPutTip() {
  PlayerBev* player = localPlayer();
  if (!player) return;
  auto* marker = player->getComponent<PlayerPutPropsBev>();
  // The marker component is added on first use and reused afterwards.
  if (!marker) marker = player->gameObject().addComponent<PlayerPutPropsBev>();
  marker->open();
}

void HandlerPlayerProps::closePutTip() const {
  const PlayerBev* player = localPlayer();
  if (auto* marker = player ? player->getComponent<PlayerPutPropsBev>() : nullptr) marker->close();
}

void HandlerPlayerProps::setPlacingMode(bool bValue) const {
  if (IBattleHud* hud = battleHud()) hud->setPlacingMode(bValue);
}

void HandlerPlayerProps::showTip(std::string_view key) const {
  if (UITextTip* tip = UITextTip::Instance()) tip->showTextTip(MultiLanguage::LC(key), c_tipSeconds);
}

void HandlerPlayerProps::resetBattleData() {
  for (const PlayerPropsInfo& info : m_listMapPropsInfo) {
    // Objects are destroyed before the list is cleared, since the entries are the way to reach
    // them.
    if (SceneObject* obj = info.m_gb.get()) obj->destroy();
  }
  m_listMapPropsInfo.clear();
  resetCells();
  m_bHintTip = false;
  m_dicKillsByProps.clear();
  m_dicBoughtByProps.clear();
}

void HandlerPlayerProps::saveBattleCache(MsgPB::AllHandlerCache& battleCache) {
  MsgPB::HandlerPlayerPropsCache* cache = battleCache.mutable_propscache();
  // Emptied first, so saving into the same cache again does not duplicate entries.
  cache->clear_propsinfos();
  for (const PlayerPropsInfo& info : m_listMapPropsInfo) {
    const PlayerPropBev* prop = propOf(info);
    // Only the kind and cell of living props are stored; health and the kill and purchase counts
    // are not.
    if (!prop || !prop->isAlive() || !prop->m_playerPropsType) continue;
    MsgPB::PosInfo* pos = cache->add_propsinfos();
    pos->set_propsid(prop->m_playerPropsType->m_id);
    pos->mutable_pos()->set_x(info.m_pos.x);
    pos->mutable_pos()->set_y(info.m_pos.y);
  }
}

void HandlerPlayerProps::parseBattleCache(const MsgPB::AllHandlerCache& battleCache) {
  for (const MsgPB::PosInfo& pos : battleCache.propscache().propsinfos()) {
    const PlayerPropsType* type = PlayerPropsConfig::Instance().findPlayerPropsType(pos.propsid());
    if (!type) {
      platform::log::error("HandlerPlayerProps: saved prop {0} has no prop record", pos.propsid());
      // An unknown kind is skipped and the remaining props are still restored.
      continue;
    }
    createProp(*type, glm::ivec2(pos.pos().x(), pos.pos().y()));
  }
  // A resumed run starts between levels: placing is on and the marker shows.
  setPlacingMode(true);
  openPutTip();
}

}  // namespace cg
