// The game's start-up for a benchmark, on a scratch data folder of its own that is
// removed afterwards, with the console quiet so the timings are not mixed with logs.
#pragma once

#include "app/GameBoot.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace cg::bench {

class BenchBoot {
 public:
  /// `settings` as the benchmark wants them; the data folder and the console are set here.
  BenchBoot(std::string_view name, app::BootSettings settings);
  ~BenchBoot();
  BenchBoot(const BenchBoot&) = delete;
  BenchBoot& operator=(const BenchBoot&) = delete;

  app::GameBoot& boot() { return *m_boot; }
  platform::Engine& engine() { return m_boot->engine(); }

 private:
  std::filesystem::path m_dir;
  std::unique_ptr<app::GameBoot> m_boot;
};

}  // namespace cg::bench
