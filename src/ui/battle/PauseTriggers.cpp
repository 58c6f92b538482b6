#include "ui/battle/PauseTriggers.h"

#include "platform/audio/AudioService.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIMgr.h"
#include "ui/battle/UIPause.h"

namespace cg {

using platform::Key;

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
}

void PauseTriggers::onDestroy() {
  m_focusToken.reset();
  if (platform::AudioService* audio = platform::AudioService::current()) audio->setMuted(this, false);
}

void PauseTriggers::onFocus(bool focused) {
  if (!focused) UIPause::requestPause();
  if (platform::AudioService* audio = platform::AudioService::current()) audio->setMuted(this, !focused);
}

void PauseTriggers::onFrameTick(float) {
  UIMgr* ui = UIMgr::Instance();
  auto* pause = ui ? dynamic_cast<UIPause*>(ui->findUI(UIMgr::UI_NAME_PAUSE)) : nullptr;
  const bool shown = pause && pause->gameObject().activeSelf();
  const bool closedThisFrame = m_pauseWasShown && !shown;
  m_pauseWasShown = shown;
  const platform::Input* input = platform::Input::current();
  if (!pause || !input || !(input->keyPressed(Key::ESCAPE) || input->keyPressed(Key::P))) return;
  if (!shown) {
    if (!closedThisFrame) m_pauseWasShown = UIPause::requestPause();
    return;
  }
  // Once the pause screen is up, Esc is the screens' back action (the keyboard focus
  // calls the topmost screen's onBack: the settings over the pause screen close first);
  // P toggles.
  if (ui->isUIShown(UIMgr::UI_NAME_SETTING)) return;
  if (input->keyPressed(Key::P) && !pause->confirmShown()) pause->onBtnResumeClick();
}

}  // namespace cg
