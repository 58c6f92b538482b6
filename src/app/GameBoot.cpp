#include "app/GameBoot.h"

#include "actors/MobTasks.h"
#include "actors/PlayerBev.h"
#include "actors/PropTasks.h"
#include "actors/RegisterDrops.h"
#include "actors/RegisterMobs.h"
#include "actors/RoleBev.h"
#include "combat/RegisterCombat.h"
#include "config/ConfigMgr.h"
#include "core/RegisterCore.h"
#include "fx/RegisterFx.h"
#include "levels/RegisterLevels.h"
#include "platform/behaviour/TaskRegistry.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/HpHudMgr.h"
#include "ui/RegisterUi.h"
#include "ui/battle/RegisterBattleUi.h"

namespace cg::app {

using namespace cg::platform;

std::filesystem::path GameBoot::builtInAssetsDir() { return CG_ASSETS_DIR; }

std::filesystem::path GameBoot::generatedAssetsDir() { return CG_GENERATED_ASSETS_DIR; }

namespace {

BootSettings withBuildDefaults(BootSettings settings) {
  if (settings.assetsDir.empty()) settings.assetsDir = GameBoot::builtInAssetsDir();
  if (settings.generatedAssetsDir.empty()) settings.generatedAssetsDir = GameBoot::generatedAssetsDir();
  if (settings.windowTitle.empty()) settings.windowTitle = "Crystal Guard";
  return settings;
}

}  // namespace

GameBoot::GameBoot(const BootSettings& settings) : EngineBoot(withBuildDefaults(settings), &registerAllComponents) {}

void registerAllComponents() {
  // Each game folder adds its component types here as it comes.
  ComponentRegistry& registry = ComponentRegistry::shared();
  cg::registerConfigComponents(registry);
  cg::registerCoreComponents(registry);
  cg::registerUiComponents(registry);
  cg::registerFxComponents(registry);
  cg::registerActorsRoleComponents(registry);
  cg::registerCombatComponents(registry);
  cg::registerLevelsComponents(registry);
  cg::registerPlayerComponents(registry);
  cg::registerMobComponents(registry);
  cg::registerDropComponents(registry);
  cg::registerMobTasks(TaskRegistry::shared());
  cg::registerPropTasks(TaskRegistry::shared());
  cg::registerHpHudComponents(registry);
  cg::registerBattleUiComponents(registry);
}

}  // namespace cg::app
