#include "app/GameScene.h"

#include "actors/CameraFollow.h"
#include "config/ConfigMgr.h"
#include "core/GameMgr.h"
#include "core/HandlerMgr.h"
#include "fx/DamageNumbers.h"
#include "fx/ResPool.h"
#include "fx/SoundMgr.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/StandInAdService.h"
#include "platform/scene/Engine.h"
#include "ui/UIRoot.h"
#include "ui/battle/GoogleAD.h"
#include "ui/battle/PCInput.h"
#include "ui/battle/PauseTriggers.h"
#include "ui/battle/VideoADPlay.h"

#include <memory>
#include <string>

namespace cg::app {

bool buildGameScene(platform::Engine& engine) {
  platform::Scene& scene = engine.scene();
  platform::SceneObject* configObject = scene.createObject("ConfigMgr");
  const ConfigMgr* config = configObject->addComponent<ConfigMgr>();
  if (!config->loaded()) {
    configObject->destroy();
    return false;
  }
  // The pool exists before any handler spawns bullets, effects or drops through it.
  scene.createObject("ResPool")->addComponent<ResPool>();
  // The music and the player's sound settings, applied before anything is heard.
  SoundMgr::create(scene);
  // The damage numbers are made once, before the first hit.
  scene.createObject("DamageNumbers")->addComponent<DamageNumbers>();
  // The world is seen through the rig that follows the local player once there is one.
  CameraFollow::createRig(scene);
  scene.createObject("HandlerMgr")->addComponent<HandlerMgr>();
  createUIRoot(scene);
  // The keyboard drives the local player whenever there is one, beside the touch controls.
  PCInput::ensure(scene);
  PauseTriggers::ensure(scene);
  // The desktop has no ad network: both providers play the built-in stand-in.
  auto& ads = platform::AdServices::shared();
  ads.install(GoogleAD::c_provider, std::make_unique<platform::StandInAdService>(std::string(GoogleAD::c_provider)));
  ads.install(VideoADPlay::c_provider,
              std::make_unique<platform::StandInAdService>(std::string(VideoADPlay::c_provider)));
  platform::SceneObject* adObject = scene.createObject("Ads");
  adObject->addComponent<GoogleAD>();
  adObject->addComponent<VideoADPlay>();
  scene.createObject("GameMgr")->addComponent<GameMgr>();
  return true;
}

}  // namespace cg::app
