#include "fx/ResPool.h"

#include "fx/OnResReset.h"
#include "fx/ResMarkInfo.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"

#include <cassert>

namespace cg {

using platform::SceneObject;
namespace log = platform::log;

ResPool::ObjList::~ObjList() {
  // Markers keep their record alive, so a list dies empty; never leave one pointing here.
  while (m_head) remove(*m_head);
}

void ResPool::ObjList::pushBack(ResMarkInfo& mark) {
  assert(!mark.m_list && "a marker is in one list at a time");
  mark.m_list = this;
  mark.m_prev = m_tail;
  mark.m_next = nullptr;
  if (m_tail) {
    m_tail->m_next = &mark;
  } else {
    m_head = &mark;
  }
  m_tail = &mark;
  ++m_size;
}

void ResPool::ObjList::remove(ResMarkInfo& mark) {
  if (mark.m_list != this) return;
  (mark.m_prev ? mark.m_prev->m_next : m_head) = mark.m_next;
  (mark.m_next ? mark.m_next->m_prev : m_tail) = mark.m_prev;
  mark.m_list = nullptr;
  mark.m_prev = mark.m_next = nullptr;
  --m_size;
}

std::vector<SceneObject*> ResPool::ObjList::objects() const {
  std::vector<SceneObject*> out;
  out.reserve(m_size);
  for (const ResMarkInfo* m = m_head; m; m = m->m_next) out.push_back(&m->gameObject());
  return out;
}

const std::shared_ptr<ResPool::GBPoolInfo>& ResPool::record(std::string_view path) {
  if (auto it = m_gbPool.find(path); it != m_gbPool.end()) return it->second;
  auto info = std::make_shared<GBPoolInfo>();
  info->m_path = std::string(path);
  return m_gbPool.emplace(info->m_path, std::move(info)).first->second;
}

const ResPool::GBPoolInfo* ResPool::findPoolInfo(std::string_view path) const {
  const auto it = m_gbPool.find(path);
  return it == m_gbPool.end() ? nullptr : it->second.get();
}

ResMarkInfo* ResPool::takeIdle(GBPoolInfo& info) {
  while (ResMarkInfo* mark = info.m_listUnActive.front()) {
    info.m_listUnActive.remove(*mark);
    // Destroyed this frame but not yet gone: it leaves at the end of the frame anyway.
    if (mark->destroyPending() || mark->gameObject().destroyPending()) continue;
    return mark;
  }
  return nullptr;
}

void ResPool::resetComponents(SceneObject& gb) {
  // Index walk over the count at the start: a reset may add components.
  const std::size_t count = gb.componentCount();
  for (std::size_t i = 0; i < count && i < gb.componentCount(); ++i) {
    platform::Component* c = gb.component(i);
    if (c->destroyPending()) continue;
    if (auto* reset = dynamic_cast<OnResReset*>(c)) reset->onReset();
  }
}

SceneObject* ResPool::createObj(std::string_view path, SceneObject* objParent) {
  const std::shared_ptr<GBPoolInfo>& info = record(path);
  if (ResMarkInfo* mark = takeIdle(*info)) {
    // Listed as active before any hook runs, so a hook that asks the pool for the same
    // path cannot be handed this object a second time.
    info->m_listActive.pushBack(*mark);
    SceneObject& gb = mark->gameObject();
    gb.setActive(true);
    gb.setParent(objParent, true);
    gb.transform().setPosition(glm::vec3(0.0f));
    resetComponents(gb);
    return &gb;
  }

  SceneObject* gb = makeNew(info, path, objParent);
  if (gb) info->m_listActive.pushBack(*gb->getComponent<ResMarkInfo>());
  return gb;
}

SceneObject* ResPool::makeNew(const std::shared_ptr<GBPoolInfo>& info, std::string_view path, SceneObject* objParent) {
  platform::Scene* scene = objParent ? objParent->scene() : gameObject().scene();
  if (!scene) {
    log::error("ResPool createObj \"{0}\": neither the parent nor the pool is in a scene", path);
    return nullptr;
  }
  SceneObject* gb = platform::TemplateLibrary::shared().instantiate(path, objParent, *scene);
  if (!gb) {
    log::error("ResPool createObj: no object can be made from \"{0}\"", path);
    return nullptr;
  }
  ResMarkInfo* mark = gb->getComponent<ResMarkInfo>();
  if (!mark) mark = gb->addComponent<ResMarkInfo>();
  mark->m_gbPoolInfo = info;
  return gb;
}

bool ResPool::reserve(std::string_view path, std::size_t count, SceneObject* objParent) {
  const std::shared_ptr<GBPoolInfo>& info = record(path);
  info->m_reserved += count;
  // Added behind the idle ones, so the objects handed out next are the same as without
  // the reserve until the pool would have had to grow.
  while (info->m_listActive.size() + info->m_listUnActive.size() < info->m_reserved) {
    SceneObject* gb = makeNew(info, path, objParent);
    if (!gb) return false;
    gb->setActive(false);
    info->m_listUnActive.pushBack(*gb->getComponent<ResMarkInfo>());
  }
  return true;
}

void ResPool::unreserve(std::string_view path, std::size_t count) {
  const auto it = m_gbPool.find(path);
  if (it == m_gbPool.end()) return;
  GBPoolInfo& info = *it->second;
  info.m_reserved = count < info.m_reserved ? info.m_reserved - count : 0;
}

void ResPool::delObj(SceneObject* gb) {
  if (!gb) {
    log::error("ResPool delObj: no object given");
    return;
  }
  ResMarkInfo* mark = gb->getComponent<ResMarkInfo>();
  if (mark && mark->isIdle()) {
    log::error("ResPool delObj: \"{0}\" of \"{1}\" was already released", gb->name(), mark->m_gbPoolInfo->m_path);
    return;
  }
  gb->setActive(false);
  if (!mark || !mark->m_gbPoolInfo) {
    gb->destroy();
    return;
  }
  if (mark->m_list) mark->m_list->remove(*mark);
  mark->m_gbPoolInfo->m_listUnActive.pushBack(*mark);
}

}  // namespace cg
