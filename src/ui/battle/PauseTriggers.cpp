#include "ui/battle/PauseTriggers.h"

#include "core/CommandPoint.h"
#include "platform/audio/AudioService.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIMgr.h"
#include "ui/battle/UIPause.h"

namespace cg {

using platform::Key;
using Kind = PlayerCommand::Kind;

namespace {

UIPause* pauseScreen() {
  UIMgr* ui = UIMgr::Instance();
  return ui ? dynamic_cast<UIPause*>(ui->findUI(UIMgr::UI_NAME_PAUSE)) : nullptr;
}

bool pauseShown() {
  const UIPause* pause = pauseScreen();
  return pause && pause->gameObject().activeSelf();
}

/// The player's pause: only when the game can pause, so a replay of it always can too.
void givePause() {
  if (UIPause::canPause()) CommandPoint::give(PlayerCommand{Kind::PAUSE, {}, {}});
}

}  // namespace

PauseTriggers* PauseTriggers::ensure(platform::Scene& scene) {
  if (platform::SceneObject* existing = scene.findRoot("PauseTriggers")) {
    if (auto* triggers = existing->getComponent<PauseTriggers>()) return triggers;
  }
  return scene.createObject("PauseTriggers")->addComponent<PauseTriggers>();
}

void PauseTriggers::onCreate() {
  if (platform::Input* input = platform::Input::current()) {
    m_focusToken = input->focusHooks().add([this](bool focused) { onFocus(focused); });
  }
  CommandPoint::setScreenAction(Kind::PAUSE, this, [] { return UIPause::requestPause(); });
  CommandPoint::setScreenAction(Kind::RESUME, this, [] {
    if (!pauseShown()) return false;
    pauseScreen()->onBtnResumeClick();
    return true;
  });
}

void PauseTriggers::onDestroy() {
  m_focusToken.reset();
  CommandPoint::clearScreenAction(Kind::PAUSE, this);
  CommandPoint::clearScreenAction(Kind::RESUME, this);
  if (platform::AudioService* audio = platform::AudioService::current()) audio->setMuted(this, false);
}

void PauseTriggers::onFocus(bool focused) {
  // The window's events arrive in the input step: the pause is that source's command, so
  // a replay pauses in the same frame with no window at all.
  if (!focused) givePause();
  if (platform::AudioService* audio = platform::AudioService::current()) audio->setMuted(this, !focused);
}

void PauseTriggers::onFrameTick(float) {
  const bool shown = pauseShown();
  const bool closedThisFrame = m_pauseWasShown && !shown;
  m_pauseWasShown = shown;
  bool bOpening = false;
  {
    // A replay issues the recorded pause or resume as this scope ends.
    const CommandPoint::SourceScope source(CommandSource::PAUSE_KEYS);
    bOpening = readKeys(shown, closedThisFrame);
  }
  if (bOpening) m_pauseWasShown = pauseShown();
}

bool PauseTriggers::readKeys(bool shown, bool closedThisFrame) {
  UIMgr* ui = UIMgr::Instance();
  const platform::Input* input = platform::Input::current();
  if (!ui || !pauseScreen() || !input || !(input->keyPressed(Key::ESCAPE) || input->keyPressed(Key::P))) {
    return false;
  }
  if (!shown) {
    if (closedThisFrame) return false;
    givePause();
    return true;
  }
  // Once the pause screen is up, Esc is the screens' back action (the keyboard focus
  // calls the topmost screen's onBack: the settings over the pause screen close first);
  // P toggles.
  if (ui->isUIShown(UIMgr::UI_NAME_SETTING)) return false;
  if (input->keyPressed(Key::P) && !pauseScreen()->confirmShown()) {
    CommandPoint::give(PlayerCommand{Kind::RESUME, {}, {}});
  }
  return false;
}

}  // namespace cg
