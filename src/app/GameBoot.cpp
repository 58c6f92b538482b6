#include "app/GameBoot.h"

#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TemplateLibrary.h"

namespace cg::app {

using namespace cg::platform;

std::filesystem::path GameBoot::builtInAssetsDir() { return CG_ASSETS_DIR; }

std::filesystem::path GameBoot::generatedAssetsDir() { return CG_GENERATED_ASSETS_DIR; }

GameBoot::GameBoot(const BootSettings& settings) : m_settings(settings) {
  log::init();
  log::setConsoleEnabled(!settings.quietConsole);

  Resources& resources = Resources::shared();
  resources.clearCache();
  resources.addRoot(settings.assetsDir.empty() ? builtInAssetsDir() : settings.assetsDir);
  resources.addRoot(generatedAssetsDir());
  TemplateLibrary::shared().clearCache();

  PrefsStore::shared().open(settings.dataDir / "prefs.db");
  if (settings.seed) Random::engine().seed(*settings.seed);

  registerAllComponents();
  m_engine = std::make_unique<Engine>();
  m_prefsSave = m_engine->endOfFrameHooks().add([] { PrefsStore::shared().save(); }, Engine::kPrefsSaveOrder);
}

GameBoot::~GameBoot() {
  m_engine->shutdownScene();
  PrefsStore::shared().save();
  m_prefsSave.reset();
  m_engine.reset();
  PrefsStore::shared().close();
}

void registerAllComponents() {
  // Each service and game folder adds its component types here as it comes.
  (void)ComponentRegistry::shared();
}

}  // namespace cg::app
