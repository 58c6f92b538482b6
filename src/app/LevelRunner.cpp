/*
 * Plays or watches a run of levels and records what happened in each, for the report. An
 * end-of-frame hook calls `update`, which waits for the start, then follows the last entry of
 * `m_entries` until its level ends, the run is lost or a time limit passes. With `bStartsRun` the
 * runner starts each level itself; otherwise it follows the levels that someone else starts. Once
 * `m_bFinished` is set, `update` does nothing more, and `writeReport` turns the entries, the
 * outcome and the prop figures into JSON.
 */
#include "app/LevelRunner.h"

#include "actors/CrystalBev.h"
#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/HitValues.h"
#include "actors/IPlayerBlessing.h"
#include "actors/MobBev.h"
#include "actors/PlayerBev.h"
#include "actors/PlayerPropBev.h"
#include "config/BuffConfig.h"
#include "config/ItemConfig.h"
#include "config/MobConfig.h"
#include "config/MultiLanguage.h"
#include "config/PlayerPropsConfig.h"
#include "core/HandlerMgr.h"
#include "core/base/BattleState.h"
#include "core/base/HandlerCache.h"
#include "fx/SoundMgr.h"
#include "levels/HandlerCheckpoint.h"
#include "levels/PortalBev.h"
#include "persist/HandlerItem.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "ui/UIMgr.h"
#include "ui/battle/UIBattle.h"
#include "ui/battle/UIBuff.h"
#include "ui/battle/UISettlement.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>

namespace cg::app {

using platform::SceneObject;
namespace log = platform::log;

namespace {
/// Frames the game runs before the first level starts, so that start-up (the main
/// menu shown by GameMgr before its first tick) is over.
constexpr std::uint64_t c_startFrames = 2;
/// Frames to wait for someone else to start the run.
constexpr std::uint64_t c_startWaitFrames = 1200;
/// Half the visible height of the runner's own camera: the crystal and every portal ring.
constexpr float c_cameraHalfHeight = 12.0f;
/// Game seconds a fallen defender (the player or the crystal) is given before the run
/// counts as lost: the revival waits for a choice on the revive screen, which nobody makes
/// in a run without a person, and a level with a fallen defender may never end.
constexpr double c_fallenSeconds = 10.0;

/// The English text of a key, for reports read by designers whatever the game's language.
std::string englishText(const std::string& key) {
  // A key without texts is returned as it is, so the report still shows something to search for.
  const MultiLanguage::Texts* texts = MultiLanguage::Instance().findTexts(key);
  return texts ? (*texts)[MultiLanguage::c_english] : key;
}

/// The local player, when one takes part (autoplay or a person).
const PlayerBev* localPlayer() {
  const HandlerPlayer* players = HandlerPlayer::Instance();
  return players ? players->getSelfPlayerBev() : nullptr;
}
}  // namespace

LevelRunner::LevelRunner(platform::Engine& engine, LevelRunSettings settings) : m_engine(engine), m_settings(settings) {
  // The end of the frame is used so that each look sees the state after the frame's own work. The
  // hook captures `this`, so the runner must not move.
  m_hook = m_engine.endOfFrameHooks().add([this] { update(); });
}

LevelRunner::~LevelRunner() = default;

// Ends the run for good: the next `update` returns at once, and the report gives "failed" as the
// exit reason, ahead of any other outcome.
void LevelRunner::fail(std::string why) {
  log::error("level run stopped: {0}", why);
  m_failure = std::move(why);
  m_bFinished = true;
}

// The order of the checks decides the outcome when several things happen in one frame: a
// settlement screen comes before a fallen defender, that before the level's end, and the time
// limit comes last.
void LevelRunner::update() {
  if (m_bFinished) return;
  ++m_frames;
  if (!m_bPlaying) {
    if (m_frames < c_startFrames) return;
    // Asking for fewer than one level is a finished run with no entries, not a failure.
    if (m_settings.levels && *m_settings.levels < 1) {
      m_bFinished = true;
      return;
    }
    // False means either that the run has failed or that it is still waiting for someone to start
    // it; in the second case the next frame tries again.
    if (!startRun()) return;
  }

  // Mobs are counted and killed before the end of the level is tested, so a last kill made here
  // can end the level in the same frame.
  watchMobs();
  const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  const HandlerMob* mobs = HandlerMob::Instance();
  if (!checkpoint || !mobs) {
    fail("the level or mob handler is missing");
    return;
  }
  if (!m_settings.bStartsRun && checkpoint->CurrLevel() > m_entries.back().level) {
    // The next-level button started the next level.
    LevelEntry& previous = m_entries.back();
    // The crystal's level now is compared with the one noted when the previous level began. This
    // has to be done before `recordLevel` appends the new entry and the previous one is no longer
    // last.
    previous.crystalUpgraded = checkpoint->CrystalLevel() > previous.crystalLevel;
    recordLevel();
  }
  const double now = m_engine.clock().gameTime();
  // Taken after the step above, so it is the entry of the level now running. The list is not empty
  // here, because a successful start records its first level.
  LevelEntry& entry = m_entries.back();
  if (entry.completed) {
    // Only a run that someone else drives gets here, since the runner starts its next level in the
    // same frame that one ends. The wait between levels has the same limit as a level.
    watchBlessing(entry);
    if (allLevelsDone()) {
      m_bFinished = true;
    } else if (now - m_levelEnd > m_settings.levelTimeLimit) {
      fail(fmt::format("the run stayed after level {0} for {1} s of game time without starting the next level",
                       entry.level, m_settings.levelTimeLimit));
    }
    return;
  }
  entry.seconds = now - m_levelStart;
  // The player's tally runs across levels, so the level's share is a difference: 40 at its start
  // and 55 now gives 15.
  entry.playerKills = playerKills() - m_playerKillsAtStart;
  // When the runner kills the mobs itself the fight is not real and the waves are what is
  // wanted; otherwise a defender left fallen loses the game.
  if (watchRunEnd()) return;
  const char* fallen = m_settings.killMobsAfter ? nullptr : defenderStaysFallen();
  if (fallen) {
    // The game is lost, not broken: the run ends here and says so.
    m_lost =
        fmt::format("{0} fell in level {1} and nothing revived it within {2} s", fallen, entry.level, c_fallenSeconds);
    log::info("level run lost: {0}", m_lost);
    m_bFinished = true;
    return;
  }
  if (levelEndRan()) {
    entry.completed = true;
    m_levelEnd = now;
    const PlayerBev* player = localPlayer();
    entry.goldAtEnd = player ? player->getTally(PlayerBev::TallyType::GOLD) : 0;
    // Kept so that `watchBlessing` can tell the buff picked after this level from those already
    // held.
    m_listBuffsAtEnd = player ? player->getAllBuffID() : std::vector<int>{};
    log::info("level {0} ended after {1:.1f} s: {2} portals, {3} mobs killed by the runner, gold {4}", entry.level,
              entry.seconds, entry.portalIds.size(), entry.mobsKilled, entry.goldAtEnd);
    if (allLevelsDone()) {
      m_bFinished = true;
    } else if (m_settings.bStartsRun) {
      // This appends an entry, so the old `entry` reference must not be used afterwards; the
      // return below sees to that.
      startLevel();
    }
    return;
  }
  // Tested last, so a level that ends in the very frame it passes the limit still counts as
  // completed.
  if (entry.seconds > m_settings.levelTimeLimit) {
    fail(fmt::format("level {0} did not end within {1} s of game time ({2})", entry.level, m_settings.levelTimeLimit,
                     whatKeepsTheLevel()));
  }
}

// The level's end has run when no portal is open, no mob is left, the battle flag is down and the
// crystal has stopped absorbing gold. The gold wait matters because the caller reads the player's
// gold right after this.
bool LevelRunner::levelEndRan() {
  const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  const HandlerMob* mobs = HandlerMob::Instance();
  if (!checkpoint || !mobs || checkpoint->hasOpenPortal() || !mobs->getAllMob().empty() || mobs->BBattleing()) {
    return false;
  }
  const CrystalBev* crystal = CrystalBev::Instance();
  return !crystal || !crystal->absorbingGold();
}

// Called each frame between levels until the choice is over. It notes the offered cards while
// their screen is up, as they may be gone later, and then waits for the battle mode and the
// blessing to end before looking for the pick.
void LevelRunner::watchBlessing(LevelEntry& entry) {
  if (entry.blessingDone) return;
  const UIMgr* ui = UIMgr::Instance();
  if (const auto* cards = ui ? dynamic_cast<const UIBuff*>(ui->findUI(UIMgr::UI_NAME_BUFF)) : nullptr;
      cards && entry.offered.empty() && cards->gameObject().activeInHierarchy()) {
    for (const BuffType* buff : cards->buffTypes()) entry.offered.push_back(buff->m_id);
  }
  const PlayerBev* player = localPlayer();
  const UIBattle* hud = UIBattle::Instance();
  const IPlayerBlessing* blessing = player ? player->playerLevelUPAction() : nullptr;
  if (!player || !hud || hud->isBattleMode() || (blessing && blessing->isBlessing())) return;
  entry.blessingDone = true;
  // The pick is found by comparison: {3, 7} at the level's end and {3, 7, 9} now gives 9. With
  // several new ids the last one stands.
  for (const int id : player->getAllBuffID()) {
    if (std::find(m_listBuffsAtEnd.begin(), m_listBuffsAtEnd.end(), id) == m_listBuffsAtEnd.end())
      entry.pickedBuff = id;
  }
  log::info("after level {0}: {1} buffs offered, buff {2} picked", entry.level, entry.offered.size(), entry.pickedBuff);
}

bool LevelRunner::allLevelsDone() const {
  // Without a level count the run has no end of its own. With 3 asked and 2 recorded the answer is
  // false, whatever state the second is in.
  if (!m_settings.levels || m_entries.empty() || static_cast<int>(m_entries.size()) < *m_settings.levels) return false;
  const LevelEntry& last = m_entries.back();
  if (!last.completed) return false;
  // Someone playing picks a card after the level; the run is saved then.
  return m_settings.bStartsRun || last.blessingDone || last.level >= BattleState::c_lastLevel || !localPlayer();
}

// Returns true once a first level is recorded. When someone else starts the run, this is called
// every frame until a level number of at least 1 shows up or the wait runs out.
bool LevelRunner::startRun() {
  if (!m_settings.bStartsRun) {
    // Someone else presses start; the run is ours from its first level on.
    const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
    if (!checkpoint || checkpoint->CurrLevel() < 1) {
      // The frames are counted from the runner's creation, so the failure comes on frame 1201.
      if (m_frames > c_startWaitFrames) fail("the run was not started");
      return false;
    }
    m_bPlaying = true;
    recordLevel();
    return true;
  }
  if (UIMgr* ui = UIMgr::Instance()) ui->hideUI(UIMgr::UI_NAME_START_SELECT);
  // The play data is reset before the first level is generated, so the level starts from the
  // cleared state.
  if (HandlerMgr* handlers = HandlerMgr::Instance()) handlers->resetPlayData();
  // There is no player to follow: the camera looks at the whole battle around the crystal.
  platform::Camera* camera = platform::Camera::main();
  if (!camera) camera = m_engine.scene().createObject("LevelRunnerCamera")->addComponent<platform::Camera>();
  camera->setHalfHeight(c_cameraHalfHeight);
  m_bPlaying = true;
  if (SoundMgr* sound = SoundMgr::Instance()) sound->playerBattle();
  return startLevel();
}

bool LevelRunner::startLevel() {
  HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  if (!checkpoint) {
    fail("there is no level handler");
    return false;
  }
  // Worked out beforehand for the failure message; the entry itself takes its number from the
  // handler after the start.
  const int level = checkpoint->CurrLevel() + 1;
  if (!checkpoint->generateNextLevel()) {
    fail(fmt::format("level {0} could not be generated", level));
    return false;
  }
  checkpoint->startNextLevel();
  // Must follow the start, because it reads the current level and the portals from the handler.
  recordLevel();
  return true;
}

// Opens a new entry and resets the per-level baselines. It uses the level handler without a test,
// so callers must have found it first, as all of them do.
void LevelRunner::recordLevel() {
  const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  LevelEntry entry;
  entry.level = checkpoint->CurrLevel();
  for (const auto& portal : checkpoint->portals()) {
    if (const PortalBev* bev = portal.get()) entry.portalIds.push_back(bev->portalSpawnMobId());
  }
  m_entries.push_back(std::move(entry));
  // Without this, a mob id used again in the new level would keep its old first-seen time and
  // would not be counted as spawned.
  m_dicMobSeen.clear();
  m_entries.back().crystalLevel = checkpoint->CrystalLevel();
  m_levelStart = m_engine.clock().gameTime();
  m_playerKillsAtStart = playerKills();
}

// Counts each living mob once per level and, when `killMobsAfter` is set, kills those that have
// been around long enough. Mobs are seen at the end of frames only, so one that spawns and dies
// within a frame is not counted.
void LevelRunner::watchMobs() {
  const HandlerMob* mobs = HandlerMob::Instance();
  if (!mobs || m_entries.empty()) return;
  LevelEntry& entry = m_entries.back();
  const double now = m_engine.clock().gameTime();
  m_listDue.clear();
  for (const auto& ref : mobs->getAllMob()) {
    SceneObject* gb = ref.get();
    MobBev* mob = gb ? gb->getComponent<MobBev>() : nullptr;
    if (!mob || !mob->isAlive()) continue;
    // An id already known keeps its first time. With `killMobsAfter` at 2, a mob first seen at
    // 10.0 is due from 12.0 on.
    const auto [it, isNew] = m_dicMobSeen.try_emplace(mob->mobID(), now);
    if (isNew && mob->getMobType()) entry.mobsSpawned[mob->getMobType()->m_id] += 1;
    if (m_settings.killMobsAfter && now - it->second >= *m_settings.killMobsAfter) m_listDue.push_back(ref);
  }
  // Killed after the walk: a death takes the mob out of the list being walked.
  for (const auto& ref : m_listDue) {
    SceneObject* gb = ref.get();
    MobBev* mob = gb ? gb->getComponent<MobBev>() : nullptr;
    // Tested again, because an earlier kill in this loop may have removed this mob as well.
    if (!mob || !mob->isAlive()) continue;
    const glm::vec2 pos(gb->transform().position());
    // The hit points away from the world's origin: a mob at (3, 4) has length 5 and gets direction
    // (0.6, 0.8). Very near the origin the division would be useless, so a fixed direction to the
    // right is used.
    const float length = glm::length(pos);
    auto values = std::make_shared<HitValueDic>();
    (*values)[std::string(HitValues::c_keyAtkDir)] = length > 1e-4f ? pos / length : glm::vec2(1.0f, 0.0f);
    (*values)[std::string(HitValues::c_keyHitPos)] = pos;
    // The damage equals the mob's maximum HP, whatever it has left.
    const int fullHp = mob->getRoleAttrValue(RoleBev::AttrLevelType::MAX, RoleBev::AttrType::HP);
    mob->doDamage(HitValues(fullHp, std::move(values)));
    // Only a real death counts. A mob that survives the hit keeps its first-seen time and is due
    // again next frame.
    if (!mob->isAlive()) entry.mobsKilled += 1;
  }
}

// Builds the detail for the time-out message, such as "2 portals left, 1 mobs left: 7 at (1.0,
// 2.0)", where 7 is the mob type's id.
std::string LevelRunner::whatKeepsTheLevel() {
  std::string what;
  int portals = 0;
  if (const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance()) {
    for (const auto& portal : checkpoint->portals()) {
      if (portal.get() != nullptr) ++portals;
    }
  }
  what = fmt::format("{0} portals left", portals);
  const HandlerMob* mobs = HandlerMob::Instance();
  if (!mobs) return what;
  what += fmt::format(", {0} mobs left", mobs->getAllMob().size());
  // A few of them by kind and place: enough to see where they are stuck.
  int listed = 0;
  for (const auto& ref : mobs->getAllMob()) {
    const SceneObject* gb = ref.get();
    const MobBev* mob = gb ? gb->getComponent<MobBev>() : nullptr;
    if (!mob || ++listed > 5) break;
    const glm::vec3 p = gb->transform().position();
    what += fmt::format("{0} {1} at ({2:.1f}, {3:.1f})", listed == 1 ? ":" : ",",
                        mob->getMobType() ? mob->getMobType()->m_id : 0, p.x, p.y);
  }
  return what;
}

// Looks for a settlement screen, which ends the run whoever drives it, and returns true when one
// is up. On the way it notes whether a revival was offered or used.
bool LevelRunner::watchRunEnd() {
  const UIMgr* ui = UIMgr::Instance();
  if (!ui) return false;
  const auto shown = [ui](std::string_view name) {
    const SceneObject* o = ui->findUIObject(name);
    return o && o->activeSelf();
  };
  // This flag and the next are only ever set here, so the report keeps them after the screen has
  // closed.
  if (shown(UIMgr::UI_NAME_REVIVE)) m_bReviveOffered = true;
  if (const HandlerCache* cache = HandlerCache::Instance(); cache && cache->Revived()) m_bRevived = true;
  for (const std::string_view name : {UIMgr::UI_NAME_DEAD_SETTLEMENT, UIMgr::UI_NAME_VICTORY_SETTLEMENT}) {
    if (!shown(name)) continue;
    const auto* settlement = dynamic_cast<const UISettlement*>(ui->findUI(name));
    m_settlement = name;
    // A screen that is not a `UISettlement` reports 0 crystals paid.
    m_crystalsAdded = settlement ? settlement->paidCrystals() : 0;
    if (const HandlerItem* items = HandlerItem::Instance())
      m_crystalsAfter = items->getItemCount(ItemConfig::c_itemCrystal);
    if (name == UIMgr::UI_NAME_VICTORY_SETTLEMENT) {
      // The last level was won: its end ran, and the run is complete, not lost.
      if (!m_entries.empty()) m_entries.back().completed = true;
    } else {
      m_lost = fmt::format("the run ended in level {0} with {1}", m_entries.back().level, name);
    }
    log::info("level run settled: {0}, {1} crystals added", name, m_crystalsAdded);
    m_bFinished = true;
    return true;
  }
  // While someone plays, an ad they watch and a revival under way take their time; the
  // revive screen itself counts towards the wait (nobody may answer it).
  if (!m_settings.bStartsRun && (shown(UIMgr::UI_NAME_AD_STAND_IN) || (m_bRevived && m_fallenSince))) {
    // Moving the start of the wait to now gives the defender the full ten seconds again. If nobody
    // is down, the next call of `defenderStaysFallen` clears it.
    m_fallenSince = m_engine.clock().gameTime();
  }
  return false;
}

// Returns who has been down too long, or null. The player is tested first and is the one named
// when both are down. One timer serves both, and it is cleared only when neither is down.
const char* LevelRunner::defenderStaysFallen() {
  const PlayerBev* player = localPlayer();
  const CrystalBev* crystal = CrystalBev::Instance();
  const char* fallen = player && !player->isAlive()     ? "the player"
                       : crystal && !crystal->isAlive() ? "the crystal"
                                                        : nullptr;
  if (!fallen) {
    m_fallenSince.reset();
    return nullptr;
  }
  const double now = m_engine.clock().gameTime();
  if (!m_fallenSince) m_fallenSince = now;
  // Strictly more than the limit: a fall first seen at 50.0 counts as lost after 60.0, not at it.
  return now - *m_fallenSince > c_fallenSeconds ? fallen : nullptr;
}

int LevelRunner::playerKills() {
  const PlayerBev* player = localPlayer();
  return player ? player->getTally(PlayerBev::TallyType::KILLS) : 0;
}

nlohmann::json LevelRunner::levelsJson() const {
  nlohmann::json levels = nlohmann::json::array();
  for (const LevelEntry& entry : m_entries) {
    nlohmann::json spawned = nlohmann::json::object();
    int total = 0;
    for (const auto& [id, count] : entry.mobsSpawned) {
      spawned[std::to_string(id)] = count;
      total += count;
    }
    levels.push_back({{"level", entry.level},
                      {"portals", {{"count", entry.portalIds.size()}, {"ids", entry.portalIds}}},
                      {"mobsSpawned", spawned},
                      {"mobsSpawnedTotal", total},
                      {"mobsKilledByRunner", entry.mobsKilled},
                      {"playerKills", entry.playerKills},
                      {"seconds", entry.seconds},
                      {"completed", entry.completed},
                      {"goldAtEnd", entry.goldAtEnd},
                      {"crystalLevel", entry.crystalLevel},
                      {"crystalUpgraded", entry.crystalUpgraded}});
    // Levels without a finished choice have no "blessing" key at all, so readers must expect it to
    // be absent.
    if (entry.blessingDone) {
      const BuffType* picked = BuffConfig::Instance().findBuffType(entry.pickedBuff);
      levels.back()["blessing"] = {{"offered", entry.offered},
                                   {"picked", entry.pickedBuff},
                                   {"pickedName", picked ? englishText(picked->m_name) : std::string()}};
    }
  }
  return levels;
}

// Gathers what was placed, bought and killed by props. Without a props handler it returns an empty
// object, with none of the usual keys.
nlohmann::json LevelRunner::propsJson() {
  nlohmann::json out = nlohmann::json::object();
  const HandlerPlayerProps* props = HandlerPlayerProps::Instance();
  if (!props) return out;
  // A kind is named by its template ("Props/Turret" → "Turret") so the report reads alone.
  const auto kindName = [](int id) {
    // An id unknown to the configuration is shown as its number in text form.
    const PlayerPropsType* type = PlayerPropsConfig::Instance().findPlayerPropsType(id);
    if (!type) return std::to_string(id);
    const auto slash = type->m_res.find_last_of('/');
    return slash == std::string::npos ? type->m_res : type->m_res.substr(slash + 1);
  };
  nlohmann::json placed = nlohmann::json::array();
  for (const PlayerPropsInfo& info : props->placedProps()) {
    const auto* prop = info.m_gb ? info.m_gb->getComponent<PlayerPropBev>() : nullptr;
    // A placed prop whose object or type is gone is still listed, with id 0.
    const int id = prop && prop->m_playerPropsType ? prop->m_playerPropsType->m_id : 0;
    placed.push_back({{"id", id},
                      {"kind", kindName(id)},
                      {"cell", {info.m_pos.x, info.m_pos.y}},
                      {"alive", prop && prop->isAlive()}});
  }
  nlohmann::json bought = nlohmann::json::object();
  for (const auto& [id, n] : props->boughtByProps()) bought[kindName(id)] = n;
  nlohmann::json kills = nlohmann::json::object();
  int total = 0;
  for (const auto& [id, n] : props->killsByProps()) {
    kills[kindName(id)] = n;
    total += n;
  }
  out["placed"] = placed;
  out["bought"] = bought;
  out["killsByKind"] = kills;
  out["kills"] = total;
  return out;
}

// Can be called at any point of the run, as it only reads state. The player, mob and prop figures
// are those at the moment of writing.
bool LevelRunner::writeReport(const std::string& file, const nlohmann::json& perFrame) const {
  const platform::Clock& clock = m_engine.clock();
  nlohmann::json j;
  j["frames"] = clock.frameCount();
  j["gameTime"] = clock.gameTime();
  j["realTime"] = clock.realTime();
  if (m_settings.levels) {
    j["levelsAsked"] = *m_settings.levels;
  } else {
    // Null tells a run without a level limit from one that asked for a number.
    j["levelsAsked"] = nullptr;
  }
  // Entries before the last count as completed: with 4 entries and the last still open, the result
  // is 3.
  j["levelsCompleted"] = m_entries.empty() || m_entries.back().completed ? m_entries.size() : m_entries.size() - 1;
  // A failure outranks a loss, and a loss outranks a normal finish. "stopped" means that the
  // report was written while the run was still going.
  j["exitReason"] = !m_failure.empty() ? "failed" : !m_lost.empty() ? "lost" : m_bFinished ? "levels" : "stopped";
  j["driver"] = m_settings.bStartsRun ? "runner" : "player";
  if (!m_failure.empty()) j["failure"] = m_failure;
  if (!m_lost.empty()) j["lost"] = m_lost;
  j["levelsReached"] = m_entries.size();
  j["reviveOffered"] = m_bReviveOffered;
  j["revived"] = m_bRevived;
  // The crystal figures are set only when a settlement screen was seen, so they are left out
  // otherwise.
  if (!m_settlement.empty()) {
    j["settlement"] = m_settlement;
    j["crystalsAdded"] = m_crystalsAdded;
    j["crystalsAfter"] = m_crystalsAfter;
  }
  // The hero's own tallies, when a player took part (autoplay, or a person).
  if (const PlayerBev* player = localPlayer()) {
    j["player"] = {{"kills", player->getTally(PlayerBev::TallyType::KILLS)},
                   {"gold", player->getTally(PlayerBev::TallyType::GOLD)},
                   {"alive", player->isAlive()}};
  }
  j["levels"] = levelsJson();
  j["props"] = propsJson();
  j["perFrame"] = perFrame;
  std::ofstream out(file, std::ios::trunc);
  out << j.dump(2) << '\n';
  if (!out) {
    log::error("cannot write the level report to {0}", file);
    return false;
  }
  return true;
}

}  // namespace cg::app
