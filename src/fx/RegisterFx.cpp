/*
 * Registers the fx components under their names, with the fields that can be set by name; HitFlash
 * has no entry, as `HitFlash::flash` adds it in code.
 */
#include "fx/RegisterFx.h"

#include "fx/FadeOut.h"
#include "fx/ResMarkInfo.h"
#include "fx/ResPool.h"
#include "fx/Rotate.h"
#include "fx/SoundMgr.h"
#include "platform/scene/ComponentRegistry.h"

namespace cg {

void registerFxComponents(platform::ComponentRegistry& registry) {
  registry.add<ResPool>("ResPool");
  registry.add<ResMarkInfo>("ResMarkInfo");
  registry.add<FadeOut>("FadeOut").field("delaySecond", &FadeOut::delaySecond);
  registry.add<Rotate>("Rotate");
  registry.add<SoundMgr>("SoundMgr")
      .field("m_bgm", &SoundMgr::m_bgm)
      .field("m_battle", &SoundMgr::m_battle)
      .field("m_click", &SoundMgr::m_click);
}

}  // namespace cg
