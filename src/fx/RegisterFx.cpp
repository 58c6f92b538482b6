#include "fx/RegisterFx.h"

#include "fx/ResMarkInfo.h"
#include "fx/ResPool.h"
#include "platform/scene/ComponentRegistry.h"

namespace cg {

void registerFxComponents(platform::ComponentRegistry& registry) {
  registry.add<ResPool>("ResPool");
  registry.add<ResMarkInfo>("ResMarkInfo");
}

}  // namespace cg
