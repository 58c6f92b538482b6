#pragma once
// Boots the real engine headless with the real assets and a temporary data folder, and
// steps frames with a fixed delta. Tests use it instead of mocks of the engine. It
// registers the engine's component types only; game tests use GameEngineFixture.

#include "platform/boot/EngineBoot.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace cg::test {

/// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  platform::Engine& engine() { return m_boot->engine(); }
  platform::Scene& scene() { return engine().scene(); }
  const std::filesystem::path& dataDir() const { return m_dataDir.path(); }

  /// Runs `frames` frames of `delta` seconds each.
  void step(int frames = 1, float delta = 1.0f / 60.0f);
  /// Runs frames of `delta` until `seconds` of real time have passed.
  void stepSeconds(double seconds, float delta = 1.0f / 60.0f);

  /// Restarts the engine on the same data folder (a new process would see the same).
  void reboot();

  /// Registers the component types the test uses beyond the engine's own (none here);
  /// runs during every boot.
  virtual void registerComponents() {}
  /// Boots with the touch controls (a phone) instead of the keyboard (a desktop).
  virtual bool touchControls() const { return false; }

 private:
  TempDir m_dataDir;
  std::unique_ptr<platform::EngineBoot> m_boot;
};

}  // namespace cg::test
