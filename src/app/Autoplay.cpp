/*
 * Plays the game by choosing one course of action per frame tick. Without a player it presses
 * start; otherwise the end-of-run screens come first, then the work between levels, then fighting,
 * and a step that returns true has used up the frame. Decisions leave as button clicks or
 * HandlerCommand calls. The end-of-run and between-level steps share one think timer that spaces
 * out their clicks, and the plan step remembers how far the prop purchases have got.
 */
#include "app/Autoplay.h"

#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/HandlerPlayerProps.h"
#include "actors/IActiveSkill.h"
#include "actors/IPlayerBlessing.h"
#include "actors/PlayerBev.h"
#include "config/BuffConfig.h"
#include "config/CryStalLevelConfig.h"
#include "config/ItemConfig.h"
#include "config/PlayerPropsConfig.h"
#include "core/HandlerCommand.h"
#include "core/base/BattleState.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/HandlerItem.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/UIMgr.h"
#include "ui/battle/UIBattle.h"
#include "ui/battle/UIBuff.h"
#include "ui/battle/UIRevive.h"
#include "ui/battle/UISettlement.h"
#include "ui/battle/UIStartSelect.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace cg::app {

using platform::SceneObject;

Autoplay* Autoplay::install(platform::Scene& scene) { return scene.createObject("Autoplay")->addComponent<Autoplay>(); }

glm::vec2 Autoplay::chooseDirection(glm::vec2 pos) {
  const float r = glm::length(pos);
  // At the centre there is no outward direction to divide out, so +x stands in for it.
  const glm::vec2 radial = r > 1e-4f ? pos / r : glm::vec2(1.0f, 0.0f);
  // Counter-clockwise along the circle, pulled back onto it.
  glm::vec2 dir = glm::vec2(-radial.y, radial.x) + radial * (c_orbitRadius - r) * 0.8f;
  if (const HandlerMob* mobs = HandlerMob::Instance()) {
    for (const platform::Ref<SceneObject>& ref : mobs->getAllMob()) {
      const SceneObject* mob = ref.get();
      if (!mob || !mob->activeInHierarchy()) continue;
      const glm::vec2 away = pos - glm::vec2(mob->transform().position());
      const float d = glm::length(away);
      // The push grows as the mob gets nearer: at distance 1 it is (3 - 1) * 1.5 = 3, which
      // outweighs the unit step along the circle, and at 3 it has faded to nothing. The lower
      // bound avoids dividing by zero when a mob stands on the player.
      if (d > 1e-4f && d < c_keepAway) dir += away / d * (c_keepAway - d) * 1.5f;
    }
  }
  const float len = glm::length(dir);
  // When the pulls cancel out, the outward direction is used, so callers get a unit vector in
  // either case.
  return len > 1e-4f ? dir / len : radial;
}

// With no active mob the result stays 1e9 and nearestPos is left untouched, so a caller that
// passes it must set it beforehand.
float Autoplay::nearestMobDistance(glm::vec2 pos, glm::vec2* nearestPos) {
  float best = 1e9f;
  if (const HandlerMob* mobs = HandlerMob::Instance()) {
    for (const platform::Ref<SceneObject>& ref : mobs->getAllMob()) {
      const SceneObject* mob = ref.get();
      if (!mob || !mob->activeInHierarchy()) continue;
      const glm::vec2 at(mob->transform().position());
      if (const float d = glm::distance(pos, at); d < best) {
        best = d;
        if (nearestPos) *nearestPos = at;
      }
    }
  }
  return best;
}

bool Autoplay::mobInSight(glm::vec2 pos) {
  const platform::PhysicsWorld* physics = platform::PhysicsWorld::current();
  // What stops the player's bullets also hides a mob from its aim.
  const unsigned mask = physics ? physics->collisionMask("BallCollider") : 0u;
  return HandlerPlayer::searchAimTarget(pos, mask) != 0;
}

// True means that a button was clicked, which the caller counts as a run started. False leaves the
// attempt to the next tick, for instance while the menu is not up yet.
bool Autoplay::pressStart() {
  UIMgr* ui = UIMgr::Instance();
  SceneObject* menu = ui ? ui->findUIObject(UIMgr::UI_NAME_START_SELECT) : nullptr;
  if (!menu || !menu->activeInHierarchy()) return false;
  // The flag is cleared before the button is looked up, so resuming is tried once. If the button
  // is missing or hidden, control falls through to the ordinary start button in the same call.
  if (m_bResume) {
    // The first run is the suspended one, from the menu's last-battle button.
    m_bResume = false;
    const auto* startSelect = dynamic_cast<UIStartSelect*>(ui->findUI(UIMgr::UI_NAME_START_SELECT));
    platform::Button* last = startSelect ? startSelect->m_btnLastBattle.get() : nullptr;
    if (last && last->gameObject().activeInHierarchy()) {
      platform::log::info("autoplay: resumes the suspended run");
      last->click();
      return true;
    }
    platform::log::error("autoplay: there is no suspended run to resume; a new run starts");
  }
  SceneObject* start = menu->find("BtnStart");
  auto* button = start ? start->getComponent<platform::Button>() : nullptr;
  if (!button) return false;
  button->click();
  return true;
}

int Autoplay::chooseBlessing(const std::vector<const BuffType*>& offer, const std::vector<int>& heldBuffs) {
  // Rank: a held line first, then the line's place in the preference list.
  const auto rank = [&heldBuffs](const BuffType& buff) {
    const int line = buff.m_id / 10;
    const bool held = std::any_of(heldBuffs.begin(), heldBuffs.end(), [line](int id) { return id / 10 == line; });
    const auto it = std::find(c_blessingPreference.begin(), c_blessingPreference.end(), line);
    const int place = static_cast<int>(it - c_blessingPreference.begin());
    return (held ? 0 : 100) + place;
  };
  int best = -1;
  for (std::size_t i = 0; i < offer.size(); ++i) {
    // The strict comparison keeps the earlier card on a tie. Null entries are skipped, and an
    // offer without a usable card leaves -1.
    if (offer[i] && (best < 0 || rank(*offer[i]) < rank(*offer[static_cast<std::size_t>(best)]))) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

bool Autoplay::playBetweenLevels(float deltaTime) {
  UIMgr* ui = UIMgr::Instance();
  const HandlerPlayer* players = HandlerPlayer::Instance();
  const PlayerBev* player = players ? players->getSelfPlayerBev() : nullptr;
  UIBattle* hud = UIBattle::Instance();
  if (!ui || !player) return false;
  auto* cards = dynamic_cast<UIBuff*>(ui->findUI(UIMgr::UI_NAME_BUFF));
  const bool choosing = cards && cards->gameObject().activeInHierarchy();
  const bool between = hud && hud->gameObject().activeInHierarchy() && !hud->isBattleMode();
  const IPlayerBlessing* blessing = player->playerLevelUPAction();
  // Cleared on each call, so it is true afterwards only if this call gave a walking command;
  // onFrameTick reads it to decide whether to stop the player.
  m_bWalking = false;
  if (!choosing && !between) {
    // The next screen then starts with a full pause instead of what was left over from the last
    // one.
    m_thinking = 0.0f;
    // The level's end (gold, sparkle, banner) plays out without the player doing anything.
    return blessing && blessing->isBlessing();
  }
  // This runs ahead of the think timer because walking to a cell needs a command each tick. When
  // the step cannot be done now, for want of gold or range, the upgrade and next-level buttons get
  // their turn.
  if (between && m_planStep < c_propPlan.size() && placeNextProp(*player)) return true;
  m_thinking += deltaTime;
  // One click per pause: at 60 ticks a second, 0.6 seconds is about 36 ticks.
  if (m_thinking < c_thinkSeconds) return true;
  m_thinking = 0.0f;
  if (choosing) {
    const int pick = chooseBlessing(cards->buffTypes(), player->getAllBuffID());
    // The pick is an index into the offer, while the buttons are a separate list, so it is checked
    // against that list's size too.
    if (pick >= 0 && static_cast<std::size_t>(pick) < cards->m_listBtnBuffs.size()) {
      if (platform::Button* card = cards->m_listBtnBuffs[static_cast<std::size_t>(pick)].get()) {
        platform::log::info("autoplay: picks card {0}, buff {1}", pick,
                            cards->buffTypes()[static_cast<std::size_t>(pick)]->m_id);
        card->click();
        ++m_cardsPicked;
      }
    }
    // While cards are shown nothing below is reached. Past this point the HUD must be the screen
    // that is up, which is why hud is used without a null test.
    return true;
  }
  // Between levels: the props of the plan first (above), then the crystal when the gold
  // allows, then on to the next level.
  const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  // Null when the config has no record for the next crystal level, and then the upgrade is
  // skipped.
  const CryStalLevelType* next =
      checkpoint ? CryStalLevelConfig::Instance().findCryStalLevelType(checkpoint->CrystalLevel() + 1) : nullptr;
  platform::Button* upgrade = hud->m_btnUpgradeCrystal.get();
  if (next && upgrade && upgrade->interactable() && upgrade->gameObject().activeInHierarchy() &&
      player->getTally(PlayerBev::TallyType::GOLD) >= next->m_upgradeCost) {
    platform::log::info("autoplay: upgrades the crystal to level {0}", next->m_level);
    upgrade->click();
    ++m_crystalUpgrades;
    // Returning here lets the next tick try the prop plan again before more gold is spent, and a
    // further upgrade waits for another pause.
    return true;
  }
  if (platform::Button* nextLevel = hud->m_btnNextLevel.get();
      nextLevel && nextLevel->gameObject().activeInHierarchy()) {
    platform::log::info("autoplay: presses next level");
    nextLevel->click();
    ++m_levelsStarted;
  }
  return true;
}

// Works on a single plan step, and later steps wait behind it even if they are cheaper. False
// leaves the step for another try; true means that the tick went into walking, placing or skipping
// a taken cell.
bool Autoplay::placeNextProp(const PlayerBev& player) {
  if (m_planStep >= c_propPlan.size()) return false;
  const PropStep& step = c_propPlan[m_planStep];
  const PlayerPropsType* type = PlayerPropsConfig::Instance().findPlayerPropsType(step.propsId);
  HandlerPlayerProps* props = HandlerPlayerProps::Instance();
  UIBattle* hud = UIBattle::Instance();
  if (!type || !props || !hud || player.getTally(PlayerBev::TallyType::GOLD) < type->m_cost) return false;
  const glm::vec2 target(step.cell);
  const HandlerPlayerProps::PosCheck check = props->checkPos(target);
  if (!check.bView) return false;  // outside the range until the crystal grows
  if (!check.canPut) {
    ++m_planStep;  // taken (a restored run): on to the next step
    return true;
  }
  const glm::vec2 pos(player.transform().position());
  const glm::vec2 to = target - pos;
  // The tolerance also keeps a zero vector away from normalize.
  if (glm::length(to) > c_onCell) {
    if (HandlerCommand* command = HandlerCommand::Instance()) command->makePlayerStartMove(glm::normalize(to));
    m_bWalking = true;
    return true;
  }
  // The player is stopped on the cell before the buttons are pressed. The put button is given no
  // prop kind here, so the kind's own button is clicked first.
  if (HandlerCommand* command = HandlerCommand::Instance()) command->makePlayerEndMove();
  platform::Button* select = hud->propsButton(step.propsId);
  platform::Button* place = hud->m_btnPutProps ? hud->m_btnPutProps->getComponent<platform::Button>() : nullptr;
  if (!select || !place) return false;
  select->click();
  place->click();
  platform::log::info("autoplay: places prop {0} on cell ({1}, {2}) at frame {3}", step.propsId, step.cell.x,
                      step.cell.y, engine().clock().frameCount());
  ++m_planStep;
  return true;
}

void Autoplay::onFrameTick(float deltaTime) {
  // Lives until the tick returns, so the clicks and commands below are all issued inside this
  // scope.
  const CommandPoint::SourceScope source(CommandSource::STAND_IN);
  HandlerPlayer* players = HandlerPlayer::Instance();
  HandlerCommand* command = HandlerCommand::Instance();
  if (!players || !command) return;
  PlayerBev* player = players->getSelfPlayerBev();
  if (!player) {
    if (pressStart()) {
      ++m_runsStarted;
      platform::log::info("autoplay: run {0} started", m_runsStarted);
    }
    return;
  }
  m_sinceReport += engine().clock().deltaTime();
  if (m_sinceReport >= c_reportSeconds) {
    m_sinceReport = 0.0f;
    const glm::vec3 pos = player->transform().position();
    platform::log::info("autoplay: pos ({0:.1f}, {1:.1f}) hp {2} mp {3} gold {4} kills {5} alive {6} state {7}", pos.x,
                        pos.y, player->getRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::HP),
                        player->getRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::MP),
                        player->getTally(PlayerBev::TallyType::GOLD), player->getTally(PlayerBev::TallyType::KILLS),
                        player->isAlive(), static_cast<int>(player->getSpecialStateType()));
  }
  // Must come before the alive test: the revive screen has to be answered while the player is
  // dead.
  if (playRunEnd(deltaTime)) return;
  if (!player->isAlive()) return;
  if (playBetweenLevels(deltaTime)) {
    // Stopping after a walking command would cancel the step towards the prop's cell that was just
    // ordered.
    if (!m_bWalking) command->makePlayerEndMove();
    return;
  }
  fight(*player);
}

bool Autoplay::playRunEnd(float deltaTime) {
  UIMgr* ui = UIMgr::Instance();
  if (!ui) return false;
  const auto shown = [ui](std::string_view name) {
    const platform::SceneObject* o = ui->findUIObject(name);
    return o && o->activeSelf();
  };
  auto* revive = dynamic_cast<UIRevive*>(ui->findUI(UIMgr::UI_NAME_REVIVE));
  UISettlement* settlement = nullptr;
  for (const std::string_view name : {UIMgr::UI_NAME_DEAD_SETTLEMENT, UIMgr::UI_NAME_VICTORY_SETTLEMENT}) {
    // If both settlements were shown, the later name, victory, would win.
    if (shown(name)) settlement = dynamic_cast<UISettlement*>(ui->findUI(name));
  }
  const bool reviving = revive && shown(UIMgr::UI_NAME_REVIVE);
  if (!reviving && !settlement) return false;
  // The think timer stands still during the ad, so the pause does not run out behind it.
  if (shown(UIMgr::UI_NAME_AD_STAND_IN)) return true;  // watching the ad to its end
  m_thinking += deltaTime;
  if (m_thinking < c_thinkSeconds) return true;
  m_thinking = 0.0f;
  // A settlement goes before the revive screen. While its button is hidden the tick still counts
  // as used, so nothing else is played meanwhile.
  if (settlement) {
    if (platform::Button* settle = settlement->m_btnSettlement.get(); settle && settle->gameObject().activeSelf()) {
      platform::log::info("autoplay: settles, {0} crystals", settlement->paidCrystals());
      settle->click();
    }
    return true;
  }
  const HandlerItem* items = HandlerItem::Instance();
  // The draw comes from the game's generator, so it is a command a replay must repeat.
  CommandPoint* point = HandlerCommand::Instance() ? HandlerCommand::Instance()->commandPoint() : nullptr;
  // The draw comes last in the condition, so it is made only when enough crystals are held; with
  // fewer, no random number is used up and the ad is chosen. Moving it forward would change how
  // many draws a run makes.
  const bool byCrystals = items && items->getItemCount(ItemConfig::c_itemCrystal) >= UIRevive::c_reviveCrystals &&
                          (point ? point->draw() : platform::Random::engine().value()) < 0.5f;
  // revive cannot be null here: without a settlement, the early return above lets only a shown
  // revive screen through.
  platform::Button* button = byCrystals ? revive->m_btnGold.get() : revive->m_btnAD.get();
  if (button) {
    m_revivedBy = byCrystals ? "crystals" : "ad";
    platform::log::info("autoplay: revives by {0}", m_revivedBy);
    button->click();
  }
  return true;
}

void Autoplay::fight(PlayerBev& player) {
  HandlerCommand* command = HandlerCommand::Instance();
  const glm::vec2 pos(player.transform().position());
  const IActiveSkill* gun = player.MainSkill();
  glm::vec2 nearestPos = pos;
  const float nearest = nearestMobDistance(pos, &nearestPos);
  // Once every portal has closed the level waits on the stragglers: a person goes after
  // one the gun cannot reach (a boss pushed into a corner) instead of circling the crystal,
  // and one it cannot see (behind a rock) as well: shooting into the rock from the edge of
  // the gun's reach would never end the level.
  const BattleState* battle = BattleState::Instance();
  // The 1e8 bound rules out the 1e9 that means no mob. In that case nearestPos is still the
  // player's own position, and normalising the difference would divide by zero. A mob nearer than
  // c_minAimDistance is not tested for sight.
  const bool hunt = gun && battle && !battle->hasOpenPortal() && nearest < 1e8f &&
                    (nearest > gun->getSkillDistance() ||
                     (nearest >= HandlerPlayer::c_minAimDistance && !mobInSight(pos)));
  command->makePlayerStartMove(hunt ? glm::normalize(nearestPos - pos) : chooseDirection(pos));
  // Fire only with a mob within the gun's reach: a person does not spend mana on nothing.
  if (!gun || nearest <= gun->getSkillDistance()) command->makePlayerDoAtk();
  // The attached skill (a dash, a sword swing, lightning) is kept for when mobs are
  // close, and not chained: a person presses it now and then, not every frame it is ready.
  const IActiveSkill* attach = player.AttachSkill();
  // Time is added only while fighting, so the first cast comes after at least 2 seconds of it.
  // After a longer quiet spell the interval has already passed, and the skill can go off as soon
  // as a mob comes within 5.
  m_sinceAttach += engine().clock().deltaTime();
  if (attach && attach->getSkillState() == IActiveSkill::SkillState::NONE && m_sinceAttach >= c_attachInterval &&
      nearest < c_attachRange) {
    command->makePlayerdoAttachSkill();
    m_sinceAttach = 0.0f;
  }
}

}  // namespace cg::app
