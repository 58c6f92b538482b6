#pragma once
// One command the local player gives the game (or the stand-in player gives for them),
// as a value: what `CommandPoint` records and a replay issues again. `CommandSource`
// names the place in the frame a command is issued from, so that a replay issues it
// from the same place.

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

namespace cg {

struct PlayerCommand {
  enum class Kind : std::uint8_t {
    MOVE,           // vec: the stick's or the keys' direction
    STOP,           // let go of the stick or the keys
    ATTACK,         // the main skill (the no-mana skill when mana runs short)
    SKILL,          // the attached skill
    AIM_AT,         // vec: a world point to face when no mob is aimed at
    PUT_PROPS,      // place the selected prop where the player stands
    RECOVER_PROPS,  // take back the prop where the player stands
    CLICK,          // path: a button, by its place in the scene
    DRAW,           // the stand-in player drew a random value from the game's generator
    PAUSE,          // open the pause screen (a key, the window losing the focus)
    RESUME,         // close the pause screen from the keys
    BACK,           // the back action on the screen that has the keyboard focus
  };
  Kind kind = Kind::STOP;
  glm::vec2 vec{0.0f};
  std::string path;
};

enum class CommandSource : std::uint8_t {
  NONE,           // the game itself (a screen hiding stops the player): not a player's command
  INPUT,          // the frame's input step: clicks, presses and touches
  KEYBOARD,       // the keyboard's frame tick (held keys)
  STICK,          // the virtual stick's frame tick
  ATTACK_BUTTON,  // the attack button's frame tick while held
  SKILL_BUTTON,   // the attached-skill button's frame tick while held
  STAND_IN,       // the stand-in player's frame tick
  PAUSE_KEYS,     // the pause keys' frame tick
  FOCUS,          // the keyboard and gamepad focus's frame tick (presses, the back action)
  COUNT,
};

}  // namespace cg
