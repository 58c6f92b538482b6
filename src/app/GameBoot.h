#pragma once
// Brings up the engine services the game runs on, in the same way for the executable,
// the tests and the benchmarks: log, asset roots, preference store, random seed,
// component registry and the engine itself, with the preference store committed at the
// end of every frame; then physics, tweens, audio (silent when headless), the renderer
// (window or headless back end), the UI and input.

#include "platform/scene/Engine.h"
#include "platform/scene/HookList.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace cg::platform {
class AudioService;
class Input;
class PhysicsWorld;
class Renderer;
class TweenRunner;
class UISystem;
}  // namespace cg::platform

namespace cg::app {

struct BootSettings {
  std::filesystem::path dataDir;    // where the preference database lives
  std::filesystem::path assetsDir;  // empty: the source asset folder of this build
  std::optional<std::uint32_t> seed;
  bool headless = true;
  bool quietConsole = false;  // tests keep the log capture only
  /// Headless runs only: the renderer still builds every frame's geometry (tests and
  /// benchmarks look at it). The game's own headless runs turn it off: nobody sees them.
  bool headlessFrames = true;
  // Window runs only (ignored when headless).
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool touch = false;  // the platform kind: touch controls driven by the mouse
};

class GameBoot {
 public:
  explicit GameBoot(const BootSettings& settings);
  ~GameBoot();
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  platform::Engine& engine() { return *m_engine; }
  platform::Renderer& renderer() { return *m_renderer; }
  platform::UISystem& ui() { return *m_ui; }
  platform::Input& input() { return *m_input; }
  const BootSettings& settings() const { return m_settings; }
  /// Why a window run could not start (no display, no renderer); empty when it did. The
  /// engine then runs on the headless back end, and the caller should stop.
  const std::string& startupError() const { return m_startupError; }

  /// The asset folders of this build: the source assets and the generated ones.
  static std::filesystem::path builtInAssetsDir();
  static std::filesystem::path generatedAssetsDir();

 private:
  BootSettings m_settings;
  std::unique_ptr<platform::Engine> m_engine;
  std::unique_ptr<platform::PhysicsWorld> m_physics;
  std::unique_ptr<platform::TweenRunner> m_tweens;
  std::unique_ptr<platform::AudioService> m_audio;
  std::unique_ptr<platform::Renderer> m_renderer;
  std::unique_ptr<platform::UISystem> m_ui;
  std::unique_ptr<platform::Input> m_input;
  platform::HookList<>::Token m_prefsSave;
  std::string m_startupError;
};

/// Registers every component type the templates may name.
void registerAllComponents();

}  // namespace cg::app
