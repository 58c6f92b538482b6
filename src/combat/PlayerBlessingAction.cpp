/*
 * Plays a blessing as a sequence spread over frames and driven by flags. doAction stores the offer
 * and either starts at once or, with the player dead, leaves a waiting flag that the tick turns
 * into a start after the revival. startAction marks the player with LEVEL_UP and spawns the
 * visual; waitForEnd then holds until that visual is gone, opens the choice once and holds again
 * until the screen is hidden. finish takes the mark off and saves the run, with or without a pick.
 */
#include "combat/PlayerBlessingAction.h"

#include "actors/PlayerBev.h"
#include "combat/PlayerBlessingEffect.h"
#include "core/base/SuspendedRun.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "ui/IBattleHud.h"
#include "ui/IBuffChoice.h"
#include "ui/UIBevBase.h"
#include "ui/UIMgr.h"

namespace cg {

using platform::SceneObject;
using Special = RoleData::SpecialStateType;

PlayerBev* PlayerBlessingAction::player() const { return getComponent<PlayerBev>(); }

bool PlayerBlessingAction::playerAlive() const {
  const PlayerBev* p = player();
  return p && p->isAlive();
}

void PlayerBlessingAction::doAction(std::vector<const BuffType*> buffTypes) {
  m_uiBuff.reset();
  m_bChoiceShown = false;
  m_listBuffType = std::move(buffTypes);
  if (playerAlive()) {
    startAction();
  } else {
    m_bWaitRevive = true;
  }
}

void PlayerBlessingAction::startAction() {
  PlayerBev* p = player();
  if (!p) return;
  SceneObject* effect = platform::TemplateLibrary::shared().instantiate(m_effectRes, nullptr, *gameObject().scene());
  if (effect) {
    effect->transform().setPosition(p->transform().position());
    if (auto* sparkle = effect->getComponent<PlayerBlessingEffect>()) {
      sparkle->setFollowPlayerObj(gameObject());
    } else {
      // The component is what destroys the visual when it ends, so an object without it would keep
      // waitForEnd waiting.
      platform::log::error("the blessing visual \"{0}\" has no PlayerBlessingEffect on its root", m_effectRes);
      effect->destroy();
      effect = nullptr;
    }
  }
  m_effectGameObj = effect;  // none: the sequence goes on without the sparkle
  m_bActioning = true;
  p->addSpecialStateValue(Special::LEVEL_UP);
  if (UIMgr* ui = UIMgr::Instance()) ui->showUI(UIMgr::UI_NAME_PLAYER_BLESSING);
}

void PlayerBlessingAction::onFrameTick(float) {
  if (!playerAlive()) return;
  if (m_bWaitRevive) {
    // Cleared first so that the next tick does not start again; waitForEnd already runs in this
    // same tick.
    m_bWaitRevive = false;
    startAction();
  }
  if (m_bActioning) waitForEnd();
}

void PlayerBlessingAction::waitForEnd() {
  if (SceneObject* effect = m_effectGameObj.get(); effect && !effect->destroyPending()) return;
  if (!m_bChoiceShown) {
    m_bChoiceShown = true;
    UIMgr* ui = UIMgr::Instance();
    UIBevBase* screen = ui ? ui->findUI(UIMgr::UI_NAME_BUFF) : nullptr;
    // A null screen casts to null, so an absent screen and one of another type share the error
    // path.
    auto* choice = dynamic_cast<IBuffChoice*>(screen);
    if (!choice) {
      platform::log::error("the blessing has no \"{0}\" screen to offer {1} buffs on; the cards are skipped",
                           UIMgr::UI_NAME_BUFF, m_listBuffType.size());
    } else if (!m_listBuffType.empty()) {
      choice->refreshBuffData(m_listBuffType);
      screen->doShow();
      m_uiBuff = screen->gameObject().ref();
      return;
    }
    // Nothing to pick: the run goes on between levels as after a pick.
    if (IBattleHud* hud = ui ? ui->findUIAs<IBattleHud>(UIMgr::UI_NAME_BATTLE) : nullptr) hud->setUIMode(false);
    finish();
    return;
  }
  const SceneObject* screen = m_uiBuff.get();
  // A destroyed screen counts as closed too, so the sequence cannot hang on it.
  if (screen && screen->activeSelf()) return;
  finish();
}

void PlayerBlessingAction::finish() {
  if (PlayerBev* p = player()) p->delSpecialStateValue(Special::LEVEL_UP);
  m_bActioning = false;
  m_uiBuff.reset();
  if (SuspendedRun* run = SuspendedRun::current()) run->saveBattleCache();
}

}  // namespace cg
