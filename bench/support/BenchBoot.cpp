/*
 * Boots the game on a randomly suffixed temp folder, created before the boot and deleted after it.
 */
#include "BenchBoot.h"

#include <random>
#include <string>
#include <system_error>

namespace cg::bench {

BenchBoot::BenchBoot(std::string_view name, app::BootSettings settings) {
  m_dir = std::filesystem::temp_directory_path() /
          ("cg-bench-" + std::string(name) + "-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(m_dir);
  settings.dataDir = m_dir;
  settings.quietConsole = true;
  m_boot = std::make_unique<app::GameBoot>(settings);
}

BenchBoot::~BenchBoot() {
  // The game goes first, while its folder still exists; a failed removal is swallowed.
  m_boot.reset();
  std::error_code ignored;
  std::filesystem::remove_all(m_dir, ignored);
}

}  // namespace cg::bench
