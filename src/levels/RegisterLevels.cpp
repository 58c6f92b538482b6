#include "levels/RegisterLevels.h"

#include "actors/CrystalBev.h"
#include "actors/RoleRender.h"
#include "levels/MapRoomBaseCtrl.h"
#include "levels/PortalBev.h"
#include "levels/ProtalHintFlickerBev.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace cg {

void registerLevelsComponents(platform::ComponentRegistry& registry) {
  registry.add<MapRoomBaseCtrl>("MapRoomBaseCtrl")
      .field("bClear", &MapRoomBaseCtrl::bClear)
      .field("m_gbScenery", &MapRoomBaseCtrl::m_gbScenery);
  registry.add<PortalBev>("PortalBev");
  registry.add<ProtalHintFlickerBev>("ProtalHintFlickerBev");
  registry.add<CrystalBev>("CrystalBev")
      .field<platform::Ref<RoleRender>>("m_roleRender", &CrystalBev::m_roleRender)
      .field<platform::Ref<platform::SceneObject>>("m_gbFragmentRoot", &CrystalBev::m_gbFragmentRoot)
      .field<platform::Ref<platform::SceneObject>>("m_gbFrozen", &CrystalBev::m_gbFrozen)
      .field("m_gbCircle", &CrystalBev::m_gbCircle);
}

}  // namespace cg
