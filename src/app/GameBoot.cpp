/*
 * Starts and stops the services that the game runs on. The constructor first prepares process-wide
 * state (log, asset roots, caches, preferences, random engine), then creates the engine and
 * installs services on it, each able to use those before it. The destructor takes them down in
 * roughly the opposite order. Window and headless runs differ in the render device, in what input
 * is given and in whether audio is silent.
 */
#include "app/GameBoot.h"

#include "actors/MobTasks.h"
#include "actors/PlayerBev.h"
#include "actors/RegisterDrops.h"
#include "actors/RegisterMobs.h"
#include "actors/RoleBev.h"
#include "combat/RegisterCombat.h"
#include "config/ConfigMgr.h"
#include "core/RegisterCore.h"
#include "fx/RegisterFx.h"
#include "levels/RegisterLevels.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioService.h"
#include "platform/behaviour/BehaviorTree.h"
#include "platform/behaviour/TaskRegistry.h"
#include "platform/behaviour/TreeLibrary.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/random/Random.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/UIComponents.h"
#include "platform/ui/UISystem.h"
#include "ui/HpHudMgr.h"
#include "ui/RegisterUi.h"

namespace cg::app {

using namespace cg::platform;

// Both folders come from macros set at build time, so they are fixed in the binary.
std::filesystem::path GameBoot::builtInAssetsDir() { return CG_ASSETS_DIR; }

std::filesystem::path GameBoot::generatedAssetsDir() { return CG_GENERATED_ASSETS_DIR; }

GameBoot::GameBoot(const BootSettings& settings) : m_settings(settings) {
  log::init();
  log::setConsoleEnabled(!settings.quietConsole);

  Resources& resources = Resources::shared();
  // The shared resources outlive a GameBoot, so a second boot in one process must drop the earlier
  // roots before adding its own.
  resources.resetRoots();
  resources.addRoot(settings.assetsDir.empty() ? builtInAssetsDir() : settings.assetsDir);
  resources.addRoot(generatedAssetsDir());
  // These caches are shared too and could still hold items loaded from the roots of an earlier
  // boot.
  TemplateLibrary::shared().clearCache();
  TreeLibrary::shared().clearCache();
  SpriteLibrary::shared().clearCache();

  PrefsStore::shared().open(settings.dataDir / "prefs.db");
  // Without a seed the shared random engine is left in whatever state it is in.
  if (settings.seed) Random::engine().seed(*settings.seed);

  m_engine = std::make_unique<Engine>();
  // Physics first: it names the layers that templates refer to.
  m_physics = PhysicsWorld::install(*m_engine);
  registerAllComponents();
  m_tweens = TweenRunner::install(*m_engine);
  AudioSettings audio;
  audio.silent = settings.headless;
  m_audio = AudioService::install(*m_engine, audio);
  m_prefsSave = m_engine->endOfFrameHooks().add([] { PrefsStore::shared().save(); }, Engine::kPrefsSaveOrder);

  // Headless runs never touch the video system, so they need no display.
  std::unique_ptr<RenderDevice> device;
  // Ownership of the device moves to the renderer below, so this plain pointer is kept for the
  // input service. It stays null in headless runs and when the window fails to open.
  SdlRenderDevice* window = nullptr;
  if (!settings.headless) {
    WindowSettings windowSettings;
    windowSettings.size = {settings.windowWidth, settings.windowHeight};
    windowSettings.fullscreen = settings.fullscreen;
    // A failure fills `m_startupError` and leaves `device` null, which leads to the headless
    // device below.
    if (auto opened = SdlRenderDevice::open(windowSettings, m_startupError)) {
      window = opened.get();
      device = std::move(opened);
    } else {
      log::error("{0}", m_startupError);
    }
  }
  if (!device) {
    auto headless = std::make_unique<HeadlessRenderDevice>();
    headless->setBuildsFrames(settings.headlessFrames);
    device = std::move(headless);
  }
  m_renderer = std::make_unique<Renderer>(*m_engine, std::move(device));
  m_ui = std::make_unique<UISystem>(*m_renderer);
  m_input = std::make_unique<Input>(*m_engine, m_ui.get(), settings.touch ? PlatformKind::TOUCH : PlatformKind::DESKTOP,
                                    window);
}

GameBoot::~GameBoot() {
  // The scene goes first, while the services its components may use still exist. Saving comes
  // after it, so preferences changed during the shutdown are stored as well.
  m_engine->shutdownScene();
  PrefsStore::shared().save();
  m_prefsSave.reset();
  // Input was given the window pointer, and the renderer owns that device, so input must go before
  // the renderer.
  m_input.reset();
  m_ui.reset();
  m_renderer.reset();
  m_audio.reset();
  m_tweens.reset();
  m_physics.reset();
  // The services were built on the engine, so it outlasts them; the store closes last.
  m_engine.reset();
  PrefsStore::shared().close();
}

void registerAllComponents() {
  // Each service and game folder adds its component types here as it comes.
  ComponentRegistry& registry = ComponentRegistry::shared();
  registerPhysicsComponents(registry);
  registerBehaviourComponents(registry);
  registerAudioComponents(registry);
  registerRenderComponents();
  registerUiComponents();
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
  // Behaviour tree tasks have a registry of their own, separate from the component one.
  cg::registerMobTasks(TaskRegistry::shared());
  cg::registerHpHudComponents(registry);
}

}  // namespace cg::app
