/*
 * Hands out health bars from one idle queue per kind and builds a new one from the kind's template
 * when the queue yields none. createHpHud stamps the kind on a new bar, and removeHpHud reads that
 * stamp to choose the queue. The queues hold refs, so a bar destroyed while idle is skipped when
 * its turn comes.
 */
#include "ui/HpHudMgr.h"

#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "ui/HpHud.h"

namespace cg {

using platform::SceneObject;

HpHud* HpHudMgr::createHpHud(HudType hudType) {
  const int type = static_cast<int>(hudType);
  if (type < 0 || type >= c_hudTypeCount) {
    platform::log::error("HpHudMgr createHpHud: unknown bar kind {0}", type);
    return nullptr;
  }
  auto& idle = m_lisCacheHpHudObj[static_cast<std::size_t>(type)];
  while (!idle.empty()) {
    HpHud* hud = idle.front().get();
    idle.pop_front();
    if (!hud) continue;  // destroyed by someone else while idle
    hud->gameObject().setActive(true);
    return hud;
  }
  // The path list is template data and may be shorter than the number of kinds or hold blank
  // entries; both cases stop here, before the list is indexed below.
  if (static_cast<std::size_t>(type) >= m_listHpHudObj.size() ||
      m_listHpHudObj[static_cast<std::size_t>(type)].empty()) {
    platform::log::error("HpHudMgr on \"{0}\" names no bar template for kind {1}", gameObject().name(), type);
    return nullptr;
  }
  const std::string& path = m_listHpHudObj[static_cast<std::size_t>(type)];
  SceneObject* obj = platform::TemplateLibrary::shared().instantiate(path, &gameObject(), *gameObject().scene());
  if (!obj) return nullptr;
  HpHud* hud = obj->getComponent<HpHud>();
  if (!hud) {
    platform::log::error("health bar template \"{0}\" has no HpHud on its root", path);
    // The instance was already created under this object, so it is destroyed before giving up.
    obj->destroy();
    return nullptr;
  }
  hud->m_hudTypeId = type;
  return hud;
}

void HpHudMgr::removeHpHud(HpHud& hpHud) {
  hpHud.gameObject().setActive(false);
  const int type = hpHud.m_hudTypeId;
  // A bar whose kind is out of range is still hidden but joins no queue.
  if (type < 0 || type >= c_hudTypeCount) return;
  m_lisCacheHpHudObj[static_cast<std::size_t>(type)].emplace_back(&hpHud);
}

std::size_t HpHudMgr::idleCount(HudType hudType) const {
  const int type = static_cast<int>(hudType);
  if (type < 0 || type >= c_hudTypeCount) return 0;
  // Refs to bars destroyed while idle count too, until createHpHud drops them.
  return m_lisCacheHpHudObj[static_cast<std::size_t>(type)].size();
}

HpHudMgr* createHpHudMgr(platform::Scene& scene, SceneObject* parent) {
  SceneObject* obj = platform::TemplateLibrary::shared().instantiate(HpHudMgr::m_strHpHudMgr, parent, scene);
  if (!obj) return nullptr;
  auto* mgr = obj->getComponent<HpHudMgr>();
  if (!mgr) platform::log::error("template \"{0}\" has no HpHudMgr on its root", HpHudMgr::m_strHpHudMgr);
  return mgr;
}

void registerHpHudComponents(platform::ComponentRegistry& registry) {
  registry.add<HpHudMgr>("HpHudMgr").field("m_listHpHudObj", &HpHudMgr::m_listHpHudObj);
  registry.add<HpHud>("HpHud").field("m_transChild", &HpHud::m_transChild);
}

}  // namespace cg
