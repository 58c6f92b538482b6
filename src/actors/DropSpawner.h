#pragma once
// Scatters a dead mob's drops: one pooled object per item of its drop list, placed near
// the mob and flung along the killing blow. Gold is handed to the gold sink (the
// crystal, which pulls it in when the level is cleared); every other item becomes a
// pick-up that flies to the player once its fling is over.

#include <glm/vec2.hpp>

#include <functional>

namespace cg::platform {
class SceneObject;
}

namespace cg {

class DropPickUpBev;
class MobBev;

class DropSpawner {
 public:
  /// Takes a freshly dropped gold piece (lying on the floor until collected).
  using GoldSink = std::function<void(platform::SceneObject& gold)>;
  /// Installs the taker of gold drops; without one, gold simply lies on the floor.
  static void setGoldSink(GoldSink sink);

  /// Drops the items of `mob`'s drop list, flung along `dir` (not normalised; zero
  /// leaves them where they appear). Items without a record or a loadable template are
  /// skipped.
  static void doDieDrop(MobBev& mob, const glm::vec2& dir);

  /// Makes `drop` collectable as item `itemId`: gold goes to the gold sink, any other
  /// item gets (or keeps) its pick-up, which is returned so a caller can start its flight.
  static DropPickUpBev* makeCollectable(platform::SceneObject& drop, int itemId);

  /// Fling of a mob drop: start speed (units per second) and deceleration (per second²).
  static constexpr float c_flingSpeed = 8.0f;
  static constexpr float c_flingDelSpeed = 12.0f;
};

}  // namespace cg
