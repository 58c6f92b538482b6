#include "app/ResumeAtStart.h"

#include "actors/HandlerPlayer.h"
#include "core/CommandPoint.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/battle/UIStartSelect.h"

namespace cg::app {

ResumeAtStart* ResumeAtStart::install(platform::Scene& scene) {
  return scene.createObject("ResumeAtStart")->addComponent<ResumeAtStart>();
}

void ResumeAtStart::onFrameTick(float) {
  UIStartSelect* menu = UIStartSelect::Instance();
  if (!menu || !menu->gameObject().activeInHierarchy()) return;
  platform::Button* last = menu->m_btnLastBattle.get();
  if (last && last->gameObject().activeInHierarchy()) {
    // The press stands in for the player's: a recording keeps it, and a replay gives it
    // from the stand-in's place (the recording says a stand-in played).
    const CommandPoint::SourceScope source(CommandSource::STAND_IN);
    last->click();
  }
  const HandlerPlayer* players = HandlerPlayer::Instance();
  if (players && players->getSelfPlayerBev()) {
    platform::log::info("--resume: the suspended run plays on");
  } else {
    platform::log::error("--resume: the suspended run could not be restored");
  }
  gameObject().destroy();
}

}  // namespace cg::app
