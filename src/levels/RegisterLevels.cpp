/*
 * Binds each level component class to a string equal to its class name, in the registry passed in.
 */
#include "levels/RegisterLevels.h"

#include "levels/PortalBev.h"
#include "levels/ProtalHintFlickerBev.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace cg {

void registerLevelsComponents(platform::ComponentRegistry& registry) {
  registry.add<PortalBev>("PortalBev");
  registry.add<ProtalHintFlickerBev>("ProtalHintFlickerBev");
}

}  // namespace cg
