#pragma once
// Assembles the game scene at start-up, in the order the game relies on:
//   1. "ConfigMgr"  — loads the configuration; every later step may read it;
//   2. "ResPool"    — the pool of short-lived objects (bullets, effects, drops);
//      "SoundMgr"   — the music (the menu's from now on) and the stored sound settings;
//      "CameraRig"  — the world camera, which follows the local player;
//   3. "HandlerMgr" — the key-value cache, the eight handlers, the suspended run;
//   4. "UIRoot"     — the canvas, every screen, and UIMgr;
//      "PCInput"    — the keyboard input of the local player;
//   5. "GameMgr"    — the action queue; before its first frame tick it shows the main
//                     menu "UIStartSelect".

namespace cg::platform {
class Engine;
}

namespace cg::app {

/// Builds the game scene in `engine`'s scene. Returns false when the configuration
/// cannot be loaded (ConfigMgr has logged why); nothing else is created then, and the
/// game should exit with an error.
bool buildGameScene(platform::Engine& engine);

}  // namespace cg::app
