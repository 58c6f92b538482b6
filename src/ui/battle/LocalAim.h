#pragma once
// The aim step both local inputs (the virtual stick and the keyboard) take each frame:
// find the local player and point it at the nearest visible mob.

#include <glm/vec2.hpp>

#include <optional>

namespace cg {

class HandlerCommand;
class HandlerPlayer;
class PlayerBev;

struct LocalAim {
  HandlerPlayer* players;
  HandlerCommand* command;
  PlayerBev* player;
  glm::vec2 position;  // the player's world position
  int targetMobId;     // the mob aimed at, or 0 when none is visible
};

/// Aims the local player at the nearest mob visible through `mask` (the "BallCollider"
/// mask) and returns what the input needs next, or none when there is no local player or
/// no command router.
std::optional<LocalAim> aimLocalPlayer(unsigned mask);

}  // namespace cg
