#pragma once
// Brings up the engine services the game runs on, in the same way for the executable,
// the tests and the benchmarks: log, asset roots, preference store, random seed,
// component registry and the engine itself, with the preference store committed at the
// end of every frame.

#include "platform/scene/Engine.h"
#include "platform/scene/HookList.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace cg::app {

struct BootSettings {
  std::filesystem::path dataDir;    // where the preference database lives
  std::filesystem::path assetsDir;  // empty: the source asset folder of this build
  std::optional<std::uint32_t> seed;
  bool headless = true;
  bool quietConsole = false;  // tests keep the log capture only
};

class GameBoot {
 public:
  explicit GameBoot(const BootSettings& settings);
  ~GameBoot();
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  platform::Engine& engine() { return *m_engine; }
  const BootSettings& settings() const { return m_settings; }

  /// The asset folders of this build: the source assets and the generated ones.
  static std::filesystem::path builtInAssetsDir();
  static std::filesystem::path generatedAssetsDir();

 private:
  BootSettings m_settings;
  std::unique_ptr<platform::Engine> m_engine;
  platform::HookList<>::Token m_prefsSave;
};

/// Registers every component type the templates may name.
void registerAllComponents();

}  // namespace cg::app
