/*
 * Gives a test its own engine on a temporary data folder. SetUp boots it with a fixed seed, and
 * the step helpers run frames by hand. A reboot swaps the engine but keeps the folder.
 */
#include "EngineFixture.h"

#include "platform/log/Log.h"

#include <cmath>
#include <random>
#include <string>

namespace cg::test {

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  // A name already taken returns false and another is tried.
  for (;;) {
    m_path = base / ("cg-test-" + std::to_string(rd()) + std::to_string(rd()));
    if (std::filesystem::create_directory(m_path)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

void EngineFixture::SetUp() {
  platform::log::clearCaptured();
  platform::BootSettings settings;
  settings.dataDir = m_dataDir.path();
  settings.assetsDir = CG_TEST_ASSETS_DIR;
  settings.generatedAssetsDir = CG_TEST_GENERATED_ASSETS_DIR;
  settings.seed = 1;
  settings.quietConsole = true;
  settings.touch = touchControls();
  m_boot = std::make_unique<platform::EngineBoot>(settings, [this] { registerComponents(); });
}

void EngineFixture::TearDown() { m_boot.reset(); }

void EngineFixture::step(int frames, float delta) {
  for (int i = 0; i < frames; ++i) engine().runFrame(delta);
}

void EngineFixture::stepSeconds(double seconds, float delta) {
  // Part frames round up: 0.5 s at 0.2 s gives 2.5, so 3 frames run.
  const auto frames = static_cast<int>(std::ceil(seconds / delta - 1e-9));
  step(frames, delta);
}

void EngineFixture::reboot() {
  const auto settings = m_boot->settings();
  // The settings are copied out first, and the old engine is gone before the new one boots.
  m_boot.reset();
  m_boot = std::make_unique<platform::EngineBoot>(settings, [this] { registerComponents(); });
}

}  // namespace cg::test
