#pragma once
// Ends a window run with a screenshot of a named screen: once the screen first opens, the
// picture is taken a couple of frames later (so the screen has laid out and drawn its
// content) and the run stops. Lets CI and designers capture any screen. "Screen/Path"
// waits instead for the object at that path inside the screen to show (a panel of one
// mode, such as "UIBattle/BtnNextLevel" for the battle HUD between levels). A screen
// that only a button of another screen opens (the settings, from the main menu) is
// opened by pressing that button once it shows.

#include "platform/scene/HookList.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace cg::platform {
class Engine;
class Renderer;
class SceneObject;
}  // namespace cg::platform

namespace cg::app {

class ScreenStop {
 public:
  /// Frames drawn after the screen opens before the picture is taken.
  static constexpr std::uint64_t c_settleFrames = 2;

  /// Watches for `screenName` after every frame. The game scene must be built already.
  ScreenStop(platform::Engine& engine, platform::Renderer& renderer, std::string screenName,
             std::filesystem::path file);
  ScreenStop(const ScreenStop&) = delete;
  ScreenStop& operator=(const ScreenStop&) = delete;

  /// The game has a screen of that name.
  bool screenExists() const;
  /// The screen opened and the picture has been taken (or failed): the run may stop.
  bool done() const;
  bool screenOpened() const { return m_bOpened; }
  /// The screen opened and its picture is still to come: the run goes on until it is
  /// taken, even when what it played has ended (a level run that stops at its settlement).
  bool waitsForPicture() const { return m_bOpened && !done(); }

 private:
  void watch();
  void pressOpener();
  const platform::SceneObject* watched() const;

  platform::Engine& m_engine;
  platform::Renderer& m_renderer;
  std::string m_screenName;
  std::filesystem::path m_file;
  platform::HookList<>::Token m_hook;
  bool m_bOpened = false;
  bool m_bOpenerPressed = false;
};

}  // namespace cg::app
