/*
 * Ties the template names "GameMgr" and "HandlerMgr" to the component classes they create.
 */
#include "core/RegisterCore.h"

#include "core/GameMgr.h"
#include "core/HandlerMgr.h"
#include "platform/scene/ComponentRegistry.h"

namespace cg {

void registerCoreComponents(platform::ComponentRegistry& registry) {
  registry.add<GameMgr>("GameMgr");
  registry.add<HandlerMgr>("HandlerMgr");
}

}  // namespace cg
