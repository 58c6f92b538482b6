#pragma once
// Brings up the engine services in the same way for the game, the tests and the
// benchmarks: log, asset roots, preference store, random seed and the engine itself, with
// the preference store committed at the end of every frame; then physics (it names the
// layers templates use), the component types (the engine's own, then the caller's),
// tweens, audio (silent when headless), the renderer (window or headless back end), the
// UI and input. Tearing down runs the other way and saves the preferences last.

#include "platform/scene/Engine.h"
#include "platform/scene/HookList.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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

struct BootSettings {
  std::filesystem::path dataDir;             // where the preference database lives
  std::filesystem::path assetsDir;           // the asset folder
  std::filesystem::path generatedAssetsDir;  // what the build makes from the assets; may be empty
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
  std::string windowTitle;
  bool touch = false;  // the platform kind: touch controls driven by the mouse
};

class EngineBoot {
 public:
  /// Registers the caller's component types, after the engine's own.
  using RegisterComponents = std::function<void()>;

  EngineBoot(const BootSettings& settings, const RegisterComponents& registerComponents);
  virtual ~EngineBoot();
  EngineBoot(const EngineBoot&) = delete;
  EngineBoot& operator=(const EngineBoot&) = delete;

  Engine& engine() { return *m_engine; }
  Renderer& renderer() { return *m_renderer; }
  UISystem& ui() { return *m_ui; }
  Input& input() { return *m_input; }
  const BootSettings& settings() const { return m_settings; }
  /// Why a window run could not start (no display, no renderer); empty when it did. The
  /// engine then runs on the headless back end, and the caller should stop.
  const std::string& startupError() const { return m_startupError; }

 private:
  BootSettings m_settings;
  std::unique_ptr<Engine> m_engine;
  std::unique_ptr<PhysicsWorld> m_physics;
  std::unique_ptr<TweenRunner> m_tweens;
  std::unique_ptr<AudioService> m_audio;
  std::unique_ptr<Renderer> m_renderer;
  std::unique_ptr<UISystem> m_ui;
  std::unique_ptr<Input> m_input;
  HookList<>::Token m_prefsSave;
  std::string m_startupError;
};

/// Registers the component types of the engine's services (physics, behaviour trees,
/// audio, render, UI) that templates may name.
void registerEngineComponents();

}  // namespace cg::platform
