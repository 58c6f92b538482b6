/*
 * Runs the crystal's life from its level's HP and range through hits, death, revival and the
 * end-of-level gold collection. Dropped gold reaches m_listGolds through a sink registered in
 * onCreate, and absorbAllGold empties that list over several frames. Death raises the battle's end
 * index and switches the crystal off; revival undoes both after a delay. The health bar is taken
 * in onStart and again on revival.
 */
#include "actors/CrystalBev.h"

#include "actors/CameraFollow.h"
#include "actors/DefenderDeath.h"
#include "actors/DropGoldAbsorb.h"
#include "actors/DropSpawner.h"
#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "actors/RoleRender.h"
#include "config/CryStalLevelConfig.h"
#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "core/base/BattleState.h"
#include "fx/ScreenShake.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "ui/HpHud.h"
#include "ui/HpHudMgr.h"
#include "ui/IBattleHud.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace cg {

namespace {

// Uses level 1 when there is no BattleState. A missing row is logged and gives null, on which
// callers leave their current values alone.
const CryStalLevelType* currentLevel() {
  const BattleState* battle = BattleState::Instance();
  const int level = battle ? battle->CrystalLevel() : 1;
  const CryStalLevelType* type = CryStalLevelConfig::Instance().findCryStalLevelType(level);
  if (!type) platform::log::error("CrystalBev: crystal level {0} has no CryStalLevelConfig row", level);
  return type;
}

}  // namespace

void CrystalBev::onCreate() {
  RoleBev::onCreate();
  publishInstance();
  m_listGolds.clear();
  // The sink captures nothing and looks the crystal up at each drop, so gold dropped while no
  // crystal is published is simply not listed.
  DropSpawner::setGoldSink([](platform::SceneObject& gold) {
    if (CrystalBev* crystal = CrystalBev::Instance()) crystal->m_listGolds.emplace_back(&gold);
  });
  if (const CryStalLevelType* level = currentLevel()) m_roleData->initAttrValue(AttrType::HP, level->m_hp);
}

void CrystalBev::onStart() {
  // The level's HP must be set first, because takeHpHud fills the new bar from the role's values.
  refreshCircleRange();
  takeHpHud();
}

void CrystalBev::takeHpHud() {
  HpHudMgr* mgr = HpHudMgr::Instance();
  HpHud* hud = mgr ? mgr->createHpHud(HpHudMgr::HudType::Crystal) : nullptr;
  if (!hud) return;
  const float d = m_roleRender ? glm::distance(transform().position(), m_roleRender->getHudPOs()) : 0.0f;
  hud->initData(gameObject(), glm::vec2(0.0f, d));
  hud->refreshHP(getRoleAttrValue(AttrLevelType::CURR, AttrType::HP), getRoleAttrValue(AttrLevelType::MAX, AttrType::HP));
  m_hpHud = hud;
}

void CrystalBev::onHit(const HitValues& hitValues) {
  RoleBev::onHit(hitValues);
  if (CameraFollow* camera = CameraFollow::Instance()) camera->shake(ScreenShake::c_crystalHit);
  const double now = engine().clock().gameTime();
  // After a tip at 10.0 s, hits up to and including 12.0 s stay silent. The start value of -1e9
  // lets the first hit through.
  if (now - m_lastTipTime <= c_hitTipInterval) return;
  m_lastTipTime = now;
  if (UITextTip* tip = UITextTip::Instance()) {
    tip->showTextTip(MultiLanguage::textOf(LocalisedKey::CrystalOnHit), c_hitTipSeconds);
  }
}

void CrystalBev::onDie(const HitValues* hitValues, bool forceCrash) {
  (void)forceCrash;
  // The base gets false whatever the caller asked for, as the break-up is done here by
  // crashRender.
  RoleBev::onDie(hitValues, false);
  if (BattleState* battle = BattleState::Instance()) battle->addEndIndex();
  crashRender(hitValues);
  setStanding(false);
  if (DefenderDeath* death = DefenderDeath::Instance()) death->onDefenderDied();
}

void CrystalBev::setStanding(bool standing) {
  if (RoleRender* render = m_roleRender.get()) {
    if (auto* sprite = render->getComponent<platform::SpriteRenderer>()) sprite->setEnabled(standing);
  }
  if (auto* collider = getComponent<platform::Collider2D>()) collider->setEnabled(standing);
  setEnabled(standing);
}

void CrystalBev::revival() {
  // The heal applies to a living crystal too; the rest is for a dead one only.
  m_roleData->setAttrValue(AttrLevelType::CURR, AttrType::HP, m_roleData->getAttrValue(AttrLevelType::MAX, AttrType::HP));
  if (getStateValue() != NormalStateType::DEAD) return;
  if (DefenderDeath* death = DefenderDeath::Instance()) death->cancel();
  reviveFragments();
  // The crystal component is off while it lies broken; its routines still run.
  startRoutine([](platform::Ref<CrystalBev> self) -> platform::Routine {
    co_await platform::waitSeconds(c_revivalSeconds);
    // The crystal may have been destroyed during the wait. It comes in as a Ref parameter, which
    // the coroutine keeps, whereas a lambda capture would be gone once the temporary closure ends.
    CrystalBev* crystal = self.get();
    if (!crystal) co_return;
    if (platform::SceneObject* root = crystal->m_gbFragmentRoot.get()) root->setActive(false);
    crystal->setRoleState(NormalStateType::IDLE, true);
    crystal->takeHpHud();
    crystal->setStanding(true);
    // Takes back the count added in onDie, only once the crystal stands again.
    if (BattleState* battle = BattleState::Instance()) battle->delEndIndex();
  }(platform::Ref<CrystalBev>(this)));
}

void CrystalBev::onDestroy() {
  RoleBev::onDestroy();
  DropSpawner::setGoldSink({});
  withdrawInstance();
}

void CrystalBev::doAbsorbAllGold() {
  if (gameObject().activeInHierarchy()) startRoutine(absorbAllGold());
}

platform::Routine CrystalBev::absorbAllGold() {
  m_bAbsorbing = true;
  UIMgr* ui = UIMgr::Instance();
  if (IBattleHud* hud = ui ? ui->findUIAs<IBattleHud>(UIMgr::UI_NAME_BATTLE) : nullptr) hud->hideInterval();
  const int maxHp = m_roleData->getAttrValue(AttrLevelType::MAX, AttrType::HP);
  m_roleData->setAttrValue(AttrLevelType::CURR, AttrType::HP, maxHp);
  if (HpHud* bar = m_hpHud.get()) bar->refreshHP(maxHp, maxHp);
  const platform::Ref<PlayerBev> player(HandlerPlayer::Instance() ? HandlerPlayer::Instance()->getSelfPlayerBev()
                                                                  : nullptr);
  const BattleState* battle = BattleState::Instance();
  // Read once before the loop, so the payout and the choice of ending use the same level even if
  // the battle's level changes meanwhile.
  const int level = battle ? battle->CurrLevel() : 0;
  // absorbStep does one frame's work and returns true when the collection is finished; until then
  // the routine resumes each frame.
  while (!DropGoldAbsorb::absorbStep(m_listGolds, engine().clock().deltaTime(), level, player.get())) {
    co_await platform::nextFrame();
  }
  m_listGolds.clear();
  m_bAbsorbing = false;
  if (level == BattleState::c_lastLevel) {
    if (ui) ui->showUI(UIMgr::UI_NAME_VICTORY_SETTLEMENT);
  } else if (PlayerBev* p = player.get()) {
    p->blessing();
  }
}

void CrystalBev::refreshCircleRange() {
  const CryStalLevelType* level = currentLevel();
  if (!level) return;
  if (platform::SceneObject* circle = m_gbCircle.get()) {
    // Dividing by the crystal's own scale keeps the circle's size independent of it. Range 15 at
    // scale 2 gives 0.5 * 0.1 * 15 * 2 = 1.5. A scale near zero counts as 1 to avoid dividing by
    // it.
    const float ownScale = transform().localScale().x;
    const float inverse = std::abs(ownScale) > 1e-6f ? 1.0f / ownScale : 1.0f;
    circle->transform().setLocalScale(glm::vec3(inverse * 0.1f * static_cast<float>(level->m_defRange) * 2.0f));
  }
  m_defRangeSqr = level->m_defRange * level->m_defRange;
  m_roleData->initAttrValue(AttrType::HP, level->m_hp);
  if (HpHud* bar = m_hpHud.get()) bar->refreshHP(level->m_hp, level->m_hp);
}

}  // namespace cg
