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
  const platform::Input* input = platform::Input::current();
  if (!input || !(input->keyPressed(Key::ESCAPE) || input->keyPressed(Key::P))) return;
  UIMgr* ui = UIMgr::Instance();
  if (!ui) return;
  auto* pause = dynamic_cast<UIPause*>(ui->findUI(UIMgr::UI_NAME_PAUSE));
  if (!pause) return;
  if (!pause->gameObject().activeSelf()) {
    UIPause::requestPause();
    return;
  }
  // The settings over the pause screen take the back action themselves.
  if (ui->isUIShown(UIMgr::UI_NAME_SETTING)) return;
  if (input->keyPressed(Key::ESCAPE)) {
    pause->onBack();
  } else if (!pause->confirmShown()) {
    pause->onBtnResumeClick();  // P toggles
  }
}

}  // namespace cg
