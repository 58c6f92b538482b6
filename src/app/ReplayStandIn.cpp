/*
 * A scene component whose whole frame tick is the STAND_IN command source scope, opened and closed
 * with nothing between.
 */
#include "app/ReplayStandIn.h"

#include "core/CommandPoint.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace cg::app {

ReplayStandIn* ReplayStandIn::install(platform::Scene& scene) {
  return scene.createObject("Autoplay")->addComponent<ReplayStandIn>();
}

void ReplayStandIn::onFrameTick(float) { const CommandPoint::SourceScope source(CommandSource::STAND_IN); }

}  // namespace cg::app
