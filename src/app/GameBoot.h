#pragma once
// The engine's start-up with the game's component types and this build's asset folders:
// the executable, the game tests and the benchmarks start the game through it.

#include "platform/boot/EngineBoot.h"

#include <filesystem>

namespace cg::app {

using BootSettings = platform::BootSettings;

class GameBoot : public platform::EngineBoot {
 public:
  /// Empty asset folders in `settings` mean this build's own; an empty window title, the game's name.
  explicit GameBoot(const BootSettings& settings);

  /// The asset folders of this build: the source assets and the generated ones.
  static std::filesystem::path builtInAssetsDir();
  static std::filesystem::path generatedAssetsDir();
};

/// Registers every component type and tree task of the game that templates and trees
/// may name (the engine's own are registered by the boot).
void registerAllComponents();

}  // namespace cg::app
