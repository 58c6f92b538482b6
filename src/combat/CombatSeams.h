#pragma once
// What skills ask of the parts of the game that own it: whether a battle runs, the battle
// map that bullets and effects live under, the count of deaths the run has not undone
// yet, which targets are mobs, the player's kill tally and movement direction. Each unset entry reads the game's
// own handlers (HandlerMob, BattleState, PlayerBev, PlayerMoveBev); a tool or a
// test may set one to run combat without the whole game scene.

#include <glm/vec2.hpp>

#include <functional>

namespace cg::platform {
class SceneObject;
}

namespace cg {

class RoleBev;

struct CombatSeams {
  /// Parent of bullets, explosions and thunder; nullptr puts them at the top level.
  std::function<platform::SceneObject*()> battleMap;
  /// A level's battle is running (hits do something only then). Unset: the mob
  /// handler's battle flag, false without a mob handler.
  std::function<bool()> battleRunning;
  /// Deaths of the player or the crystal not yet undone by a revive; hits do nothing above 0.
  std::function<int()> endIndex;
  /// True when `owner` is the player (its kills are counted).
  std::function<bool(const RoleBev& owner)> isPlayer;
  /// True when killing `target` counts as a kill (mobs do; crates and other breakables
  /// do not). Unset: the target carries a MobBev.
  std::function<bool(const platform::SceneObject& target)> isMob;
  /// Adds one kill to the player's tally.
  std::function<void(RoleBev& player)> addKill;
  /// The player's last movement direction ((1, 0) until it first moves).
  std::function<glm::vec2(const RoleBev& player)> moveDir;

  static CombatSeams& shared();

  /// The battle map (none: top level).
  platform::SceneObject* getBattleMap() const;
  bool isBattleRunning() const;
  int getEndIndex() const;
  bool getIsPlayer(const RoleBev& owner) const;
  bool getIsMob(const platform::SceneObject& target) const;
  void doAddKill(RoleBev& player) const;
  /// (1, 0) for an actor without a movement component.
  glm::vec2 getMoveDir(const RoleBev& player) const;
};

}  // namespace cg
