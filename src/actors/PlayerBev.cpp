/*
 * Runs the player's role: its attributes and skills, attacking, aiming, buffs, death and revival.
 * The role data made in init must exist before onCreate passes it to the move component and
 * setAttrType fills it; the skills come from setAttrType and setAttachSkillType, and casting does
 * nothing until then. Death switches off the rendering, physics, buffs, movement and this
 * component itself. Revival therefore waits on the move component and switches everything back on
 * at the end.
 */
#include "actors/PlayerBev.h"

#include "actors/DefenderDeath.h"
#include "actors/HandlerMob.h"
#include "actors/HitValues.h"
#include "actors/IActiveSkill.h"
#include "actors/IBuffEffectCtrl.h"
#include "actors/IPlayerBlessing.h"
#include "actors/ISkillControlEffectCtrl.h"
#include "actors/PlayerMoveBev.h"
#include "actors/PlayerPhantomBev.h"
#include "actors/RoleRender.h"
#include "actors/SkillBevSeam.h"
#include "config/BuffConfig.h"
#include "config/BuffGroupConfig.h"
#include "config/HeroAttrConfig.h"
#include "config/MultiLanguage.h"
#include "config/SkillConfig.h"
#include "core/base/BattleState.h"
#include "core/base/HandlerCache.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Routine.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"

#include <cmath>
#include <numbers>

namespace cg {

using platform::SceneObject;

namespace {

constexpr int c_itemMana = 2;

void showTip(std::string_view key, float seconds) {
  if (UIMgr* ui = UIMgr::Instance()) {
    if (auto* tip = dynamic_cast<UITextTip*>(ui->findUI(UIMgr::UI_NAME_TEXT_TIP))) {
      tip->showTextTip(MultiLanguage::LC(key), seconds);
    }
  }
}

// Aiming stays possible in these special states only; in any other, refreshTargetPos drops the new
// position.
bool mayAim(RoleData::SpecialStateType s) {
  using S = RoleData::SpecialStateType;
  return s == S::NONE || s == S::LEVEL_UP || s == S::CORROSION;
}

}  // namespace

void PlayerBev::init() {
  auto data = std::make_unique<PlayerData>();
  // Taken before the move below empties data. It is a second, typed view of the object that
  // m_roleData owns, and is valid only as long as that owner keeps it.
  m_playerData = data.get();
  m_roleData = std::move(data);
  m_buffEffectCtrl = getComponent<IBuffEffectCtrl>();
  m_skillControlEffectCtrl = getComponent<ISkillControlEffectCtrl>();
  m_specialSpeed.clear();
  m_roleData->initAttrValue(AttrType::MOVE_CUT_SPEED, 60);
}

void PlayerBev::onCreate() {
  RoleBev::onCreate();
  m_playerMoveBev = gameObject().addComponent<PlayerMoveBev>();
  m_playerMoveBev->setRoleData(m_roleData.get());
  m_playerMoveBev->setPlayerBev(this);
  m_playerLevelUPAction = IPlayerBlessing::addTo(gameObject());
  // The placement marker joins here with the props.
  m_playerPhantomBev = gameObject().addComponent<PlayerPhantomBev>();
  m_playerPhantomBev->setPlayerBev(this);
}

void PlayerBev::setAttrType(const HeroAttrType& heroAttrType) {
  // Only the address is kept, so the configuration entry has to outlive the player.
  m_attrType = &heroAttrType;
  m_mainSkill = addSkillBev(gameObject(), heroAttrType.m_mainSkillId);
  m_noMpSkill = addSkillBev(gameObject(), heroAttrType.m_noMpSkillId);
  m_roleData->initAttrValue(AttrType::HP, heroAttrType.m_hp);
  m_roleData->initAttrValue(AttrType::MP, heroAttrType.m_mp);
  m_roleData->initAttrValue(AttrType::AD, heroAttrType.m_ad);
  m_roleData->initAttrValue(AttrType::MOVE_SPEED, heroAttrType.m_speed);
  // Adds to the tally rather than setting it, so a second call would grant the starting gold
  // again.
  addTally(TallyType::GOLD, c_startGold);
}

void PlayerBev::setAttachSkillType(const SkillType& skillType) {
  m_attachSkillType = &skillType;
  m_attachSkill = addSkillBev(gameObject(), skillType.m_id);
}

void PlayerBev::doAtk() {
  if (!isAlive() || !m_mainSkill) return;
  // Only a lack of mana leads on to the free skill and the tip; after any other result, success
  // included, the attack ends here.
  if (m_mainSkill->castSkill() != IActiveSkill::CastRes::NOT_HAS_MP) return;
  if (m_noMpSkill) m_noMpSkill->castSkill();
  const double now = engine().clock().gameTime();
  // Limits the tip while the attack is held down without mana; the free skill above is cast every
  // time regardless.
  if (now - m_lastTipMp > c_tipMpInterval) {
    m_lastTipMp = now;
    showTip("PlayerBev_NOT_HAS_MP", 1.5f);
  }
}

void PlayerBev::doAttachSkill() {
  if (isAlive() && m_attachSkill) m_attachSkill->castSkill();
}

void PlayerBev::refreshAtkDir(const glm::vec2& dir) {
  m_atkDir = dir;
  glm::vec3 scale = transform().localScale();
  // Mirrors the object when the aim changes sides. A direction straight up or down has x = 0 and
  // keeps the current side, so the figure does not flicker.
  if ((scale.x < 0.0f && dir.x > 0.0f) || (scale.x > 0.0f && dir.x < 0.0f)) {
    scale.x = -scale.x;
    transform().setLocalScale(scale);
  }
  float degrees = std::atan2(dir.y, dir.x) * 180.0f / std::numbers::pi_v<float>;
  // A mirrored object already points left, so half a turn is taken off to keep it upright:
  // direction (-1, 1) is 135 degrees and becomes -45.
  if (scale.x < 0.0f) degrees -= 180.0f;
  transform().setEulerAngles(glm::vec3(0.0f, 0.0f, degrees));
}

void PlayerBev::refreshTargetPos(const glm::vec2& pos) {
  if (!isAlive() || !mayAim(getSpecialStateType())) return;
  RoleBev::refreshTargetPos(pos);
}

void PlayerBev::refreshTargetPosByPos(glm::vec2 pos) {
  // Aiming at a point releases the mob aimed at before, and does so even when refreshTargetPos
  // then refuses the position.
  m_targetMob.reset();
  refreshTargetPos(pos);
}

void PlayerBev::refreshTargetPosByMobId(int mobId) {
  HandlerMob* mobs = HandlerMob::Instance();
  SceneObject* mob = mobs ? mobs->getMobGameObj(mobId) : nullptr;
  // An unknown mob clears the target but leaves the last aim position as it was.
  if (!mob) {
    m_targetMob.reset();
    return;
  }
  m_targetMob = mob->ref();
  refreshTargetPos(glm::vec2(mob->transform().position()));
}

void PlayerBev::addItem(int itemId) {
  if (itemId == c_itemMana) addRoleAttrValue(AttrLevelType::CURR, AttrType::MP, c_manaItemValue);
}

void PlayerBev::recoverHP() {
  setRoleAttrValue(AttrLevelType::CURR, AttrType::HP, getRoleAttrValue(AttrLevelType::MAX, AttrType::HP));
}

void PlayerBev::recoverMP() {
  setRoleAttrValue(AttrLevelType::CURR, AttrType::MP, getRoleAttrValue(AttrLevelType::MAX, AttrType::MP));
}

void PlayerBev::addBuff(int buffId) {
  if (IBuffEffectCtrl* buffs = m_buffEffectCtrl.get()) buffs->addBuff(buffId, &gameObject(), &gameObject(), nullptr);
}

void PlayerBev::removeBuff(int buffId) {
  if (IBuffEffectCtrl* buffs = m_buffEffectCtrl.get()) buffs->removeBuff(buffId);
}

std::vector<int> PlayerBev::getAllBuffID() const {
  const IBuffEffectCtrl* buffs = m_buffEffectCtrl.get();
  return buffs ? buffs->getAllBuffID() : std::vector<int>{};
}

void PlayerBev::blessing() {
  std::vector<const BuffType*> held;
  for (const int id : getAllBuffID()) {
    // Ids without a configuration entry are left out of the list that the draw receives.
    if (const BuffType* buff = BuffConfig::Instance().findBuffType(id)) held.push_back(buff);
  }
  std::vector<const BuffType*> offer = BuffGroupConfig::Instance().randomBuff(held);
  // Checked after the draw so that the log can tell how many buffs were lost.
  if (!m_playerLevelUPAction) {
    platform::log::error("PlayerBev \"{0}\": no blessing sequence; the offer of {1} buffs is dropped",
                         gameObject().name(), offer.size());
    return;
  }
  m_playerLevelUPAction->doAction(std::move(offer));
}

// Switches all parts of the player together, so that a call with true undoes a call with false. An
// inactive body is frozen completely and its velocity cleared, or it could carry old motion into
// the revival; an active one has only its rotation frozen.
void PlayerBev::setPlayerActive(bool active) {
  if (SceneObject* render = m_roleRender ? &m_roleRender->gameObject() : nullptr) render->setActive(active);
  if (auto* collider = getComponent<platform::Collider2D>()) collider->setEnabled(active);
  if (auto* body = getComponent<platform::RigidBody2D>()) {
    body->setConstraints(active ? platform::Freeze::ROTATION : platform::Freeze::ALL);
    if (!active) body->setVelocity(glm::vec2(0.0f));
  }
  if (IBuffEffectCtrl* buffs = m_buffEffectCtrl.get()) buffs->setEnabled(active);
  if (ISkillControlEffectCtrl* control = m_skillControlEffectCtrl.get()) control->setEnabled(active);
  if (m_playerMoveBev) m_playerMoveBev->setEnabled(active);
  setEnabled(active);
}

void PlayerBev::onDie(const HitValues* hitValues, bool forceCrash) {
  (void)forceCrash;
  RoleBev::onDie(hitValues, false);
  // Balanced by delEndIndex at the end of the revival.
  if (BattleState* battle = BattleState::Instance()) battle->addEndIndex();
  crashRender(hitValues);
  setPlayerActive(false);
  if (m_mainSkill) m_mainSkill->stop();
  if (m_attachSkill) m_attachSkill->stop();
  if (DefenderDeath* death = DefenderDeath::Instance()) death->onDefenderDied();
}

void PlayerBev::revival() {
  recoverHP();
  recoverMP();
  // A living player only gets HP and MP refilled; the rest is for the dead.
  if (getStateValue() != NormalStateType::DEAD || !m_playerMoveBev) return;
  if (DefenderDeath* death = DefenderDeath::Instance()) death->cancel();
  reviveFragments();
  // The player component is off while dead; the routine runs on the move component.
  m_playerMoveBev->setEnabled(true);
  // The handle is passed as a parameter and not captured: parameters are copied into the
  // coroutine, while captures would vanish with the temporary lambda at the first wait. The handle
  // also shows whether the player was destroyed during the wait.
  m_playerMoveBev->startRoutine([](platform::Ref<PlayerBev> self) -> platform::Routine {
    co_await platform::waitSeconds(c_revivalSeconds);
    PlayerBev* player = self.get();
    if (!player) co_return;
    if (SceneObject* root = player->m_gbFragmentRoot.get()) root->setActive(false);
    // The player stays DEAD throughout the wait and leaves that state only here, just before its
    // parts are switched on.
    player->setRoleState(NormalStateType::IDLE, true);
    player->setPlayerActive(true);
    if (BattleState* battle = BattleState::Instance()) battle->delEndIndex();
  }(platform::Ref<PlayerBev>(this)));
}

// Only these object references are set through the registry; the other parts are found or added in
// init and onCreate, and the attribute values come from setAttrType.
void registerPlayerComponents(platform::ComponentRegistry& registry) {
  registry.add<PlayerBev>("PlayerBev")
      .field("m_roleRender", static_cast<platform::Ref<RoleRender> PlayerBev::*>(&PlayerBev::m_roleRender))
      .field("m_gbFragmentRoot", static_cast<platform::Ref<SceneObject> PlayerBev::*>(&PlayerBev::m_gbFragmentRoot))
      .field("m_gbFrozen", static_cast<platform::Ref<SceneObject> PlayerBev::*>(&PlayerBev::m_gbFrozen));
}

}  // namespace cg
