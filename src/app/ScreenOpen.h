#pragma once
// Development: opens a named screen in the main menu's place once the menu has first
// shown, as the menu's own buttons open their screens (the codex, say), so a designer can
// take its picture with --stop-on-screen.

#include "platform/scene/HookList.h"

#include <string>

namespace cg::platform {
class Engine;
}

namespace cg::app {

class ScreenOpen {
 public:
  /// Watches for the main menu after every frame. The game scene must be built already.
  ScreenOpen(platform::Engine& engine, std::string screenName);
  ScreenOpen(const ScreenOpen&) = delete;
  ScreenOpen& operator=(const ScreenOpen&) = delete;

  /// The game has a screen of that name.
  bool screenExists() const;

 private:
  void watch();

  std::string m_screenName;
  platform::HookList<>::Token m_hook;
  bool m_bDone = false;
};

}  // namespace cg::app
