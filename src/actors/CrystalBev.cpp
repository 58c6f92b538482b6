#include "actors/CrystalBev.h"

#include "config/CryStalLevelConfig.h"
#include "levels/HandlerCheckpoint.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

#include <cmath>

namespace cg {

namespace {

const CryStalLevelType* currentLevel() {
  const HandlerCheckpoint* checkpoint = HandlerCheckpoint::Instance();
  const int level = checkpoint ? checkpoint->CrystalLevel() : 1;
  const CryStalLevelType* type = CryStalLevelConfig::Instance().findCryStalLevelType(level);
  if (!type) platform::log::error("CrystalBev: crystal level {0} has no CryStalLevelConfig row", level);
  return type;
}

}  // namespace

void CrystalBev::onCreate() {
  RoleBev::onCreate();
  publishInstance();
  if (const CryStalLevelType* level = currentLevel()) m_roleData->initAttrValue(AttrType::HP, level->m_hp);
}

void CrystalBev::onStart() { refreshCircleRange(); }

void CrystalBev::onDestroy() {
  RoleBev::onDestroy();
  withdrawInstance();
}

void CrystalBev::refreshCircleRange() {
  const CryStalLevelType* level = currentLevel();
  if (!level) return;
  if (platform::SceneObject* circle = m_gbCircle.get()) {
    const float ownScale = transform().localScale().x;
    const float inverse = std::abs(ownScale) > 1e-6f ? 1.0f / ownScale : 1.0f;
    circle->transform().setLocalScale(glm::vec3(inverse * 0.1f * static_cast<float>(level->m_defRange) * 2.0f));
  }
  m_defRangeSqr = level->m_defRange * level->m_defRange;
  m_roleData->initAttrValue(AttrType::HP, level->m_hp);
}

}  // namespace cg
