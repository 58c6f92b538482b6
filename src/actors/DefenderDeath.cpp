/*
 * Plays the sequence after a defender falls: battle HUD hidden, slow motion, a failure tip, then
 * the revive or settlement screen. m_pending keeps it to one run at a time, and cancel ends it
 * early.
 */
#include "actors/DefenderDeath.h"

#include "config/LocalisedKeys.h"
#include "config/MultiLanguage.h"
#include "core/base/HandlerCache.h"
#include "core/base/SlowMotion.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Routine.h"
#include "ui/UIMgr.h"
#include "ui/UITextTip.h"

namespace cg {

// Defined here, where SlowMotion is a complete type, as deleting it through the unique_ptr
// requires.
DefenderDeath::DefenderDeath() = default;
DefenderDeath::~DefenderDeath() = default;

void DefenderDeath::onCreate() {
  publishInstance();
  m_slowMotion = std::make_unique<SlowMotion>(engine().clock());
}

void DefenderDeath::onDestroy() {
  cancel();
  withdrawInstance();
}

void DefenderDeath::onDefenderDied() {
  if (m_pending) return;
  UIMgr* ui = UIMgr::Instance();
  // The revive screen revives both defenders; a settlement ends the run anyway.
  if (ui && (ui->isUIShown(UIMgr::UI_NAME_REVIVE) || ui->isUIShown(UIMgr::UI_NAME_DEAD_SETTLEMENT))) return;
  m_pending = true;
  startRoutine([](DefenderDeath* self) -> platform::Routine {
    if (UIMgr* ui = UIMgr::Instance()) ui->hideUI(UIMgr::UI_NAME_BATTLE);
    self->m_slowMotion->enter(c_slowScale, 1.0f / c_slowScale);
    co_await platform::waitSeconds(c_slowSeconds);
    self->m_slowMotion->leave();
    if (UITextTip* tip = UITextTip::Instance()) tip->showTextTip(MultiLanguage::LC(LocalisedKey::MissionFailed), c_tipSeconds);
    co_await platform::waitSeconds(c_tipSeconds);
    self->m_pending = false;
    const HandlerCache* cache = HandlerCache::Instance();
    if (UIMgr* ui = UIMgr::Instance()) {
      // A run that was already revived goes to the settlement; otherwise, or with no cache,
      // revival is offered.
      ui->showUI(cache && cache->Revived() ? UIMgr::UI_NAME_DEAD_SETTLEMENT : UIMgr::UI_NAME_REVIVE);
    }
  }(this));
}

void DefenderDeath::cancel() {
  stopAllRoutines();
  m_pending = false;
  // A stopped routine never reaches its own leave(), so slow motion has to be ended here.
  if (m_slowMotion) m_slowMotion->leave();
}

}  // namespace cg
