#include "actors/CrystalBev.h"

#include "actors/DropGoldAbsorb.h"
#include "actors/DropSpawner.h"
#include "actors/HandlerPlayer.h"
#include "config/CryStalLevelConfig.h"
#include "core/base/BattleState.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIMgr.h"

#include <cmath>

namespace cg {

namespace {

const CryStalLevelType* currentLevel() {
  const BattleState* battle = BattleState::Instance();
  const int level = battle ? battle->CrystalLevel() : 1;
  const CryStalLevelType* type = CryStalLevelConfig::Instance().findCryStalLevelType(level);
  if (!type) platform::log::error("CrystalBev: crystal level {0} has no CryStalLevelConfig row", level);
  return type;
}

}  // namespace

void CrystalBev::onCreate() {
  RoleBev::onCreate();
  publishInstance();
  m_listGolds.clear();
  DropSpawner::setGoldSink([](platform::SceneObject& gold) {
    if (CrystalBev* crystal = CrystalBev::Instance()) crystal->m_listGolds.emplace_back(&gold);
  });
  if (const CryStalLevelType* level = currentLevel()) m_roleData->initAttrValue(AttrType::HP, level->m_hp);
}

void CrystalBev::onStart() { refreshCircleRange(); }

void CrystalBev::onDestroy() {
  RoleBev::onDestroy();
  DropSpawner::setGoldSink({});
  withdrawInstance();
}

void CrystalBev::doAbsorbAllGold() {
  if (gameObject().activeInHierarchy()) startRoutine(absorbAllGold());
}

platform::Routine CrystalBev::absorbAllGold() {
  m_roleData->setAttrValue(AttrLevelType::CURR, AttrType::HP,
                           m_roleData->getAttrValue(AttrLevelType::MAX, AttrType::HP));
  PlayerBev* player = HandlerPlayer::Instance() ? HandlerPlayer::Instance()->getSelfPlayerBev() : nullptr;
  const BattleState* battle = BattleState::Instance();
  const int level = battle ? battle->CurrLevel() : 0;
  while (!DropGoldAbsorb::absorbStep(m_listGolds, engine().clock().deltaTime(), level, player)) {
    co_await platform::nextFrame();
  }
  m_listGolds.clear();
  if (level == BattleState::c_lastLevel) {
    if (UIMgr* ui = UIMgr::Instance()) ui->showUI("UIVictorySettlement");
  }
  // Other levels go on to the blessing choice, which comes with its own screen.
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
