#include "fx/RegisterFx.h"

#include "fx/FadeOut.h"
#include "fx/ResMarkInfo.h"
#include "fx/ResPool.h"
#include "fx/Rotate.h"
#include "platform/scene/ComponentRegistry.h"

namespace cg {

void registerFxComponents(platform::ComponentRegistry& registry) {
  registry.add<ResPool>("ResPool");
  registry.add<ResMarkInfo>("ResMarkInfo");
  registry.add<FadeOut>("FadeOut").field("delaySecond", &FadeOut::delaySecond);
  registry.add<Rotate>("Rotate");
}

}  // namespace cg
