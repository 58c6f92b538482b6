/*
 * Brings the platform up in dependency order and takes it down again. The constructor first points
 * the process-wide stores at the given settings, then creates the engine, installs the services on
 * it, and finally builds renderer, UI and input, each needing the one before. The destructor shuts
 * the scene down while those services still exist, then releases them in reverse.
 */
#include "platform/boot/EngineBoot.h"

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioService.h"
#include "platform/behaviour/BehaviorTree.h"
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

namespace cg::platform {

EngineBoot::EngineBoot(const BootSettings& settings, const RegisterComponents& registerComponents)
    : m_settings(settings) {
  log::init();
  log::setConsoleEnabled(!settings.quietConsole);

  Resources& resources = Resources::shared();
  resources.resetRoots();
  resources.addRoot(settings.assetsDir);
  if (!settings.generatedAssetsDir.empty()) resources.addRoot(settings.generatedAssetsDir);
  // These libraries are shared by the whole process, so entries cached in an earlier boot, failed
  // tree loads included, would otherwise hide what the new roots provide.
  TemplateLibrary::shared().clearCache();
  TreeLibrary::shared().clearCache();
  SpriteLibrary::shared().clearCache();

  PrefsStore::shared().open(settings.dataDir / "prefs.db");
  if (settings.seed) Random::engine().seed(*settings.seed);

  m_engine = std::make_unique<Engine>();
  // Physics first: it names the layers that templates refer to.
  m_physics = PhysicsWorld::install(*m_engine);
  registerEngineComponents();
  if (registerComponents) registerComponents();
  m_tweens = TweenRunner::install(*m_engine);
  AudioSettings audio;
  audio.silent = settings.headless;
  m_audio = AudioService::install(*m_engine, audio);
  m_prefsSave = m_engine->endOfFrameHooks().add([] { PrefsStore::shared().save(); }, Engine::kPrefsSaveOrder);

  // Headless runs never touch the video system, so they need no display.
  std::unique_ptr<RenderDevice> device;
  // A borrowed pointer for Input; the device itself moves into the renderer. It stays null when no
  // window was opened.
  SdlRenderDevice* window = nullptr;
  if (!settings.headless) {
    WindowSettings windowSettings;
    windowSettings.title = settings.windowTitle;
    windowSettings.size = {settings.windowWidth, settings.windowHeight};
    windowSettings.fullscreen = settings.fullscreen;
    // A window that fails to open does not stop the boot: m_startupError keeps the reason and the
    // headless device below takes its place.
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

EngineBoot::~EngineBoot() {
  m_engine->shutdownScene();
  // Saved after the scene shutdown, so preferences changed during it are still written.
  PrefsStore::shared().save();
  m_prefsSave.reset();
  // Input goes before the UI and the renderer because it was given pointers to the UI and to the
  // window device the renderer owns.
  m_input.reset();
  m_ui.reset();
  m_renderer.reset();
  m_audio.reset();
  m_tweens.reset();
  m_physics.reset();
  m_engine.reset();
  PrefsStore::shared().close();
}

void registerEngineComponents() {
  ComponentRegistry& registry = ComponentRegistry::shared();
  registerPhysicsComponents(registry);
  registerBehaviourComponents(registry);
  registerAudioComponents(registry);
  registerRenderComponents();
  registerUiComponents();
}

}  // namespace cg::platform
